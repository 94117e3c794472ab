#pragma once

#include <QByteArray>
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The race sheet: event, driver, car and track set-up filled in before a
// car controller's settings report; the confirmed sheet panel becomes the
// report's header picture.
class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent);

    // The JPEG of the sheet panel taken when the sheet was confirmed.
    const QByteArray& Snapshot() const { return FSnapshot; }
    // The sheet panel, the size the header picture is made from.
    QWidget& Panel1() const { return *FPanel1; }

    void btnOkClick();
    void btnCancelClick();
    // Makes a choice box editable while it shows "Other" (or "其他").
    void ComboTextBoxChange(QComboBox* box);
    void SnapshotSheet();

private:
    QFrame* Frame(int x, int y, int w, int h);
    QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h);
    QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w, int h);
    // A text box with its bold label at its left; the pair fills w.
    QLineEdit* LabelledEdit(QWidget* parent, const char* name, int x, int y, int w, int h, int labelW);
    QComboBox* Choice(QWidget* parent, const char* name, int x, int y, int w, int h);
    QRadioButton* Radio(QWidget* parent, int number, int x, int y);

    QWidget* FPanel1 = nullptr;
    QByteArray FSnapshot;
};
