/*
 * Turns colour text of the form "#AARRGGBB" or "#RRGGBB" into a QColor and paints a round lamp in
 * that colour. SetColorText stores the text in upper case and caches its parsed colour in FFill,
 * which is what gets painted. While the blink timer runs, the paint ignores FFill and switches
 * between two fixed colours every 250 ms, with FLit tracking which one is shown.
 */
#include "widgets/lamp.h"

#include <QPainter>
#include <QTimer>

QColor ColorFromArgbText(const QString& argb)
{
    // The leading "#" is optional. A text of only "#" leaves an empty string, which fails to parse
    // and gives black. For example, "#80FF0000" gives value 0x80FF0000, RGB 0xFF0000 and alpha
    // 0x80 (128); "00AA00" has six digits, so its alpha is 255.
    QString hex = argb.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok || (hex.size() != 8 && hex.size() != 6))
        return Qt::black;
    QColor c = QColor::fromRgb(value & 0xFFFFFF);
    c.setAlpha(hex.size() == 8 ? int(value >> 24) : 255);
    return c;
}

// FFill can be built from FColorText here only because FColorText is declared before it in the
// class.
Lamp::Lamp(QWidget* parent)
    : QWidget(parent)
    , FFill(ColorFromArgbText(FColorText))
    , FBlink(new QTimer(this))
{
    setFixedSize(22, 22);
    FBlink->setInterval(250);
    connect(FBlink, &QTimer::timeout, this, [this] {
        FLit = !FLit;
        update();
    });
}

void Lamp::SetColorText(const QString& argb)
{
    FColorText = argb.toUpper();
    FFill = ColorFromArgbText(FColorText);
    update();
}

void Lamp::StartAnimation()
{
    // Returning while the lamp is active keeps the current phase; restarting the timer would jump
    // back to the lit state.
    if (FBlink->isActive())
        return;
    FLit = true;
    FBlink->start();
    update();
}

void Lamp::StopAnimation()
{
    FBlink->stop();
    FLit = true;
    update();
}

bool Lamp::IsAnimating() const
{
    return FBlink->isActive();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dimming the fill is not enough: the dark idle colour dimmed is as
    // black as it was.
    const QColor fill = !IsAnimating() ? FFill : ColorFromArgbText(QString::fromLatin1(FLit ? kBlinkLit : kBlinkDark));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(fill);
    // On the fixed 22 x 22 size, d is 20 and the circle starts at (1, 1), leaving room for the
    // 1-pixel pen on every side.
    const int d = std::min(width(), height()) - 2;
    p.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
}
