// Messages, waits, the state without a device, pictures, default entries
// and the progress window.
#include "app/ui/tfrm_interface.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "app/lang_key.h"
#include "app/language_settings.h"
#include "widgets/dialogs.h"
#include "widgets/info_dialog.h"
#include "widgets/lamp.h"
#include "widgets/progress_dialog.h"
#include "core/utils.h"
#include "link/clock.h"
#include "widgets/parameter_controls.h"
#include "pages/ui/page_builder.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

bool TfrmInterface::IsChinese() const
{
    return IsChecked(Names::Chinese1);
}

QString TfrmInterface::LangText(const QString& key, const QString& def) const
{
    // With no "lang.ini" loaded, every lookup falls back to the default text.
    if (!FState->FLangIni)
        return def;
    return LangKey(*FState->FLangIni, IsChinese(), key, def);
}

void TfrmInterface::ShowInfo(const QString& text, int mode)
{
    if (mode != 1) {
        // While any of RELAYBOX2 to RELAYBOX4 is checked, messages go to the channel view's memo
        // instead of the main one.
        const bool channelView = IsChecked(Names::RELAYBOX2) || IsChecked(Names::RELAYBOX3) || IsChecked(Names::RELAYBOX4);
        auto* memo = Control<QPlainTextEdit>(channelView ? Names::vgmMessage : Names::eMessage);
        if (memo) {
            const QString old = memo->toPlainText();
            // The newest message goes on top: with "a" already shown, adding "b" gives "b\na". The
            // view is then scrolled to the start so the new text is visible.
            memo->setPlainText(old.isEmpty() ? text : text + QLatin1Char('\n') + old);
            memo->moveCursor(QTextCursor::Start);
            memo->verticalScrollBar()->setValue(0);
        }
    }
    // Mode 1 shows only the dialog, mode 0 or less only the memo, and 2 or more both.
    if (mode <= 0)
        return;
    // The dialog is created once and reused; its texts and position are set again on every call.
    if (!FInfoForm)
        FInfoForm = new TfrmInfo(this);
    FInfoForm->Label1()->setText(text);
    FInfoForm->setWindowTitle(LangText(QStringLiteral("InfoTitle"), QStringLiteral("Information")));
    FInfoForm->btnOk()->setText(LangText(QStringLiteral("btn_Ok"), QStringLiteral("Ok")));
    FInfoForm->adjustSize();
    FInfoForm->move(CentredPosition(frameGeometry(), FInfoForm->frameGeometry().size()));
    FDialogs->ExecModal(*FInfoForm);
}

void TfrmInterface::Delay(uint32_t ms)
{
    // A zero delay returns at once without reaching the waiter.
    if (ms == 0)
        return;
    FWaiter->Delay(ms);
}

void TfrmInterface::ResetConnectionState()
{
    // The timer stops first, so that no tick runs against a half-reset state.
    FTimer1->stop();
    if (auto* memo = Control<QPlainTextEdit>(Names::eMessage))
        memo->clear();
    FState->MarkDeviceLost();
    FState->FPolling = false;
    StopLamps();
    for (const char* name : {Names::btnUpdate, Names::btnDefault, Names::btnUpgrade})
        if (auto* button = Control<QPushButton>(name))
            button->setEnabled(false);
    EnableParameterControls(centralWidget(), FState->FModel, false);
    for (QAction* item : FVersion1->actions())
        item->setEnabled(true);
}

bool TfrmInterface::LoadImageFile(QLabel* picture, const QString& path)
{
    // A missing picture, an empty path or a file that does not exist leaves the label unchanged
    // and still counts as success. Only a file that exists but cannot be loaded returns false.
    if (!picture || path.isEmpty())
        return true;
    const QString file = ProgramFilePath(FProgramFolder, path);
    if (!QFileInfo(file).isFile())
        return true;
    QPixmap image;
    if (!image.load(file))
        return false;
    picture->setPixmap(image);
    picture->update();
    return true;
}

void TfrmInterface::SelectDefaultItem(QComboBox* box)
{
    if (!box)
        return;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    // An empty list keeps no selection.
    const int index = entries.isEmpty() ? -1 : FindDefaultIndex(entries);
    // A ListCombo takes the index through its own SelectFromCode; any other box is set through
    // setCurrentIndex. An index of -1 clears the selection.
    if (auto* list = qobject_cast<ListCombo*>(box))
        list->SelectFromCode(index);
    else
        box->setCurrentIndex(index);
}

TfrmProgress* TfrmInterface::ShowProgress(const QString& text, int maximum)
{
    // Any earlier progress window is deleted first, so at most one exists at a time.
    CloseProgress();
    FProgressForm = new TfrmProgress(this);
    FProgressForm->Label1()->setText(text);
    FProgressForm->ProgressBar1()->setMaximum(maximum);
    FProgressForm->ProgressBar1()->setValue(0);
    FProgressForm->CentreOn(this);
    FProgressForm->show();
    return FProgressForm;
}

void TfrmInterface::CloseProgress()
{
    // Deleting a null pointer does nothing, so this is harmless when no progress window is open.
    delete FProgressForm.data();
    FProgressForm = nullptr;
}
