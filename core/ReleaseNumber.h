#pragma once

#include <QStringView>
#include <QVersionNumber>

#include <optional>

// A release number as the signing script writes it and the updater reads it: three
// dot-separated decimal numbers, without signs or leading zeros, of at most nine digits each.
// Releases compare by those numbers, never by their text.
namespace ReleaseNumber {

std::optional<QVersionNumber> parse(QStringView text);

} // namespace ReleaseNumber
