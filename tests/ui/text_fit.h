#pragma once

// Whether the texts a window shows fit the room they have: every shown
// label, button, radio button and check box of a window, measured with the
// widget's own font against the part of its contents that is not covered
// by a control stacked over it or cut off by a panel it lies in.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>
#include <string>
#include <vector>

namespace textfit {

// A button's caption as it is drawn: "&" marks the access key, "&&" is one
// ampersand.
inline QString ShownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The area a widget's text may use, in window coordinates: `inner` (widget
// coordinates) less what every panel it lies in cuts off and what a shown
// sibling stacked over it, or over a panel it lies in, covers of the text
// `placed` (window coordinates) from its right.
inline QRect VisibleArea(const QWidget& w, QRect inner, QRect placed)
{
    const QWidget* top = w.window();
    QRect area(w.mapTo(top, inner.topLeft()), inner.size());
    for (const QWidget* c = &w; c && c != top; c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        if (!parent)
            break;
        area &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
        // Siblings later in the list are painted over this one.
        const QObjectList& siblings = parent->children();
        const qsizetype at = siblings.indexOf(const_cast<QWidget*>(c));
        for (qsizetype i = at + 1; i < siblings.size(); ++i) {
            const auto* over = qobject_cast<const QWidget*>(siblings[i]);
            if (!over || over->isWindow() || !over->isVisible())
                continue;
            const QRect cover(parent->mapTo(top, over->pos()), over->size());
            if (!cover.intersects(placed))
                continue;
            if (cover.left() > placed.left())
                area.setRight(std::min(area.right(), cover.left() - 1));
            else
                area.setWidth(0);
        }
    }
    return area;
}

struct Measure {
    QRect contents;        // widget coordinates
    QSize text;            // the room the text takes
    Qt::Alignment align;   // where it sits in the contents
};

inline bool LabelMeasure(const QLabel& label, Measure& m)
{
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return false;
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    QRect contents = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    m.align = label.alignment();
    if (label.indent() > 0) {
        if (m.align & Qt::AlignLeft)
            contents.setLeft(contents.left() + label.indent());
        if (m.align & Qt::AlignRight)
            contents.setRight(contents.right() - label.indent());
    }
    m.contents = contents;
    const QFontMetrics fm(label.font());
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label.font());
        doc.setDocumentMargin(0);
        doc.setHtml(label.text());
        if (label.wordWrap())
            doc.setTextWidth(contents.width());
        m.text = QSize(static_cast<int>(std::ceil(label.wordWrap() ? doc.idealWidth() : doc.size().width())),
                       static_cast<int>(std::ceil(doc.size().height())));
        return true;
    }
    const QString text = label.buddy() ? ShownText(label.text()) : label.text();
    if (label.wordWrap()) {
        const QRect bounds = fm.boundingRect(QRect(0, 0, contents.width(), 100000),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        m.text = bounds.size();
    } else {
        int width = 0;
        const QStringList lines = text.split(u'\n');
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        m.text = QSize(width, fm.height() + fm.lineSpacing() * static_cast<int>(lines.size() - 1));
    }
    return true;
}

inline bool ButtonMeasure(const QAbstractButton& button, Measure& m)
{
    if (button.text().isEmpty())
        return false;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    m.align = Qt::AlignHCenter | Qt::AlignVCenter;
    if (qobject_cast<const QRadioButton*>(&button)) {
        element = QStyle::SE_RadioButtonContents;
        m.align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        element = QStyle::SE_CheckBoxContents;
        m.align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (!qobject_cast<const QPushButton*>(&button)) {
        return false; // tool buttons and the like show pictures
    }
    m.contents = button.style()->subElementRect(element, &option, &button);
    const QFontMetrics fm(button.font());
    int width = fm.horizontalAdvance(ShownText(button.text()));
    if (!button.icon().isNull())
        width += button.iconSize().width() + 4;
    m.text = QSize(width, fm.height());
    return true;
}

// Where text of `size` lies in `contents` with `align`.
inline QRect Placed(QRect contents, QSize size, Qt::Alignment align)
{
    int x = contents.left();
    if (align & Qt::AlignRight)
        x = contents.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = contents.left() + (contents.width() - size.width()) / 2;
    int y = contents.top() + (contents.height() - size.height()) / 2;
    if (align & Qt::AlignTop)
        y = contents.top();
    else if (align & Qt::AlignBottom)
        y = contents.bottom() + 1 - size.height();
    return {QPoint(x, y), size};
}

inline std::string Describe(const QWidget& w)
{
    std::string path;
    for (const QWidget* c = &w; c; c = c->parentWidget()) {
        const QString name = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                        : c->objectName();
        path = name.toStdString() + (path.empty() ? "" : "/" + path);
        if (c->isWindow())
            break;
    }
    return path;
}

// Every shown text under `root` (root included) that needs more room than
// it has, one line each: the widget, its text and both widths.
inline std::vector<std::string> CutTexts(QWidget& root)
{
    std::vector<std::string> cut;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        Measure m;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!LabelMeasure(*label, m))
                continue;
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!ButtonMeasure(*button, m))
                continue;
            text = button->text();
        } else {
            continue;
        }
        const QRect placed(w->mapTo(w->window(), Placed(m.contents, m.text, m.align).topLeft()), m.text);
        const QRect room = VisibleArea(*w, m.contents, placed);
        // A pixel of slack: font metrics round each glyph's advance up.
        const bool wide = placed.left() < room.left() - 1 || placed.right() > room.right() + 1;
        const bool tall = placed.top() < room.top() - 1 || placed.bottom() > room.bottom() + 1;
        if (wide || tall)
            cut.push_back(Describe(*w) + " \"" + text.toStdString() + "\" needs " + std::to_string(m.text.width())
                          + " x " + std::to_string(m.text.height()) + ", has " + std::to_string(room.width()) + " x "
                          + std::to_string(room.height()));
    }
    return cut;
}

} // namespace textfit
