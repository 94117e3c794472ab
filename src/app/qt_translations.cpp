#include "app/qt_translations.h"

#include "app/app_log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

// The application owns the translator, so Qt's texts keep the language
// after the main window is gone (the error box of a program that stopped).
const char* const kTranslatorName = "QtOwnTexts";

} // namespace

void UseQtTranslations(bool chinese)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* installed = app->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly);
    if (!chinese) {
        delete installed; // takes itself out of the application
        return;
    }
    if (installed)
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qCInfo(lcApp) << "no Chinese translation of Qt's own texts in" << folder;
        return;
    }
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    translator->setParent(app);
    QCoreApplication::installTranslator(translator.release());
}
