#pragma once

#include <QString>

// Number masks as the download window writes them: "#" an optional digit, "0" a required
// digit, "." the locale's decimal separator, "%" scales by 100 and shows a percent sign.
// Rounding goes to the mask's last digit, halves away from zero; no thousands separators.
QString formatNumber(double value, const QString &mask);

// A number in general form: up to 15 significant digits, no trailing zeros, the locale's
// decimal separator, no thousands separators.
QString formatGeneral(double value);
