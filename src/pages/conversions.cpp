/*
 * Builds the program's two conversion errors and converts text to int or double, throwing the
 * matching error on failure; the message quotes the text as it was given, blanks included.
 */
#include "pages/conversions.h"

#include "core/numbers.h"

ConversionError NotAnInteger(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}

ConversionError NotAFloat(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
}

int ConvertInteger(const QString& text)
{
    bool ok = false;
    // Decimal only. A value outside int range also fails.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw NotAnInteger(text);
    return n;
}

double ConvertFloat(const QString& text)
{
    const auto value = esc::ParseDecimal(text);
    if (!value)
        throw NotAFloat(text);
    return *value;
}
