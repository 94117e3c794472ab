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

    QFrame* names = Frame(146, 6, 598, 52);
    LabelledEdit(names, "eDriver", 5, 2, 393, 25, 50);
    LabelledEdit(names, "eEvent", 5, 27, 393, 25, 50);
    LabelledEdit(names, "eNation", 406, 2, 188, 25, 66);
    LabelledEdit(names, "eDate", 406, 27, 188, 25, 66);

    QFrame* car = Frame(146, 60, 598, 29);
    Label(car, "lChassis", 5, 3, 55, 22);
    Edit(car, "eChassis", 60, 3, 150, 22);
    LabelledEdit(car, "eFinal", 217, 2, 182, 25, 100);
    Label(car, "lTyres", 406, 3, 71, 22);
    Edit(car, "eTyres", 477, 3, 117, 22);

    QFrame* track = Frame(6, 91, 350, 99);
    const char* rowLabels[] = {"lTrack", "lTraction", "lSurface", "lType"};
    const int rowButtons[] = {2, 3, 3, 3};
    int number = 1;
    for (int row = 0; row < 4; ++row) {
        const int y = 2 + 24 * row;
        Label(track, rowLabels[row], 5, y, 103, 22);
        // Each row is its own radio group.
        auto* group = new QButtonGroup(track);
        for (int k = 0; k < rowButtons[row]; ++k)
            group->addButton(Radio(track, number++, 108 + 80 * k, y));
    }

    QFrame* power = Frame(360, 91, 384, 99);
    Label(power, "lMotor", 5, 2, 130, 22);
    Edit(power, "eMotor", 108, 2, 140, 22);
    LabelledEdit(power, "eEndbell", 249, 2, 131, 22, 90);
    Label(power, "lRotor", 5, 26, 130, 22);
    Choice(power, "eRotor", 108, 26, 272, 22);
    Label(power, "lBattery", 5, 50, 130, 22);
    Edit(power, "eBattery", 108, 50, 272, 22);
    Label(power, "lEcs", 5, 74, 130, 22);
    Choice(power, "eEcs", 135, 74, 125, 22);
    Edit(power, "eVersion", 263, 74, 117, 22);
    // The labels lie under the boxes that follow them on the row.
    for (const char* label : {"lMotor", "lRotor", "lBattery", "lEcs"})
        findChild<QLabel*>(Name(label))->lower();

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
    button->setGeometry(x, y, 80, 22);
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
