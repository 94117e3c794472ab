#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

// The help callout: a panel whose pointer sits at a settable offset along
// its left edge and sticks out by a settable length (0: no pointer).
class CalloutPanel : public QFrame {
    Q_OBJECT
public:
    explicit CalloutPanel(QWidget* parent = nullptr);
    int CalloutLength() const { return FLength; }
    int CalloutOffset() const { return FOffset; }
    void SetCalloutLength(int length);
    void SetCalloutOffset(int offset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FLength = 0;
    int FOffset = 0;
};

// A text box with a caption part in front of its edit part (the governor
// range and throttle results of the speed calculator).
class CaptionedBox : public QWidget {
    Q_OBJECT
public:
    explicit CaptionedBox(QWidget* parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString& caption);
    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return FEdit; }
    QLabel* CaptionLabel() const { return FCaption; }

private:
    QLabel* FCaption;
    QLineEdit* FEdit;
};

// One entry of the side bar: a picture (tabImageN) over a caption
// (tabLabelN). Its Tag names the page it shows.
class SideBarItem : public QFrame {
    Q_OBJECT
public:
    SideBarItem(int number, int tag, QWidget* parent = nullptr);
    int Tag() const { return FTag; }
    QLabel* Image() const { return FImage; }
    QLabel* Caption() const { return FCaption; }
    bool IsSelected() const { return FSelected; }
    void SetSelected(bool selected);
signals:
    void Clicked(SideBarItem* self);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int FTag;
    bool FSelected = false;
    QLabel* FImage;
    QLabel* FCaption;
};

// A vertical list of side-bar entries with one selected entry. The window
// has two: the offered entries and a hidden list for those not offered now.
class SideBarList : public QFrame {
    Q_OBJECT
public:
    explicit SideBarList(QWidget* parent = nullptr);
    // Moves the entry into this list at `position` (appended when out of range).
    void Insert(SideBarItem* item, int position = -1);
    void Take(SideBarItem* item);
    int Count() const;
    SideBarItem* ItemAt(int index) const;
    int IndexOf(const SideBarItem* item) const;
    // Selects the entry at index (-1: none); the entry's click does not run.
    void SetItemIndex(int index);
    int ItemIndex() const;
    // Background picture of the list (the "styleimage" of "lang.ini").
    void SetBackground(const QPixmap& picture);
    bool HasBackground() const { return !FBackground.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* FLayout;
    QPixmap FBackground;
};
