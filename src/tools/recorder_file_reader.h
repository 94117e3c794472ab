#pragma once

#include "core/utf8_text.h"
#include "tools/recorder_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Reads a recorder file piece by piece as the ini text it is (the rules of
// IniDocument: UTF-8, the byte-order marks it starts with skipped, lines ending at CR,
// LF or CRLF and trimmed, ";" lines skipped, names without regard to case,
// the first occurrence winning), keeping only the values of the keys the
// table shows, each as its row's few bytes (RecorderFileBuilder).
class RecorderFileReader {
public:
    explicit RecorderFileReader(int64_t maxSamples = kMaxRecorderSamples);
    void Feed(QByteArrayView bytes);
    // The file read so far; a text that is not UTF-8 gives an empty file.
    RecorderFile Finish();

private:
    void TakeHead();
    void Decode(QByteArrayView bytes);
    void TakeLine(QStringView line);

    Utf8PieceDecoder FDecoder;
    QByteArray FHead;          // the first bytes, until no more byte-order marks can follow
    bool FHeadDone = false;
    QString FPartial;          // a line the last piece ended inside
    bool FInSetup = false;     // in the first section "setup"
    bool FPastSetup = false;   // it ended: nothing after it counts
    RecorderFileBuilder FBuilder;
};

// The whole file in memory, read as above.
RecorderFile RecorderFileFromBytes(QByteArrayView bytes, int64_t maxSamples = kMaxRecorderSamples);
