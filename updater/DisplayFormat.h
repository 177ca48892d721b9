#pragma once

#include <QString>

#include <functional>

class QLabel;

// The texts of the download window's labels, built from raw numbers and paths.

// A byte count as "512 bytes", "2 KB", "1.0 MB" or "3.5 GB"; empty for negative values.
// mask applies from 1 KB on; an empty mask takes the unit's default.
QString formatBytes(double value, const QString &mask = {});

// Seconds as "45 sec", "2 min 5 sec" or "1 hr 2 min". Empty when the value is not finite
// (no rate known yet).
QString formatSeconds(float seconds);

// text shortened in its middle with "..." until measure(text) fits availableWidth, keeping at
// least four characters on each side.
QString shortenToFit(int availableWidth, const QString &text,
                     const std::function<int(const QString &)> &measure);
// The same, measured in the label's own font against its width.
QString shortenToFit(const QLabel *label, const QString &text);
