#include "tools/recorder_file_reader.h"

#include <QFile>
#include <string>
#include <utility>

namespace {

constexpr qsizetype kPieceBytes = 1 << 20;
// Longer than any key the recorder reads ("voltage65535").
constexpr qsizetype kLongestKey = 16;

// A name as the ini rules compare it (case-folded), when it is short ASCII
// after folding; false for any other name, which is none of ours.
bool FoldedAscii(QStringView name, std::string& folded)
{
    const auto take = [&folded](QStringView text) {
        if (text.size() > kLongestKey)
            return false;
        folded.clear();
        for (const QChar c : text) {
            if (c.unicode() >= 128)
                return false;
            const char ascii = static_cast<char>(c.unicode());
            folded += ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii;
        }
        return true;
    };
    if (take(name))
        return true;
    // A few letters outside ASCII fold to ASCII ones (the Kelvin sign to
    // "k"), so the long way for anything else.
    return take(name.toString().toCaseFolded());
}

} // namespace

void RecorderFileReader::Feed(QByteArrayView bytes)
{
    if (!FHeadDone) {
        // The byte-order mark is looked for in the first three bytes of the
        // file, whatever pieces they come in.
        FHead.append(bytes);
        if (FHead.size() >= 3)
            TakeHead();
        return;
    }
    Decode(bytes);
}

void RecorderFileReader::TakeHead()
{
    FHeadDone = true;
    QByteArray head = std::exchange(FHead, QByteArray());
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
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
        std::string name;
        FInSetup = FoldedAscii(line.sliced(1, line.size() - 2).trimmed(), name) && name == "setup";
        return;
    }
    if (!FInSetup)
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0)
        TakeValue(line.first(eq).trimmed(), line.sliced(eq + 1).trimmed());
}

void RecorderFileReader::TakeValue(QStringView key, QStringView value)
{
    std::string folded;
    if (!FoldedAscii(key, folded))
        return;
    const RecorderKey named = RecorderKeyOf(folded);
    std::optional<QString>* slot = nullptr;
    switch (named.kind) {
    case RecorderKey::Kind::None:
        return;
    case RecorderKey::Kind::Count:
        slot = &FValues.count;
        break;
    case RecorderKey::Kind::Row:
        if (FValues.rows.size() < static_cast<std::size_t>(named.row))
            FValues.rows.resize(static_cast<std::size_t>(named.row));
        slot = &FValues.rows[static_cast<std::size_t>(named.row - 1)][static_cast<std::size_t>(named.quantity)];
        break;
    case RecorderKey::Kind::Summary:
        slot = &FValues.summary[static_cast<std::size_t>(named.quantity)][static_cast<std::size_t>(named.statistic)];
        break;
    }
    if (!*slot) // the first occurrence wins
        *slot = value.toString();
}

RecorderFile RecorderFileReader::Finish()
{
    if (!FHeadDone)
        TakeHead(); // a file shorter than a byte-order mark
    if (!FDecoder.EndedWell()) // a bad byte, or a file cut inside a character
        return RecorderFile();
    if (!FPastSetup && !FPartial.isEmpty())
        TakeLine(std::exchange(FPartial, QString()));
    return RecorderFileFrom(FValues);
}

RecorderFile RecorderFileFromBytes(QByteArrayView bytes)
{
    RecorderFileReader reader;
    reader.Feed(bytes);
    return reader.Finish();
}

std::optional<RecorderFile> LoadRecorderFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    RecorderFileReader reader;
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
