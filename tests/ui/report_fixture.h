#pragma once

// A window with a sample device, a race sheet the test fills in and the
// report's PDF read back with poppler's tools.
#include "device_round_trip_fixture.h"
#include "tools/pdf_probe.h"
#include "tools/ui/tfrm_input.h"
#include "widgets/program_font.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

// Runs the race sheet as a user would: `fill` changes it, then Ok or Cancel
// is pressed on the sheet itself. Other dialogs are answered as before.
class SheetDialogs : public MessageDialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        auto* sheet = dynamic_cast<TfrmInput*>(&dialog);
        if (!sheet)
            return MessageDialogs::ExecModal(dialog);
        ++sheets;
        sheet->show(); // as a modal run shows it
        if (fill)
            fill(*sheet);
        auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(confirm ? "btnOk" : "btnCancel"));
        EXPECT_TRUE(user::Press(button));
        const int result = sheet->result();
        sheet->hide();
        return result;
    }
    std::function<void(TfrmInput&)> fill;
    bool confirm = true;
    int sheets = 0;
};

class ReportTest : public SampleDeviceTest {
protected:
    // The window goes before the program's font does.
    ~ReportTest() override { window.reset(); }

    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        sheet = std::make_shared<SheetDialogs>();
        messages = sheet;
        dialogs = sheet;
        // The pictures of the sample installation, the race sheet's logo among them.
        const QDir shipped(ShippedDataPath(QStringLiteral("pictures")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), dir.filePath(QStringLiteral("pictures/") + name))) << name.toStdString();
    }
    void Open(const SampleModel& m)
    {
        AddPosingDevice(m);
        MakeWindow();
        window->show();
        Connect();
    }
    // The report through the File menu, saved as `name` in the program folder.
    void Print(const QString& name)
    {
        sheet->saveName = name.isEmpty() ? QString() : dir.filePath(name);
        ASSERT_TRUE(user::Choose(window->MenuItem(QStringLiteral("Print1"))));
    }
    QStringList Files() const { return QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden); }

    std::shared_ptr<SheetDialogs> sheet;

private:
    // The report and its race sheet as a user gets them: in the program's
    // fonts, made before any widget.
    ProgramFontScope FFont;
};
