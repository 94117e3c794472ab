#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The message dialog: one text and an Ok button. The main window makes it
// once and reuses it for every message.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    QLabel* Label1() const { return FLabel1; }
    QPushButton* btnOk() const { return FBtnOk; }

public slots:
    void btnOkClick();

private:
    QLabel* FLabel1;
    QPushButton* FBtnOk;
};
