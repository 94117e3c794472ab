// The race sheet before a car controller's report: its texts, its six
// remembered choices and its picture.
#include "report_fixture.h"

#include "core/ini_document.h"
#include "tools/ui/race_sheet.h"

#include <QDate>
#include <QImage>
#include <QPlainTextEdit>

namespace {

template <typename T>
T* In(const TfrmInput& sheet, const char* name)
{
    return sheet.findChild<T*>(QString::fromLatin1(name));
}

QRadioButton* Radio(const TfrmInput& sheet, int n)
{
    return sheet.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(n));
}

// Section "common" with plain keys and text keys in both languages.
QString Texts(const QString& texts, const QString& more = QString())
{
    QString text = QStringLiteral("[common]\n");
    for (const QString& line : (texts + more).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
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
        return RunRaceSheet(*window, pdf);
    }
    IniDocument SavedIni() const { return IniDocument::FromFile(dir.filePath(QStringLiteral("lang.ini"))); }
};

TEST_F(RaceSheetTest, StartsFromDefaultsAndFileName)
{
    WriteLangIni(Texts(QStringLiteral("export_final_value=9.2\nexport_rotor_items=12.5|Other\n")));
    MakeWindow();
    window->State().FFirmware = "V3.01";
    sheet->fill = [](TfrmInput& s) {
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
    };
    const auto picture = RunSheet(QStringLiteral("/somewhere/else/Heat 3.pdf"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->panel, QSize(749, 248));
    QImage image;
    ASSERT_TRUE(image.loadFromData(picture->jpeg, "JPEG"));
    EXPECT_EQ(image.size(), QSize(749, 248));
}

TEST_F(RaceSheetTest, RemembersSixChoicesOnOk)
{
    WriteFile(QStringLiteral("lang.ini"), "\xEF\xBB\xBF" +
                                              Texts(QStringLiteral("; kept\nexport_track_index=1\n"),
                                                    QStringLiteral("export_ecs_items=A|B|C\n"))
                                                  .toUtf8());
    MakeWindow();
    sheet->fill = [](TfrmInput& s) {
        EXPECT_TRUE(Radio(s, 2)->isChecked());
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
    EXPECT_FALSE(RunSheet(QStringLiteral("b.pdf")));
}

TEST_F(RaceSheetTest, UncheckedGroupsStoreTheirLastPlaceAndCancelWritesNothing)
{
    WriteLangIni(QStringLiteral("[common]\nexport_track_index=5\nexport_traction_index=-1\n"));
    MakeWindow();
    sheet->confirm = false;
    ASSERT_FALSE(RunSheet(QStringLiteral("a.pdf")));
    EXPECT_EQ(ReadFile(QStringLiteral("lang.ini")), QByteArray("[common]\nexport_track_index=5\nexport_traction_index=-1\n"));

    sheet->confirm = true;
    sheet->fill = [](TfrmInput& s) {
        for (int n = 1; n <= 5; ++n)
            EXPECT_FALSE(Radio(s, n)->isChecked()) << n;
    };
    ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf")));
    EXPECT_EQ(SavedIni().ReadInteger(QStringLiteral("common"), QStringLiteral("export_track_index"), -9), 1);
    EXPECT_EQ(SavedIni().ReadInteger(QStringLiteral("common"), QStringLiteral("export_traction_index"), -9), 2);
}

TEST_F(RaceSheetTest, OtherMakesAChoiceBoxEditable)
{
    WriteLangIni(Texts(QStringLiteral("export_ecs_items=A|其他\nexport_rotor_items=Other|B\n")));
    MakeWindow();
    sheet->fill = [](TfrmInput& s) {
        auto* rotor = In<QComboBox>(s, "eRotor");
        auto* ecs = In<QComboBox>(s, "eEcs");
        EXPECT_FALSE(rotor->lineEdit()->isReadOnly());
        EXPECT_TRUE(ecs->lineEdit()->isReadOnly());
        EXPECT_TRUE(user::Choose(ecs, 1));
        EXPECT_FALSE(ecs->lineEdit()->isReadOnly());
        // Typing after "Other" keeps the box open.
        ecs->lineEdit()->setText(QStringLiteral("custom"));
        EXPECT_FALSE(ecs->lineEdit()->isReadOnly());
        EXPECT_TRUE(user::Choose(rotor, 1));
        EXPECT_TRUE(rotor->lineEdit()->isReadOnly());
    };
    ASSERT_TRUE(RunSheet(QStringLiteral("a.pdf")));
}

} // namespace
