#pragma once

// A main window over a temporary program folder whose "lang.ini" holds the
// model sections a test writes, with helpers to look at the built pages.

#include "shell_fixture.h"

#include "widgets/shell_widgets.h"
#include "widgets/parameter_controls.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

class ParameterPagesTest : public ShellTest {
protected:
    // "lang.ini" with the stored-mode caption and the given model sections.
    void WriteModels(const QString& sections)
    {
        WriteLangIni(QStringLiteral("[common]\nlang=0\nengMode=Stored mode\nchsMode=存储模式\n") + sections);
    }

    // A model of `items` list items ("A|B", mode 0) on two pages; `extra`
    // keys come first, so they win over those defaults.
    static QString ListModel(const QString& name, const QString& group1, const QString& group2, int items = 5,
                             const QString& extra = QString())
    {
        QString text = QStringLiteral("[%1]\ndemo=1\ntab=2\nitem=%2\ntab1_group=%3\ntab2_group=%4\n")
                           .arg(name)
                           .arg(items)
                           .arg(group1, group2) +
            extra;
        for (int n = 1; n <= items; ++n)
            text += QStringLiteral("item%1_mode=0\nitem%1_evalue=A|B\n").arg(n);
        return text;
    }

    // Loads a section and builds its pages as a demo model.
    TfrmInterface& BuildDemo(const QString& section)
    {
        TfrmInterface& w = window ? *window : MakeWindow();
        w.MenuItem(QStringLiteral("Demo1"))->setChecked(true);
        w.Pages().LoadDefinitions(section);
        w.Pages().BuildParameterPages();
        return w;
    }

    template <typename T = QWidget>
    T* Find(const QString& name) const
    {
        return window->Control<T>(name);
    }

    // Object names of the entries offered in the side bar, in order.
    QStringList Offered() const
    {
        auto* list = window->findChild<SideBarList*>(QStringLiteral("ListBox1"));
        QStringList names;
        for (int i = 0; i < list->Count(); ++i)
            names << list->ItemAt(i)->objectName();
        return names;
    }
};
