// Help texts: the bytes of help files and pages (a database update brings
// new ones) decoded by their byte-order mark, UTF-8 or GB18030, and the
// help-file entries of "lang.ini" with the device's identity texts put into
// page names, which must never lead out of the help folder.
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

    (void)DecodeHelpText(bytes);
    (void)DecodeHelpPage(bytes);
    (void)HelpTextFileContents(bytes);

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
