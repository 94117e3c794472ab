#pragma once

#include <QString>

// File-dialog filters as the program's forms write them ("TXT Config
// File|*.txt|PDF Config File|*.pdf", patterns joined by ";") in the form Qt's
// dialogs take ("TXT Config File (*.txt);;PDF Config File (*.pdf)").
QString QtFileFilter(const QString& formFilter);

// The filters of the window's file dialogs.
inline const char* const kOpenDialogFilter = "INI File (*.txt)|*.txt";
inline const char* const kSaveDialogFilter = "All Format Config File|*.pdf;*.txt|PDF Config File|*.pdf|TXT Config File|*.txt";
