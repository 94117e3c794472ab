#pragma once

// A main window over the shipped "lang.ini" and the sample model databases,
// a simulated speed controller that takes firmware, and dialogs whose
// questions are answered from a list.
#include "device_round_trip_fixture.h"

#include "core/control_names.h"
#include "firmware/ui/firmware_catalogue.h"
#include "firmware/ui/firmware_upgrade.h"
#include "sim/sim_firmware_controller.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>

// Answers questions in the order given (Yes when none is left), and keeps
// every question and every message box.
class AnsweringDialogs : public MessageDialogs {
public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override
    {
        MessageDialogs::Message(parent, icon, caption, text, buttons);
        if (!(buttons & QMessageBox::Yes))
            return QMessageBox::Ok;
        if (answers.empty())
            return QMessageBox::Yes;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QMessageBox::StandardButton> answers;
};

class FirmwareWindowBase : public SampleDeviceTest {
protected:
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        answering = std::make_shared<AnsweringDialogs>();
        messages = answering;
        dialogs = answering;
    }

    // A firmware-capable device of the model's identity and framing.
    sim::SimFirmwareController& AddFlashableDevice(const SampleModel& m)
    {
        flashable = &AddPosingDevice<sim::SimFirmwareController>(m);
        return *flashable;
    }
    // One that poses as no model of "lang.ini".
    sim::SimFirmwareController& AddFlashableDevice(sim::Framing framing, const sim::SimIdentity& identity)
    {
        flashable = &backend->Add(std::make_shared<sim::SimFirmwareController>(framing, identity, sim::DefaultEscUsb(kPath)));
        esc = flashable;
        return *flashable;
    }
    // Chooses the catalogue entry and presses the upgrade button.
    void Upgrade(const QString& entry)
    {
        auto* list = Get<QComboBox>(Names::cbFirmware);
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
        auto* button = Get<QPushButton>(Names::btnUpgrade);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }

    template <typename T = QWidget>
    T* Get(const char* name) const
    {
        T* control = window->Control<T>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString BoxText(const char* name) const { return Get<QLineEdit>(name)->text(); }
    QStringList Entries(const char* list = Names::cbFirmware) const
    {
        QStringList entries;
        auto* box = Get<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }
    bool Enabled(const char* name) const { return Get(name)->isEnabled(); }
    QString Lamp2() const { return window->Control<Lamp>(QStringLiteral("Circle2"))->ColorText(); }
    // The memo of the device page, newest line first.
    QString Memo() const { return window->Control<QPlainTextEdit>(QStringLiteral("eMessage"))->toPlainText(); }

    std::shared_ptr<AnsweringDialogs> answering;
    sim::SimFirmwareController* flashable = nullptr;
};
