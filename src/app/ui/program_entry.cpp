#include "app/ui/program_entry.h"

#include "app/app_log.h"
#include "widgets/dialogs.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QProcess>
#include <exception>

bool StartDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}

int RunProgram(QApplication& app, ShellOptions options, const ProcessLauncher& launch)
{
    ApplyProgramFont();
    try {
        auto window = std::make_unique<TfrmInterface>(std::move(options));
        window->show();
        app.exec();
        // The window writes "lang.ini" back as it goes; a restarted program
        // must find that done before it reads the file.
        window.reset();
    } catch (const std::exception& e) {
        qCCritical(lcApp) << "the program stopped:" << e.what();
        QtDialogs().ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCCritical(lcApp) << "the program stopped with an error of unknown kind";
        QtDialogs().ShowError(nullptr, QString());
    }
    if (RestartRequested && launch)
        launch(QCoreApplication::applicationFilePath()); // a failure to start is ignored
    return 0;
}
