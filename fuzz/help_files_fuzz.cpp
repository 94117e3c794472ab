// Help texts: the bytes of help files and pages (a database update brings
// new ones) decoded by their byte-order mark, UTF-8 or GB18030 (a text that
// ends inside a UTF-8 character is GB18030, no replacement character shows
// that the file does not hold), and the
// help-file entries of "lang.ini" with the device's identity texts put into
// page names, which must never lead out of the help folder.
#include "core/utf8_text.h"
#include "fuzz_support.h"
#include "pages/help_sources.h"

#include <QStringList>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    HelpIdentity identity;
    identity.controller = in.ConsumeRandomLengthString(16);
    identity.hardware = in.ConsumeRandomLengthString(16);
    identity.firmware = in.ConsumeRandomLengthString(16);
    const QString entry = fuzz::Text(in, 60);
    const QByteArray bytes = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());

    const QString text = DecodeHelpText(bytes);
    const QString page = DecodeHelpPage(bytes);
    (void)HelpTextFileContents(bytes);
    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!marked) {
        if (const std::optional<QString> utf8 = DecodeUtf8(bytes))
            FUZZ_CHECK(text == *utf8, "UTF-8 text not read as such");
        // U+FFFD as UTF-8 and as GB18030.
        const bool ownReplacement = bytes.contains("\xEF\xBF\xBD") || bytes.contains("\x84\x31\xA4\x37");
        for (const QString* decoded : {&text, &page})
            FUZZ_CHECK(ownReplacement || !decoded->contains(QChar::ReplacementCharacter), fuzz::Printable(*decoded));
    }

    for (const std::string* text : {&identity.controller, &identity.hardware, &identity.firmware}) {
        const QString part = FileNamePart(*text);
        FUZZ_CHECK(!part.contains(u'/') && !part.contains(u'\\') && !part.contains(QStringLiteral("..")),
                   fuzz::Printable(part));
    }
    // An entry that does not climb out of the folder by itself is not made
    // to by the identity put into it.
    const QString folder = HelpFolder(QStringLiteral("/program"));
    const HelpFile file = ResolveHelpEntry(QStringLiteral("/program"), entry, identity);
    FUZZ_CHECK(file.fullName.startsWith(folder), fuzz::Printable(file.fullName));
    // (Our own "lang.ini" could climb by itself: "[E]..", or ".[E]." with
    // an empty identity; such entries are left out.)
    QString own = QString(entry).replace(u'\\', u'/');
    for (const char* mark : {"[E]", "[H]", "[F]"})
        own.remove(QLatin1String(mark));
    if (!own.contains(QStringLiteral(".."))) {
        for (const QString& component : file.fullName.mid(folder.size()).split(u'/'))
            FUZZ_CHECK(component != QStringLiteral(".."), fuzz::Printable(file.fullName));
    }
    return 0;
}
