#pragma once

// A demo model with an item of every table kind on one page and the speed
// lists its tables link to, with dialogs that run a script on each editor
// the window opens (table_editor_actions.h).

#include "parameter_pages_fixture.h"
#include "table_editor_actions.h"

#include "pages/ui/tfrm_adjust.h"
#include "pages/ui/tfrm_graph.h"
#include "pages/ui/tfrm_graph2.h"

// Items (0-based): 0 bottom and 1 top of the speed range, 2 a speed curve
// (mode 9) locked by the list of item 3, 4 a speed table (mode 3), 5 a byte
// table (mode 4), 6 a byte curve (mode 8), 7 a drive-frequency curve and 8
// the brake-frequency curve (mode 12).
inline QString TablesModel()
{
    return QStringLiteral(
        "[TABLES]\ndemo=1\ntab=1\nitem=9\ntab1_group=0,1,2,3,4,5,6,7,8\n"
        "item1_mode=0\nitem1_evalue=1000rpm(*)|1500rpm|2000rpm|5000rpm|fastrpm\n"
        "item2_mode=0\nitem2_evalue=3000rpm|3560rpm|5000rpm(*)\n"
        "item3_mode=9\nitem3_evalue=Default|Custom\nitem3_locklink=3\nitem3_minlink=0\nitem3_maxlink=1\n"
        "item3_edetail=Speed curve\n"
        "item4_mode=0\nitem4_evalue=0-64/1\n"
        "item5_mode=3\nitem5_evalue=Default|Custom\nitem5_minlink=0\nitem5_maxlink=1\n"
        "item6_mode=4\nitem6_evalue=Default|Custom\n"
        "item7_mode=8\nitem7_evalue=Default|Custom\nitem7_edetail=Throttle curve\n"
        "item8_mode=12\nitem8_evalue=Default|Custom\nitem8_cname=驱动频率\n"
        "item9_mode=12\nitem9_evalue=Default|Custom\nitem9_cname=刹车频率\n");
}


class TableEditingTest : public ParameterPagesTest {
protected:
    TableEditingTest() { dialogs = scripted; }

    // Builds the model's page and shows it as the side bar does.
    void OpenTables(const QString& extra = QString())
    {
        WriteModels(TablesModel() + extra);
        BuildDemo(QStringLiteral("TABLES"));
        ASSERT_TRUE(user::Click(window->ListBoxItem(2)));
    }

    QLineEdit* Box(int item) const { return Find<QLineEdit>(QStringLiteral("eItem%1").arg(item)); }
    ListCombo* List(int item) const { return Find<ListCombo>(QStringLiteral("cbItem%1").arg(item)); }

    // Opens the item's editor as the user does: its custom entry chosen.
    ::testing::AssertionResult OpenEditor(int item)
    {
        ListCombo* list = List(item);
        if (!list)
            return ::testing::AssertionFailure() << "no list for item " << item;
        return user::Choose(list, list->count() - 1);
    }

    std::shared_ptr<EditorDialogs> scripted = std::make_shared<EditorDialogs>();
};
