#include "pages/ui/help_panel.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "core/utils.h"
#include "core/window_pages.h"
#include "pages/help_page.h"
#include "pages/help_sources.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>

namespace {

constexpr char kLayoutName[] = "helpLayout";

// The layout's place in the callout panel: a text keeps clear of the
// pointer, a picture takes nearly the whole panel.
QRect LayoutGeometry(const QWidget& panel, bool picture)
{
    if (picture)
        return {14, 3, panel.width() - 17, panel.height() - 7};
    return {20, 8, panel.width() - 20, panel.height() - 16};
}

// Everything in the help layout fills it; later children lie over earlier ones.
class HelpLayout : public QWidget {
public:
    explicit HelpLayout(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(kLayoutName));
    }
    void Fill(QWidget* child)
    {
        child->setGeometry(rect());
        child->show();
        child->raise();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

} // namespace

HelpPanel::HelpPanel(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
    , FPanel(window.Control<QWidget>(QString::fromLatin1(Names::Panel2)))
    , FWeb(window.Control<QTextBrowser>(QString::fromLatin1(Names::web)))
    , FPage(new HelpPageDocument(window.ProgramFolder(), this))
{
    setObjectName(QStringLiteral("HelpPanel"));
    // The browser shows the page document for as long as it lives.
    if (FWeb)
        FPage->setParent(FWeb);
    if (FPanel)
        FPanel->installEventFilter(this);
    if (FWeb) {
        // Links are followed here, so that a page leads only to pages of
        // the help folder.
        FWeb->setOpenLinks(false);
        connect(FWeb, &QTextBrowser::anchorClicked, this, [this](const QUrl& address) { LinkClicked(address); });
    }
}

bool HelpPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPanel && event->type() == QEvent::Resize)
        PlaceLayout();
    return false;
}

void HelpPanel::PlaceLayout()
{
    if (FPanel && FLayout)
        FLayout->setGeometry(LayoutGeometry(*FPanel, FPictureLayout));
}

QString HelpPanel::HelpText(int tag) const
{
    const AppState& s = FWindow.State();
    const bool chinese = FWindow.IsChinese();
    if (tag >= 0 && tag < esc::kMaxItems) {
        const ITEM& item = s.FModel.items[static_cast<std::size_t>(tag)];
        return chinese ? item.chelp : item.ehelp;
    }
    if (tag == kStoredModeHelpTag)
        return chinese ? s.FModel.site.chelp : s.FModel.site.ehelp;
    const QString key = FixedHelpKey(tag, FWindow.IsChecked(QString::fromLatin1(Names::LCDProgramCard1)));
    return key.isEmpty() ? QString() : FWindow.LangText(key, QString());
}

QString HelpPanel::PageFile() const { return FPage->PageFile(); }

void HelpPanel::ShowHelp(int tag)
{
    FWindow.MoveWeb(kWebParkedLeft);
    if (!FPanel)
        return;
    // The old contents go at once, so the new layout is the only one of its name.
    delete FLayout.data();
    FPictureLayout = false;
    FLayout = new HelpLayout(FPanel);
    PlaceLayout();
    FLayout->show();
    if (tag < 0)
        return;

    QString text = HelpText(tag);
    if (IsHelpFileList(text)) {
        const QStringList entries = SplitText(QStringLiteral(";;"), text, 0);
        text.clear();
        const AppState& s = FWindow.State();
        const HelpIdentity identity{s.FController, s.FHardware, s.FFirmware};
        for (const QString& entry : entries) {
            const HelpFile file = ResolveHelpEntry(FWindow.ProgramFolder(), entry, identity);
            if (!IsHelpFile(FWindow.ProgramFolder(), file.fullName)) {
                text += file.fullName;
                continue;
            }
            switch (file.kind) {
            case HelpFileKind::Picture: AddPicture(file.fullName); break;
            case HelpFileKind::Page: OpenPage(file.fullName); break;
            case HelpFileKind::Text: text += HelpTextFileContents(ReadHelpBytes(file.fullName, kMaxHelpTextBytes)); break;
            }
        }
    }
    if (text.isEmpty())
        return;
    auto* label = new QLabel(FLayout);
    label->setObjectName(QStringLiteral("helpText"));
    // Shown as written: a help text is no markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    static_cast<HelpLayout*>(FLayout.data())->Fill(label);
}

void HelpPanel::AddPicture(const QString& fullName)
{
    FPictureLayout = true;
    PlaceLayout();
    auto* picture = new QLabel(FLayout);
    picture->setObjectName(QStringLiteral("helpPicture"));
    picture->setScaledContents(true);
    static_cast<HelpLayout*>(FLayout.data())->Fill(picture);
    // A picture too large to be meant for the panel stays out; the control
    // is there all the same, empty.
    if (QFileInfo(fullName).size() > kMaxHelpPictureBytes)
        return;
    QImageReader reader(fullName);
    const QSize size = reader.size();
    if (size.width() > kMaxHelpPictureSide || size.height() > kMaxHelpPictureSide)
        return;
    const QImage image = reader.read();
    if (!image.isNull())
        picture->setPixmap(QPixmap::fromImage(image));
}

void HelpPanel::OpenPage(const QString& fullName)
{
    if (!FWeb)
        return;
    if (FWeb->document() != FPage)
        FWeb->setDocument(FPage);
    FPage->LoadPage(fullName);
    FWindow.MoveWeb(kWebHelpLeft);
}

void HelpPanel::LinkClicked(const QUrl& address)
{
    if (FPage->MayShow(address))
        OpenPage(FPage->baseUrl().resolved(address).toLocalFile());
}
