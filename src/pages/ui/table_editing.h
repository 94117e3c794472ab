#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class QDialog;
class QLineEdit;
class QWidget;
class TfrmGraph;
class TfrmGraph2;
class WindowServices;
struct ITEM;

// Editing a table item from its page: the curve, frequency-curve and
// bar-table editors, and the write-back into the item's table box.
class TableEditing : public QObject {
    Q_OBJECT
public:
    TableEditing(WindowServices& window, QObject* parent);

    // Opens the editor that fits the table box's item and, after Ok, writes
    // the edited table back into the box; while the report captures the
    // editors (FPrinting) a curve editor is only shown and stays open.
    void itemClick(QWidget* sender);

    // The curve editor left open for the report, if any.
    TfrmGraph* GraphForm() const;
    TfrmGraph2* Graph2Form() const;
    // Frees an open curve editor and puts the help panel back as it was.
    void FreeCurveEditor();

private:
    struct SpeedRange {
        int lo = 0;
        int hi = 0;
    };

    void OpenEditor(QLineEdit* box, int index);
    void EditCurve(const QPointer<QLineEdit>& box, int index);
    void EditFrequencyCurve(const QPointer<QLineEdit>& box, int index);
    void EditBars(const QPointer<QLineEdit>& box, int index);

    // The index a link text names, filled in with its default when empty.
    static int LinkIndex(QString& link, int fallback);
    // The rpm range from the lists of the items minlink and maxlink name;
    // none (after telling the user) when it cannot be used.
    std::optional<SpeedRange> LinkedRange(ITEM& item, int index);
    int LockIndex(int lockLink) const;
    void RefuseRange();

    // Hides the help panel, places a curve editor over the pages and gives
    // it its texts.
    void PrepareCurveEditor(QDialog& editor, const QString& detail);
    void PlaceOverPages(QWidget& editor) const;
    void PlaceAtRight(QWidget& editor) const;
    void SetButtonTexts(QDialog& editor) const;
    QString Detail(const ITEM& item) const;

    WindowServices& FWindow;
    QPointer<TfrmGraph> FGraphForm;
    QPointer<TfrmGraph2> FGraph2Form;
    bool FEditing = false; // an editor runs: a second click does nothing
    // What the help panel showed before a curve editor covered it.
    bool FHelpShown = false;
    bool FWebShown = false;
};
