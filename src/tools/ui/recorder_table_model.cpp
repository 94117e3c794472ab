/*
 * Serves the recorder rows to a view, making each cell's text only when it is read. FShown and
 * FShownBlank record what the view has been told. Append grows the rows silently, and Show later
 * announces changed blank rows and inserts the new ones, so the view never reads rows it was not
 * told of. Replace swaps the whole table in a single model reset.
 */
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
    // At most kMaxRecorderSamples: an int holds it.
    return parent.isValid() ? 0 : static_cast<int>(FShown);
}

int RecorderTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant RecorderTableModel::data(const QModelIndex& index, int role) const
{
    // Text is given for display and edit roles only, and every other role is empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int column = index.column();
    const int64_t sample = index.row();
    // Rows below the blank count the view knows of show empty cells in every column, the row
    // number included.
    if (sample < FShownBlank)
        return QString();
    if (column == 0)
        return QString::number(sample + 1);
    // Columns 1 to 3 map to quantities 0 to 2.
    return FRows.Text(sample, Quantity(column - 1));
}

QVariant RecorderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kHeads[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecorderTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecorderTableModel::Replace(RecorderRows rows)
{
    // A reset, not inserts, since the old rows may have no relation to the new ones.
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
        const int firstChanged = static_cast<int>(FRows.BlankRows());
        FShownBlank = FRows.BlankRows();
        // The range runs from the first row no longer blank to the last row the view already
        // holds. With 10 rows shown and blank rows going from 5 to 3, rows 3 to 9 are reported.
        // Rows not yet inserted are left to the insert below.
        const int lastChanged = static_cast<int>(std::min(FShown, FRows.size())) - 1;
        if (firstChanged <= lastChanged)
            emit dataChanged(index(firstChanged, 0), index(lastChanged, kColumns - 1));
    }
    // This comes after the dataChanged above, so that signal only names rows the view already has.
    if (FRows.size() > FShown) {
        beginInsertRows(QModelIndex(), static_cast<int>(FShown), static_cast<int>(FRows.size() - 1));
        FShown = FRows.size();
        endInsertRows();
    }
}
