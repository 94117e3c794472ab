#include "core/utf8_text.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// How many bytes the sequence a lead byte starts has; 1 for ASCII and for
// bytes that start no sequence (the decoder reports those).
qsizetype SequenceLength(char lead)
{
    const auto b = static_cast<uint8_t>(lead);
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 1;
}

bool IsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

// The bytes at the end of a piece that start a sequence the piece does not
// finish: 0 to 3.
qsizetype OpenTail(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const char c = bytes[size - back];
        if (!IsContinuation(c))
            return SequenceLength(c) > back ? back : 0;
    }
    return 0;
}

} // namespace

std::optional<QString> DecodeUtf8(QByteArrayView bytes)
{
    // Stateless: Qt's stateful decoder would keep a sequence cut off at the
    // end for a next call that never comes, and report no error. The mark
    // is kept so that a text decodes the same in one piece or in several.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

qsizetype LeadingByteOrderMarks(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (bytes.sliced(at).startsWith(kUtf8ByteOrderMark))
        at += kUtf8ByteOrderMark.size();
    return at;
}

qsizetype Utf8CharacterEnd(QByteArrayView bytes, qsizetype at)
{
    const qsizetype end = std::min(bytes.size(), at + 3);
    while (at < end && IsContinuation(bytes[at]))
        ++at;
    return at;
}

QString Utf8PieceDecoder::Decode(QByteArrayView piece)
{
    if (FError)
        return QString();
    QString text;
    if (!FOpen.isEmpty()) {
        // Complete the sequence the last piece ended inside, as far as this
        // piece reaches.
        const qsizetype take = std::min(piece.size(), SequenceLength(FOpen.front()) - FOpen.size());
        FOpen.append(piece.first(take));
        piece = piece.sliced(take);
        if (FOpen.size() < SequenceLength(FOpen.front()))
            return text;
        text = DecodeWhole(std::exchange(FOpen, QByteArray()));
        if (FError)
            return QString();
    }
    const qsizetype open = OpenTail(piece);
    FOpen = piece.last(open).toByteArray();
    text += DecodeWhole(piece.chopped(open));
    return FError ? QString() : text;
}

QString Utf8PieceDecoder::DecodeWhole(QByteArrayView bytes)
{
    std::optional<QString> text = DecodeUtf8(bytes);
    FError = !text;
    return text ? std::move(*text) : QString();
}
