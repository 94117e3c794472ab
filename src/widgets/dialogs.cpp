/*
 * Puts the Dialogs seam onto the real Qt dialogs: each method runs the matching modal dialog and
 * returns its answer unchanged.
 */
#include "widgets/dialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace {

// The program's name; without a title the window manager shows the
// executable's file name.
const char* const kErrorBoxTitle = "ESC Workbench";

} // namespace

int QtDialogs::ExecModal(QDialog& dialog)
{
    return dialog.exec();
}

QMessageBox::StandardButton QtDialogs::Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec returns the pressed standard button as an int, which is cast back here.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtDialogs::ShowError(QWidget* parent, const QString& text)
{
    // A critical box with only an OK button, titled with the program's name.
    QMessageBox::critical(parent, QString::fromLatin1(kErrorBoxTitle), text);
}

QString QtDialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}
