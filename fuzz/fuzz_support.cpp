#include "fuzz_support.h"

#include <QApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The program logs every input it refuses; a harness wants the crashes.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // The application lives as long as the process and is never destroyed,
    // so what Qt keeps for its lifetime is never taken for a leak.
    switch (fuzz::kApplication) {
    case fuzz::Application::None: break;
    case fuzz::Application::Core: new QCoreApplication(*argc, *argv); break;
    case fuzz::Application::Widgets:
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(*argc, *argv);
        break;
    }
    return 0;
}

// Fontconfig keeps its configuration for the life of the process out of
// reach of any pointer; it is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
