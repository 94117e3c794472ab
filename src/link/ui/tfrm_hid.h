#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

// The device picker shown when several devices are plugged in. It closes
// with the chosen line's index + 1 as its result.
class TfrmHid : public QDialog {
    Q_OBJECT
public:
    TfrmHid(QWidget* owner, const QStringList& deviceLines);

    QListWidget* HidList() const { return FHidList; }

public slots:
    void HidListDblClick(QListWidgetItem* item);

private:
    QListWidget* FHidList = nullptr;
};
