#include "pages/help_sources.h"

#include "core/utf8_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <iconv.h>
#include <optional>
#include <utility>

namespace {

// Converts GB18030 bytes to text; the first byte that does not decode ends
// the text there.
QString FromGb18030(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    // UTF-8 never needs more than one and a half times the bytes of
    // GB18030, so the output has room for all; a bad or cut sequence stops
    // the conversion with what came before it.
    (void)iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.truncate(static_cast<qsizetype>(outPtr - out.constData()));
    return QString::fromUtf8(out);
}

// Decodes by the byte-order mark; nullopt without one.
std::optional<QString> DecodeByMark(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return std::nullopt;
    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!marked)
        return std::nullopt;
    QStringDecoder decoder(*encoding);
    return QString(decoder(bytes));
}

// Every mark a text starts with, a second one too, is no character of the
// help (the decoder skips only the first).
QString WithoutLeadingMarks(QString text)
{
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(QChar::ByteOrderMark))
        ++marks;
    return text.remove(0, marks);
}

} // namespace

QString FixedHelpKey(int tag, bool lcdProgramBox)
{
    const char* key = nullptr;
    switch (tag) {
    case 100: key = "upgrade_controller_help"; break;
    case 101: key = "upgrade_hardware_help"; break;
    case 102: key = "upgrade_firmware_help"; break;
    case 103: key = "upgrade_version_help"; break;
    case 104: return QStringLiteral("calc_help");
    case 105: return QStringLiteral("setting_suggestion");
    default: return QString();
    }
    return (lcdProgramBox ? QStringLiteral("lcd_") : QString()) + QLatin1String(key);
}

HelpFileKind HelpFileKindOf(const QString& fullName)
{
    const QString suffix = QFileInfo(fullName).suffix();
    if (suffix == QLatin1String("gif") || suffix == QLatin1String("png") || suffix == QLatin1String("jpg"))
        return HelpFileKind::Picture;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return HelpFileKind::Page;
    return HelpFileKind::Text;
}

QString FileNamePart(const std::string& identity)
{
    QString text = QString::fromLatin1(identity.data(), static_cast<qsizetype>(identity.size()));
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char('\\'));
    text.remove(QChar(0));
    while (text.contains(QLatin1String("..")))
        text.remove(QLatin1String(".."));
    // A lone "." beside another identity's ("[E][H]") would name the parent.
    if (text == QLatin1String("."))
        text.clear();
    return text;
}

QString HelpFolder(const QString& programFolder)
{
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("help/");
}

namespace {

// The entry with each of its own marks replaced once, left to right. What
// an identity text puts in is never read again: a controller ".[H]" beside a
// hardware ".[F]" must not grow into "..", a name outside the help folder.
QString SubstituteIdentity(const QString& entry, const HelpIdentity& identity)
{
    const std::pair<QLatin1String, const std::string*> marks[] = {
        {QLatin1String("[E]"), &identity.controller},
        {QLatin1String("[H]"), &identity.hardware},
        {QLatin1String("[F]"), &identity.firmware},
    };
    QString out;
    qsizetype at = 0;
    while (at < entry.size()) {
        bool substituted = false;
        for (const auto& [mark, text] : marks) {
            if (QStringView(entry).mid(at).startsWith(mark)) {
                out += FileNamePart(*text);
                at += mark.size();
                substituted = true;
                break;
            }
        }
        if (!substituted)
            out += entry[at++];
    }
    return out;
}

} // namespace

HelpFile ResolveHelpEntry(const QString& programFolder, const QString& entry, const HelpIdentity& identity)
{
    HelpFile file;
    const QString own = QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
    file.kind = HelpFileKindOf(HelpFolder(programFolder) + own);
    // One page name can serve every device: the identity picks the page.
    // Only the entry's own text holds marks; the program folder holds none.
    file.fullName = HelpFolder(programFolder) + (file.kind == HelpFileKind::Page ? SubstituteIdentity(own, identity) : own);
    return file;
}

bool IsHelpFile(const QString& programFolder, const QString& fullName)
{
    const QFileInfo info(fullName);
    if (!info.isFile())
        return false;
    const QString folder = QFileInfo(HelpFolder(programFolder)).canonicalFilePath();
    const QString file = info.canonicalFilePath();
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

QByteArray ReadHelpBytes(const QString& fullName, qint64 limit)
{
    QFile file(fullName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file longer than the limit is cut after the UTF-8 character the
    // limit falls in (up to three bytes more): a UTF-8 text cut inside a
    // character would no longer be UTF-8.
    QByteArray bytes = file.read(limit + 3);
    if (bytes.size() > limit)
        bytes.truncate(Utf8CharacterEnd(bytes, limit));
    return bytes;
}

QString DecodeHelpText(const QByteArray& bytes)
{
    if (auto marked = DecodeByMark(bytes))
        return WithoutLeadingMarks(*std::move(marked));
    if (std::optional<QString> utf8 = DecodeUtf8(bytes))
        return WithoutLeadingMarks(*std::move(utf8));
    return FromGb18030(bytes);
}

QString HelpTextFileContents(const QByteArray& bytes)
{
    QString text = DecodeHelpText(bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line; it opens no new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString& line : lines)
        out += line + QLatin1Char('\n');
    return out;
}

QString DecodeHelpPage(const QByteArray& bytes)
{
    if (auto marked = DecodeByMark(bytes))
        return WithoutLeadingMarks(*std::move(marked));
    // The charset a page names is looked for in its head only.
    static const QRegularExpression gbCharset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*(gb2312|gbk|gb18030)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (gbCharset.match(QString::fromLatin1(bytes.left(2048))).hasMatch())
        return FromGb18030(bytes);
    return DecodeHelpText(bytes);
}
