/*
 * Fills and runs the race-sheet input dialog over the main window. Fill sets its captions from the
 * language texts, pre-fills the driver, date, firmware and final-drive boxes, and builds the four
 * radio groups and two combo boxes. The groups and boxes take their captions from the language
 * texts and their choices from "_index" keys in the language ini's "common" section. On Ok,
 * Remember writes the six chosen indices back under the same keys and saves them. It then puts the
 * written copy in place of the state's FLangIni, and RunRaceSheet returns the panel's snapshot and
 * size. kGroups and kChoices drive both Fill and Remember, so an entry added to either is read and
 * written alike.
 */
#include "tools/ui/race_sheet.h"

#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "core/utils.h"
#include "tools/tools_log.h"
#include "tools/ui/tfrm_input.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

// The ini section that holds the logo name and all remembered indices.
const QString kCommon = QStringLiteral("common");

// A language key, its default text and the object name of the label or button that shows it.
struct TextRole {
    const char* key;
    const char* def;
    const char* control; // a label, or a button
};

// The labels of labelled boxes carry the box's name and "Label".
constexpr TextRole kTexts[] = {
    {"export_event", "EVENT:", "eEventLabel"},
    {"export_driver", "DRIVER:", "eDriverLabel"},
    {"export_date", "DATE:", "eDateLabel"},
    {"export_chassis", "CHASSIS:", "lChassis"},
    {"export_nation", "NATION:", "eNationLabel"},
    {"export_tyres", "Tyres Used:", "lTyres"},
    {"export_track", "TRACK:", "lTrack"},
    {"export_traction", "TRACTION:", "lTraction"},
    {"export_surface", "SURFACE:", "lSurface"},
    {"export_type", "TYPE:", "lType"},
    {"export_note", "NOTE:", "eNoteLabel"},
    {"export_ecs", "ECS/Firmware Version:", "lEcs"},
    {"export_motor", "MOTOR:", "lMotor"},
    {"export_rotor", "ROTOR:", "lRotor"},
    {"export_endbell", "ENDBELL TIMING:", "eEndbellLabel"},
    {"export_final", "FINAL DRIVE RATIO:", "eFinalLabel"},
    {"export_battery", "BATTERY:", "lBattery"},
    {"btn_Ok", "Ok", "btnOk"},
    {"btn_Cancel", "Cancel", "btnCancel"},
};

// A group's buttons are RadioButton{first} to RadioButton{first + count - 1}. The groups number
// their buttons consecutively from 1 to 11; traction, for example, uses 3, 4 and 5.
struct RadioGroup {
    const char* prefix; // "_items" and "_index" follow
    const char* items;
    int first;          // number of its first RadioButton
    int count;
};

// The default captions, separated by "|", for when the language text has no "_items" entry.
constexpr RadioGroup kGroups[] = {
    {"export_track", "INDOOR|DOTDOOR", 1, 2},
    {"export_traction", "LOW|MED|HIGH", 3, 3},
    {"export_surface", "ASPHALT|CONCRETE|CARPET", 6, 3},
    {"export_type", "TECHNICAL|MIXED|FAST", 9, 3},
};

struct ChoiceBox {
    const char* prefix;
    const char* control;
};

// The two combo boxes whose selections are remembered.
constexpr ChoiceBox kChoices[] = {{"export_ecs", "eEcs"}, {"export_rotor", "eRotor"}};

QString L1(const char* text) { return QString::fromLatin1(text); }

// Finds a child of the sheet by object name; nullptr when there is none.
template <typename T>
T* Child(const TfrmInput& sheet, const QString& name)
{
    return sheet.findChild<T*>(name);
}

QRadioButton* Radio(const TfrmInput& sheet, int number)
{
    return Child<QRadioButton>(sheet, QStringLiteral("RadioButton%1").arg(number));
}

void Fill(WindowServices& window, TfrmInput& sheet, const IniDocument& ini, const QString& pdfPath)
{
    sheet.setWindowTitle(window.LangText(QStringLiteral("export_input"), QStringLiteral("Input")));
    sheet.setStyleSheet(window.Window().styleSheet());
    // The name is taken below the program folder; a missing file leaves the
    // picture as designed.
    const QString logo = ini.ReadString(kCommon, QStringLiteral("export_logo"), QStringLiteral("pdflogo.jpg"));
    // A logo that cannot be loaded is only logged; the sheet still opens.
    if (!window.LoadImageFile(Child<QLabel>(sheet, QStringLiteral("Image1")), logo))
        qCWarning(lcTools) << "The race sheet logo" << logo << "does not decode";

    // Each control is tried first as a label, then as a button. A name that matches neither is
    // skipped.
    for (const TextRole& role : kTexts) {
        const QString text = window.LangText(L1(role.key), QString::fromUtf8(role.def));
        if (auto* label = Child<QLabel>(sheet, L1(role.control)))
            label->setText(text);
        else if (auto* button = Child<QPushButton>(sheet, L1(role.control)))
            button->setText(text);
    }

    // The report's file name without its last suffix: "race.day.pdf" gives "race.day".
    Child<QLineEdit>(sheet, QStringLiteral("eDriver"))->setText(QFileInfo(pdfPath).completeBaseName());
    Child<QLineEdit>(sheet, QStringLiteral("eDate"))->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The firmware bytes are read as Latin-1, with the length taken from the buffer size.
    Child<QLineEdit>(sheet, QStringLiteral("eVersion"))
        ->setText(QString::fromLatin1(window.State().FFirmware.data(), static_cast<qsizetype>(window.State().FFirmware.size())));
    Child<QLineEdit>(sheet, QStringLiteral("eFinal"))
        ->setText(window.LangText(QStringLiteral("export_final_value"), QString()));

    for (const RadioGroup& group : kGroups) {
        const QString prefix = L1(group.prefix);
        const QStringList entries = ExpandValueList(window.LangText(prefix + QStringLiteral("_items"), L1(group.items)));
        // The saved choice defaults to the first button. An index outside 0 to count - 1 leaves
        // every button of the group unchecked.
        const int index = ini.ReadInteger(kCommon, prefix + QStringLiteral("_index"), 0);
        for (int k = 0; k < group.count; ++k) {
            QRadioButton* button = Radio(sheet, group.first + k);
            // A list shorter than the group leaves its last buttons without a caption.
            button->setText(k < entries.size() ? entries[k] : QString());
            button->setChecked(k == index);
        }
    }

    for (const ChoiceBox& choice : kChoices) {
        const QString prefix = L1(choice.prefix);
        auto* box = Child<QComboBox>(sheet, L1(choice.control));
        // Items are appended to whatever the box already holds.
        box->addItems(ExpandValueList(window.LangText(prefix + QStringLiteral("_items"), QStringLiteral("A|B"))));
        box->setCurrentIndex(ini.ReadInteger(kCommon, prefix + QStringLiteral("_index"), 0));
        // Runs the sheet's ComboTextBoxChange on each box once its selection is set.
        sheet.ComboTextBoxChange(box);
    }
}

// The checked button's place in its group; the last place when none of the
// others is checked.
int CheckedIndex(const TfrmInput& sheet, const RadioGroup& group)
{
    // The last button is never tested. With none checked, the track group reports 1.
    for (int k = 0; k < group.count - 1; ++k)
        if (Radio(sheet, group.first + k)->isChecked())
            return k;
    return group.count - 1;
}

void Remember(WindowServices& window, const TfrmInput& sheet)
{
    AppState& state = window.State();
    // Writes go to a copy of the current language ini, or to an empty document when there is none.
    // The copy replaces FLangIni even when saving fails, so the choices still apply for this run.
    auto ini = std::make_shared<IniDocument>(state.FLangIni ? *state.FLangIni : IniDocument());
    for (const ChoiceBox& choice : kChoices)
        ini->WriteInteger(kCommon, L1(choice.prefix) + QStringLiteral("_index"),
                          Child<QComboBox>(sheet, L1(choice.control))->currentIndex());
    for (const RadioGroup& group : kGroups)
        ini->WriteInteger(kCommon, L1(group.prefix) + QStringLiteral("_index"), CheckedIndex(sheet, group));
    // Saved without a byte-order mark, and never over a file that did not load.
    if (!ini->Save())
        qCWarning(lcTools) << "The race sheet choices were not saved to" << ini->FilePath();
    state.FLangIni = std::move(ini);
}

} // namespace

std::optional<RaceSheetPicture> RunRaceSheet(WindowServices& window, const QString& pdfPath)
{
    TfrmInput sheet(&window.Window());
    const IniDocument empty;
    // With no language ini loaded, Fill reads from an empty document.
    const IniDocument& ini = window.State().FLangIni ? *window.State().FLangIni : empty;
    Fill(window, sheet, ini, pdfPath);
    // Centres the sheet over the main window.
    sheet.move(window.Window().geometry().center() - sheet.rect().center());
    // Any result other than Accepted returns nothing and remembers nothing.
    if (window.GetDialogs().ExecModal(sheet) != QDialog::Accepted)
        return std::nullopt;
    Remember(window, sheet);
    // The snapshot is taken after the choices are remembered, from the sheet as confirmed.
    return RaceSheetPicture{sheet.Snapshot(), sheet.Panel1().size()};
}
