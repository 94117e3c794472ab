/*
 * Provides the widgets around the parameter pages: a help panel with a left-pointing triangle, a
 * captioned line edit, and side-bar entries with the lists that hold them. An entry reports a left
 * click through Clicked. A list only moves, indexes and selects its entries, and a terminal
 * stretch item keeps them packed at the top.
 */
#include "widgets/shell_widgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

CalloutPanel::CalloutPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

void CalloutPanel::SetCalloutLength(int length)
{
    FLength = std::max(0, length);
    // The left margin equal to the length reserves a strip for the pointer, so child widgets are
    // not laid out over it.
    setContentsMargins(FLength, 0, 0, 0);
    update();
}

void CalloutPanel::SetCalloutOffset(int offset)
{
    FOffset = offset;
    update();
}

void CalloutPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (FLength <= 0)
        return;
    // The pointer points left, towards the control whose help is shown.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Base));
    // The clamp keeps the 14-pixel-tall triangle at least 8 pixels inside the top and bottom
    // edges; for a height of 100, an offset of 3 becomes 8 and 200 becomes 92. The max keeps the
    // bounds valid when the height is under 16.
    const int y = std::clamp(FOffset, 8, std::max(8, height() - 8));
    const QPointF tip(0, y);
    const QPointF pts[3] = {tip, QPointF(FLength, y - 7), QPointF(FLength, y + 7)};
    p.drawPolygon(pts, 3);
}

CaptionedBox::CaptionedBox(QWidget* parent)
    : QWidget(parent)
    , FCaption(new QLabel(this))
    , FEdit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FCaption);
    layout->addWidget(FEdit, 1);
    setFocusProxy(FEdit);
}

QString CaptionedBox::Caption() const { return FCaption->text(); }
void CaptionedBox::SetCaption(const QString& caption) { FCaption->setText(caption); }
QString CaptionedBox::Text() const { return FEdit->text(); }
void CaptionedBox::SetText(const QString& text) { FEdit->setText(text); }

SideBarItem::SideBarItem(int number, int tag, QWidget* parent)
    : QFrame(parent)
    , FTag(tag)
    , FImage(new QLabel(this))
    , FCaption(new QLabel(this))
{
    // The numbered object names and the "Tag" property let these widgets be found by name or
    // property, as well as through Tag().
    setObjectName(QStringLiteral("ListBoxItem%1").arg(number));
    FImage->setObjectName(QStringLiteral("tabImage%1").arg(number));
    FCaption->setObjectName(QStringLiteral("tabLabel%1").arg(number));
    setProperty("Tag", tag);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(64);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    FImage->setFixedSize(40, 40);
    FImage->setScaledContents(true);
    FCaption->setWordWrap(true);
    layout->addWidget(FImage);
    layout->addWidget(FCaption, 1);
    SetSelected(false);
}

void SideBarItem::SetSelected(bool selected)
{
    FSelected = selected;
    setFrameShape(selected ? QFrame::StyledPanel : QFrame::NoFrame);
    setAutoFillBackground(selected);
    QPalette pal = palette();
    // A deselected entry just gets its own Window colour back; since auto-fill is off, its
    // background is not painted.
    pal.setColor(QPalette::Window, selected ? pal.color(QPalette::Highlight).lighter(170) : pal.color(QPalette::Window));
    setPalette(pal);
}

void SideBarItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked(this);
    QFrame::mousePressEvent(event);
}

SideBarList::SideBarList(QWidget* parent)
    : QFrame(parent)
    , FLayout(new QVBoxLayout(this))
{
    FLayout->setContentsMargins(0, 4, 0, 4);
    FLayout->setSpacing(2);
    FLayout->addStretch(1);
}

void SideBarList::Insert(SideBarItem* item, int position)
{
    // The entry first leaves the list it is in, even when that is this list, so the count below no
    // longer includes it.
    if (auto* old = qobject_cast<SideBarList*>(item->parentWidget()))
        old->Take(item);
    const int count = Count();
    // A negative or too-large position appends the entry, always in front of the closing stretch.
    if (position < 0 || position > count)
        position = count;
    item->setParent(this);
    FLayout->insertWidget(position, item);
    item->show();
}

void SideBarList::Take(SideBarItem* item)
{
    FLayout->removeWidget(item);
    item->SetSelected(false);
    item->hide();
    // Once taken, the entry has no parent, so the caller is responsible for reinserting or
    // deleting it.
    item->setParent(nullptr);
}

int SideBarList::Count() const
{
    // This depends on the stretch added in the constructor staying last, which holds because
    // Insert only uses positions up to Count().
    return FLayout->count() - 1; // the stretch at the end is no entry
}

SideBarItem* SideBarList::ItemAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // qobject_cast returns null if the layout holds a widget that is not a SideBarItem.
    return qobject_cast<SideBarItem*>(FLayout->itemAt(index)->widget());
}

int SideBarList::IndexOf(const SideBarItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (ItemAt(i) == item)
            return i;
    return -1;
}

void SideBarList::SetItemIndex(int index)
{
    // An index outside the range deselects every entry. SetSelected does not emit Clicked.
    for (int i = 0; i < Count(); ++i)
        ItemAt(i)->SetSelected(i == index);
}

int SideBarList::ItemIndex() const
{
    // If several entries are selected, this returns the first one.
    for (int i = 0; i < Count(); ++i)
        if (ItemAt(i)->IsSelected())
            return i;
    return -1;
}

void SideBarList::SetBackground(const QPixmap& picture)
{
    FBackground = picture;
    update();
}

void SideBarList::paintEvent(QPaintEvent* event)
{
    // The picture is drawn after the frame, scaled to the whole widget and over its border, and
    // child entries paint on top of it.
    QFrame::paintEvent(event);
    if (FBackground.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), FBackground);
}
