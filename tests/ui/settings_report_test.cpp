// The one-page PDF report from the File menu, read back with poppler.
#include "report_fixture.h"

#include "support/refused_writes.h"

#include <QFile>

namespace {

const SampleModel& Model(const char* section)
{
    for (const SampleModel& m : ShippedSampleModels())
        if (QLatin1String(m.section) == QLatin1String(section))
            return m;
    throw std::logic_error("no such sample model");
}

QString FirstWord(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0); }

class SettingsReportTest : public ReportTest {
protected:
    // Adds keys to section "common" of the shipped "lang.ini".
    void AddCommonKeys(const QString& keys) { Replace(QStringLiteral("[common]\n"), QStringLiteral("[common]\n") + keys); }
    void Replace(const QString& from, const QString& to)
    {
        QString text = QString::fromUtf8(ReadFile(QStringLiteral("lang.ini")));
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        WriteLangIni(text);
    }
    // The page area's picture size while a parameter page is shown.
    QSize PagePicture()
    {
        EXPECT_TRUE(user::Click(window->ListBoxItem(2)));
        const QWidget* bar = window->PageArea().findChild<QWidget*>(QStringLiteral("Panel4"));
        return {window->PageArea().width(), window->PageArea().height() - bar->height()};
    }
    // Caption of the page or item starts at (x, y).
    void ExpectText(const QString& path, const QString& text, int x, int y)
    {
        const auto words = pdf_probe::Words(path);
        const pdf_probe::Word* word = pdf_probe::Find(words, FirstWord(text));
        ASSERT_NE(word, nullptr) << text.toStdString();
        EXPECT_TRUE(pdf_probe::StartsAt(*word, x, y, 4508))
            << text.toStdString() << " at " << word->xMin << ", " << word->yMax << " want " << x << ", " << y;
    }
    // The side bar and the shown page.
    void ExpectShowing(int entry)
    {
        EXPECT_EQ(window->ListBox1().ItemAt(window->ListBox1().ItemIndex()), window->ListBoxItem(entry));
        EXPECT_TRUE(window->Page(entry)->isVisible()) << entry;
        EXPECT_FALSE(window->State().FPrinting);
        EXPECT_EQ(window->Tables().GraphForm(), nullptr);
        EXPECT_EQ(window->Tables().Graph2Form(), nullptr);
    }
};

TEST_F(SettingsReportTest, CarModelWithRaceSheetAndCurves)
{
    AddCommonKeys(QStringLiteral("chsexport_title=Setup Sheet\nexport_title_lang=0\nexport_title_size=40\n"
                                 "chsexport_version=固件版本\nexport_version_y=2500\n"));
    Open(Model("CAR_ESC TRELQUIST_456"));
    const QString path = dir.filePath(QStringLiteral("car.pdf"));
    Print(QStringLiteral("car.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(sheet->sheets, 1);
    ExpectShowing(2); // where the identification left the window
    EXPECT_EQ(Files(), QStringList{QStringLiteral("car.pdf")});

    const pdf_probe::Info info = pdf_probe::ReadInfo(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.width, 2479);
    EXPECT_EQ(info.height, 4508);

    const QSize page = PagePicture();
    const auto pictures = pdf_probe::Pictures(path);
    // The header, two pages, then the editors of page 2 in group order:
    // items 10 (frequency curve), 12 (curve) and 16 (speed curve).
    ASSERT_EQ(pictures.size(), 6u);
    EXPECT_EQ(pictures[0], (pdf_probe::Picture{749, 248, QStringLiteral("jpeg")}));
    for (int i : {1, 2})
        EXPECT_EQ(pictures[i], (pdf_probe::Picture{page.width(), page.height(), QStringLiteral("jpeg")})) << i;

    const VERSION& model = window->State().FModel;
    // Chinese interface: captions from cname; page n's top 500 x n + 500 below T.
    ExpectText(path, model.tabs[0].cname, 138 + 5 + 60, 4454 - 1000);
    ExpectText(path, model.tabs[1].cname, 138 + 5 + 60, 4454 - 1500);
    // The curve editors of page 2 share y = 2 x 500 + 1500; the frequency
    // curve lies its height + 100 lower.
    ExpectText(path, model.items[10].cname, 203, 4454 - 2500 - pictures[3].height - 100);
    ExpectText(path, model.items[12].cname, 203, 4454 - 2500);
    ExpectText(path, model.items[16].cname, 203, 4454 - 2500);
    ExpectText(path, QStringLiteral("Setup"), 143, 4449);
    // The version line: 150 below a picture of the last height at its own y.
    ExpectText(path, QStringLiteral("固件版本"), 143, 4454 - 2500 - pictures[5].height - 150);

    const QStringList fonts = pdf_probe::EmbeddedFonts(path);
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYiMicroHei"))) << fonts.join(',').toStdString();
    EXPECT_EQ(fonts.filter(QStringLiteral("LiberationSans-BoldItalic")).size(), 1) << fonts.join(',').toStdString();
}

TEST_F(SettingsReportTest, AirplaneModelWithCalculatorInEnglish)
{
    Open(Model("AIRPLANE_ESC"));
    ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("English1"))));
    ASSERT_TRUE(user::Click(window->ListBoxItem(3)));
    const QString path = dir.filePath(QStringLiteral("plane.pdf"));
    Print(QStringLiteral("plane"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(sheet->sheets, 0);
    ExpectShowing(3);

    const VERSION& model = window->State().FModel;
    const auto pictures = pdf_probe::Pictures(path);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(model.tabcount + 1)) << "pages and the calculator";
    const QSize page = PagePicture();
    EXPECT_EQ(pictures[0], (pdf_probe::Picture{page.width(), page.height(), QStringLiteral("jpeg")}));
    ExpectText(path, model.tabs[0].ename, 203, 4454 - 1000);
    // The calculator page at (5, 5), captioned with the English "TabCale" text.
    const QString tabCale = window->LangText(QStringLiteral("TabCale"), QStringLiteral("速度计算"));
    ExpectText(path, tabCale, 203, 4454 - 5);
    EXPECT_EQ(pdf_probe::EmbeddedFonts(path).filter(QStringLiteral("LiberationSans-BoldItalic")).size(), 1);
}

TEST_F(SettingsReportTest, BoatModelHasNeitherSheetNorCalculator)
{
    Open(Model("BOAT_ESC QX4A-KZ"));
    Print(QStringLiteral("boat.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(sheet->sheets, 0);
    const auto pictures = pdf_probe::Pictures(dir.filePath(QStringLiteral("boat.pdf")));
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(window->State().FModel.tabcount));
}

TEST_F(SettingsReportTest, ItemListedTwiceIsDrawnOnce)
{
    Replace(QStringLiteral("tab2_group=9,10,11,-,12,13,14,15,16"), QStringLiteral("tab2_group=9,10,11,-,12,13,14,15,16,13"));
    Open(Model("CAR_ESC TRELQUIST_456"));
    Print(QStringLiteral("twice.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(pdf_probe::Pictures(dir.filePath(QStringLiteral("twice.pdf"))).size(), 6u);
}

TEST_F(SettingsReportTest, NothingWrittenAndWindowRestored)
{
    Open(Model("CAR_ESC TRELQUIST_456"));
    ASSERT_TRUE(user::Click(window->ListBoxItem(3)));
    const QByteArray langIni = ReadFile(QStringLiteral("lang.ini"));

    // The save dialog cancelled.
    Print(QString());
    EXPECT_EQ(sheet->sheets, 0);
    ExpectShowing(3);

    // The race sheet cancelled.
    sheet->confirm = false;
    Print(QStringLiteral("cancelled.pdf"));
    EXPECT_EQ(sheet->sheets, 1);
    ExpectShowing(3);
    EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), langIni);

    // The disk refuses the file: a message, no file, nothing half-written.
    sheet->confirm = true;
    {
        support::RefusedWrites refused;
        Print(QStringLiteral("full.pdf"));
    }
    ASSERT_EQ(sheet->errors.size(), 1u);
    EXPECT_TRUE(sheet->errors[0].contains(QStringLiteral("full.pdf"))) << sheet->errors[0].toStdString();
    ExpectShowing(3);
    EXPECT_TRUE(Files().isEmpty()) << Files().join(',').toStdString();
    EXPECT_TRUE(window->HelpArea().isVisible());
}

} // namespace
