/*
 * Implements the about box. The first view shows the logo over a gradient band and the program
 * text, which opens as an address when clicked. Credits shrinks the logo, fades the first view out
 * and the credits view in, waiting for each fade through the Waiter. One timer tick later, the
 * credits start sliding up out of the box in an endless loop. The grey bottom bands are kept above
 * the credits, so the scrolling text passes under the buttons.
 */
#include "app/ui/tfrm_about.h"

#include "firmware/url_opener.h"
#include "link/clock.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These are the fixed size of the dialog and of the logo picture, in pixels.
constexpr int kWidth = 318;
constexpr int kHeight = 457;
constexpr int kLogoWidth = 221;
constexpr int kLogoHeight = 216;

QWidget* Band(QWidget* parent, const char* name, const QRect& place, const QString& style)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QString::fromLatin1(name));
    band->setGeometry(place);
    band->setAttribute(Qt::WA_StyledBackground);
    // The style sheet is scoped to the band's own name, so it does not spread to children such as
    // the buttons; WA_StyledBackground is what makes a plain QWidget paint a style sheet
    // background.
    band->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(QString::fromLatin1(name), style));
    return band;
}

// Our own mark: the program's initials on a blue disc.
QPixmap Logo()
{
    QPixmap logo(kLogoWidth, kLogoHeight);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kLogoHeight);
    fill.setColorAt(0, QColor(0x4A, 0x90, 0xD9));
    fill.setColorAt(1, QColor(0x1C, 0x3F, 0x73));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 5));
    // The lower part stays clear: the text of the first view lies there.
    const QRectF disc(18, 14, 108, 108);
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(34);
    painter.setFont(font);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("ESC"));
    return logo;
}

QPushButton* Button(QWidget* parent, const char* name, int x)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 13, 100, 26);
    return button;
}

} // namespace

TfrmAbout::TfrmAbout(UrlOpener& opener, Waiter& waiter, QWidget* parent)
    : QDialog(parent)
    , FOpener(opener)
    , FWaiter(waiter)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The bands are created after the layouts they overlap, which puts them above those layouts in
    // the sibling stacking order.
    Band(this, "Rectangle1", QRect(0, 0, kWidth, 84),
         QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1C3F73, stop:1 #FFFFFF);"));
    FLogoImage = new QLabel(this);
    FLogoImage->setObjectName(QStringLiteral("LogoImage"));
    FLogoImage->setGeometry(0, 0, kLogoWidth, kLogoHeight);
    FLogoImage->setScaledContents(true);
    FLogoImage->setPixmap(Logo());

    FFirstLayout = new QWidget(this);
    FFirstLayout->setObjectName(QStringLiteral("FirstLayout"));
    FFirstLayout->setGeometry(27, 139, 267, 247);
    FFirstLayout->setGraphicsEffect(new QGraphicsOpacityEffect(FFirstLayout));
    FText2 = new QLabel(FFirstLayout);
    FText2->setObjectName(QStringLiteral("Text2"));
    FText2->setGeometry(32, 20, 195, 184);
    FText2->setWordWrap(true);
    FText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FText2->setCursor(Qt::PointingHandCursor);

    FAniLayout = new QWidget(this);
    FAniLayout->setObjectName(QStringLiteral("AniLayout"));
    // The credits view is 1000 pixels tall, far taller than the box, so the slide has room to
    // scroll it through the visible part.
    FAniLayout->setGeometry(38, 225, 242, 1000);
    FAniLayout->setGraphicsEffect(new QGraphicsOpacityEffect(FAniLayout));
    FAniLayout->hide();
    auto* credits = new QVBoxLayout(FAniLayout);
    credits->setContentsMargins(20, 0, 20, 0);
    credits->setSpacing(0);
    FText3 = new QLabel(FAniLayout);
    FText3->setObjectName(QStringLiteral("Text3"));
    FText3->setFixedHeight(25);
    QFont bold = FText3->font();
    bold.setBold(true);
    FText3->setFont(bold);
    FText3->setCursor(Qt::PointingHandCursor);
    FText1 = new QLabel(FAniLayout);
    FText1->setObjectName(QStringLiteral("Text1"));
    QFont heading = FText1->font();
    heading.setPointSize(14);
    heading.setBold(true);
    heading.setItalic(true);
    FText1->setFont(heading);
    FTextList = new QLabel(FAniLayout);
    FTextList->setObjectName(QStringLiteral("textList"));
    QFont list = FTextList->font();
    list.setPointSize(13);
    list.setItalic(true);
    FTextList->setFont(list);
    FTextList->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTextList->setWordWrap(true);
    credits->addWidget(FText3);
    credits->addSpacing(120);
    credits->addWidget(FText1);
    credits->addWidget(FTextList, 1);

    // This 46-pixel band fades from transparent to the grey of the button bar just below it (y 361
    // to 407), so the rising credits blend into the bar.
    Band(this, "Rectangle3", QRect(0, kHeight - 50 - 46, kWidth, 46),
         QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255,255,255,0), "
                        "stop:1 #DEDEDE);"));
    QWidget* bar = Band(this, "Rectangle2", QRect(0, kHeight - 50, kWidth, 50), QStringLiteral("background: #DEDEDE;"));
    FButton1 = Button(bar, "Button1", 14);
    FButton2 = Button(bar, "Button2", 198);

    FCreditsTimer = new QTimer(this);
    FCreditsTimer->setObjectName(QStringLiteral("CreditsTimer"));
    FCreditsTimer->setInterval(1000);
    // The slide moves the whole credits view by its position; its values are set on each timer
    // tick.
    FSlide = new QPropertyAnimation(FAniLayout, "pos", this);
    FSlide->setObjectName(QStringLiteral("Slide"));

    // The labels are clickable only through this filter, which turns a left-button release into
    // Text2Click or Text3Click.
    FText2->installEventFilter(this);
    FText3->installEventFilter(this);
    connect(FButton1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);
    connect(FButton2, &QPushButton::clicked, this, &TfrmAbout::Button2Click);
    connect(FCreditsTimer, &QTimer::timeout, this, &TfrmAbout::CreditsTimerTimer);
    FormCreate();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::FormCreate()
{
    FTextList->clear();
}

void TfrmAbout::RunToEnd(QPropertyAnimation& animation)
{
    animation.start();
    const int duration = animation.duration();
    // The wait ends either when the animation stops or after its duration has elapsed, whichever
    // comes first.
    FWaiter.WaitUntil([&animation] { return animation.state() == QAbstractAnimation::Stopped; },
                      static_cast<uint32_t>(duration));
    // If the wait ends while the animation is still running, it is jumped to its last frame. This
    // means the end state holds even when the clock does not drive animations, and the stack-held
    // animations in Button1Click are finished before they go out of scope.
    if (animation.state() != QAbstractAnimation::Stopped) {
        animation.setCurrentTime(duration);
        animation.stop();
    }
}

void TfrmAbout::Button1Click()
{
    // The credits come once; a second click while they fade in does nothing.
    FButton1->setEnabled(false);
    const QRect logo = FLogoImage->geometry();
    auto* shrink = new QPropertyAnimation(FLogoImage, "geometry", this);
    shrink->setDuration(200);
    shrink->setEndValue(QRect(logo.topLeft(), logo.size() / 2));
    // The shrink runs on its own and deletes itself when done; nothing waits for it.
    shrink->start(QAbstractAnimation::DeleteWhenStopped);

    QPropertyAnimation fadeOut(FFirstLayout->graphicsEffect(), "opacity");
    fadeOut.setDuration(400);
    fadeOut.setEndValue(0.0);
    RunToEnd(fadeOut);
    FFirstLayout->hide();

    auto* appear = static_cast<QGraphicsOpacityEffect*>(FAniLayout->graphicsEffect());
    // Opacity is set to 0 before the view is shown, so it does not flash fully visible before the
    // fade starts.
    appear->setOpacity(0.0);
    FAniLayout->show();
    FAniLayout->raise();
    // Raising the credits view put it above the bottom bands, so they are raised again to keep
    // covering it.
    for (const char* band : {"Rectangle3", "Rectangle2"})
        if (auto* over = findChild<QWidget*>(QString::fromLatin1(band)))
            over->raise();
    QPropertyAnimation fadeIn(appear, "opacity");
    fadeIn.setDuration(600);
    fadeIn.setEndValue(1.0);
    RunToEnd(fadeIn);
    // The timer fires once (CreditsTimerTimer stops it), one second after the fade-in ends.
    FCreditsTimer->start();
}

void TfrmAbout::Button2Click()
{
    close();
}

void TfrmAbout::CreditsTimerTimer()
{
    // The slide is stopped before its values change, so a running loop does not keep its old
    // start.
    FCreditsTimer->stop();
    FSlide->stop();
    FSlide->setDuration(60000);
    FSlide->setStartValue(FAniLayout->pos());
    // The view moves from where it stands to just above the top edge. From y 225 with height 1000,
    // it travels 1225 pixels in 60 s, about 20 pixels a second; a loop count of -1 repeats until
    // stopped.
    FSlide->setEndValue(QPoint(FAniLayout->x(), -FAniLayout->height()));
    FSlide->setLoopCount(-1);
    FSlide->start();
}

void TfrmAbout::OpenIfAddress(const QString& text)
{
    if (text.startsWith(QLatin1String("http://")))
        FOpener.Open(QUrl(text));
}

void TfrmAbout::Text2Click()
{
    OpenIfAddress(FText2->text());
}

void TfrmAbout::Text3Click()
{
    OpenIfAddress(FText3->text());
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Hovering over Text3 gives it a red glow. Setting a new effect or null deletes the previous
    // effect, so glows do not pile up.
    if (watched == FText3 && event->type() == QEvent::Enter) {
        auto* glow = new QGraphicsDropShadowEffect(FText3);
        glow->setColor(Qt::red);
        glow->setOffset(0, 0);
        glow->setBlurRadius(12);
        FText3->setGraphicsEffect(glow);
    } else if (watched == FText3 && event->type() == QEvent::Leave) {
        FText3->setGraphicsEffect(nullptr);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == FText2)
            Text2Click();
        else if (watched == FText3)
            Text3Click();
    }
    // The event is always passed on, so the labels still get their normal enter, leave and mouse
    // handling.
    return QDialog::eventFilter(watched, event);
}
