#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The folder of the shipped data ("lang.ini", pictures): data/ in the
// source tree when ctest names it, else the copy the build puts beside the
// programs, one folder above the tests.
inline QDir ShippedDataFolder()
{
    const QString source = qEnvironmentVariable("ESC_SOURCE_DIR");
    return source.isEmpty() ? QDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")))
                            : QDir(QDir(source).filePath(QStringLiteral("data")));
}
