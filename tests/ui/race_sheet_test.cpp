// The race sheet before a car controller's report: its texts, its six
// remembered choices and its picture.
#include "report_fixture.h"

#include "core/ini_document.h"
#include "tools/ui/race_sheet.h"

#include <QDate>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <functional>

namespace {

// Looks up a child widget of the sheet by its object name and type; Qt's findChild gives null when
// no child matches both.
template <typename T>
T* In(const TfrmInput& sheet, const char* name)
{
    return sheet.findChild<T*>(QString::fromLatin1(name));
}

// Radio buttons are found by number alone; for example, n = 11 looks up "RadioButton11". The tests
// treat 1, 3, 6 and 9 as the first button of each group.
QRadioButton* Radio(const TfrmInput& sheet, int n)
{
    return sheet.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(n));
}

// Section "common" with plain keys and text keys in both languages.
QString Texts(const QString& texts, const QString& more = QString())
{
    QString text = QStringLiteral("[common]\n");
    // SkipEmptyParts drops blank lines, so a trailing newline in either argument adds no empty key
    // to the section.
    for (const QString& line : (texts + more).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        // Only keys containing "_items=" or starting with export_final_value are doubled. For
        // example, "export_rotor_items=12.5|Other" becomes "chsexport_rotor_items=12.5|Other" and
        // "engexport_rotor_items=12.5|Other", while "export_track_index=1" is copied as is.
        const bool textKey = line.contains(QLatin1String("_items=")) || line.startsWith(QLatin1String("export_final_value"));
        text += textKey ? QStringLiteral("chs") + line + QStringLiteral("\neng") + line + QLatin1Char('\n')
                        : line + QLatin1Char('\n');
    }
    return text;
}

class RaceSheetTest : public ReportTest {
protected:
    std::optional<RaceSheetPicture> RunSheet(const QString& pdf)
    {
        // Gives a picture when the sheet is confirmed and an empty optional when it is cancelled;
        // the tests set sheet->confirm to choose which.
        return RunRaceSheet(*window, pdf);
    }
    // Reads lang.ini back from the test folder, so a test sees what Ok wrote to disk rather than
    // what the window holds.
    IniDocument SavedIni() const { return IniDocument::FromFile(dir.filePath(QStringLiteral("lang.ini"))); }
};

TEST_F(RaceSheetTest, StartsFromDefaultsAndFileName)
{
    WriteLangIni(Texts(QStringLiteral("export_final_value=9.2\nexport_rotor_items=12.5|Other\n")));
    MakeWindow();
    // Set before the sheet runs, so eVersion can be checked against this firmware text.
    window->State().FFirmware = "V3.01";
    sheet->fill = [](TfrmInput& s) {
        // The driver is the PDF's file name with its folder and extension removed:
        // "/somewhere/else/Heat 3.pdf" gives "Heat 3".
        EXPECT_EQ(In<QLineEdit>(s, "eDriver")->text(), QStringLiteral("Heat 3"));
        EXPECT_EQ(In<QLineEdit>(s, "eDate")->text(), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(In<QLineEdit>(s, "eVersion")->text(), QStringLiteral("V3.01"));
        EXPECT_EQ(In<QLineEdit>(s, "eFinal")->text(), QStringLiteral("9.2"));
        EXPECT_TRUE(In<QLineEdit>(s, "eEvent")->text().isEmpty());
        EXPECT_TRUE(In<QPlainTextEdit>(s, "eNote")->toPlainText().isEmpty());
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Input"));
        EXPECT_EQ(In<QLabel>(s, "lTraction")->text(), QStringLiteral("TRACTION:"));
        EXPECT_EQ(In<QLabel>(s, "eFinalLabel")->text(), QStringLiteral("FINAL DRIVE RATIO:"));
        EXPECT_EQ(In<QPushButton>(s, "btnOk")->text(), QStringLiteral("Ok"));
        // First button of each group, first entry of each choice box.
        for (int n : {1, 3, 6, 9})
            EXPECT_TRUE(Radio(s, n)->isChecked()) << n;
        EXPECT_EQ(Radio(s, 2)->text(), QStringLiteral("DOTDOOR"));
        EXPECT_EQ(Radio(s, 11)->text(), QStringLiteral("FAST"));
        EXPECT_EQ(In<QComboBox>(s, "eRotor")->currentText(), QStringLiteral("12.5"));
        EXPECT_EQ(In<QComboBox>(s, "eEcs")->currentText(), QStringLiteral("A"));
        EXPECT_EQ(s.Panel1().size(), QSize(749, 248));
        // In the program's font, as a user sees the sheet and its picture.
        EXPECT_EQ(QFontInfo(In<QLabel>(s, "lTraction")->font()).family().toStdString(), kLatinFamily);
    };
    const auto picture = RunSheet(QStringLiteral("/somewhere/else/Heat 3.pdf"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->panel, QSize(749, 248));
    QImage image;
    // The picture must decode as a JPEG at the same 749 by 248 size as Panel1.
    ASSERT_TRUE(image.loadFromData(picture->jpeg, "JPEG"));
    EXPECT_EQ(image.size(), QSize(749, 248));
}

// The logo beside the program: the sample installation's, where its
// "lang.ini" names it; one under the default name; none when the named file
// is missing.
TEST_F(RaceSheetTest, ShowsTheLogoBesideTheProgram)
{
    QImage red(64, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A plain red logo saved under the default name, beside the lang.ini the fixture reads.
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("pdflogo.jpg")), "JPG"));
    const struct {
        const char* what;
        const char* langIni; // null: as installed (the shipped one, first)
        const char* shown;   // the picture file Image1 holds; null: none
    } cases[] = {
        {"sample installation", nullptr, "pictures/pdflogo.jpg"},
        {"default name", "[common]\n", "pdflogo.jpg"},
        {"named file missing", "[common]\nexport_logo=pictures/none.jpg\n", nullptr},
    };
    for (const auto& c : cases) {
        // Cases run in order: the first keeps the installed lang.ini, and the later ones overwrite
        // it.
        if (c.langIni)
            WriteLangIni(QString::fromLatin1(c.langIni));
        // A new window for each case, so the logo is looked up again under that case's lang.ini.
        MakeWindow();
        QImage shown;
        sheet->fill = [&shown](TfrmInput& s) { shown = In<QLabel>(s, "Image1")->pixmap().toImage(); };
        ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf"))) << c.what;
        if (!c.shown) {
            EXPECT_TRUE(shown.isNull()) << c.what;
            continue;
        }
        const QImage file(dir.filePath(QString::fromLatin1(c.shown)));
        ASSERT_FALSE(file.isNull()) << c.what;
        // Both images are converted to RGB32, so the comparison holds only the pixels and not the
        // format each one was stored in.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32)) << c.what;
    }
}

TEST_F(RaceSheetTest, RemembersSixChoicesOnOk)
{
    // The file starts with a UTF-8 byte order mark and holds a comment line, so the test can check
    // what saving keeps and drops.
    WriteFile(QStringLiteral("lang.ini"), "\xEF\xBB\xBF" +
                                              Texts(QStringLiteral("; kept\nexport_track_index=1\n"),
                                                    QStringLiteral("export_ecs_items=A|B|C\n"))
                                                  .toUtf8());
    MakeWindow();
    sheet->fill = [](TfrmInput& s) {
        // A track index of 1 selects the second button of the first group (buttons 1 and 2).
        EXPECT_TRUE(Radio(s, 2)->isChecked());
        // Pressing buttons 5, 7 and 11 gives indices counted from each group's first button:
        // traction 5−3 = 2, surface 7−6 = 1 and type 11−9 = 2, as the expected table below lists.
        EXPECT_TRUE(user::Press(Radio(s, 5)));
        EXPECT_TRUE(user::Press(Radio(s, 7)));
        EXPECT_TRUE(user::Press(Radio(s, 11)));
        EXPECT_TRUE(user::Choose(In<QComboBox>(s, "eEcs"), 2));
        EXPECT_TRUE(user::Choose(In<QComboBox>(s, "eRotor"), 1));
        In<QLineEdit>(s, "eEvent")->setText(QStringLiteral("Nationals"));
    };
    ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf")));
    const IniDocument saved = SavedIni();
    const struct {
        const char* key;
        int value;
    } expected[] = {{"export_track_index", 1},   {"export_traction_index", 2}, {"export_surface_index", 1},
                    {"export_type_index", 2},    {"export_ecs_index", 2},      {"export_rotor_index", 1}};
    for (const auto& e : expected)
        EXPECT_EQ(saved.ReadInteger(QStringLiteral("common"), QString::fromLatin1(e.key), -1), e.value) << e.key;
    const QByteArray bytes = ReadFile(QStringLiteral("lang.ini"));
    // The rewritten file loses the byte order mark but keeps the comment line, and the event text
    // is not remembered.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("; kept"));
    EXPECT_FALSE(bytes.contains("Nationals"));

    // The next sheet starts from what was remembered.
    sheet->fill = [](TfrmInput& s) {
        for (int n : {2, 5, 7, 11})
            EXPECT_TRUE(Radio(s, n)->isChecked()) << n;
        EXPECT_EQ(In<QComboBox>(s, "eEcs")->currentIndex(), 2);
        EXPECT_EQ(In<QComboBox>(s, "eRotor")->currentIndex(), 1);
    };
    sheet->confirm = false;
    // Cancelling returns no picture, although the fill checks above still run on the sheet as it
    // opens.
    EXPECT_FALSE(RunSheet(QStringLiteral("b.pdf")));
}

TEST_F(RaceSheetTest, UncheckedGroupsStoreTheirLastPlaceAndCancelWritesNothing)
{
    // Index 5 lies beyond the two-button track group and -1 lies before any button, so neither
    // group opens with a button checked.
    WriteLangIni(QStringLiteral("[common]\nexport_track_index=5\nexport_traction_index=-1\n"));
    MakeWindow();
    sheet->confirm = false;
    ASSERT_FALSE(RunSheet(QStringLiteral("a.pdf")));
    // A cancelled sheet leaves lang.ini byte for byte as written.
    EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), QByteArray("[common]\nexport_track_index=5\nexport_traction_index=-1\n"));

    sheet->confirm = true;
    sheet->fill = [](TfrmInput& s) {
        for (int n = 1; n <= 5; ++n)
            EXPECT_FALSE(Radio(s, n)->isChecked()) << n;
    };
    ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf")));
    // An unchecked group stores the index of its last button: the track group (buttons 1 and 2)
    // gives 1, and the traction group (buttons 3 to 5) gives 2.
    EXPECT_EQ(SavedIni().ReadInteger(QStringLiteral("common"), QStringLiteral("export_track_index"), -9), 1);
    EXPECT_EQ(SavedIni().ReadInteger(QStringLiteral("common"), QStringLiteral("export_traction_index"), -9), 2);
}

// Keys typed over the whole text of a line, then Enter, as at the keyboard.
::testing::AssertionResult TypeAndEnter(QLineEdit* line, const QString& text)
{
    ::testing::AssertionResult reachable = user::Reachable(line);
    if (!reachable)
        return reachable;
    if (line->isReadOnly())
        return ::testing::AssertionFailure() << user::NameOf(*line) << " is read-only";
    // Selecting all first makes the first typed key replace the old text, as typing over a
    // selection does.
    line->selectAll();
    for (const QChar c : text) {
        // A key press with no key code but with text; QLineEdit inserts that text at the cursor.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(line, &press);
    }
    // The line must hold exactly the typed text before Enter; otherwise the failure reports what
    // it holds.
    if (line->text() != text)
        return ::testing::AssertionFailure() << "the line holds " << line->text().toStdString();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &enter);
    return ::testing::AssertionSuccess();
}

TEST_F(RaceSheetTest, ChoiceBoxIsEditableWhileItsTextIsOther)
{
    // Each box has an "Other" entry in a different place: eEcs has it as entry 1 (in Chinese), and
    // eRotor has it as entry 0.
    WriteLangIni(Texts(QStringLiteral("export_ecs_items=A|其他\nexport_rotor_items=Other|B\n")));
    MakeWindow();
    using Change = std::function<::testing::AssertionResult(QComboBox*)>;
    const auto pick = [](int entry) { return Change([entry](QComboBox* box) { return user::Choose(box, entry); }); };
    const auto set = [](const char* text) {
        return Change([text](QComboBox* box) {
            // Changes only the shown text, without choosing an entry, so the box's current entry
            // stays the same.
            box->setEditText(QString::fromUtf8(text));
            return ::testing::AssertionSuccess();
        });
    };
    const auto type = [](const char* text) {
        return Change([text](QComboBox* box) { return TypeAndEnter(box->lineEdit(), QString::fromUtf8(text)); });
    };
    const struct {
        const char* what;
        const char* box;
        // The cases run in order on one open sheet, so each starts from the text and entry left by
        // the cases before it.
        Change change; // null: the sheet as it opens
        bool editable;
        const char* text;
    } cases[] = {
        {"opens on Other", "eRotor", nullptr, true, "Other"},
        {"opens on A", "eEcs", nullptr, false, "A"},
        {"picks 其他", "eEcs", pick(1), true, "其他"},
        {"picks B after Other", "eRotor", pick(1), false, "B"},
        {"text set to Other, same entry", "eRotor", set("Other"), true, "Other"},
        {"text set to 其他, same entry", "eEcs", set("其他"), true, "其他"},
        {"text set to other than Other", "eEcs", set("x"), false, "x"},
        // Typing after "Other" stays open until the text is entered.
        {"typed and entered", "eRotor", type("Ot"), false, "Ot"},
        {"picks Other again", "eRotor", pick(0), true, "Other"},
        {"typed Other and entered", "eRotor", type("Other"), true, "Other"},
    };
    sheet->fill = [&cases](TfrmInput& s) {
        for (const auto& c : cases) {
            auto* box = s.findChild<QComboBox*>(QString::fromLatin1(c.box));
            if (c.change) {
                ASSERT_TRUE(c.change(box)) << c.what;
            }
            // A box counts as editable when its line edit is not read-only.
            EXPECT_EQ(box->lineEdit()->isReadOnly(), !c.editable) << c.what;
            EXPECT_EQ(box->currentText(), QString::fromUtf8(c.text)) << c.what;
        }
    };
    ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf")));
}

} // namespace
