#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of a long device operation: a status text over a bar,
// without border or caption. Shown without blocking; the operation advances
// the bar while its waits let the window repaint.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);
    QLabel* Label1() const { return FLabel1; }
    QProgressBar* ProgressBar1() const { return FProgressBar1; }
    // Centres the window on `owner` (whole-window sizes, halves toward zero).
    void CentreOn(const QWidget* owner);

private:
    QLabel* FLabel1;
    QProgressBar* FProgressBar1;
};

// Where a window of size `size` goes so that it is centred on `owner`.
QPoint CentredPosition(const QRect& ownerFrame, const QSize& size);
