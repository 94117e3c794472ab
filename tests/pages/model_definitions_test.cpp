/*
 * Checks how the controller, hardware and firmware texts of a device, or a menu name, pick one
 * section of an INI model file, and how LoadModelDefinition turns that section into a VERSION
 * record. ChooseCandidates runs first, and its result goes to LoadModelDefinition or
 * ReadDefString, which read keys only from the chosen section. The tests cover prefix matching,
 * letter case, defaults for missing keys, limits on counts, and what stays behind in a reused
 * record.
 */
#include "pages/model_definitions.h"

#include "core/ini_document.h"

#include <gtest/gtest.h>

namespace {

// Builds a DeviceIdentity from its three texts for the resolve table.
DeviceIdentity Identity(const char* controller, const char* hardware, const char* firmware)
{
    DeviceIdentity id;
    id.FController = controller;
    id.FHardware = hardware;
    id.FFirmware = firmware;
    return id;
}

struct ResolveCase {
    const char* note;
    const char* ini;
    DeviceIdentity identity;
    const char* chosen;
};

TEST(ModelDefinitions, ChoosesTheSectionOfTheDevice)
{
    const char* carFile = "[common]\n[CAR_ESC H1 V1.2]\ntab=1\n[CAR_ESC H1]\ntab=2\n";
    // The firmware text is matched by prefix, so V1.2601 reaches [CAR_ESC H1 V1.2]. V2.01 shares
    // no prefix of two or more characters with V1.2, so the choice falls to the
    // controller-and-hardware section.
    const ResolveCase cases[] = {
        {"firmware prefix: V1.2601 down to V1.2", carFile, Identity("CAR_ESC", "H1", "V1.2601"), "CAR_ESC H1 V1.2"},
        {"no firmware prefix of two or more characters: hardware prefix", carFile, Identity("CAR_ESC", "H1", "V2.01"), "CAR_ESC H1"},
        {"a full name wins over a shorter prefix", "[common]\n[A H F1]\n[A H F]\n", Identity("A", "H", "F1"), "A H F1"},
        {"only the controller", "[common]\n[BOAT_ESC]\n", Identity("BOAT_ESC", "QX80", "V1"), "BOAT_ESC"},
        {"hardware prefix of the hardware text", "[common]\n[A HW12]\n", Identity("A", "HW12345", "V9"), "A HW12"},
        {"names compare without case", "[common]\n[car_esc h1]\n", Identity("CAR_ESC", "H1", "V1"), "CAR_ESC H1"},
        {"nothing matches", "[common]\n[OTHER]\n", Identity("CAR_ESC", "H1", "V1"), ""},
        {"empty identity", "[common]\n[ ]\n", Identity("", "", ""), ""},
    };
    for (const ResolveCase& c : cases) {
        const IniDocument ini = IniDocument::FromText(c.ini);
        // An empty menu name leaves the choice to the identity. Chosen() returns the name in the
        // identity's spelling, as the lowercase case shows, and is empty when nothing matches,
        // even if a blank section exists.
        EXPECT_EQ(ChooseCandidates(ini, QString(), c.identity).Chosen(), c.chosen) << c.note;
    }
}

TEST(ModelDefinitions, PrefixSearchSkipsTheFirstSectionButKeepsItAsPresent)
{
    // A prefix found only at the file's first position does not stop the
    // search; the two-character candidate then remains and, present in the
    // file, is read.
    const IniDocument ini = IniDocument::FromText("[A H V1]\nx=first\n");
    // [A H V1] is the file's first section, yet it is still recorded as firmwarePrefix and its key
    // is read.
    const ModelCandidates c = ChooseCandidates(ini, QString(), Identity("A", "H", "V1.5"));
    EXPECT_EQ(c.firmwarePrefix, "A H V1");
    EXPECT_EQ(ReadDefString(ini, c, "x", "def"), "first");
}

TEST(ModelDefinitions, AMenuSectionIsReadAlone)
{
    const IniDocument ini = IniDocument::FromText("[common]\n[CAR_ESC]\nitem=1\n[Demo Car]\nitem=2\n");
    // A menu name picks its section directly and leaves controller empty, so the item count comes
    // from [Demo Car], not from [CAR_ESC].
    const ModelCandidates c = ChooseCandidates(ini, "Demo Car", Identity("CAR_ESC", "H1", "V1"));
    EXPECT_EQ(c.Chosen(), "Demo Car");
    EXPECT_TRUE(c.controller.isEmpty());
    VERSION model;
    LoadModelDefinition(ini, c, model);
    EXPECT_EQ(model.itemcount, 2);
}

TEST(ModelDefinitions, KeysComeOnlyFromTheChosenSection)
{
    const IniDocument ini = IniDocument::FromText("[common]\n[A H F]\ntab=1\n[A]\nitem=5\n");
    const ModelCandidates c = ChooseCandidates(ini, QString(), Identity("A", "H", "F"));
    VERSION model;
    LoadModelDefinition(ini, c, model);
    EXPECT_EQ(model.tabcount, 1);
    EXPECT_EQ(model.itemcount, 0) << "a key of a less preferred section is not consulted";
}

TEST(ModelDefinitions, ItemsPagesAndDefaults)
{
    const IniDocument ini = IniDocument::FromText(
        "[common]\n[M]\n"
        "tab=2\nitem=5\naddon=3\nsite_enabled=1\nsite_evalue=Mode 1|Mode 2\n"
        "abouticon=pics\\about.png\n"
        "item1_mode=8\nitem2_mode=12\nitem3_mode=9\nitem4_mode=1\nitem4_maxnode=200\n"
        "item5_ename=Brake\nitem5_min=\n");
    VERSION model;
    // An empty identity is enough once the menu name picks the section.
    const ModelPictures pictures = LoadModelDefinition(ini, ChooseCandidates(ini, "M", {}), model);
    EXPECT_EQ(pictures.abouticon, "pics\\about.png");
    EXPECT_EQ(model.tabcount, 2);
    EXPECT_EQ(model.itemcount, 5);
    EXPECT_EQ(model.max, 5) << "max defaults to the item count";
    EXPECT_EQ(model.addon, 3);
    EXPECT_TRUE(model.site.enabled);
    EXPECT_EQ(model.site.evalue, "Mode 1|Mode 2");

    // Item 5 has no mode key and gets 7. Modes 8 and 12 get 16 nodes, modes 9 and 1 get 64, and
    // mode 7 gets 0.
    const int modes[] = {8, 12, 9, 1, 7};
    const int nodes[] = {16, 16, 64, 64, 0}; // item 4 asked for 200: curves hold 64
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.items[i].mode, modes[i]) << i;
        EXPECT_EQ(model.items[i].maxnode, nodes[i]) << i;
    }
    // Missing names and help texts fall back to numbered defaults in both languages; min falls
    // back to "0" only when its key is absent.
    EXPECT_EQ(model.items[0].ename, "Item 1");
    EXPECT_EQ(model.items[0].cname, QString::fromUtf8("项目 1"));
    EXPECT_EQ(model.items[0].chelp, QString::fromUtf8("帮助 1"));
    EXPECT_EQ(model.items[0].min, "0");
    EXPECT_EQ(model.items[0].mincustom, "0");
    EXPECT_EQ(model.items[4].ename, "Brake");
    EXPECT_EQ(model.items[4].min, "") << "a present empty value is not the default";
    EXPECT_EQ(model.tabs[1].ename, "Tab 2");
    EXPECT_EQ(model.tabs[1].cdetail, QString::fromUtf8("说明 2"));
    EXPECT_EQ(model.tabs[0].group, "0, 1, 2, 3, 4") << "no page lists items: all go to page 1";
    EXPECT_EQ(model.tabs[1].group, "");
}

TEST(ModelDefinitions, GroupsGivenAreKept)
{
    // Here tab2 lists items, so page 1 is not filled with every item and its group stays empty.
    const IniDocument ini = IniDocument::FromText("[M]\ntab=2\nitem=3\ntab2_group=-,2,0\n");
    VERSION model;
    LoadModelDefinition(ini, ChooseCandidates(ini, "M", {}), model);
    EXPECT_EQ(model.tabs[0].group, "");
    EXPECT_EQ(model.tabs[1].group, "-,2,0");
}

TEST(ModelDefinitions, NonsenseCountsStayInsideTheRecord)
{
    // Counts are held to the sizes of the record, 6 pages and 40 items. A max that is no number
    // falls back to the item count.
    const IniDocument ini = IniDocument::FromText("[M]\ntab=99\nitem=1000\nmax=x\n");
    VERSION model;
    LoadModelDefinition(ini, ChooseCandidates(ini, "M", {}), model);
    EXPECT_EQ(model.tabcount, 6);
    EXPECT_EQ(model.itemcount, 40);
    EXPECT_EQ(model.max, 40);

    const IniDocument negative = IniDocument::FromText("[M]\ntab=-3\nitem=-1\n");
    // The same record is loaded again, and negative counts become 0.
    LoadModelDefinition(negative, ChooseCandidates(negative, "M", {}), model);
    EXPECT_EQ(model.tabcount, 0);
    EXPECT_EQ(model.itemcount, 0);
}

TEST(ModelDefinitions, SlotsBeyondTheCountsKeepEarlierContent)
{
    VERSION model;
    const IniDocument big = IniDocument::FromText("[M]\ntab=1\nitem=3\nitem3_ename=Third\n");
    LoadModelDefinition(big, ChooseCandidates(big, "M", {}), model);
    const IniDocument small = IniDocument::FromText("[M]\ntab=1\nitem=1\n");
    // Loading a shorter definition into the same record rewrites only the slots it counts, so item
    // 3's name from the first load remains.
    LoadModelDefinition(small, ChooseCandidates(small, "M", {}), model);
    EXPECT_EQ(model.itemcount, 1);
    EXPECT_EQ(model.items[2].ename, "Third");
}

TEST(ModelDefinitions, NoSectionGivesAnEmptyModel)
{
    const IniDocument ini = IniDocument::FromText("[common]\n");
    VERSION model;
    const ModelPictures pictures = LoadModelDefinition(ini, ChooseCandidates(ini, QString(), Identity("X", "Y", "Z")), model);
    EXPECT_EQ(model.tabcount, 0);
    EXPECT_EQ(model.itemcount, 0);
    EXPECT_TRUE(pictures.abouticon.isEmpty());
}

} // namespace
