// The "lang.ini" shipped beside the program: every window text in both
// languages, and sample models that load cleanly and together use every kind
// of item, so the demo pages never rot.
#include "core/ini_document.h"
#include "support/shipped_data.h"
#include "app/lang_key.h"
#include "app/language_settings.h"
#include "core/utils.h"
#include "app/window_texts.h"
#include "pages/model_definitions.h"
#include "pages/page_plan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

QString ShippedLangIni()
{
    return ShippedDataPath(QStringLiteral("lang.ini"));
}

class ShippedLang : public ::testing::Test {
protected:
    void SetUp() override
    {
        FIni = IniDocument::FromFile(ShippedLangIni());
        ASSERT_EQ(FIni.GetLoadResult(), IniDocument::LoadResult::Loaded) << ShippedLangIni().toStdString();
    }
    bool HasCommon(const QString& key) const { return FIni.HasKey(QString::fromLatin1(kCommonSection), key); }

    IniDocument FIni;
};

} // namespace

TEST_F(ShippedLang, EveryWindowTextInBothLanguages)
{
    for (const PrefixedTextRow& row : PrefixedTextRows()) {
        const QString role = QString::fromLatin1(row.role);
        EXPECT_TRUE(HasCommon(LangKey(false, role))) << row.role;
        if (row.chinese) {
            EXPECT_TRUE(HasCommon(LangKey(true, role))) << row.role;
        }
    }
    std::vector<SharedTextRow> shared(BoxCaptionRows().begin(), BoxCaptionRows().end());
    shared.insert(shared.end(), SharedTextRows().begin(), SharedTextRows().end());
    for (const char* key : {"DisConnect", "Connect", "InfoTitle", "btn_Ok", "ThHigh", "ThLow"})
        shared.push_back({key, {}, ""});
    for (const SharedTextRow& row : shared) {
        EXPECT_TRUE(HasCommon(LangKey(false, QString::fromLatin1(row.key)))) << row.key;
        EXPECT_TRUE(HasCommon(LangKey(true, QString::fromLatin1(row.key)))) << row.key;
    }
    // Chinese texts arrive as UTF-8.
    EXPECT_EQ(FIni.ReadString("common", "chsTabAbout", ""), QString::fromUtf8("关于"));

    const CommonSettings settings = ReadCommonSettings(FIni);
    EXPECT_TRUE(settings.lang);
    EXPECT_EQ(settings.softwareVersion, "V1.0.0");
    for (int n = 1; n <= kCalculatorFieldCount; ++n)
        EXPECT_TRUE(HasCommon(CalculatorKey(n))) << n;
}

TEST_F(ShippedLang, ModelSectionsLoadWithoutClampingOrSkippedEntries)
{
    const auto entries = ReadModelMenuEntries(FIni);
    ASSERT_GE(entries.size(), 5u);
    std::set<int> modes;
    bool storedModes = false;
    for (const ModelMenuEntry& entry : entries) {
        const QString& section = entry.hint;
        SCOPED_TRACE(section.toStdString());
        EXPECT_TRUE(entry.demoValid);
        EXPECT_TRUE(entry.visible);
        EXPECT_NE(entry.caption, section) << "every sample has a name";

        auto model = std::make_unique<VERSION>();
        LoadModelDefinition(FIni, ChooseCandidates(FIni, section, DeviceIdentity{}), *model);
        EXPECT_EQ(model->tabcount, FIni.ReadInteger(section, "tab", -1));
        EXPECT_EQ(model->itemcount, FIni.ReadInteger(section, "item", -1));
        EXPECT_GT(model->tabcount, 0);
        EXPECT_GT(model->itemcount, 0);
        storedModes = storedModes || model->site.enabled;
        if (model->site.enabled) {
            EXPECT_NO_THROW(EXPECT_FALSE(ExpandValueList(model->site.cvalue).isEmpty()));
            EXPECT_EQ(ExpandValueList(model->site.cvalue).size(), ExpandValueList(model->site.evalue).size());
        }

        std::set<int> placed;
        for (int t = 0; t < model->tabcount; ++t) {
            const QString& group = model->tabs[static_cast<size_t>(t)].group;
            // As the page builder reads it: an empty list has no entries.
            const QStringList parts = SplitText(QStringLiteral(","), group, 0);
            const auto indexes = GroupItems(group, model->itemcount);
            EXPECT_EQ(static_cast<qsizetype>(indexes.size()), parts.size() - parts.count(QStringLiteral("-")))
                << "page " << t + 1 << ": " << group.toStdString();
            placed.insert(indexes.begin(), indexes.end());
        }

        for (int i = 0; i < model->itemcount; ++i) {
            const ITEM& item = model->items[static_cast<size_t>(i)];
            SCOPED_TRACE(i);
            modes.insert(item.mode);
            if (item.mode != 7) {
                EXPECT_TRUE(placed.count(i)) << "item on no page";
            }
            const int rawNodes = FIni.ReadInteger(section, QStringLiteral("item%1_maxnode").arg(i + 1), -1);
            if (rawNodes >= 0) {
                EXPECT_EQ(item.maxnode, rawNodes) << "curve nodes clamped";
            }

            QStringList chinese, english;
            ASSERT_NO_THROW(chinese = ExpandValueList(item.cvalue));
            ASSERT_NO_THROW(english = ExpandValueList(item.evalue));
            if (HasList(item.Mode())) {
                EXPECT_FALSE(english.isEmpty());
                EXPECT_EQ(chinese.size(), english.size());
            }
            if (item.mode == 5 || item.mode == 6) {
                EXPECT_TRUE(PlanTrackBar(item, english));
                EXPECT_TRUE(PlanTrackBar(item, chinese));
            }
            if (item.mode == 10) {
                DisplayInputs in;
                in.demo = true;
                EXPECT_FALSE(DisplayText(item, i, in).isEmpty()) << "display caption unknown";
                in.chinese = true;
                EXPECT_FALSE(DisplayText(item, i, in).isEmpty());
            }
            if (item.mode == 3 || item.mode == 9) {
                // The speed table's range comes from two lists of rpm entries.
                const int lo = item.minlink.isEmpty() ? i - 2 : item.minlink.toInt();
                const int hi = item.maxlink.isEmpty() ? i - 1 : item.maxlink.toInt();
                for (int source : {lo, hi}) {
                    ASSERT_GE(source, 0);
                    const QStringList rpm = ExpandValueList(model->items[static_cast<size_t>(source)].evalue);
                    ASSERT_FALSE(rpm.isEmpty());
                    EXPECT_TRUE(RpmOfEntry(rpm[FindDefaultIndex(rpm)])) << source;
                }
            }
        }
    }
    EXPECT_TRUE(storedModes);
    for (int mode = 0; mode <= 14; ++mode)
        EXPECT_TRUE(modes.count(mode)) << "no sample item of mode " << mode;
}

// The start page's logo and the side-bar pictures: named in "lang.ini", and
// copied by the build beside the program, where the program looks for them.
TEST_F(ShippedLang, EveryPictureItNamesLiesBesideTheProgram)
{
    const QDir beside(QDir(QCoreApplication::applicationDirPath()).filePath(".."));
    const auto expectPicture = [&beside](const QString& section, const QString& key, bool required) {
        const QString path = IniDocument::FromFile(ShippedLangIni()).ReadString(section, key, QString());
        if (path.isEmpty()) {
            EXPECT_FALSE(required) << section.toStdString() << " names no " << key.toStdString();
            return;
        }
        EXPECT_TRUE(QFileInfo(beside.filePath(path)).isFile())
            << section.toStdString() << " " << key.toStdString() << ": " << path.toStdString() << " is not in "
            << beside.absolutePath().toStdString();
    };
    for (const char* key : {"aboutimage", "abouticon", "firmwareicon", "dataicon", "calcicon"})
        expectPicture(QStringLiteral("common"), QString::fromLatin1(key), true);
    for (const ModelMenuEntry& entry : ReadModelMenuEntries(FIni)) {
        for (const char* key : {"abouticon", "firmwareicon", "dataicon", "calcicon"})
            expectPicture(entry.hint, QString::fromLatin1(key), false);
        const int tabs = FIni.ReadInteger(entry.hint, "tab", 0);
        for (int n = 1; n <= tabs; ++n)
            expectPicture(entry.hint, QStringLiteral("tab%1_icon").arg(n), true);
    }
}

// Lookups take the first of two equal keys (case aside), so a second one is
// text no user ever sees: the firmware and the database update once had an
// "upgrade_succ" each, and the database update said the firmware was done.
TEST_F(ShippedLang, NoKeyStandsTwiceInASection)
{
    QFile file(ShippedLangIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<std::pair<QString, QString>> seen;
    QString section;
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        EXPECT_TRUE(seen.insert({section, key}).second) << "line " << number << ": [" << section.toStdString()
                                                        << "] " << key.toStdString() << " again";
    }
}
