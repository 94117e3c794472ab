// The sample models shipped in "lang.ini", as a user meets them in demo
// mode: every item can be reached from the side bar, and every table can
// be changed in its editor.
#include "support/shipped_data.h"
#include "table_editing_fixture.h"

#include "core/model.h"
#include "pages/page_plan.h"

#include <QDir>
#include <set>

namespace {

// Each shipped sample model, chosen from the Version1 menu, is checked through the side bar and
// the table editors of the window under test.
class SampleModelsTest : public TableEditingTest {
protected:
    void SetUp() override
    {
        QFile shipped(ShippedDataFolder().filePath(QStringLiteral("lang.ini")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "the shipped lang.ini";
        WriteFile(QStringLiteral("lang.ini"), shipped.readAll());
        MakeWindow();
        const QList<QAction*> all = window->Control<QMenu>(QStringLiteral("Version1"))->actions();
        // The first two actions of the menu are skipped; of the rest only visible ones count as
        // models.
        for (qsizetype i = 2; i < all.size(); ++i)
            if (all[i]->isVisible())
                models.push_back(all[i]);
        // With no model found, both tests would pass without checking anything.
        ASSERT_FALSE(models.empty());
    }

    // The side-bar entry whose page holds the control; null when no
    // offered entry shows that page.
    SideBarItem* EntryShowing(const QWidget* control) const
    {
        auto* offered = window->findChild<SideBarList*>(QStringLiteral("ListBox1"));
        for (int i = 0; i < offered->Count(); ++i) {
            SideBarItem* entry = offered->ItemAt(i);
            // Entries whose click fails are passed over; a click that works leaves that entry's
            // page shown, so the side bar ends on the last entry tried.
            if (!user::Click(entry))
                continue;
            // True only when the control and every parent up to the window are shown, so a control
            // on a hidden page does not count.
            if (control->isVisibleTo(window.get()))
                return entry;
        }
        return nullptr;
    }

    std::vector<QAction*> models;
};

TEST_F(SampleModelsTest, EveryItemLiesOnAPageTheSideBarShows)
{
    for (QAction* model : models) {
        SCOPED_TRACE(model->property("Hint").toString().toStdString());
        ASSERT_TRUE(user::Choose(model));
        const VERSION& m = window->State().FModel;
        for (int item = 0; item < m.itemcount; ++item) {
            if (m.items[static_cast<std::size_t>(item)].mode == 7)
                continue; // a reserved item is never shown
            // Each item's row is found by its caption label, named "lItem" plus the item's index.
            const auto* caption = Find<QLabel>(QStringLiteral("lItem%1").arg(item));
            ASSERT_NE(caption, nullptr) << "item " << item << " has no row";
            EXPECT_NE(EntryShowing(caption), nullptr)
                << "item " << item << " (" << caption->text().toStdString() << ") cannot be reached";
        }
    }
}

TEST_F(SampleModelsTest, EveryTableCanBeChangedInItsEditor)
{
    // Every editor opened below runs TryToChange instead of waiting for a user.
    scripted->script = TryToChange;
    for (QAction* model : models) {
        SCOPED_TRACE(model->property("Hint").toString().toStdString());
        ASSERT_TRUE(user::Choose(model));
        const VERSION& m = window->State().FModel;
        for (int item = 0; item < m.itemcount; ++item) {
            if (!IsTableMode(m.items[static_cast<std::size_t>(item)].Mode()))
                continue;
            SCOPED_TRACE(item);
            ListCombo* list = List(item);
            ASSERT_NE(list, nullptr);
            ASSERT_NE(EntryShowing(list), nullptr);
            // The box text is taken before the editor opens, so a different text afterwards shows
            // the editor wrote at least one point.
            const QString before = Box(item)->text();
            ASSERT_TRUE(OpenEditor(item));
            EXPECT_TRUE(Box(item)->text() != before) << "the editor changed no point";
            // A message or a script error means the editor never opened.
            EXPECT_TRUE(dialogs->messages.empty() && scripted->errors.empty()) << "the editor did not open";
        }
    }
}

} // namespace
