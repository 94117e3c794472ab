#include "widgets/program_font.h"

#include <QApplication>

QFont ProgramFont()
{
    QFont font;
    font.setFamilies({QString::fromLatin1(kLatinFamily), QString::fromLatin1(kChineseFamily)});
    font.setStyleHint(QFont::SansSerif);
    // 12 pixels on the usual 96 dots per inch, the size the layouts are made
    // for. In points, so that a control can ask for a size a few points
    // larger.
    font.setPointSize(9);
    return font;
}

void ApplyProgramFont()
{
    QApplication::setFont(ProgramFont());
}

ProgramFontScope::ProgramFontScope()
    : FSaved(QApplication::font())
{
    ApplyProgramFont();
}

ProgramFontScope::~ProgramFontScope()
{
    QApplication::setFont(FSaved);
}
