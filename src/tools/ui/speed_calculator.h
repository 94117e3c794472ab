#pragma once

#include <QChar>
#include <QObject>

class QWidget;
class WindowServices;

// The speed calculator page: every edit of its boxes recalculates the motor
// and controller speeds, the governor setting and the three voltage columns.
// Its boxes are read-only for the user; the key handler does their editing,
// so they only ever hold numbers.
class SpeedCalculator : public QObject {
    Q_OBJECT
public:
    SpeedCalculator(WindowServices& window, QObject* parent);

    // Connects the page's boxes; once, after the window is built.
    void Wire();

    // Recomputes the calculator's outputs from its fields.
    void RecalcSpeedCalculator();
    // A number box changed, or a box lost the focus.
    void calcChange(QObject* sender);
    // An entry of a cell-voltage list was chosen.
    void calcTextBoxChange(QObject* sender);
    // A key pressed in one of the boxes 1-9 (key: a Qt::Key).
    void calcTextBoxKeyDown(QObject* sender, int key, QChar character, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 1-19 for calcTextBox1..19 (also through a list's edit part), else 0.
    int BoxNumber(const QObject* box) const;
    QWidget* Box(int number) const;
    QString BoxText(int number) const;
    void SetBoxText(int number, const QString& text);

    WindowServices& FWindow;
    bool FWindowGone = false;
};
