#pragma once

#include <QObject>
#include <QString>

class PdfDocument;
class QImage;
class QWidget;
class WindowServices;
struct TAB;

namespace pdf_layout {
struct Margins;
struct Placement;
} // namespace pdf_layout

// The one-page PDF report of the settings, with the race sheet: every
// parameter page and curve editor is shown in turn and drawn as a picture.
class SettingsReport : public QObject {
    Q_OBJECT
public:
    SettingsReport(WindowServices& window, QObject* parent);

    void Wire();
    void Print1Click();

private:
    struct Run;

    // False when an error ended the report (shown in the error box).
    bool WriteReport();
    // Builds the document; false when the race sheet was cancelled.
    bool BuildDocument(PdfDocument& doc, const QString& path);
    bool AddRaceSheet(PdfDocument& doc, const pdf_layout::Margins& m, const QString& path);
    void AddPages(PdfDocument& doc, const pdf_layout::Margins& m, int& lastH);
    void AddCurveEditors(PdfDocument& doc, const pdf_layout::Margins& m, int& lastH);
    void AddCalculator(PdfDocument& doc, const pdf_layout::Margins& m, int& lastH);
    void AddTextLines(PdfDocument& doc, const pdf_layout::Margins& m, int lastH);

    // Shows the page of side-bar entry `number` as the user would.
    void ShowEntry(int number);
    // The shown page, without the connection bar below it.
    QImage CapturePageArea();
    void Draw(PdfDocument& doc, const QString& name, const QImage& picture, const pdf_layout::Placement& at,
              const QString& caption);
    void SelectCaptionFont(PdfDocument& doc);

    WindowServices& FWindow;
};
