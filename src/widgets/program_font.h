#pragma once

#include <QFont>
#include <QStringList>

// The fonts the program ships with (Debian's fonts-liberation2 and
// fonts-wqy-microhei): Liberation Sans for Latin text, WenQuanYi Micro Hei
// for Chinese. The window's texts are placed at fixed pixel widths, so they
// are measured, shown and tested in these fonts, not in whatever the
// desktop would choose.
inline constexpr const char* kLatinFamily = "Liberation Sans";
inline constexpr const char* kChineseFamily = "WenQuanYi Micro Hei";

QFont ProgramFont();

// Makes ProgramFont the font of every widget made after the call.
void ApplyProgramFont();

// ProgramFont as the application font while it lives, the font before it
// afterwards: for what makes windows outside the program's own start (the
// test rig, the benchmark), so that they show the texts a user sees. Make
// it before the first widget and let the widgets go before it.
class ProgramFontScope {
public:
    ProgramFontScope();
    ~ProgramFontScope();
    ProgramFontScope(const ProgramFontScope&) = delete;
    ProgramFontScope& operator=(const ProgramFontScope&) = delete;

private:
    QFont FSaved;
};
