// The lamps of the connection bar: what they paint while they blink.
#include "widgets/lamp.h"

#include <QImage>
#include <QMetaObject>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Relative luminance and contrast ratio as WCAG defines them; 3:1 is the
// least it asks of two states of a control that a user must tell apart.
double Luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Centre(Lamp& lamp)
{
    const QImage image = lamp.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// One step of the blink, as its timer gives it.
void BlinkStep(Lamp& lamp)
{
    auto* timer = lamp.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive()) << "the lamp does not blink";
    QMetaObject::invokeMethod(timer, "timeout");
}

TEST(LampBlink, TheTwoStatesOfABlinkingLampAreClearlyDifferent)
{
    for (const char* colour : {Lamp::kDark, Lamp::kGreen}) {
        SCOPED_TRACE(colour);
        Lamp lamp;
        lamp.SetColorText(QString::fromLatin1(colour));
        lamp.StartAnimation();
        const QColor first = Centre(lamp);
        ASSERT_NO_FATAL_FAILURE(BlinkStep(lamp));
        const QColor second = Centre(lamp);
        EXPECT_GE(Contrast(first, second), 3.0)
            << first.name().toStdString() << " and " << second.name().toStdString();
        ASSERT_NO_FATAL_FAILURE(BlinkStep(lamp));
        EXPECT_EQ(Centre(lamp), first) << "the blink goes back";
        EXPECT_EQ(lamp.ColorText(), QString::fromLatin1(colour)) << "the compared colour stays";

        lamp.StopAnimation();
        EXPECT_EQ(Centre(lamp), ColorFromArgbText(QString::fromLatin1(colour))) << "a steady lamp shows its colour";
    }
}

} // namespace
