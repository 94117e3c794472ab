#include "tools/recorder_file_reader.h"

#include <QFile>
#include <string>
#include <utility>

namespace {

constexpr qsizetype kPieceBytes = 1 << 20;

} // namespace

RecorderFileReader::RecorderFileReader(int64_t maxSamples)
    : FBuilder(maxSamples)
{
}

void RecorderFileReader::Feed(QByteArrayView bytes)
{
    if (!FHeadDone) {
        // The byte-order marks are looked for at the start of the file,
        // whatever pieces they come in: the head waits while what is left
        // of it could still be the beginning of one more mark.
        FHead.append(bytes);
        FHead.remove(0, LeadingByteOrderMarks(FHead));
        if (!kUtf8ByteOrderMark.startsWith(FHead))
            TakeHead();
        return;
    }
    Decode(bytes);
}

void RecorderFileReader::TakeHead()
{
    FHeadDone = true;
    QByteArray head = std::exchange(FHead, QByteArray());
    head.remove(0, LeadingByteOrderMarks(head));
    Decode(head);
}

void RecorderFileReader::Decode(QByteArrayView bytes)
{
    // One decoder for the whole file, so that a character split between
    // two pieces decodes as in one piece.
    const QString text = FDecoder.Decode(bytes);
    if (FPastSetup || FDecoder.HasError())
        return; // only whether the rest is UTF-8 still counts
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* at = begin; at != end; ++at) {
        if (*at != u'\r' && *at != u'\n')
            continue;
        // A CR LF pair ends one line and leaves an empty one, which counts
        // for nothing, as every empty line.
        if (!FPartial.isEmpty()) {
            FPartial.append(start, at - start);
            TakeLine(std::exchange(FPartial, QString()));
        } else {
            TakeLine(QStringView(start, at));
        }
        start = at + 1;
        if (FPastSetup)
            return;
    }
    FPartial.append(start, end - start);
}

void RecorderFileReader::TakeLine(QStringView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.front() == u';')
        return;
    if (line.front() == u'[' && line.back() == u']') {
        // Only the first section "setup" counts: a later one of the same
        // name is hidden behind it.
        if (FInSetup) {
            FInSetup = false;
            FPastSetup = true;
            return;
        }
        FInSetup = FoldedRecorderName(line.sliced(1, line.size() - 2).trimmed()) == "setup";
        return;
    }
    if (!FInSetup)
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0)
        FBuilder.Take(line.first(eq).trimmed(), line.sliced(eq + 1).trimmed());
}

RecorderFile RecorderFileReader::Finish()
{
    if (!FHeadDone)
        TakeHead(); // a file that ends inside its marks
    if (!FDecoder.EndedWell()) // a bad byte, or a file cut inside a character
        return RecorderFile();
    if (!FPastSetup && !FPartial.isEmpty())
        TakeLine(std::exchange(FPartial, QString()));
    return FBuilder.Finish();
}

RecorderFile RecorderFileFromBytes(QByteArrayView bytes, int64_t maxSamples)
{
    RecorderFileReader reader(maxSamples);
    reader.Feed(bytes);
    return reader.Finish();
}

std::optional<RecorderFile> LoadRecorderFile(const QString& path, int64_t maxSamples)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    RecorderFileReader reader(maxSamples);
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        reader.Feed(QByteArrayView(piece.constData(), n));
    }
    return reader.Finish();
}
