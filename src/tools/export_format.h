#pragma once

#include "core/model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The settings export file: a listing a person reads, every item of every
// page with its options, followed by one ini section named after the device
// holding the values the import reads back. UTF-8 without a byte-order
// mark, every line ending in CR LF.

// The listing's own texts (from "lang.ini") and its option columns.
struct ExportTexts {
    QString top = QStringLiteral("------------ESC Info------------");
    QString controller = QStringLiteral("Controller: ");
    QString hardware = QStringLiteral("Hardware version: ");
    QString firmware = QStringLiteral("Firmware version: ");
    QString bottom = QStringLiteral("------------Setting------------");
    QString mode = QStringLiteral("Mode: ");
    QString name = QStringLiteral("Name: ");
    int colWidth = 30;  // bytes of UTF-8 an option takes before the next
    int colNumber = 3;  // options a line
};

// What one item's controls show, as the export writes it.
struct ExportItem {
    int index = 0;             // the item's 0-based index (the listing numbers from 1)
    ItemMode mode = ItemMode::List;
    QString label;             // lItem
    bool hasList = false;      // cbItem exists
    QStringList entries;       // cbItem's entries
    int selected = -1;         // cbItem's selection, -1 for none
    bool hasValue = false;     // a track bar or number box exists
    double min = 0, max = 0, value = 0;
    bool hasTable = false;     // a table box exists
    QString table;             // its hex text, as it stands
};

struct ExportPages {
    QString controller, hardware, firmware;
    bool site = false;             // the model has the stored-mode row
    QString storedMode;            // cbMode's selected entry, empty for none
    QString name;                  // eName
    std::vector<ExportItem> items; // pages in order, each in its group order
};

// The name of the device's section: controller, hardware and firmware
// joined by single blanks, as one line (line breaks become blanks).
QString ExportSection(const QString& controller, const QString& hardware, const QString& firmware);

// The option lines of a list: each entry (the selected one with "(+)")
// filled with blanks to `width` bytes, `columns` a line; a line also ends
// early once it is longer than (columns - 1) x width bytes. A column count
// below 1 counts as 1, a negative width as 0.
std::vector<QByteArray> OptionLines(const QStringList& entries, int selected, int width, int columns);

// The whole file as it is written.
QByteArray ExportFileBytes(const ExportTexts& texts, const ExportPages& pages);
