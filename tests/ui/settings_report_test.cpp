// The one-page PDF report from the File menu, read back with poppler.
#include "report_fixture.h"

#include "pages/ui/tfrm_graph2.h"
#include "support/refused_writes.h"
#include "widgets/plot_grid.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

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
    // The shipped "lang.ini" without its report layout keys: every picture
    // in its default place.
    void UseDefaultLayout()
    {
        QString text = QString::fromUtf8(ReadFile(QStringLiteral("lang.ini")));
        text.remove(QRegularExpression(QStringLiteral("\\nexport_(tab\\d|img\\d|calc)_[xywh]=[^\\n]*")));
        WriteLangIni(text);
    }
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
    // The side bar and the shown page, with no editor left open.
    void ExpectShowing(int entry)
    {
        EXPECT_EQ(window->ListBox1().ItemAt(window->ListBox1().ItemIndex()), window->ListBoxItem(entry));
        EXPECT_TRUE(window->Page(entry)->isVisible()) << entry;
        // The first entry's click shows the start page without the help panel.
        if (entry == 1) {
            EXPECT_FALSE(window->HelpArea().isVisible());
        }
        EXPECT_FALSE(window->State().FPrinting);
        EXPECT_EQ(window->Tables().GraphForm(), nullptr);
        EXPECT_EQ(window->Tables().Graph2Form(), nullptr);
    }
};

TEST_F(SettingsReportTest, CarModelWithRaceSheetAndCurves)
{
    UseDefaultLayout();
    AddCommonKeys(QStringLiteral("chsexport_title=Setup Sheet\nexport_title_lang=0\nexport_title_size=40\n"
                                 "chsexport_version=固件版本\nexport_version_y=2500\n"));
    Open(Model("CAR_ESC TRELQUIST_456"));
    const QString path = dir.filePath(QStringLiteral("car.pdf"));
    Print(QStringLiteral("car.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(sheet->sheets, 1);
    ExpectShowing(1); // the report ends on the start page
    EXPECT_EQ(Files(), QStringList{QStringLiteral("car.pdf")});

    const pdf_probe::Info info = pdf_probe::ReadInfo(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.width, 2479);
    EXPECT_EQ(info.height, 4508);

    const QSize page = PagePicture();
    const auto pictures = pdf_probe::Pictures(path);
    // The header, two pages, then the editors in page and group order:
    // item 16 (speed curve) of page 1, item 12 (curve) of page 2.
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures[0], (pdf_probe::Picture{749, 248, QStringLiteral("jpeg")}));
    for (int i : {1, 2})
        EXPECT_EQ(pictures[i], (pdf_probe::Picture{page.width(), page.height(), QStringLiteral("jpeg")})) << i;
    // Every picture, the race sheet's too, is a JPEG of quality 100.
    const std::vector<QByteArray> jpegs = pdf_probe::JpegPictures(ReadFile(QStringLiteral("car.pdf")));
    ASSERT_EQ(jpegs.size(), pictures.size());
    for (const QByteArray& jpeg : jpegs)
        EXPECT_EQ(pdf_probe::JpegLargestStep(jpeg), 1);

    const VERSION& model = window->State().FModel;
    // Chinese interface: captions from cname; page n's top 500 x n + 500 below T.
    ExpectText(path, model.tabs[0].cname, 138 + 5 + 60, 4454 - 1000);
    ExpectText(path, model.tabs[1].cname, 138 + 5 + 60, 4454 - 1500);
    // The curve editors of page n share y = n x 500 + 1500.
    ExpectText(path, model.items[16].cname, 203, 4454 - 2000);
    ExpectText(path, model.items[12].cname, 203, 4454 - 2500);
    ExpectText(path, QStringLiteral("Setup"), 143, 4449);
    // The version line: 150 below a picture of the last height at its own y.
    ExpectText(path, QStringLiteral("固件版本"), 143, 4454 - 2500 - pictures[4].height - 150);

    const QStringList fonts = pdf_probe::EmbeddedFonts(path);
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYiMicroHei"))) << fonts.join(',').toStdString();
    EXPECT_EQ(fonts.filter(QStringLiteral("LiberationSans-BoldItalic")).size(), 1) << fonts.join(',').toStdString();
}

// A Chinese title set in the Latin font's role (as "export_title_lang=0"
// asks) is written, in the characters it has.
TEST_F(SettingsReportTest, ChineseTitleInTheLatinRoleIsWritten)
{
    AddCommonKeys(QStringLiteral("chsexport_title=赛车设置表\nexport_title_lang=0\n"));
    Open(Model("CAR_ESC TRELQUIST_456"));
    ASSERT_TRUE(window->IsChinese());
    const QString path = dir.filePath(QStringLiteral("title.pdf"));
    Print(QStringLiteral("title.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(Files(), QStringList{QStringLiteral("title.pdf")});
    ExpectShowing(1);
    ExpectText(path, QStringLiteral("赛车设置表"), 143, 4449);
}

// The race sheet of the sample installation shows its logo, and so does
// the report's header picture made from it.
TEST_F(SettingsReportTest, HeaderShowsTheInstalledLogo)
{
    Open(Model("CAR_ESC TRELQUIST_456"));
    QRect logoArea;
    sheet->fill = [&logoArea](TfrmInput& s) {
        const auto* image = s.findChild<QLabel*>(QStringLiteral("Image1"));
        logoArea = QRect(image->mapTo(&s.Panel1(), QPoint()), image->size());
    };
    Print(QStringLiteral("logo.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    const std::vector<QByteArray> jpegs = pdf_probe::JpegPictures(ReadFile(QStringLiteral("logo.pdf")));
    ASSERT_FALSE(jpegs.empty());
    QImage header;
    ASSERT_TRUE(header.loadFromData(jpegs.front(), "JPEG"));
    const QImage logo(dir.filePath(QStringLiteral("pictures/pdflogo.jpg")));
    ASSERT_EQ(logo.size(), logoArea.size()) << "drawn at the size the sheet shows it";
    const QImage drawn = header.copy(logoArea);
    // The same pixels, up to the JPEG's rounding.
    qint64 difference = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb a = logo.pixel(x, y), b = drawn.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(difference / (3 * logo.width() * logo.height()), 4) << "mean difference a channel";
}

// A frequency curve lies its height + 100 below the y its page's curve
// editors share.
TEST_F(SettingsReportTest, FrequencyCurveLiesBelowTheCurvesOfItsPage)
{
    UseDefaultLayout();
    Open(Model("CAR_ESC TRELQUIST_456 V5"));
    const QString path = dir.filePath(QStringLiteral("brake.pdf"));
    Print(QStringLiteral("brake.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    const auto pictures = pdf_probe::Pictures(path);
    // The header, the page and the brake table's editor.
    ASSERT_EQ(pictures.size(), 3u);
    const VERSION& model = window->State().FModel;
    ASSERT_EQ(model.items[2].Mode(), ItemMode::FrequencyCurve);
    ExpectText(path, model.items[2].cname, 203, 4454 - 2000 - pictures[2].height - 100);
}

// A frequency table beyond its editor's range, below the bottom and above
// the top, shows in the report's picture of the editor inside the plot: the
// grid from (16, 15) to (528, 271) of PlotGrid1 and a stroke's width around
// it. The picture is a JPEG: its reds and blues are near, not exact.
TEST_F(SettingsReportTest, CurveBeyondItsRangeStaysInsideThePlotInThePicture)
{
    Open(Model("CAR_ESC TRELQUIST_456 V5"));
    auto* table = window->Control<QLineEdit>(QStringLiteral("eItem2"));
    ASSERT_NE(table, nullptr);
    // 2 to 64 over 256 units: byte 00 is -8 units, 10 is 58, FF is 1045.
    table->setText(QStringLiteral("00").repeated(8) + QStringLiteral("10").repeated(32)
                   + QStringLiteral("FF").repeated(24));
    Print(QStringLiteral("beyond.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    const std::vector<QByteArray> jpegs = pdf_probe::JpegPictures(ReadFile(QStringLiteral("beyond.pdf")));
    ASSERT_EQ(jpegs.size(), 3u) << "the header, the page and the brake table's editor";
    QImage editor;
    ASSERT_TRUE(editor.loadFromData(jpegs[2], "JPEG"));
    const TfrmGraph2 probe(nullptr);
    ASSERT_EQ(editor.size(), probe.size());
    const QPoint origin = probe.PlotGrid1()->mapTo(&probe, QPoint());
    const QRect room(origin + QPoint(16 - 2, 15 - 2), QSize(512 + 4, 256 + 4));
    int inside = 0;
    int outside = 0;
    QPoint first;
    for (int y = 0; y < editor.height(); ++y)
        for (int x = 0; x < editor.width(); ++x) {
            const QColor c = editor.pixelColor(x, y);
            if ((c.red() < 160 && c.blue() < 160) || c.green() > 100 || std::abs(c.red() - c.blue()) < 100)
                continue; // neither the red line nor a blue mark
            if (room.contains(x, y))
                ++inside;
            else if (outside++ == 0)
                first = {x, y};
        }
    EXPECT_EQ(outside, 0) << "the first at (" << first.x() << ", " << first.y() << ")";
    EXPECT_GT(inside, 0) << "the curve within its range is drawn";
}

TEST_F(SettingsReportTest, AirplaneModelWithCalculatorInEnglish)
{
    UseDefaultLayout();
    Open(Model("AIRPLANE_ESC"));
    ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("English1"))));
    ASSERT_TRUE(user::Click(window->ListBoxItem(3)));
    const QString path = dir.filePath(QStringLiteral("plane.pdf"));
    Print(QStringLiteral("plane"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(sheet->sheets, 0);
    ExpectShowing(1);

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
    Replace(QStringLiteral("tab2_group=9,10,11,-,12,13,14,15"), QStringLiteral("tab2_group=9,10,11,-,12,13,14,15,13"));
    Open(Model("CAR_ESC TRELQUIST_456"));
    Print(QStringLiteral("twice.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    EXPECT_EQ(pdf_probe::Pictures(dir.filePath(QStringLiteral("twice.pdf"))).size(), 5u);
}

TEST_F(SettingsReportTest, CancelledReportEndsOnTheStartPage)
{
    Open(Model("CAR_ESC TRELQUIST_456"));
    const QByteArray langIni = ReadFile(QStringLiteral("lang.ini"));
    const struct {
        const char* what;
        const char* saveName; // empty: the save dialog cancelled
        bool confirmSheet;
        int sheets;
    } cases[] = {
        {"save dialog cancelled", "", true, 0},
        {"race sheet cancelled", "cancelled.pdf", false, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(user::Click(window->ListBoxItem(3)));
        sheet->sheets = 0;
        sheet->confirm = c.confirmSheet;
        Print(QString::fromLatin1(c.saveName));
        EXPECT_EQ(sheet->sheets, c.sheets) << c.what;
        ExpectShowing(1);
        EXPECT_TRUE(Files().isEmpty()) << c.what << ": " << Files().join(',').toStdString();
    }
    EXPECT_TRUE(sheet->errors.empty());
    EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), langIni);
}

TEST_F(SettingsReportTest, RefusedFileIsAnErrorAndLeavesNothing)
{
    Open(Model("CAR_ESC TRELQUIST_456"));
    ASSERT_TRUE(user::Click(window->ListBoxItem(2)));
    {
        support::RefusedWrites refused;
        Print(QStringLiteral("full.pdf"));
    }
    ASSERT_EQ(sheet->errors.size(), 1u);
    EXPECT_TRUE(sheet->errors[0].contains(QStringLiteral("full.pdf"))) << sheet->errors[0].toStdString();
    EXPECT_TRUE(Files().isEmpty()) << Files().join(',').toStdString();
    // An error keeps the page the report showed last (page 2, its last
    // curve editor's), with the editor closed.
    ExpectShowing(3);
    EXPECT_TRUE(window->HelpArea().isVisible());
}

// The report of every sample model, laid out by the shipped "lang.ini" in
// both languages: no picture or caption covers another, and all lie on the
// page. A caption sits on its own picture's top edge, which it may touch.
class ShippedReportLayout : public SettingsReportTest, public ::testing::WithParamInterface<SampleModel> {
protected:
    void ExpectApart(const QString& path, const char* language)
    {
        const pdf_probe::Drawing d = pdf_probe::ReadDrawing(path, 4508);
        ASSERT_FALSE(d.pictures.empty()) << language;
        const pdf_probe::Rect page{0, 0, 2479, 4508};
        for (std::size_t i = 0; i < d.pictures.size(); ++i) {
            const pdf_probe::Rect& a = d.pictures[i];
            EXPECT_TRUE(a.Within(page)) << language << " picture " << i;
            for (std::size_t k = i + 1; k < d.pictures.size(); ++k)
                EXPECT_FALSE(a.Intersects(d.pictures[k])) << language << " pictures " << i << " and " << k;
        }
        for (std::size_t i = 0; i < d.texts.size(); ++i) {
            const pdf_probe::Text& t = d.texts[i];
            const std::string name = std::string(language) + " caption " + t.name.toStdString();
            // A caption without words would not be selectable.
            ASSERT_FALSE(t.name.isEmpty()) << language << " caption at " << t.x << ", " << t.y;
            EXPECT_TRUE(t.box.Within(page)) << name;
            for (std::size_t k = i + 1; k < d.texts.size(); ++k)
                EXPECT_FALSE(t.box.Intersects(d.texts[k].box)) << name << " and " << d.texts[k].name.toStdString();
            for (std::size_t k = 0; k < d.pictures.size(); ++k) {
                const pdf_probe::Rect& p = d.pictures[k];
                const bool own = p.y1 == t.y && p.x0 <= t.x && t.x <= p.x1;
                EXPECT_TRUE(own || !t.box.Intersects(p)) << name << " and picture " << k;
            }
        }
    }
};

TEST_P(ShippedReportLayout, NothingOverlaps)
{
    Open(GetParam());
    const QString path = dir.filePath(QStringLiteral("layout.pdf"));
    Print(QStringLiteral("layout.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    ExpectApart(path, "Chinese");
    ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("English1"))));
    Print(QStringLiteral("layout.pdf"));
    ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
    ExpectApart(path, "English");
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, ShippedReportLayout, ::testing::ValuesIn(ShippedSampleModels()),
                         [](const ::testing::TestParamInfo<SampleModel>& info) { return TestName(info.param); });

// The largest sample model's report stays small: its fonts carry only the
// characters shown, which stay selectable text, Chinese and Latin alike.
TEST_F(SettingsReportTest, LargestModelReportIsSmallAndItsTextSelectable)
{
    Open(Model("CAR_ESC TRELQUIST_456"));
    const VERSION& model = window->State().FModel;
    const struct {
        const char* language;
        const char* font;
        QString caption;
    } cases[] = {
        {"Chinese1", "WenQuanYiMicroHei", model.items[16].cname},
        {"English1", "LiberationSans-BoldItalic", model.items[16].ename},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(user::Choose(window->MenuItem(QString::fromLatin1(c.language))));
        const QString path = dir.filePath(QStringLiteral("car.pdf"));
        Print(QStringLiteral("car.pdf"));
        ASSERT_TRUE(sheet->errors.empty()) << sheet->errors.front().toStdString();
        EXPECT_LT(QFileInfo(path).size(), 300 * 1024) << c.language;
        EXPECT_TRUE(pdf_probe::EmbeddedFonts(path).filter(QString::fromLatin1(c.font)).size() == 1)
            << c.language << ": " << pdf_probe::EmbeddedFonts(path).join(',').toStdString();
        const QString text = pdf_probe::Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(c.caption)) << c.language << ": " << text.toStdString();
    }
}

} // namespace
