#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

class WindowServices;

// A confirmed race sheet: its panel's picture and the panel's size.
struct RaceSheetPicture {
    QByteArray jpeg;
    QSize panel;
};

// Fills the race sheet for the report file `pdfPath`, runs it and, on Ok,
// remembers its six choices in "lang.ini"; nothing on Cancel.
std::optional<RaceSheetPicture> RunRaceSheet(WindowServices& window, const QString& pdfPath);
