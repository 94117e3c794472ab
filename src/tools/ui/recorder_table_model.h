#pragma once

#include "tools/recorder_rows.h"

#include <QAbstractTableModel>
#include <cstdint>

// The recorder's sample table as its view reads it: a row per sample
// (column 0 its row number, counted from 1, then rpm, voltage, current), the
// texts made from the compact rows only for the cells shown. The column heads
// are the horizontal header's, so that they stay in view over any row.
// Samples appended reach the view when Show() announces them, so a
// recording can fill the table faster than the view needs to follow.
class RecorderTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecorderTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The rows the table holds, shown or not yet.
    const RecorderRows& Rows() const { return FRows; }
    // A new table, shown at once.
    void Replace(RecorderRows rows);
    void Append(const SAMPLE& sample) { FRows.Append(sample); }
    bool HasUnshown() const { return FShown != FRows.size() || FShownBlank != FRows.BlankRows(); }
    // The view follows the rows appended since the last call.
    void Show();

private:
    RecorderRows FRows;
    int64_t FShown = 0;      // rows the view knows of
    int64_t FShownBlank = 0; // of them, blank
};
