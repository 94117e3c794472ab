#include "widgets/page_group_box.h"

#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

// The caption "v" of a page's group box stands for the ornament the symbol
// font draws for it; without that font the ornament is drawn, never a "v".
TEST(PageGroupBox, CaptionShowsTheOrnament)
{
    PageGroupBox box(QStringLiteral("v"));
    EXPECT_EQ(box.title(), QStringLiteral("v"));
    EXPECT_EQ(box.font().family(), QStringLiteral("Wingdings"));
    const bool symbolFont = QFontInfo(box.font()).family() == QStringLiteral("Wingdings");
    EXPECT_EQ(box.ShownTitle(), symbolFont ? QStringLiteral("v") : QString(QChar(0x2756)));

    PageGroupBox other(QStringLiteral("Basic"));
    EXPECT_EQ(other.ShownTitle(), QStringLiteral("Basic")) << "only the ornament letter is replaced";

    box.resize(390, 60);
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    box.render(&image);
    QImage blank(box.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_NE(image, blank) << "caption and frame are drawn";
}
