// The upgrade paths: which version a press of the upgrade button flashes,
// what the user is asked first, and what the window shows afterwards.
#include "firmware/ui/firmware_upgrade.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "firmware/firmware_log.h"
#include "firmware/ui/firmware_catalogue.h"
#include "firmware/upgrade_path.h"
#include "firmware/version_control.h"
#include "link/device_link.h"
#include "widgets/dialogs.h"
#include "widgets/lamp.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <exception>

namespace {

const QString kQuestionCaption = QStringLiteral("Infomation");

QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Gives the window back on every way out of the handler.
class WindowDisabled {
public:
    explicit WindowDisabled(WindowServices& window) : FWindow(window) { FWindow.SetWindowEnabled(false); }
    ~WindowDisabled() { FWindow.SetWindowEnabled(true); }
    WindowDisabled(const WindowDisabled&) = delete;
    WindowDisabled& operator=(const WindowDisabled&) = delete;

private:
    WindowServices& FWindow;
};

} // namespace

FirmwareUpgrade::FirmwareUpgrade(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("FirmwareUpgrade"));
    if (auto* button = FWindow.Control<QPushButton>(Names::btnUpgrade))
        connect(button, &QPushButton::clicked, this, [this] { FWindow.RunHandler([this] { btnUpgradeClick(); }); });
}

void FirmwareUpgrade::btnUpgradeClick()
{
    // Nothing starts inside another device conversation.
    if (FWindow.Link().InConversation())
        return;
    int result = 0;
    {
        const WindowDisabled disabled(FWindow);
        result = UpgradeEscFirmware();
    }
    qCInfo(lcFirmware).noquote() << (result == 1 ? QString::fromUtf8("更新固件完成") : QString::fromUtf8("更新固件失败"));
}

int FirmwareUpgrade::UpgradeEscFirmware()
{
    return RunUpgrade(Names::cbFirmware, Names::btnUpgrade, QByteArrayLiteral("0"), false);
}

int FirmwareUpgrade::UpgradeChannelFirmware(const QByteArray& caption)
{
    return RunUpgrade(Names::scbFirmware, Names::btnUpgrade2, caption, true);
}

int FirmwareUpgrade::RunUpgrade(const char* listName, const char* buttonName, const QByteArray& channel,
                                bool channelForm)
{
    AppState& s = FWindow.State();
    const QPointer<QComboBox> list = FWindow.Control<QComboBox>(listName);
    const QPointer<QPushButton> button = FWindow.Control<QPushButton>(buttonName);
    if (!list || !button)
        return 0;
    if (s.FUpgradeIndex > 0)
        list->setCurrentIndex(s.FUpgradeIndex - 1);
    // The button's own state: the handler runs with the window disabled.
    const bool buttonOffered = !button->testAttribute(Qt::WA_ForceDisabled);
    if (FWindow.IsChecked(Names::Demo1) || (s.FBusy && s.FUpgradeIndex < 1) || !s.FConnected || !buttonOffered)
        return 0;

    s.FBusy = true;
    list->setFocus();
    s.FUpgradeIndex = list->currentIndex() + 1;
    const auto offerButton = [&list, &button] {
        if (button)
            button->setEnabled(list && list->count() > 0);
    };
    // A run that ends before a transfer lets go of its entry, so that no
    // press that follows picks it up again for another device or catalogue.
    const auto endWithoutTransfer = [&s, channelForm](bool releaseBusy) {
        s.FUpgradeIndex = 0;
        if (releaseBusy && !channelForm)
            s.FBusy = false;
    };

    const QString current = CurrentVersionText(Latin1(s.FFirmware));
    QString target = TargetVersion(list->currentText(), FWindow.Catalogue().StrippedVersions());
    const VersionControl control = VersionControl::ForDevice(s.FDatabasePath, s.FController, s.FHardware);

    const QString readme = control.Readme(FWindow.IsChinese(), target);
    if (!readme.isEmpty() &&
        FWindow.GetDialogs().Message(&FWindow.Window(), QMessageBox::Question, kQuestionCaption, readme,
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        offerButton();
        FWindow.SetWindowEnabled(true);
        endWithoutTransfer(true);
        return 0;
    }

    const UpgradePlan plan = PlanUpgrade(control, Latin1(s.FFirmware), target);
    if (plan.kind == UpgradePlan::Kind::NoBatches) {
        FWindow.ShowInfo(RefusedMessage(current, target), 2);
        endWithoutTransfer(true);
        return 0;
    }
    if (plan.kind == UpgradePlan::Kind::Refused) {
        FWindow.ShowInfo(RefusedMessage(current, target), 2);
        target.clear();
    } else if (plan.kind == UpgradePlan::Kind::Interim) {
        const bool accepted = FWindow.GetDialogs().Message(&FWindow.Window(), QMessageBox::Question, kQuestionCaption,
                                                           InterimQuestion(current, target),
                                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        target = accepted ? plan.interim : QString();
    }

    int result = 0;
    if (target.isEmpty()) {
        s.FBusy = false;
        endWithoutTransfer(false);
    } else {
        QString failure;
        try {
            failure = FlashFirmwarePackage(target.toUtf8(), channel);
        } catch (const std::exception& e) {
            qCWarning(lcFirmware) << "the firmware transfer stopped:" << e.what();
            failure = QStringLiteral("fail");
        } catch (...) {
            failure = QStringLiteral("fail");
        }
        const QString prefix = channelForm ? QString::fromUtf8(channel) + QStringLiteral(": ") : QString();
        const int mode = channelForm ? 0 : 2;
        s.FUpgradeIndex = 0;
        s.FReadFailCount = 0;
        // The device is let go only once the message has been read: a poll
        // that ran while it is open would identify the device anew and put
        // that read's progress window over it.
        if (failure.isEmpty()) {
            result = 1;
            s.FMessageKey = QStringLiteral("upgrade_succ");
            FWindow.ShowInfo(prefix + FWindow.LangText(QStringLiteral("upgrade_succ"), QStringLiteral("upgrade_succ")),
                             mode);
            if (!channelForm) {
                // The next poll identifies the device with its new firmware.
                s.FBusy = false;
                s.FConnected = false;
            }
        } else {
            s.FMessageKey = QStringLiteral("upgrade_fail");
            FWindow.ShowInfo(prefix + FWindow.LangText(QStringLiteral("upgrade_fail"), QStringLiteral("upgrade_fail")) +
                                 u'(' + failure + u')',
                             mode);
            s.FBusy = false;
        }
    }
    if (FWindow.Circle1().ColorText() == QLatin1String(Lamp::kGreen))
        offerButton();
    return result;
}
