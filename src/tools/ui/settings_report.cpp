/*
 * Builds a PDF report of the pages' settings. Print1Click runs WriteReport, whose Run guard closes
 * any curve editor and clears FPrinting on every way out. BuildDocument adds the race sheet header
 * when the controller has one, a capture of each tab page, each curve item's editor, the
 * calculator page when present, and the title and version lines. It switches pages through
 * ShowEntry and lets layout settle before each capture. Each drawing step records the height of
 * its last box in lastH, which the version line then uses.
 */
#include "tools/ui/settings_report.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "core/scoped_flag.h"
#include "core/ui/window_services.h"
#include "core/window_pages.h"
#include "pages/page_plan.h"
#include "pages/ui/table_editing.h"
#include "pages/ui/tfrm_graph.h"
#include "pages/ui/tfrm_graph2.h"
#include "tools/jpeg_encode.h"
#include "tools/pdf_document.h"
#include "tools/pdf_layout.h"
#include "tools/ui/race_sheet.h"
#include "widgets/dialogs.h"
#include "widgets/shell_widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <algorithm>

using namespace pdf_layout;

namespace {

QByteArray Controller(const AppState& s)
{
    // These are the controller's bytes as they are, for HasRaceSheet and HasCalculatorPage.
    return QByteArray(s.FController.data(), static_cast<qsizetype>(s.FController.size()));
}

// Lays out what the page switch changed, so a capture sees the page as it
// will be painted.
void SettleLayout(QWidget& window)
{
    // Posted layout requests are flushed both before and after updateGeometry, since that call can
    // post new requests that would otherwise reach the capture late.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.updateGeometry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// "lang.ini" as loaded; an empty one gives every key its default.
const IniDocument& LangIni(const AppState& s)
{
    // The static empty document lives for the whole run, so the returned reference never dangles.
    static const IniDocument empty;
    return s.FLangIni ? *s.FLangIni : empty;
}

QImage Capture(QWidget& widget, const QRect& area)
{
    // The image is filled with the window colour first, so any pixel render leaves untouched has
    // the page's background. The area's top-left is drawn at the image origin.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(widget.palette().window().color());
    widget.render(&image, QPoint(), QRegion(area));
    return image;
}

} // namespace

// An editor the report opened and FPrinting are put back on every way
// out, an error included.
struct SettingsReport::Run {
    explicit Run(WindowServices& window)
        : FWindow(window)
    {
    }
    // Runs on every return from WriteReport and during unwinding, so a thrown error still closes
    // the editor and clears FPrinting.
    ~Run()
    {
        FWindow.Tables().FreeCurveEditor();
        FWindow.State().FPrinting = false;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    WindowServices& FWindow;
};

SettingsReport::SettingsReport(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SettingsReport"));
}

void SettingsReport::Wire()
{
    if (QAction* item = FWindow.MenuItem(QString::fromLatin1(Names::Print1)))
        connect(item, &QAction::triggered, this, [this] { FWindow.RunHandler([this] { Print1Click(); }); });
}

void SettingsReport::Print1Click()
{
    // WriteReport returns false only when writing the file failed; every other outcome moves to
    // the start page.
    if (!WriteReport())
        return;
    // Whatever the report did or the user cancelled, the window ends on its
    // start page, as a click on the first side-bar entry leaves it; only an
    // error leaves the page the report had shown.
    ShowEntry(1);
}

bool SettingsReport::WriteReport()
{
    // Declared first so it is destroyed after every other step of the report.
    const Run run(FWindow);
    // No tabs, a cancelled dialog and a cancelled race sheet all return true, so the window still
    // returns to entry 1.
    if (FWindow.State().FModel.tabcount < 1)
        return true;
    QString path = FWindow.GetDialogs().SaveFileName(&FWindow.Window(), QString(), QString(),
                                                     QStringLiteral("PDF Config File (*.pdf)"));
    if (path.isEmpty())
        return true;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");

    PdfDocument doc(kPageWidth, kPageHeight);
    // False here means the race sheet was not made, and nothing is written.
    if (!BuildDocument(doc, path))
        return true;
    // Written beside the target and renamed over it only when complete.
    const QString error = WriteFileAtomically(path, doc.Bytes());
    if (error.isEmpty())
        return true;
    FWindow.GetDialogs().ShowError(&FWindow.Window(), path + QStringLiteral(": ") + error);
    return false;
}

bool SettingsReport::BuildDocument(PdfDocument& doc, const QString& path)
{
    const IniDocument& ini = LangIni(FWindow.State());
    const Margins m = ReadMargins(ini);
    // The race sheet comes first and can stop the report before any page is switched or captured.
    if (HasRaceSheet(Controller(FWindow.State())) && !AddRaceSheet(doc, m, path))
        return false;
    SelectCaptionFont(doc);
    // Starts at 0, and each step below sets it to the height of the last box it drew. Text lines
    // therefore use the box drawn last: the calculator's, a curve editor's, or the last tab's.
    int lastH = 0;
    AddPages(doc, m, lastH);
    AddCurveEditors(doc, m, lastH);
    if (HasCalculatorPage(Controller(FWindow.State())))
        AddCalculator(doc, m, lastH);
    AddTextLines(doc, m, lastH);
    return true;
}

bool SettingsReport::AddRaceSheet(PdfDocument& doc, const Margins& m, const QString& path)
{
    const std::optional<RaceSheetPicture> sheet = RunRaceSheet(FWindow, path);
    if (!sheet)
        return false;
    const Placement at = PlaceHeader(LangIni(FWindow.State()), m, sheet->panel.width(), sheet->panel.height());
    doc.AddJpeg(QStringLiteral("header"), sheet->jpeg);
    doc.DrawImage(QStringLiteral("header"), at.corner.x, at.corner.y, at.w, at.h);
    return true;
}

void SettingsReport::AddPages(PdfDocument& doc, const Margins& m, int& lastH)
{
    const AppState& s = FWindow.State();
    const IniDocument& ini = LangIni(s);
    // The tab count is capped at kMaxTabs and not clamped below. A negative count cannot get here,
    // because WriteReport returns first when it is below 1.
    const int tabcount = std::min(s.FModel.tabcount, esc::kMaxTabs);
    for (int i = 0; i < tabcount; ++i) {
        // Side-bar entry 1 is the start page, so tab i is entry i+2 and its box is numbered i+1.
        // Tab 0, for example, is captured from entry 2 as "ListBoxItem2".
        ShowEntry(i + 2);
        const QImage picture = CapturePageArea();
        const Box box = PageBox(ini, i + 1, picture.width(), picture.height());
        const TAB& tab = s.FModel.tabs[static_cast<std::size_t>(i)];
        Draw(doc, QStringLiteral("ListBoxItem%1").arg(i + 2), picture, Place(m, box),
             FWindow.IsChinese() ? tab.cname : tab.ename);
        lastH = box.h;
    }
}

void SettingsReport::AddCurveEditors(PdfDocument& doc, const Margins& m, int& lastH)
{
    AppState& s = FWindow.State();
    const int tabcount = std::min(s.FModel.tabcount, esc::kMaxTabs);
    const int itemcount = std::clamp(s.FModel.itemcount, 0, esc::kMaxItems);
    TableEditing& tables = FWindow.Tables();
    for (int i = 0; i < tabcount; ++i) {
        for (const int n : GroupItems(s.FModel.tabs[static_cast<std::size_t>(i)].group, itemcount)) {
            const ITEM& item = s.FModel.items[static_cast<std::size_t>(n)];
            const ItemMode mode = item.Mode();
            // Only the three curve modes have an editor to capture, and every other item is
            // skipped.
            if (mode != ItemMode::Curve && mode != ItemMode::SpeedCurve && mode != ItemMode::FrequencyCurve)
                continue;
            const QString name = QStringLiteral("item%1").arg(n);
            QWidget* page = FWindow.Page(i + 2);
            auto* box = page ? page->findChild<QWidget*>(QStringLiteral("eItem%1").arg(n)) : nullptr;
            // An item listed twice is drawn once.
            if (!box || doc.HasImage(name))
                continue;
            ShowEntry(i + 2);
            QImage picture;
            {
                // FPrinting is held while the item's click opens its editor and the editor is
                // captured. The editor is freed inside this scope, so the next item opens a fresh
                // one.
                const ScopedFlag printing(s.FPrinting);
                tables.itemClick(box);
                // Frequency curves open the second graph form, and the other curve modes open the
                // first.
                QDialog* editor = mode == ItemMode::FrequencyCurve ? static_cast<QDialog*>(tables.Graph2Form())
                                                                   : static_cast<QDialog*>(tables.GraphForm());
                if (editor) {
                    SettleLayout(*editor);
                    picture = Capture(*editor, editor->rect());
                }
                tables.FreeCurveEditor();
            }
            // No editor means no picture, and the item is then left out of the document.
            if (picture.isNull())
                continue;
            const Box at = EditorBox(LangIni(s), i + 1, picture.width(), picture.height());
            // Frequency editors have their own placement, and the other editors share the page
            // placement.
            const Placement placed = mode == ItemMode::FrequencyCurve ? PlaceFrequencyEditor(m, at) : Place(m, at);
            Draw(doc, name, picture, placed, FWindow.IsChinese() ? item.cname : item.ename);
            lastH = at.h;
        }
    }
}

void SettingsReport::AddCalculator(PdfDocument& doc, const Margins& m, int& lastH)
{
    const IniDocument& ini = LangIni(FWindow.State());
    // The calculator has a fixed side-bar entry, and its number also names the image.
    ShowEntry(Number(SideBarEntry::Calculator));
    const QImage picture = CapturePageArea();
    const Box box = CalculatorBox(ini, picture.width(), picture.height());
    Draw(doc, QStringLiteral("ListBoxItem%1").arg(Number(SideBarEntry::Calculator)), picture, Place(m, box),
         FWindow.LangText(QStringLiteral("TabCale"), QStringLiteral("速度计算")));
    lastH = box.h;
}

void SettingsReport::AddTextLines(PdfDocument& doc, const Margins& m, int lastH)
{
    const IniDocument& ini = LangIni(FWindow.State());
    const bool chinese = FWindow.IsChinese();
    const TextLine lines[] = {
        TitleLine(ini, m, FWindow.LangText(QStringLiteral("export_title"), QString()), chinese),
        VersionLine(ini, m, FWindow.LangText(QStringLiteral("export_version"), QString()), chinese, lastH)};
    for (const TextLine& line : lines) {
        // A line whose text comes back empty is left out, with no font change.
        if (line.text.isEmpty())
            continue;
        // Each line chooses its own font, so the caption font set earlier does not carry over.
        doc.SetFont(line.chinese ? PdfDocument::Font::Chinese : PdfDocument::Font::ArialBoldItalic, line.size);
        doc.TextOut(line.at.x, line.at.y, line.text);
    }
}

void SettingsReport::ShowEntry(int number)
{
    SideBarItem* entry = FWindow.ListBoxItem(number);
    // The selection is moved before the click handler runs, so the side bar and the page agree.
    // The layout settles last, so the capture that follows sees the new page.
    FWindow.ListBox1().SetItemIndex(FWindow.ListBox1().IndexOf(entry));
    FWindow.ListBoxItemClick(entry);
    SettleLayout(FWindow.Window());
}

QImage SettingsReport::CapturePageArea()
{
    QWidget& area = FWindow.PageArea();
    const auto* bar = area.findChild<QWidget*>(QString::fromLatin1(Names::Panel4));
    // The Panel4 bar at the bottom is cut off when it is shown. An 800 by 600 area with a 40-pixel
    // bar gives an 800 by 560 capture, and the height never drops below 1.
    const int height = area.height() - (bar && !bar->isHidden() ? bar->height() : 0);
    return Capture(area, QRect(0, 0, area.width(), std::max(1, height)));
}

void SettingsReport::Draw(PdfDocument& doc, const QString& name, const QImage& picture, const Placement& at,
                          const QString& caption)
{
    // The picture is stored under its name and then drawn, so that name must not already hold an
    // image.
    doc.AddJpeg(name, EncodeJpeg(picture));
    doc.DrawImage(name, at.corner.x, at.corner.y, at.w, at.h);
    // The caption font is chosen again for each caption, so a font set by an earlier step does not
    // carry over.
    SelectCaptionFont(doc);
    doc.TextOut(at.caption.x, at.caption.y, caption);
}

void SettingsReport::SelectCaptionFont(PdfDocument& doc)
{
    // Chinese captions use the Chinese font at size 34, and all others use the Arial bold italic
    // font at size 38.
    if (FWindow.IsChinese())
        doc.SetFont(PdfDocument::Font::Chinese, 34);
    else
        doc.SetFont(PdfDocument::Font::ArialBoldItalic, 38);
}
