#include "tools/ui/recorder_table_model.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kColumns = 4;
const char* const kHeads[kColumns] = {"", "转速", "电压", "电流"};

} // namespace

RecorderTableModel::RecorderTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int RecorderTableModel::rowCount(const QModelIndex& parent) const
{
    // At most kMaxRecorderSamples + 1: an int holds it.
    return parent.isValid() ? 0 : static_cast<int>(FShown + 1);
}

int RecorderTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant RecorderTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int column = index.column();
    if (index.row() == 0)
        return QString::fromUtf8(kHeads[column]);
    const int64_t sample = index.row() - 1;
    if (sample < FShownBlank)
        return QString();
    if (column == 0)
        return QString::number(index.row());
    return FRows.Text(sample, Quantity(column - 1));
}

Qt::ItemFlags RecorderTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecorderTableModel::Replace(RecorderRows rows)
{
    beginResetModel();
    FRows = std::move(rows);
    FShown = FRows.size();
    FShownBlank = FRows.BlankRows();
    endResetModel();
}

void RecorderTableModel::Show()
{
    // A sample that took the last blank row changes that row's cells.
    if (FShownBlank != FRows.BlankRows()) {
        const int firstChanged = static_cast<int>(FRows.BlankRows()) + 1;
        FShownBlank = FRows.BlankRows();
        const int lastChanged = static_cast<int>(std::min(FShown, FRows.size()));
        if (firstChanged <= lastChanged)
            emit dataChanged(index(firstChanged, 0), index(lastChanged, kColumns - 1));
    }
    if (FRows.size() > FShown) {
        beginInsertRows(QModelIndex(), static_cast<int>(FShown + 1), static_cast<int>(FRows.size()));
        FShown = FRows.size();
        endInsertRows();
    }
}
