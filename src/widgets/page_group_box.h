#pragma once

#include <QGroupBox>

// A group box of the parameter pages. Its caption is the letter "v" in the
// symbol font "Wingdings", where that letter is a four-diamond ornament;
// where the font is not installed the ornament is drawn from its Unicode
// code point instead of a plain "v". title() stays the caption as given.
class PageGroupBox : public QGroupBox {
    Q_OBJECT
public:
    PageGroupBox(const QString& title, QWidget* parent = nullptr);
    // What the caption shows on this machine.
    QString ShownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
