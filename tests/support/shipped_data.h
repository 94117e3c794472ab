#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The folder of the shipped data ("lang.ini", help pages, pictures, the
// recorder sample) as the build lays it beside the programs, one folder
// above the tests: the copy of data/ and what the build writes there (the
// sample databases, "version_control.xml").
inline QDir ShippedDataFolder()
{
    return QDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")));
}

inline QString ShippedDataPath(const QString& name)
{
    return ShippedDataFolder().filePath(name);
}
