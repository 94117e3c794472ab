/*
 * Draws the group box itself so that a caption of "v" can show a Unicode ornament when the symbol
 * font does not resolve. paintEvent fills the style option as usual and only swaps its text for
 * ShownTitle().
 */
#include "widgets/page_group_box.h"

#include <QFontInfo>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace {

const QString kSymbolFamily = QStringLiteral("Wingdings");

} // namespace

PageGroupBox::PageGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    setFont(QFont(kSymbolFamily));
}

QString PageGroupBox::ShownTitle() const
{
    // QFontInfo reports the family actually resolved, not the one requested, so a missing font
    // shows up here as another family.
    const bool symbolFont = QFontInfo(font()).family().compare(kSymbolFamily, Qt::CaseInsensitive) == 0;
    if (symbolFont || title() != QLatin1String("v"))
        return title();
    return QString(QChar(0x2756)); // BLACK DIAMOND MINUS WHITE X, the font's "v"
}

void PageGroupBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.text = ShownTitle();
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
