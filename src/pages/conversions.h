#pragma once

#include "core/utils.h"

#include <QString>

// Numbers of a model definition are read where they are used. A text that
// is no number is a typing error in the model section: it raises the
// conversion error that ends the running handler (or the page build) and
// reaches the error box, worded as every other conversion of the program.

// "'x' is not a valid integer value"
ConversionError NotAnInteger(const QString& text);
// "'x' is not a valid floating point value"
ConversionError NotAFloat(const QString& text);

// A decimal integer, blanks around it allowed; throws NotAnInteger.
int ConvertInteger(const QString& text);
// A decimal number as esc::ParseDecimal reads it; throws NotAFloat.
double ConvertFloat(const QString& text);
