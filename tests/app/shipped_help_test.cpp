// The help shipped beside the program: every help file a sample model
// names exists in the help folder, in both languages, and the fixed help
// texts of the device page and the calculators are there in both languages;
// so are the Help menu's pages and the texts of the about box and the
// update checks.
#include "app/lang_key.h"
#include "support/shipped_data.h"
#include "core/ini_document.h"
#include "pages/help_sources.h"
#include "pages/model_definitions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The shipped data folder, with "lang.ini" and "help/".
QString DataFolder()
{
    // The trailing slash lets file names be appended directly, as "lang.ini" and "help/..." are
    // below.
    return ShippedDataFolder().path() + QLatin1Char('/');
}

TEST(ShippedHelp, EveryListedHelpFileIsThere)
{
    const IniDocument ini = IniDocument::FromFile(DataFolder() + QStringLiteral("lang.ini"));
    ASSERT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Loaded);
    int files = 0;
    // Every section except common is loaded as a model, and the site and item help texts in both
    // languages are gathered. Texts that IsHelpFileList accepts are split on ";;" with empty parts
    // dropped. Each entry, resolved with an empty HelpIdentity, must be a file in the data folder.
    for (const QString& section : ini.SectionNames()) {
        if (section.compare(QStringLiteral("common"), Qt::CaseInsensitive) == 0)
            continue;
        auto model = std::make_unique<VERSION>();
        LoadModelDefinition(ini, ChooseCandidates(ini, section, DeviceIdentity{}), *model);
        std::vector<QString> texts = {model->site.chelp, model->site.ehelp};
        for (int i = 0; i < model->itemcount; ++i) {
            texts.push_back(model->items[static_cast<std::size_t>(i)].chelp);
            texts.push_back(model->items[static_cast<std::size_t>(i)].ehelp);
        }
        for (const QString& text : texts) {
            if (!IsHelpFileList(text))
                continue;
            for (const QString& entry : text.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
                const HelpFile file = ResolveHelpEntry(DataFolder(), entry, HelpIdentity{});
                EXPECT_TRUE(IsHelpFile(DataFolder(), file.fullName)) << section.toStdString() << ": " << entry.toStdString();
                ++files;
            }
        }
    }
    // files counts the entries checked, so shipping no help-file list at all fails here.
    EXPECT_GT(files, 0) << "the sample models show help files";
}

TEST(ShippedHelp, FixedHelpTextsInBothLanguages)
{
    const IniDocument ini = IniDocument::FromFile(DataFolder() + QStringLiteral("lang.ini"));
    // Tags 100 to 105, each in LCD and non-LCD form and in both languages, make 24 lookups, and
    // each must give non-empty text. The plain key is built only for the failure message.
    for (int tag = 100; tag <= 105; ++tag) {
        for (const bool lcd : {false, true}) {
            for (const bool chinese : {false, true}) {
                const QString key = LangKey(chinese, FixedHelpKey(tag, lcd));
                EXPECT_FALSE(LangKey(ini, chinese, FixedHelpKey(tag, lcd), QString()).isEmpty()) << key.toStdString();
            }
        }
    }
}

TEST(ShippedPages, HelpAndHistoryPagesInBothLanguages)
{
    // Each page must declare UTF-8 and contain a closing html tag; a truncated file lacks the
    // closing tag.
    for (const char* page : {"help/help.htm", "help/help_gb.htm", "history/index_en.html", "history/index_cn.html"}) {
        QFile file(DataFolder() + QString::fromLatin1(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QByteArray html = file.readAll();
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">")) << page << ": the browser must know the encoding";
        EXPECT_TRUE(html.contains("</html>")) << page;
    }
}

TEST(ShippedPages, AboutAndUpdateTextsInBothLanguages)
{
    const IniDocument ini = IniDocument::FromFile(DataFolder() + QStringLiteral("lang.ini"));
    ASSERT_EQ(ini.GetLoadResult(), IniDocument::LoadResult::Loaded);
    // Fifteen keys in two languages each must give non-empty text; the key name is streamed on
    // failure.
    for (const char* key : {"About_title", "About_label2", "About_btncredits", "About_btnok", "UpdateTitle",
                            "DBUpdateTitle", "UpdateNew", "DBUpdateNew", "UpdateAlready", "DBUpdateAlready",
                            "UpdateInstall", "UpdateCancel", "upgrade_succ", "Upgrade_fail", "network_connect_fail"}) {
        for (const bool chinese : {false, true})
            EXPECT_FALSE(LangKey(ini, chinese, QString::fromLatin1(key), QString()).isEmpty())
                << LangKey(chinese, QString::fromLatin1(key)).toStdString();
    }
}

} // namespace
