/*
 * Picks the INI section that defines a device model and reads that model's settings from it.
 * ChooseCandidates builds up to four section names from the device identity, from most to least
 * specific, and drops those the file lacks. Chosen returns the first name left, and the ReadDef
 * readers return the given default when no name is left. LoadModelDefinition reads the model
 * header, pages and items through these readers into a VERSION and returns the picture names.
 */
#include "pages/model_definitions.h"

#include "core/ini_document.h"
#include "core/capacities.h"
#include "core/utf8_text.h"

#include <algorithm>

namespace {

constexpr int kMaxCurveNodes = 64;

// Where `name` stands in the file's section list; -1 when absent.
int SectionPosition(const QStringList& sections, const QString& name)
{
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // Section names match regardless of case.
        if (sections[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The longest prefix of `text` (at least 2 characters) for which base + prefix
// names a section other than the first one of the file; when none does, the
// two-character candidate remains.
QString LongestPrefixSection(const QStringList& sections, const QString& base, const QString& text)
{
    if (text.size() < 2)
        return QString();
    // Prefixes shrink from the whole text, so the longest match wins, and a section at position 0
    // never counts. For base "A B " and text "1.23" the tries are "A B 1.23", "A B 1.2" and "A B
    // 1.", and the last of these is also what is returned when none is found.
    for (qsizetype k = text.size(); k >= 2; --k) {
        const QString candidate = base + text.left(k);
        if (SectionPosition(sections, candidate) > 0)
            return candidate;
    }
    // ChooseCandidates clears this fallback again when the file has no such section.
    return base + text.left(2);
}

int ClampCount(int value, int capacity) { return std::clamp(value, 0, capacity); }

} // namespace

const QString& ModelCandidates::Chosen() const
{
    // The most specific name comes first; when all four are empty, the empty controller name comes
    // back.
    for (const QString* name : {&full, &firmwarePrefix, &hardwarePrefix, &controller}) {
        if (!name->isEmpty())
            return *name;
    }
    return controller;
}

ModelCandidates ChooseCandidates(const IniDocument& ini, const QString& section, const DeviceIdentity& identity)
{
    ModelCandidates c;
    // A section given by name wins outright: it becomes the only candidate and is not looked up in
    // the file's list.
    if (!section.isEmpty()) {
        c.full = section;
        return c;
    }
    // Without a controller identity every candidate stays empty, so every read gives its default.
    if (identity.FController.empty())
        return c;

    // A section chosen from the menu is kept as its UTF-8 bytes; a device's
    // own identity is 8-bit and, unless it happens to be UTF-8, Latin-1.
    const QString controller =
        DecodeUtf8(QByteArrayView(identity.FController.data(), static_cast<qsizetype>(identity.FController.size())))
            .value_or(QString::fromLatin1(identity.FController));
    const QString hardware = QString::fromLatin1(identity.FHardware);
    const QString firmware = QString::fromLatin1(identity.FFirmware);
    const QStringList sections = ini.SectionNames();

    // The parts are joined with single spaces, the same way the prefix bases are built.
    c.full = controller + u' ' + hardware + u' ' + firmware;
    c.firmwarePrefix = LongestPrefixSection(sections, controller + u' ' + hardware + u' ', firmware);
    c.hardwarePrefix = LongestPrefixSection(sections, controller + u' ', hardware);
    c.controller = controller;
    // A candidate the file does not list is cleared, so Chosen passes over it.
    for (QString* name : {&c.full, &c.firmwarePrefix, &c.hardwarePrefix, &c.controller}) {
        if (SectionPosition(sections, *name) < 0)
            name->clear();
    }
    return c;
}

QString ReadDefString(const IniDocument& ini, const ModelCandidates& c, const QString& key, const QString& def)
{
    const QString& section = c.Chosen();
    // With no candidate left, the file is not consulted at all.
    return section.isEmpty() ? def : ini.ReadString(section, key, def);
}

int ReadDefInteger(const IniDocument& ini, const ModelCandidates& c, const QString& key, int def)
{
    const QString& section = c.Chosen();
    return section.isEmpty() ? def : ini.ReadInteger(section, key, def);
}

bool ReadDefBool(const IniDocument& ini, const ModelCandidates& c, const QString& key, bool def)
{
    const QString& section = c.Chosen();
    return section.isEmpty() ? def : ini.ReadBool(section, key, def);
}

ModelPictures LoadModelDefinition(const IniDocument& ini, const ModelCandidates& c, VERSION& model)
{
    const auto text = [&](const QString& key, const QString& def) { return ReadDefString(ini, c, key, def); };
    const auto number = [&](const QString& key, int def) { return ReadDefInteger(ini, c, key, def); };

    ModelPictures pictures;
    pictures.abouticon = text(QStringLiteral("abouticon"), QString());
    pictures.firmwareicon = text(QStringLiteral("firmwareicon"), QString());
    pictures.dataicon = text(QStringLiteral("dataicon"), QString());
    pictures.calcicon = text(QStringLiteral("calcicon"), QString());

    // Both counts are clamped to the array capacities, so the tab and item loops below stay inside
    // model.tabs and model.items; max defaults to the clamped item count.
    model.tabcount = ClampCount(number(QStringLiteral("tab"), 0), esc::kMaxTabs);
    model.itemcount = ClampCount(number(QStringLiteral("item"), 0), esc::kMaxItems);
    model.max = number(QStringLiteral("max"), model.itemcount);
    model.addon = number(QStringLiteral("addon"), 0);
    model.site.enabled = ReadDefBool(ini, c, QStringLiteral("site_enabled"), false);
    model.site.cvalue = text(QStringLiteral("site_cvalue"), QString());
    model.site.evalue = text(QStringLiteral("site_evalue"), QString());
    model.site.link = text(QStringLiteral("site_link"), QString());
    model.site.chelp = text(QStringLiteral("site_chelp"), QString());
    model.site.ehelp = text(QStringLiteral("site_ehelp"), QString());

    // Counts the pages that have no group text.
    int emptyGroups = 0;
    for (int n = 1; n <= model.tabcount; ++n) {
        TAB& tab = model.tabs[static_cast<std::size_t>(n - 1)];
        const QString p = QStringLiteral("tab%1").arg(n);
        // The default names carry the 1-based page number, as the keys do.
        tab.cname = text(p + "_cname", QStringLiteral("标签 %1").arg(n));
        tab.cdetail = text(p + "_cdetail", QStringLiteral("说明 %1").arg(n));
        tab.ename = text(p + "_ename", QStringLiteral("Tab %1").arg(n));
        tab.edetail = text(p + "_edetail", QStringLiteral("Detail %1").arg(n));
        tab.icon = text(p + "_icon", QString());
        tab.group = text(p + "_group", QString());
        if (tab.group.isEmpty())
            ++emptyGroups;
    }

    for (int n = 1; n <= model.itemcount; ++n) {
        ITEM& item = model.items[static_cast<std::size_t>(n - 1)];
        const QString p = QStringLiteral("item%1").arg(n);
        item.chelp = text(p + "_chelp", QStringLiteral("帮助 %1").arg(n));
        item.cname = text(p + "_cname", QStringLiteral("项目 %1").arg(n));
        item.cvalue = text(p + "_cvalue", QString());
        item.ehelp = text(p + "_ehelp", QStringLiteral("Help %1").arg(n));
        item.ename = text(p + "_ename", QStringLiteral("Item %1").arg(n));
        item.evalue = text(p + "_evalue", QString());
        item.min = text(p + "_min", QStringLiteral("0"));
        item.max = text(p + "_max", QStringLiteral("0"));
        item.link = text(p + "_link", QString());
        item.locklink = text(p + "_locklink", QString());
        item.minlink = text(p + "_minlink", QString());
        item.maxlink = text(p + "_maxlink", QString());
        item.cunit = text(p + "_cunit", QString());
        item.eunit = text(p + "_eunit", QString());
        item.cunit1 = text(p + "_cunit1", QString());
        item.eunit1 = text(p + "_eunit1", QString());
        item.cunit2 = text(p + "_cunit2", QString());
        item.eunit2 = text(p + "_eunit2", QString());
        item.mincustom = text(p + "_mincustom", QStringLiteral("0"));
        item.maxcustom = text(p + "_maxcustom", QStringLiteral("0"));
        item.mode = number(p + "_mode", 7);
        // item.Mode() reads the mode just set: frequency and ordinary curves default to 16 nodes,
        // speed curves to 64 and other modes to none, and any value read is clamped to 0 to 64.
        const int nodeDefault = (item.Mode() == ItemMode::FrequencyCurve || item.Mode() == ItemMode::Curve) ? 16 : (item.Mode() == ItemMode::SpeedCurve ? 64 : 0);
        item.maxnode = std::clamp(number(p + "_maxnode", nodeDefault), 0, kMaxCurveNodes);
        item.cdetail = text(p + "_cdetail", QString());
        item.edetail = text(p + "_edetail", QString());
    }

    // A model that lists no items on any page shows all of them on the first.
    if (emptyGroups == model.tabcount) {
        // The group lists 0-based item indexes separated by ", ": three items give "0, 1, 2".
        QString& group = model.tabs[0].group;
        for (int i = 0; i < model.itemcount; ++i) {
            if (!group.isEmpty())
                group += QStringLiteral(", ");
            group += QString::number(i);
        }
    }
    // Only the picture names are returned; everything else has been written into model.
    return pictures;
}
