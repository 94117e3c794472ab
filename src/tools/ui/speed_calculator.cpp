/*
 * Runs the speed calculator page through its numbered boxes, found by the object names
 * calcTextBox1 to calcTextBox19. Wire makes this object the event filter of boxes 1-9 and their
 * edit parts and shuts off pasting, dropping and input methods. Each key then reaches
 * calcTextBoxKeyDown, which rewrites the text through NumberBoxKey or CellVoltageKey. Leaving a
 * box runs calcChange, and choosing a list entry runs calcTextBoxChange; both end in
 * RecalcSpeedCalculator, which writes CalculateSpeeds' results into boxes 7-19. FWindowGone, set
 * once the window is destroyed, keeps the filter from looking up boxes during teardown.
 */
#include "tools/ui/speed_calculator.h"

#include "core/ui/window_services.h"
#include "tools/calc_keys.h"
#include "tools/speed_calculation.h"
#include "widgets/shell_widgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Boxes 7-9 hold the cell voltages of the three columns. Column k also owns pack box 10+k and
// rotor box 13+k. Boxes 16-19 are single outputs.
constexpr int kFirstCellBox = 7;
constexpr int kLastCellBox = 9;
constexpr int kFirstPackBox = 10;
constexpr int kFirstRotorBox = 13;
constexpr int kRangeBox = 16;
constexpr int kThrottleBox = 17;
constexpr int kMotorRpmBox = 18;
constexpr int kERpmBox = 19;
constexpr int kLastBox = 19;
// Index of the cell-voltage list entry that allows typing; any other entry makes the box ignore
// keys.
constexpr int kOtherEntry = 4;

bool IsCellBox(int n) { return n >= kFirstCellBox && n <= kLastCellBox; }

// Keys that move the caret, the focus or open a list: the box's own, never
// an edit, so the handler does not see them.
bool IsMovementKey(const QKeyEvent& e)
{
    // Copy and Select All also go to the box, but Paste and Cut do not, so they fall to the key
    // handler.
    switch (e.key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_F4:
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
        return true;
    default:
        return e.matches(QKeySequence::Copy) || e.matches(QKeySequence::SelectAll);
    }
}

// Null for a list that is not editable or for any other widget, so callers must check.
QLineEdit* EditOf(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

void SetFontColor(QWidget* box, const QColor& color)
{
    QPalette palette = box->palette();
    // Setting all three groups keeps the colour when the window is inactive or the box is
    // disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, color);
    box->setPalette(palette);
    box->update();
}

} // namespace

SpeedCalculator::SpeedCalculator(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SpeedCalculator"));
}

QWidget* SpeedCalculator::Box(int number) const
{
    return FWindow.Control<QWidget>(QStringLiteral("calcTextBox%1").arg(number));
}

int SpeedCalculator::BoxNumber(const QObject* box) const
{
    // Walks up the parents, so a list's inner line edit resolves to its list. The first ancestor
    // with the prefix decides, even when the rest is no number.
    for (const QObject* o = box; o; o = o->parent()) {
        const QString name = o->objectName();
        if (name.startsWith(QLatin1String("calcTextBox"))) {
            bool ok = false;
            // 11 is the length of "calcTextBox". For example, "calcTextBox12" gives 12, while
            // "calcTextBox20" and "calcTextBoxX" give 0.
            const int n = name.mid(11).toInt(&ok);
            return ok && n >= 1 && n <= kLastBox ? n : 0;
        }
    }
    return 0;
}

QString SpeedCalculator::BoxText(int number) const
{
    QWidget* box = Box(number);
    // A CaptionedBox is checked first and read through its own Text. A missing box reads as an
    // empty string.
    if (auto* captioned = qobject_cast<CaptionedBox*>(box))
        return captioned->Text();
    const QLineEdit* edit = box ? EditOf(box) : nullptr;
    return edit ? edit->text() : QString();
}

void SpeedCalculator::SetBoxText(int number, const QString& text)
{
    // A missing box, or one of another kind, is left as it is without complaint.
    QWidget* box = Box(number);
    if (auto* captioned = qobject_cast<CaptionedBox*>(box))
        captioned->SetText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
}

void SpeedCalculator::Wire()
{
    // Connected first, so the flag is set before any box's teardown events reach the filter.
    connect(&FWindow.Window(), &QObject::destroyed, this, [this] { FWindowGone = true; });
    for (int n = 1; n <= kLastCellBox; ++n) {
        QWidget* box = Box(n);
        QLineEdit* edit = box ? EditOf(box) : nullptr;
        if (!edit)
            continue;
        // Only the key handler edits: no pasting, dropping or composing.
        for (QWidget* w : {box, static_cast<QWidget*>(edit)}) {
            w->installEventFilter(this);
            w->setContextMenuPolicy(Qt::NoContextMenu);
            w->setAcceptDrops(false);
            w->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            // NoInsert keeps typed text from being added as a new list entry.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // activated fires only on a user's choice, so the text written by SetBoxText does not
            // loop back here.
            connect(combo, &QComboBox::activated, this,
                    [this, combo](int) { FWindow.RunHandler([this, combo] { calcTextBoxChange(combo); }); });
        }
    }
}

bool SpeedCalculator::eventFilter(QObject* watched, QEvent* event)
{
    // Boxes also send events (a focus change) while the window takes them
    // down, when the window itself is no longer there to ask.
    const int n = FWindowGone ? 0 : BoxNumber(watched);
    if (n < 1 || n > kLastCellBox)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true; // the middle button would paste the X11 selection
    // A list's edit part gets its keys and focus changes through the list.
    if (!watched->objectName().startsWith(QLatin1String("calcTextBox")))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning false lets the box move the caret or focus itself.
        if (IsMovementKey(*key))
            return false;
        // Keys without text, such as Backspace, give a null character.
        const QChar character = key->text().isEmpty() ? QChar() : key->text().front();
        FWindow.RunHandler([&] { calcTextBoxKeyDown(watched, key->key(), character, key->modifiers()); });
        // Every other key is swallowed, so the box never edits its own text.
        return true;
    }
    // Opening the list's popup takes the focus without leaving the box.
    if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        FWindow.RunHandler([&] { calcChange(watched); });
    return QObject::eventFilter(watched, event);
}

void SpeedCalculator::calcTextBoxKeyDown(QObject* sender, int key, QChar character, Qt::KeyboardModifiers)
{
    const int n = BoxNumber(sender);
    QWidget* box = Box(n);
    QLineEdit* edit = box ? EditOf(box) : nullptr;
    // Boxes 10-19, and senders that resolve to no box, are ignored.
    if (!edit || n > kLastCellBox)
        return;
    auto* combo = qobject_cast<QComboBox*>(box);
    // A cell-voltage box takes typing only while "Other" is chosen.
    if (combo && combo->currentIndex() != kOtherEntry)
        return;
    // digit is set only for the keys 0 to 9; other keys rely on the character and the backspace
    // flag.
    CalcKey pressed;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        pressed.digit = key - Qt::Key_0;
    pressed.backspace = key == Qt::Key_Backspace;
    pressed.character = character;
    CalcBoxText before{edit->text(), edit->cursorPosition(), 0};
    // A selection is passed on with its start and length, so the rules can replace it.
    if (edit->hasSelectedText()) {
        before.selStart = edit->selectionStart();
        before.selLength = static_cast<int>(edit->selectedText().size());
    }
    // A list box follows the cell-voltage rules; a plain box follows the number rules.
    const CalcEdit after = combo ? CellVoltageKey(before, pressed) : NumberBoxKey(before, pressed);
    const bool changed = after.text != before.text;
    // The text and caret are written back even when unchanged, because the key rules may move the
    // caret alone.
    SetBoxText(n, after.text);
    edit->setCursorPosition(after.caret);
    if (!changed)
        return;
    // List boxes recalculate through calcTextBoxChange, and plain boxes through calcChange.
    if (combo)
        calcTextBoxChange(sender);
    else
        calcChange(sender);
}

void SpeedCalculator::calcChange(QObject* sender)
{
    const int n = BoxNumber(sender);
    if (n >= 1 && n <= kLastCellBox) {
        const QString text = BoxText(n);
        // The cell boxes are mended by the voltage rules and boxes 1-6 by the capped-number rules.
        // The text is written back only when the mended form differs.
        const auto mended = IsCellBox(n) ? CellVoltageText(text) : CappedNumberText(text);
        if (mended && *mended != text)
            SetBoxText(n, *mended);
    }
    // Runs for every sender, even one that is not an input box.
    RecalcSpeedCalculator();
}

void SpeedCalculator::calcTextBoxChange(QObject* sender)
{
    const int n = BoxNumber(sender);
    // A list choice that has a preset text writes it into the box; the recalculation runs either
    // way.
    if (auto* combo = qobject_cast<QComboBox*>(Box(n)); combo && IsCellBox(n))
        if (const auto text = CellVoltageChoice(combo->currentIndex()))
            SetBoxText(n, *text);
    RecalcSpeedCalculator();
}

void SpeedCalculator::RecalcSpeedCalculator()
{
    SpeedCalcInputs in;
    for (int n = 1; n <= kSpeedInputBoxes; ++n)
        in.numbers[static_cast<std::size_t>(n - 1)] = BoxText(n);
    for (int k = 0; k < kCellVoltageBoxes; ++k)
        in.cells[static_cast<std::size_t>(k)] = BoxText(kFirstCellBox + k);
    const auto result = CalculateSpeeds(in);
    // When there is no result, every output keeps its last text.
    if (!result)
        return;
    // Outputs the calculation leaves empty keep their current text.
    const auto put = [this](int n, const std::optional<QString>& text) {
        if (text)
            SetBoxText(n, *text);
    };
    put(kMotorRpmBox, result->motorRpm);
    put(kERpmBox, result->eRpm);
    put(kRangeBox, result->range);
    put(kThrottleBox, result->throttle);
    for (int k = 0; k < kCellVoltageBoxes; ++k) {
        const SpeedColumn& column = result->columns[static_cast<std::size_t>(k)];
        put(kFirstCellBox + k, column.cellText);
        put(kFirstPackBox + k, column.pack);
        put(kFirstRotorBox + k, column.rotor);
        // An absent flag leaves the rotor box's colour unchanged; true paints it red and false
        // paints it black.
        if (column.belowDesired)
            if (QWidget* rotor = Box(kFirstRotorBox + k))
                SetFontColor(rotor, *column.belowDesired ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    }
}
