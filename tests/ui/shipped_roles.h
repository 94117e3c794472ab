#pragma once

// Every text role the program reads has a Chinese and an English entry in
// the shipped "lang.ini"; a role missing in either language shows its
// built-in default there, which is often in the other language. The guard
// watches every read the program makes while a test runs and fails that
// test at the first read of each role the shipped file lacks, so each test
// that drives a window, dialog, message or written file also checks the
// texts of what it drives.

#include "app/lang_key.h"
#include "core/ini_document.h"
#include "support/shipped_data.h"

#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <set>

class ShippedRolesGuard : public LangKeyObserver, public ::testing::EmptyTestEventListener {
public:
    void RoleRead(bool chinese, const QString& role) override
    {
        std::lock_guard lock(FMutex);
        if (!FReadThisTest.insert(role).second)
            return;
        const IniDocument& ini = Shipped();
        const QString common = QString::fromLatin1(kCommonSection);
        if (ini.GetLoadResult() != IniDocument::LoadResult::Loaded) {
            ADD_FAILURE() << "the shipped lang.ini did not load: " << ini.FilePath().toStdString();
            return;
        }
        for (const bool language : {true, false}) {
            if (!ini.HasKey(common, Prefixed(language, role)))
                ADD_FAILURE() << "the program reads the text role \"" << role.toStdString() << "\" (in "
                              << (chinese ? "Chinese" : "English") << ") but the shipped lang.ini has no \""
                              << Prefixed(language, role).toStdString() << "\" in [common]";
        }
    }

    // The roles read since the running test began.
    std::set<QString> RolesRead() const
    {
        std::lock_guard lock(FMutex);
        return FReadThisTest;
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::lock_guard lock(FMutex);
        FReadThisTest.clear();
    }

private:
    // Formed here, not through LangKey, which would tell this guard again.
    static QString Prefixed(bool chinese, const QString& role)
    {
        return (chinese ? QStringLiteral("chs") : QStringLiteral("eng")) + role;
    }
    const IniDocument& Shipped()
    {
        if (!FShipped)
            FShipped = IniDocument::FromFile(ShippedDataPath(QStringLiteral("lang.ini")));
        return *FShipped;
    }

    mutable std::mutex FMutex;
    std::set<QString> FReadThisTest;
    std::optional<IniDocument> FShipped;
};

// The guard of this test run (set up by the test program's main).
ShippedRolesGuard& RolesGuard();
