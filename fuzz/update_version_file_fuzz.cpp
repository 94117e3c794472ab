// The version file "version_control.xml", the local copy and the update
// server's. The input's last byte chooses the product, the language and how
// the rest is read: as the file's text itself, or (bit 2 set) as the choices
// of a document built here, element by element, so that the fuzzer spends
// its runs on the reader's decisions (which entry, which child, which code
// form) instead of on XML that does not parse. A built document comes with
// the values the reader has to find in it, and those are checked.
// The text is read as the local copy, then as the server copy, and the
// versions it gave are compared.
#include "firmware/update_version_file.h"
#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <optional>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

namespace {

// One child of an entry as the reader should see it: the text of the
// first child of that name.
struct Field {
    bool present = false;
    QString text;
    std::optional<int32_t> code; // what "VersionCode" holds, when it is a code
};

struct Entry {
    bool present = false;
    Field code, version, readmeCn, readmeEn, url;
};

struct Document {
    QByteArray xml;
    bool checked = true; // the values below are what the reader must find
    Entry software, database;
};

// Text the reader gets back unchanged once the XML is parsed: no markup, no
// character XML refuses, no CR (a parser turns line ends into LF).
QString PlainText(FuzzedDataProvider& in, std::size_t length)
{
    QString text;
    for (const QChar c : QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(length)))) {
        if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n') && !c.isSurrogate() && c.unicode() < 0xFFFE)
            text += c;
    }
    return text;
}

QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A piece of text of XML white space alone: the parser drops it.
bool Blank(const QString& piece)
{
    return !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; });
}

// A value as written in the file. The forms are those a hand-edited file
// shows: escapes, CDATA, comments and markup inside the value (the
// element's text is all text below it). A value with a piece of white space
// alone is read without it: the document is then not checked.
QByteArray Value(FuzzedDataProvider& in, const QString& text, bool& checked)
{
    const int form = in.ConsumeIntegralInRange(0, 5);
    const qsizetype cut = form == 1 ? text.size() / 2 : form == 2 ? 1 : text.size();
    if (Blank(text.left(cut)) || Blank(text.mid(cut)))
        checked = false;
    switch (form) {
    case 0: return "<![CDATA[" + text.toUtf8().replace("]]>", "]]]]><![CDATA[>") + "]]>";
    case 1: return Escaped(text.left(cut)) + "<!--note-->" + Escaped(text.mid(cut));
    case 2: return "<b>" + Escaped(text.left(cut)) + "</b>" + Escaped(text.mid(cut));
    case 3: {
        QByteArray refs;
        for (const QChar c : text)
            refs += "&#x" + QByteArray::number(c.unicode(), 16) + ';';
        return refs;
    }
    default: return Escaped(text);
    }
}

// A "VersionCode" text: the forms the reader takes (decimal, "$" and "0x"
// hexadecimal, blanks around) and some it must refuse.
QString CodeText(FuzzedDataProvider& in, std::optional<int32_t>& code, bool& checked)
{
    const int32_t value = in.ConsumeIntegral<int32_t>();
    const QString blank = in.ConsumeBool() ? QStringLiteral(" ") : QString();
    code = value;
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return blank + QString::number(value) + blank;
    case 1: code = value & 0x7FFFFFFF; return QStringLiteral("$") + QString::number(*code, 16).toUpper();
    case 2: code = value & 0x7FFFFFFF; return blank + QStringLiteral("0x") + QString::number(*code, 16);
    case 3: code = value & 0x7FFFFFFF; return QStringLiteral("0X") + QString::number(*code, 16).toUpper();
    case 4: code.reset(); return QString::number(static_cast<int64_t>(value) + (int64_t{1} << 32)); // beyond 32 bits
    case 5: code.reset(); return QStringLiteral("$");
    case 6: code.reset(); return QString();
    case 7: code.reset(); return QString::number(value) + QStringLiteral("a");
    case 8: code.reset(); return QStringLiteral("--") + QString::number(value & 0x7FFFFFFF);
    default:
        code.reset();
        checked = false; // whatever it is, it is not known here
        return PlainText(in, 12);
    }
}

const std::array<const char*, 6> kFieldNames = {"VersionCode", "Version", "ReadmeCn", "ReadmeEn", "Url", "version"};

// One "Software" or "Database" entry: its children in any order, some twice
// (the first counts), some under a name the reader does not look for.
QByteArray EntryXml(FuzzedDataProvider& in, Entry& entry, bool& checked)
{
    QByteArray xml;
    const int children = in.ConsumeIntegralInRange(0, 7);
    for (int k = 0; k < children; ++k) {
        const std::size_t which = in.ConsumeIntegralInRange<std::size_t>(0, kFieldNames.size() - 1);
        Field* field = nullptr;
        switch (which) {
        case 0: field = &entry.code; break;
        case 1: field = &entry.version; break;
        case 2: field = &entry.readmeCn; break;
        case 3: field = &entry.readmeEn; break;
        case 4: field = &entry.url; break;
        default: break; // a name that differs in case is another element
        }
        std::optional<int32_t> code;
        const QString text = which == 0 ? CodeText(in, code, checked) : PlainText(in, 24);
        const char* name = kFieldNames[which];
        xml += QByteArray("<") + name + (in.ConsumeBool() ? " lang=\"x\"" : "") + ">" + Value(in, text, checked) + "</"
            + name + ">";
        if (in.ConsumeBool())
            xml += "\n  ";
        if (field && !field->present) {
            field->present = true;
            field->text = text;
            field->code = code;
        }
    }
    return xml;
}

Document Build(FuzzedDataProvider& in)
{
    Document doc;
    static const char* const prologs[] = {"", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n",
                                          "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "<!-- version file -->\n"};
    doc.xml = prologs[in.ConsumeIntegralInRange(0, 3)];
    static const char* const roots[] = {"update", "version_control", "Software", "a:update"};
    const char* root = roots[in.ConsumeIntegralInRange(0, 3)];
    doc.xml += QByteArray("<") + root + ">";
    const int children = in.ConsumeIntegralInRange(0, 5);
    for (int k = 0; k < children; ++k) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
        case 1: {
            const bool software = in.ConsumeBool();
            Entry scratch;
            Entry& entry = software ? (doc.software.present ? scratch : doc.software)
                                    : (doc.database.present ? scratch : doc.database);
            entry.present = true;
            const char* name = software ? "Software" : "Database";
            doc.xml += QByteArray("<") + name + ">" + EntryXml(in, entry, doc.checked) + "</" + name + ">";
            break;
        }
        case 2: { // an entry the reader must not take: another case, a prefix, nested deeper
            Entry ignored;
            static const char* const others[] = {"software", "a:Database", "Databases"};
            const char* name = others[in.ConsumeIntegralInRange(0, 2)];
            doc.xml += QByteArray("<") + name + ">" + EntryXml(in, ignored, doc.checked) + "</" + name + ">";
            break;
        }
        case 3: {
            Entry ignored;
            doc.xml += "<group><Software>" + EntryXml(in, ignored, doc.checked) + "</Software></group>";
            break;
        }
        case 4: doc.xml += "<!-- <Software><Version>0</Version></Software> -->"; break;
        default: doc.xml += Escaped(PlainText(in, 8)); break;
        }
    }
    doc.xml += QByteArray("</") + root + ">";
    // A file cut short by a failed download is not XML.
    if (in.ConsumeBool() && in.ConsumeBool()) {
        doc.xml.truncate(in.ConsumeIntegralInRange<qsizetype>(0, doc.xml.size()));
        doc.checked = false;
    }
    return doc;
}

// The reading stops at the first thing missing or no number; whatever came
// before it stays read.
void ExpectLocal(const Document& doc, VersionRecord& expected)
{
    const Entry& s = doc.software;
    const Entry& d = doc.database;
    if (!s.present || !d.present)
        return;
    if (s.code.present && d.code.present) {
        if (!s.code.code || !d.code.code)
            return;
        expected.FVersionCodes = true;
        expected.FLocalSoftwareCode = *s.code.code;
        expected.FLocalDatabaseCode = *d.code.code;
    } else {
        expected.FVersionCodes = false;
    }
    if (!s.version.present)
        return;
    expected.FLocalSoftwareVersion = s.version.text;
    if (d.version.present)
        expected.FLocalDatabaseVersion = d.version.text;
}

void ExpectRemote(const Document& doc, UpdateProduct product, bool chinese, VersionRecord& expected)
{
    const bool software = product == UpdateProduct::Software;
    const Entry& e = software ? doc.software : doc.database;
    if (!e.present)
        return;
    if (e.code.present && expected.FVersionCodes) {
        if (!e.code.code)
            return;
        (software ? expected.FRemoteSoftwareCode : expected.FRemoteDatabaseCode) = *e.code.code;
    }
    if (!e.version.present)
        return;
    (software ? expected.FRemoteSoftwareVersion : expected.FRemoteDatabaseVersion) = e.version.text;
    const Field& readme = chinese ? e.readmeCn : e.readmeEn;
    if (!readme.present)
        return;
    expected.FReadmeUrl = readme.text;
    if (e.url.present)
        expected.FDownloadUrl = e.url.text;
}

bool Same(const VersionRecord& a, const VersionRecord& b)
{
    return a.FVersionCodes == b.FVersionCodes && a.FLocalSoftwareCode == b.FLocalSoftwareCode
        && a.FLocalDatabaseCode == b.FLocalDatabaseCode && a.FRemoteSoftwareCode == b.FRemoteSoftwareCode
        && a.FRemoteDatabaseCode == b.FRemoteDatabaseCode && a.FLocalSoftwareVersion == b.FLocalSoftwareVersion
        && a.FLocalDatabaseVersion == b.FLocalDatabaseVersion && a.FRemoteSoftwareVersion == b.FRemoteSoftwareVersion
        && a.FRemoteDatabaseVersion == b.FRemoteDatabaseVersion && a.FReadmeUrl == b.FReadmeUrl
        && a.FDownloadUrl == b.FDownloadUrl;
}

std::string Shown(const VersionRecord& r)
{
    return QStringLiteral("codes %1 %2/%3 %4/%5 local %6/%7 remote %8/%9 readme %10 url %11")
        .arg(r.FVersionCodes)
        .arg(r.FLocalSoftwareCode)
        .arg(r.FLocalDatabaseCode)
        .arg(r.FRemoteSoftwareCode)
        .arg(r.FRemoteDatabaseCode)
        .arg(r.FLocalSoftwareVersion, r.FLocalDatabaseVersion, r.FRemoteSoftwareVersion, r.FRemoteDatabaseVersion,
             r.FReadmeUrl, r.FDownloadUrl)
        .left(300)
        .toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t options = in.ConsumeIntegral<uint8_t>();
    const UpdateProduct product = options & 1 ? UpdateProduct::Database : UpdateProduct::Software;
    const bool chinese = options & 2;
    std::optional<Document> built;
    QByteArray xml;
    if (options & 4) {
        built = Build(in);
        xml = built->xml;
    } else {
        const std::vector<uint8_t> rest = in.ConsumeRemainingBytes<uint8_t>();
        xml = fuzz::Bytes(rest.data(), rest.size());
    }

    VersionRecord record;
    const QString localFault = ReadLocalVersions(xml, record);
    const VersionRecord local = record;
    const QString remoteFault = ReadRemoteVersions(xml, product, chinese, record);
    // Reading the server's copy never touches what the local one gave.
    FUZZ_CHECK(record.FLocalSoftwareVersion == local.FLocalSoftwareVersion
                   && record.FLocalDatabaseVersion == local.FLocalDatabaseVersion
                   && record.FLocalSoftwareCode == local.FLocalSoftwareCode
                   && record.FLocalDatabaseCode == local.FLocalDatabaseCode && record.FVersionCodes == local.FVersionCodes,
               fuzz::Printable(remoteFault));

    if (built && built->checked) {
        // The values are those of the first entry and the first child of
        // each name, read up to the first fault.
        VersionRecord expected;
        ExpectLocal(*built, expected);
        FUZZ_CHECK(Same(local, expected), Shown(local) + " instead of " + Shown(expected) + ": " + fuzz::Printable(localFault));
        ExpectRemote(*built, product, chinese, expected);
        FUZZ_CHECK(Same(record, expected), Shown(record) + " instead of " + Shown(expected) + ": " + fuzz::Printable(remoteFault));
    }

    IsNewer(record, product);
    // A version is never newer than itself, and of two different texts at
    // most one sorts first.
    const QString& installed = product == UpdateProduct::Software ? record.FLocalSoftwareVersion : record.FLocalDatabaseVersion;
    const QString& offered = product == UpdateProduct::Software ? record.FRemoteSoftwareVersion : record.FRemoteDatabaseVersion;
    FUZZ_CHECK(!VersionLess(installed, installed), fuzz::Printable(installed));
    FUZZ_CHECK(!(VersionLess(installed, offered) && VersionLess(offered, installed)), fuzz::Printable(offered));
    return 0;
}
