#include "tools/file_filter.h"

#include <QStringList>

QString QtFileFilter(const QString& formFilter)
{
    const QStringList parts = formFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        QString name = parts[i].trimmed();
        // A name that already ends in its patterns ("INI File (*.txt)") keeps them.
        if (!name.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            name += QLatin1String(" (") + patterns + QLatin1Char(')');
        filters << name;
    }
    return filters.join(QLatin1String(";;"));
}
