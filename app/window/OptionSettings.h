#pragma once

#include <optional>
#include <QList>
#include <QString>

// Where each lookup option is stored, and its value on a new installation. The values are the
// option list's index, or a check box's 0 clear, 1 ticked, 2 greyed.
namespace OptionSettings {

enum class Control
{
    PerPage,
    History,
    Sort,
    Completed,
    HighBidderOnly,
    NegativeOnly,
};

struct Entry
{
    int tab; // a lookup tab, TabIndex
    Control control;
    QString section;
    QString key;
    QString defaultValue;
};

// In the order the options are applied on start.
const QList<Entry> &entries();

// A stored whole number in the 16-bit range the settings have always used.
std::optional<int> toInt16(const QString &text);

} // namespace OptionSettings
