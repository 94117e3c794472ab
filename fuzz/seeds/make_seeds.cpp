// Writes the seed corpora of the harnesses (fuzz/corpus/<harness>/) from
// data/ and the test rig: the shipped "lang.ini" and its model sections,
// the sample recorder file and version files, device replies recorded from
// the simulated speed controller in both framings, posed settings images,
// firmware packages and export files. Every seed is laid out as its
// harness reads its input (the option bytes a harness takes from the end
// of an input come last).
//
//     fuzz_make_seeds <folder>     usually fuzz/corpus
#include "codec_samples.h"
#include "core/ini_document.h"
#include "link/device_link.h"
#include "link/hid_reports.h"
#include "sim/sim_rig.h"
#include "support/package_builder.h"
#include "support/sample_catalogue.h"
#include "support/zip_builder.h"
#include "tools/export_format.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using Bytes = std::vector<uint8_t>;

// Root of the corpus, set from the command line in main before any seed is written; each harness
// gets its own subfolder under it.
QString Folder;
// Counts every call to Write, including those whose file could not be written, and main prints the
// total at the end.
int Written = 0;

// Makes the harness folder and any missing parents on each call, then writes the seed. A failure
// is only reported on stderr, so the remaining seeds are still written.
void Write(const char* harness, const QString& name, const QByteArray& bytes)
{
    const QString dir = Folder + u'/' + QLatin1String(harness);
    QDir().mkpath(dir);
    QFile file(dir + u'/' + name);
    // A write that stores fewer bytes than given is reported like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    ++Written;
}

// Copies the vector's bytes into a QByteArray of the same length; an empty vector gives an empty
// array.
QByteArray Raw(const Bytes& bytes) { return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())); }

// An unreadable or missing file gives an empty array. The seed built from it then holds only the
// bytes added around it.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A harness's string taken from the front of its input ends at a backslash
// followed by another character.
QByteArray Front(const QByteArray& text) { return QByteArray(text).replace('\\', "\\\\") + "\\ "; }

// The model sections of "lang.ini", each alone, and its "common" section.
std::vector<std::pair<QString, QByteArray>> LangSections(const QByteArray& lang)
{
    // Lines before the first header are dropped because no section exists yet to take them. Each
    // kept line gets its '\n' back, so a section's text is its original lines. For "[CAR_ESC]\r",
    // trimmed, mid(1) and chopped(1) give the name "CAR_ESC", while the stored line keeps its CR.
    std::vector<std::pair<QString, QByteArray>> sections;
    // Splits on LF only, so CR characters stay inside the lines.
    const QList<QByteArray> lines = lang.split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith('['))
            sections.emplace_back(QString::fromUtf8(line.trimmed().mid(1).chopped(1)), QByteArray());
        // A header line is added to the section that was just opened for it, so every section text
        // starts with its own header.
        if (!sections.empty())
            sections.back().second += line + '\n';
    }
    return sections;
}

// Each run of characters outside letters, digits, '_', '.' and '-' becomes one underscore. For
// example, "Mode 1" becomes "Mode_1" and "a / b" becomes "a_b". Different names can therefore give
// the same file name.
QString FileName(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    return text;
}

void TextSeeds(const QByteArray& lang)
{
    // Edge values of integer and floating-point forms, with hex, "$" and blank-padded variants.
    // Each text is followed by eleven zero bytes for the part the harness takes from the end of
    // its input.
    const char* numbers[] = {"0", "-2147483648", "2147483647", "0x7FFFFFFF", "$1F", "-0x10", "12.5", "-.5", "1e-7",
                             "+1e2", "3.4028235e38", "1.7976931348623157e308", "4.9e-324", "0.35", "77.45", " 12 "};
    int n = 0;
    for (const char* number : numbers)
        Write("numbers", QStringLiteral("number%1").arg(++n), QByteArray(number) + QByteArray(11, '\0'));

    const char* lists[] = {"Off|Low|Mid|High(*)", "1-3/0.5", "0-100/5|Off", "3-4.2/0.1", "0.05-0.35/0.1",
                           "1000rpm|2000rpm(*)|3000rpm", "0%|25%|50%(*)|100%", "A,B,,\"C,D\",E", "00FF10A0b1c2"};
    n = 0;
    for (const char* list : lists) {
        // Because n is incremented first, odd lists get "|" and even lists get ",,". In the
        // text_utils harness, the three 0x40 bytes at the end give room = 0x4040 % 301 = 194 and n
        // = -2 + 64 % 23 = 16. So the ",," lists meet that harness's check that the split yields
        // exactly 16 items, and the "|" lists are only split.
        const QByteArray delimiter = ++n % 2 ? "|" : ",,";
        Write("text_utils", QStringLiteral("list%1").arg(n), Front(delimiter) + QByteArray(list) + QByteArray(3, '\x40'));
    }

    // Starts at zero and is incremented only for model sections, so "common" takes no number.
    char device = 0; // of the model pages: each section with another device family
    // Each section, "common" included, becomes an ini_document seed with "new value" as its front
    // string and five zero bytes at the end.
    for (const auto& [name, text] : LangSections(lang)) {
        Write("ini_document", FileName(name), Front("new value") + text + QByteArray(5, '\0'));
        if (name != QLatin1String("common")) {
            Write("model_section", FileName(name), text);
            // The device byte goes before the section text, so the model_pages seeds get 0, 1, 2
            // and so on, in the order the sections appear in the file.
            Write("model_pages", FileName(name), device++ + text);
        }
    }
    // One input mixing a byte order mark, CRLF, a lone CR, an empty line, a key with spaces around
    // '=', and section and key names that differ only in case.
    Write("ini_document", QStringLiteral("line_ends"), Front("x") + QByteArray("\xEF\xBB\xBF;c\r\n[a]\rk=1\n\nK = 2\r\n[A]\nk=3") + QByteArray(5, '\1'));
}

// The help texts beside the program, each under an entry that names a page
// by the identity, and a GB18030 text.
void HelpSeeds()
{
    // ESC_DATA_DIR is joined with "/help" as adjacent string literals at compile time.
    const QString help = QStringLiteral(ESC_DATA_DIR "/help");
    // Three escaped, terminated front strings that come first in every help_files seed, ahead of
    // the page entry and the page text.
    const QByteArray identity = Front("CAR_ESC") + Front("TRELQUIST_456") + Front("V3.01");
    // A missing help folder lists nothing, so only the fixed seed below is written.
    for (const QString& name : QDir(help).entryList({QStringLiteral("*.htm"), QStringLiteral("*.txt")}))
        Write("help_files", name, identity + Front("[E]_[H]_[F]_" + name.toUtf8()) + Read(help + u'/' + name));
    // The page text here is the four bytes given in hex, not a file.
    Write("help_files", QStringLiteral("gb18030"), identity + Front("pages\\[E].html") + QByteArray::fromHex("c4e3bac3"));
}

void ConfigSeeds()
{
    // Three JSON texts: repeated and mixed switch values, values of other JSON types, and an empty
    // array.
    const char* json[] = {R"({"Data":[{"on-off":"off"},{"on-off":"off"},{"on-off":"on"}]})",
                          R"({"Data":[{"on-off":"ON"},{"on-off":true},{"on-off":"button"},{"on-off":1},{"on-off":{"x":"on"}}]})",
                          R"({"Data":[]})"};
    int n = 0;
    for (const char* text : json) {
        // Each text gives two seeds: a leading 0x01 with the JSON as is, and a leading 0x00 with
        // the same JSON in Base64 ending in CRLF.
        Write("config_file", QStringLiteral("json%1").arg(++n), '\x01' + QByteArray(text));
        Write("config_file", QStringLiteral("file%1").arg(n), '\x00' + QByteArray(text).toBase64() + "\r\n");
    }
}

void HidDescriptorSeeds()
{
    const Bytes descriptors[] = {
        {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02, 0xC0},
        {0x06, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x08, 0x85, 0x01, 0x95, 0x20, 0x81, 0x02, 0x85, 0x02, 0x95, 0x08, 0x81,
         0x02, 0x85, 0x03, 0x95, 0x10, 0x91, 0x02, 0xC0},
        {0x06, 0x00, 0xFF, 0xA1, 0x01, 0xA4, 0x75, 0x08, 0x95, 0x3E, 0x85, 0xFF, 0x81, 0x02, 0xB4, 0x85, 0x04, 0x75,
         0x08, 0x95, 0x18, 0x91, 0x02, 0xFE, 0x02, 0x00, 0x00, 0xC0}};
    int n = 0;
    // Written byte for byte as descriptor1 to descriptor3.
    for (const Bytes& d : descriptors)
        Write("hid_descriptor", QStringLiteral("descriptor%1").arg(++n), Raw(d));
}

// What a device sent, as scripted reads: a report of its id's length each.
QByteArray Script(const sim::Transcript& transcript)
{
    // Only the device-to-host entries are kept. Each becomes a zero byte, a length byte, then the
    // report: its id followed by the frame, padded with zeros to the table length plus one. With a
    // table length of 64 and a 10-byte frame, the script gains 0x00, 0x41 and 65 report bytes. A
    // frame longer than the table length is kept whole.
    QByteArray script;
    for (const sim::TranscriptEntry& e : transcript.Entries()) {
        if (e.direction != sim::Direction::ToHost)
            continue;
        QByteArray report(1, static_cast<char>(e.reportId));
        report += Raw(e.frame);
        report.resize(std::max<qsizetype>(report.size(), InputReportLengthTable(e.reportId) + 1), '\0');
        script += '\0';
        // The length is stored in a single byte.
        script += static_cast<char>(report.size());
        script += report;
    }
    return script;
}

// A link streaming from the simulated speed controller, as the program reads.
struct StreamRun {
    // The steps run in order: start values, then the simulated controller is added to the backend,
    // then the framing and controller are set in the state. Only then is the first enumerated
    // device selected and opened. Connected and busy are set last, before the caller's read.
    StreamRun(sim::Framing framing, const sim::SimIdentity& id)
    {
        state->ApplyStartValues();
        auto& esc = backend.Add(std::make_shared<sim::SimSpeedController>(framing, id, sim::DefaultEscUsb("/dev/hidraw3")));
        esc.SetBlankModes(3);
        state->FLinkFraming = framing == sim::Framing::Link;
        state->FController = id.controller;
        link.SelectDevice(backend.Enumerate().front());
        link.OpenSelectedPort();
        state->FConnected = true;
        state->FBusy = true;
    }
    // Members are constructed in declaration order, so the clock exists before the waiter and
    // backend that take it, and the state exists before the link that takes a reference to it.
    sim::VirtualClock clock;
    sim::VirtualWaiter waiter{clock};
    sim::SimBackend backend{clock};
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    DeviceLink link{*state, backend, waiter};
};

void LinkSeeds()
{
    // Two identities, each read in both framings below.
    const sim::SimIdentity ids[] = {{"V3.01", "TRELQUIST_456", "CAR_ESC", {}, {}}, {"V1.02", "SWIFT-60", "AIRPLANE_ESC", {}, {}}};
    // Each command code is paired with the byte written into its block_stream seed.
    const std::pair<uint8_t, char> codes[] = {{cmdDeviceInfo, 0}, {cmdReadSettings, 1}};
    // Allocated once on the heap and reused by every read. After an info read it holds that read's
    // bytes, which the device_info seed takes.
    auto buffer = std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
    for (const sim::SimIdentity& id : ids) {
        for (const sim::Framing framing : {sim::Framing::Link, sim::Framing::Register}) {
            const bool link = framing == sim::Framing::Link;
            for (const auto& [code, index] : codes) {
                // A fresh run for each identity, framing and code, so each transcript holds only
                // that one read: eight runs, with four device_info seeds among their outputs.
                StreamRun run(framing, id);
                {
                    // The scope closes before the transcript is taken, so whatever it sets applies
                    // only to this read.
                    const DeviceLink::FirstReadScope first(run.link);
                    run.link.ReadBlockStream(code, *buffer, false);
                }
                // For example, "CAR_ESC_link_info" or "SWIFT-60_register_settings" when those
                // fields are the controller; FileName keeps '-' and '_'.
                const QString name = FileName(QString::fromStdString(id.controller)) + (link ? "_link_" : "_register_")
                    + (code == cmdDeviceInfo ? "info" : "settings");
                const bool airplane = id.controller == "AIRPLANE";
                // failed writes, airplane, ack first, code, framing
                const QByteArray options{"\0", 1};
                Write("block_stream", name, Script(run.backend.GetTranscript()) + options + char(airplane) + '\0' + index + char(link));
                // The same replies to each kind of wait: receive, ack, poll.
                Write("hid_reports", name, Script(run.backend.GetTranscript()) + QByteArray("\x00\x02\x01\x02\x09\x01\x03", 7)
                                               + '\x02' + '\0' + char(66) + char(link));
                // Only info reads give a device_info seed. Its last byte is 3 for the link framing
                // and 2 for the register framing.
                if (code == cmdDeviceInfo) {
                    QByteArray info = Raw(Bytes(buffer->begin(), buffer->begin() + kDeviceInfoLength));
                    Write("device_info", name, info + char(link ? 3 : 2));
                }
            }
        }
    }
}

void CodecSeeds()
{
    // The index k also becomes the seed's first byte, and the settings_codec harness picks
    // samples[data[0] % size], so each seed is read back with the sample it was built from.
    const auto& samples = fuzz::CodecSamples();
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const fuzz::CodecSample& s = samples[k];
        // Fresh pages for each sample, so no image is left over from the one before.
        const auto pages = fuzz::BuildPages(s);
        auto& buffer = pages->state->FDeviceBuffer;
        switch (s.model) {
        // A shipped model gets the posed image of its last mode, copied up to the buffer size.
        case fuzz::CodecSample::Model::Shipped: {
            const support::ModelPose pose(pages->state->FModel, s.device.linkFraming ? sim::Framing::Link : sim::Framing::Register,
                                          s.identity);
            const Bytes image = pose.Image(pose.ModeCount() - 1);
            std::copy_n(image.begin(), std::min(image.size(), buffer.size()), buffer.begin());
            break;
        }
        case fuzz::CodecSample::Model::EveryKind: codec_fixture::FillImage(*pages, static_cast<unsigned>(k)); break;
        case fuzz::CodecSample::Model::FortyItems:
            codec_fixture::FillFortyItemsImage(*pages, pages->family == SettingsFamily::Generic ? 16 : 20, static_cast<unsigned>(k));
            break;
        }
        // Up to the last byte the layout reads.
        const SettingsLayout& l = *pages->state;
        // The seed ends 128 bytes past the furthest offset the layout uses. For a settings block
        // at 100 with length 200 and smaller other offsets, the end is 428, capped at the buffer
        // size.
        const int end = std::max({l.FSettingsOffset + l.FSettingsLength, l.FModeCountOffset, l.FMaxOffset, l.FDefaultOffset,
                                  l.FValueOffset}) + 128;
        const QByteArray image = Raw(Bytes(buffer.begin(), buffer.begin() + std::min<std::size_t>(end, buffer.size())));
        // The forty-item images are the ones on which item values once
        // rewrote bytes of another item's table.
        const QString kind = s.model == fuzz::CodecSample::Model::FortyItems ? QStringLiteral("forty_items_") : QString();
        const QString name = FileName(QString::fromLatin1(s.device.note)) + u'_' + FileName(QString::fromLatin1(s.device.controller));
        // k is padded to two digits and %2 and %3 take the kind and the name, for example
        // "03_forty_items_<note>_<controller>".
        Write("settings_codec", QStringLiteral("%1_%2%3").arg(k, 2, 10, QChar(u'0')).arg(kind, name), char(k) + image);
    }
}

void FirmwareSeeds(const QString& databases)
{
    // The version files come from the sample databases main wrote into its temporary folder.
    for (const QString& name : QDir(databases).entryList({QStringLiteral("*_version_control.ini")}))
        Write("version_control", name, Read(databases + u'/' + name));
    // One hand-written file with two batches, a beta flag and a readme entry.
    Write("version_control", QStringLiteral("beta_and_interim"),
          "[CAR_ESC TRELQUIST_456]\nbatch=2\nversionnum1=2\nversion1_1=V3.01A\nversion1_2=V3.02BETA\nverBeta1_2=1\n"
          "up1=V3.10A\nversionnum2=1\nversion2_1=V3.10A\ndown2=V3.02A\nengV3.10A_readme=Read me\n");

    // Each shape differs from the defaults only in the fields set here.
    support::PackageShape plain;
    support::PackageShape wide;
    wide.lineLength = 0;
    support::PackageShape upper;
    upper.upperCaseDigits = true;
    upper.lineBreak = "\n";
    const std::pair<const char*, support::PackageShape> shapes[] = {{"lines", plain}, {"one_line", wide}, {"upper", upper}};
    for (const auto& [name, shape] : shapes) {
        const QByteArray version = "V3.10A";
        const QByteArray package = support::PlainPackage(support::InventedImage(version, 1, 48), support::InventedImage(version, 2, 24), shape);
        // The version goes in front as an escaped string, ahead of the package text.
        Write("firmware_package", QString::fromLatin1(name), Front(version) + package);
    }
}

void UpdateSeeds()
{
    using support::ZipEntry;
    const std::pair<const char*, std::vector<ZipEntry>> archives[] = {
        {"database_and_help", {{"AIRPLANE_settings.db3", QByteArray(3000, 'm')}, {"help/", {}, ZipEntry::Kind::Folder},
                               {"help/new.htm", "<p>new</p>"}}},
        {"climbing_name", {{"../lang.ini", "x"}}},
        {"link", {{"help/lang.ini", "../lang.ini", ZipEntry::Kind::Symlink}}},
        {"wrong_crc", {{"a.db3", QByteArray(100, 'a'), ZipEntry::Kind::File, 0x12345678u, std::nullopt}}},
        {"size_understated", {{"a.db3", QByteArray(4096, 'a'), ZipEntry::Kind::File, std::nullopt, 100u}}},
        {"many_entries", {{"a", "1"}, {"b/", {}, ZipEntry::Kind::Folder}, {"b/c", "2"}, {"b/d/e", "3"}}},
    };
    // Each list of entries is built into one archive seed named after it.
    for (const auto& [name, entries] : archives)
        Write("zip_archive", QString::fromLatin1(name), support::BuildZip(entries));

    // The version file as the reader expects it, local and server copies
    // in the shapes they come in. The option byte (bit 0 the product, bit 1
    // the language, bit 2 a built document) comes last.
    const QByteArray server =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update><Software><VersionCode>110</VersionCode>"
        "<Version>1.0.10</Version><ReadmeCn>http://s/cn.txt</ReadmeCn><ReadmeEn>http://s/en.txt</ReadmeEn>"
        "<Url>http://s/setup.exe</Url></Software><Database><VersionCode>20150101</VersionCode>"
        "<Version>2015-01-01</Version><ReadmeCn>http://s/dbcn.txt</ReadmeCn><ReadmeEn>http://s/dben.txt</ReadmeEn>"
        "<Url>http://s/a.zip|http://s/b.zip</Url></Database></update>";
    // The option byte is appended after each text; 3 sets bits 0 and 1, so the server copy is also
    // read for the other product and language.
    const struct {
        const char* name;
        QByteArray xml;
        char options;
    } files[] = {
        {"server_software_english", server, 0},
        {"server_database_chinese", server, 3},
        {"local_with_codes",
         "<update><Software><VersionCode>109</VersionCode><Version>1.0.9</Version></Software><Database>"
         "<VersionCode>20140320</VersionCode><Version>2014-03-20</Version></Database></update>", 0},
        {"local_without_codes",
         "<update><Software><Version>1.0.9</Version></Software><Database><Version>2014-03-20</Version></Database>"
         "</update>", 1},
        {"local_code_under_software_only",
         "<update><Software><VersionCode>109</VersionCode><Version>1.0.9</Version></Software><Database>"
         "<Version>2014-03-20</Version></Database></update>", 1},
        {"hexadecimal_codes_pretty_printed",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<version_control>\r\n  <!-- installed -->\r\n"
         "  <Software>\r\n    <VersionCode> $6E </VersionCode>\r\n    <Version>1.1.0</Version>\r\n"
         "    <ReadmeCn>http://s/cn.txt</ReadmeCn>\r\n    <ReadmeEn>http://s/en.txt</ReadmeEn>\r\n"
         "    <Url>http://s/setup.exe</Url>\r\n  </Software>\r\n  <Database>\r\n    <VersionCode>0x1337</VersionCode>\r\n"
         "    <Version>2015-01-01</Version>\r\n    <ReadmeCn><![CDATA[http://s/db?a=1&b=2]]></ReadmeCn>\r\n"
         "    <ReadmeEn>http://s/db?a=1&amp;b=2</ReadmeEn>\r\n    <Url>http://s/a.zip</Url>\r\n  </Database>\r\n"
         "</version_control>\r\n", 2},
        {"code_that_is_no_number",
         "<update><Software><VersionCode>1.1</VersionCode><Version>1.1</Version></Software><Database>"
         "<VersionCode>7</VersionCode><Version>7</Version></Database></update>", 0},
        {"no_database_entry", "<update><Software><VersionCode>1</VersionCode><Version>1</Version></Software></update>", 1},
    };
    for (const auto& file : files)
        Write("update_version_file", QString::fromLatin1(file.name), file.xml + file.options);
    // Built documents: any bytes are choices; a few to start from.
    for (int k = 0; k < 4; ++k) {
        QByteArray choices;
        // Each document starts from a different state, so the four seeds differ.
        uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(k + 1);
        for (int n = 0; n < 96; ++n) {
            // A linear congruential step; only the top byte of each state is kept as a choice.
            state = state * 1664525u + 1013904223u;
            choices += static_cast<char>(state >> 24);
        }
        Write("update_version_file", QStringLiteral("built_document%1").arg(k + 1), choices + static_cast<char>(4 + k));
    }
}

void ToolSeeds()
{
    // The sample recorder file is written unchanged, or empty if it is missing.
    const QByteArray recorder = Read(QStringLiteral(ESC_DATA_DIR "/recorder_sample.txt"));
    Write("recorder_file", QStringLiteral("recorder_sample.txt"), recorder);
    // A summary with empty cells, a negative count, an out-of-range value and a value that is not
    // a number.
    Write("recorder_file", QStringLiteral("summary_and_empty_cells"),
          "[setup]\r\ncount=4\r\nrpm1=\r\nvoltage1=\r\ncurrent1=\r\nrpm2=-5\r\nvoltage2=1e39\r\ncurrent2=x\r\n"
          "rpmavg=12\r\nvoltagemax=3.50\r\ncurrentmin=\r\n");
    Write("recorder_file", QStringLiteral("stream_records"), QByteArray::fromHex("000004B041C8F5C340000000FFFFFB2E7FC00000C1200000"));

    // A generic device's pages: a percent list, an own value in tenths and
    // a frequency curve.
    ExportPages pages;
    pages.controller = QStringLiteral("Velmor ESC");
    pages.hardware = QStringLiteral("KES-80HV");
    pages.firmware = QStringLiteral("V1.20");
    pages.site = true;
    pages.storedMode = QStringLiteral("Mode 1");
    pages.name = QStringLiteral("Field");
    ExportItem percent;
    percent.mode = ItemMode::PercentList;
    percent.label = QStringLiteral("Brake Force");
    percent.hasList = true;
    percent.entries = {QStringLiteral("0%"), QStringLiteral("50%"), QStringLiteral("100%")};
    percent.selected = 2;
    ExportItem own;
    own.index = 1;
    own.mode = ItemMode::ListOwnTenths;
    own.hasList = true;
    own.entries = {QStringLiteral("3.0V"), QStringLiteral("Custom")};
    own.selected = 1;
    own.hasValue = true;
    own.max = 4.5;
    own.value = 3.3;
    ExportItem curve;
    curve.index = 2;
    curve.mode = ItemMode::FrequencyCurve;
    curve.hasList = true;
    curve.entries = {QStringLiteral("Linear")};
    curve.selected = 0;
    curve.hasTable = true;
    // A table of 128 '4' characters.
    curve.table = QString(128, u'4');
    pages.items = {percent, own, curve};
    // Items: count, then per item (from the end) index, mode, entries.
    const QByteArray items("\x02\x00\x0C\x00\x05\x00\x00\x03", 8);
    // 0x01 followed by an exported file and the item bytes. The round_trip seed below starts with
    // 0x00 and eight front strings instead.
    Write("export_file", QStringLiteral("import"), '\x01' + ExportFileBytes(ExportTexts{}, pages) + items);
    Write("export_file", QStringLiteral("round_trip"), '\x00' + Front("CAR_ESC") + Front("TRELQUIST_456") + Front("V3.01")
                                                          + Front("Mode 2") + Front("Race") + Front("Brake") + Front("Off") + Front("On")
                                                          + items);
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 when the folder argument is missing or extra arguments are given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Set before QApplication is constructed so that the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Folder = QString::fromLocal8Bit(argv[1]);
    // The temporary folder and the sample databases in it are removed when main returns.
    QTemporaryDir databases;
    if (!databases.isValid() || !support::WriteSampleDatabases(databases.path())) {
        std::fprintf(stderr, "cannot write the sample databases\n");
        return 1;
    }
    // An unreadable "lang.ini" leaves only the fixed number, list and line-end seeds.
    TextSeeds(Read(QStringLiteral(ESC_DATA_DIR "/lang.ini")));
    ConfigSeeds();
    HelpSeeds();
    HidDescriptorSeeds();
    LinkSeeds();
    CodecSeeds();
    FirmwareSeeds(databases.path());
    UpdateSeeds();
    ToolSeeds();
    // The count includes writes that failed.
    std::printf("%d seeds written to %s\n", Written, argv[1]);
    return 0;
}
