#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// A round indicator lamp. Its fill colour is what the device code compares
// ("#FF00AA00" green: connected, "#FF004A00" dark: idle); blinking only
// changes what is painted, so a lamp that blinks while a transfer runs still
// reads as the colour it was given. A blinking lamp switches between a lit
// and a dark state whatever its colour, so a user sees the transfer run even
// on the dark idle lamp.
class Lamp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kGreen = "#FF00AA00";
    static constexpr const char* kDark = "#FF004A00";

    explicit Lamp(QWidget* parent = nullptr);

    // "#AARRGGBB" in upper case, as it was set.
    QString ColorText() const { return FColorText; }
    void SetColorText(const QString& argb);

    // The painted states of a blinking lamp.
    static constexpr const char* kBlinkLit = "#FF20E020";
    static constexpr const char* kBlinkDark = "#FF002000";

    // The colour-key animation: alternates between the lit and the dark state,
    // starting lit.
    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const;

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FColorText = QString::fromLatin1(kDark);
    QColor FFill;
    bool FLit = true; // the state a blinking lamp shows now
    QTimer* FBlink;
};

// "#AARRGGBB" to a colour; an unreadable text gives black.
QColor ColorFromArgbText(const QString& argb);
