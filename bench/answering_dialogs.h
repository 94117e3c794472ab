#pragma once

#include "widgets/dialogs.h"

#include <QDialog>
#include <QStringList>

// Answers every modal dialog at once (the information box after a write is
// modal) so that a measured handler returns without a user; keeps the
// texts of errors that left a handler.
class AnsweringDialogs : public Dialogs {
public:
    int ExecModal(QDialog&) override { return QDialog::Accepted; }
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    void ShowError(QWidget*, const QString& text) override { errors << text; }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }

    QStringList errors;
};
