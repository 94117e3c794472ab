#pragma once

// Qt's own texts (the file dialogs' labels, the standard buttons of message
// boxes) in the language the program shows: Qt's Simplified Chinese
// translations while Chinese is chosen, Qt's built-in English otherwise.
// Without the translation files (Debian: qt6-translations-l10n) they stay
// English.
void UseQtTranslations(bool chinese);
