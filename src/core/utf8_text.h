#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The program's one rule for "is this text UTF-8": every byte belongs to a
// well-formed sequence (no overlong form, no surrogate, nothing beyond
// U+10FFFF) and the text does not end inside a sequence. A file cut off in
// the middle of a character is not UTF-8: decoding it anyway would lose the
// cut bytes without a word, and a later save would drop them for good.
//
// A leading byte-order mark decodes as the character U+FEFF, like any other:
// whether a mark is skipped is the reader's rule, not the decoder's.

// The UTF-8 byte-order mark.
inline constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);

// How many bytes of UTF-8 byte-order marks a text starts with: every one,
// a second too. A tool that adds a mark in front of a file that had one
// leaves two; the second kept as a character would make the first line
// something else, and a save would write it back as the mark that the next
// load skips, so the file would read otherwise after a save.
qsizetype LeadingByteOrderMarks(QByteArrayView bytes);

// The text of bytes that are UTF-8 as a whole; nullopt for any others.
std::optional<QString> DecodeUtf8(QByteArrayView bytes);

// Where a text cut at `at` ends when the character the cut falls in is kept
// whole: `at` moved past the continuation bytes that follow it (at most
// three), so that a long file read up to a limit is still whole characters.
qsizetype Utf8CharacterEnd(QByteArrayView bytes, qsizetype at);

// The same rule for a text that arrives in pieces: a piece may end inside a
// sequence, which the next piece completes, so any split decodes as the
// whole; a sequence still open when the text ends is an error.
class Utf8PieceDecoder {
public:
    // The text of the piece as far as its characters are whole (a sequence
    // it ends inside waits for the next piece); empty once an error is seen.
    QString Decode(QByteArrayView piece);
    // An error in the pieces so far, not counting a sequence left open.
    bool HasError() const { return FError; }
    // After the last piece: whether everything was UTF-8 and ended on a
    // whole character.
    bool EndedWell() const { return !FError && FOpen.isEmpty(); }

private:
    QString DecodeWhole(QByteArrayView bytes);

    QByteArray FOpen; // the start of a sequence the last piece ended inside
    bool FError = false;
};
