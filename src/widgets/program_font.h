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
