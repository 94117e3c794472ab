#include "tools/ui/tfrm_input.h"

#include "tools/jpeg_encode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kClientWidth = 749;
constexpr int kClientHeight = 287;
constexpr int kPanelHeight = 248;

QString Name(const char* name) { return QString::fromLatin1(name); }

} // namespace

TfrmInput::TfrmInput(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    setFixedSize(kClientWidth, kClientHeight);

    FPanel1 = new QWidget(this);
    FPanel1->setObjectName(QStringLiteral("Panel1"));
    FPanel1->setGeometry(0, 0, kClientWidth, kPanelHeight);
    // The picture is taken from the panel itself: give it an opaque background.
    FPanel1->setAutoFillBackground(true);

    QFrame* logo = Frame(6, 0, 138, 89);
    auto* image = new QLabel(logo);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(5, 2, 128, 85);
    image->setScaledContents(true);

    // The sheet keeps its designed frames; inside them the labels are as
    // wide as their bold captions need in the shipped fonts, and the boxes
    // beside them give up that room.
    QFrame* names = Frame(146, 6, 598, 52);
    LabelledEdit(names, "eDriver", 5, 2, 393, 25, 58);
    LabelledEdit(names, "eEvent", 5, 27, 393, 25, 58);
    LabelledEdit(names, "eNation", 406, 2, 188, 25, 66);
    LabelledEdit(names, "eDate", 406, 27, 188, 25, 66);

    QFrame* car = Frame(146, 60, 598, 29);
    Label(car, "lChassis", 5, 3, 64, 22);
    Edit(car, "eChassis", 69, 3, 116, 22);
    LabelledEdit(car, "eFinal", 190, 2, 209, 25, 128);
    Label(car, "lTyres", 406, 3, 76, 22);
    Edit(car, "eTyres", 482, 3, 112, 22);

    // The track frame takes 30 pixels of the power frame: a radio button's
    // caption ("TECHNICAL", "CONCRETE") needs more than the 80 pixels that
    // three buttons beside a row label had.
    QFrame* track = Frame(6, 91, 380, 99);
    const char* rowLabels[] = {"lTrack", "lTraction", "lSurface", "lType"};
    const int rowButtons[] = {2, 3, 3, 3};
    int number = 1;
    for (int row = 0; row < 4; ++row) {
        const int y = 2 + 24 * row;
        Label(track, rowLabels[row], 5, y, 75, 22);
        // Each row is its own radio group.
        auto* group = new QButtonGroup(track);
        for (int k = 0; k < rowButtons[row]; ++k)
            group->addButton(Radio(track, number++, 80 + 98 * k, y));
    }

    QFrame* power = Frame(390, 91, 354, 99);
    Label(power, "lMotor", 5, 2, 60, 22);
    Edit(power, "eMotor", 68, 2, 102, 22);
    LabelledEdit(power, "eEndbell", 174, 2, 175, 22, 116);
    Label(power, "lRotor", 5, 26, 60, 22);
    Choice(power, "eRotor", 68, 26, 281, 22);
    Label(power, "lBattery", 5, 50, 60, 22);
    Edit(power, "eBattery", 68, 50, 281, 22);
    Label(power, "lEcs", 5, 74, 144, 22);
    Choice(power, "eEcs", 150, 74, 96, 22);
    Edit(power, "eVersion", 250, 74, 99, 22);

    QFrame* note = Frame(6, 192, 738, 50);
    auto* noteLabel = Label(note, "eNoteLabel", 5, 3, 60, 44);
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* memo = new QPlainTextEdit(note);
    memo->setObjectName(QStringLiteral("eNote"));
    memo->setGeometry(65, 3, 669, 44);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(456, 257, 80, 22);
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(547, 257, 80, 22);
    connect(ok, &QPushButton::clicked, this, &TfrmInput::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmInput::btnCancelClick);
}

QFrame* TfrmInput::Frame(int x, int y, int w, int h)
{
    auto* frame = new QFrame(FPanel1);
    frame->setObjectName(QStringLiteral("frame%1_%2").arg(x).arg(y));
    frame->setGeometry(x, y, w, h);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #808080; border-radius: 2px; }")
                             .arg(frame->objectName()));
    return frame;
}

QLabel* TfrmInput::Label(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* label = new QLabel(parent);
    label->setObjectName(Name(name));
    label->setGeometry(x, y, w, h);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLineEdit* TfrmInput::Edit(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(Name(name));
    edit->setGeometry(x, y, w, h);
    return edit;
}

QLineEdit* TfrmInput::LabelledEdit(QWidget* parent, const char* name, int x, int y, int w, int h, int labelW)
{
    Label(parent, (Name(name) + QStringLiteral("Label")).toLatin1().constData(), x, y, labelW, h);
    return Edit(parent, name, x + labelW, y, w - labelW, h);
}

QComboBox* TfrmInput::Choice(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(Name(name));
    box->setGeometry(x, y, w, h);
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Every change of the text decides: a pick from the list or a text set
    // by the program at once, a typed text when the user is done with it
    // (Enter, or leaving the box), so the typing after "Other" is not locked
    // at its first key. Setting a text clears the line's modified mark.
    QLineEdit* line = box->lineEdit();
    connect(box, &QComboBox::editTextChanged, this, [this, box, line] {
        if (!line->isModified())
            ComboTextBoxChange(box);
    });
    connect(line, &QLineEdit::editingFinished, this, [this, box, line] {
        if (!line->isModified())
            return;
        line->setModified(false);
        ComboTextBoxChange(box);
    });
    return box;
}

QRadioButton* TfrmInput::Radio(QWidget* parent, int number, int x, int y)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QStringLiteral("RadioButton%1").arg(number));
    button->setGeometry(x, y, 96, 22);
    return button;
}

void TfrmInput::btnOkClick()
{
    SnapshotSheet();
    accept();
}

void TfrmInput::btnCancelClick() { reject(); }

void TfrmInput::ComboTextBoxChange(QComboBox* box)
{
    const QString text = box->currentText();
    box->lineEdit()->setReadOnly(text != QLatin1String("Other") && text != QStringLiteral("其他"));
}

void TfrmInput::SnapshotSheet()
{
    // The panel paints itself, so the picture needs no screen.
    QImage image(FPanel1->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    FPanel1->render(&image);
    FSnapshot = EncodeJpeg(image);
}
