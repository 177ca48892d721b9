#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The input as bytes, without copying it.
QByteArray bytes(const std::uint8_t *data, std::size_t size);

// The texts one input stands for: its bytes read as UTF-8, and the same bytes taken as raw
// UTF-16 code units, so that unpaired surrogates and every code unit reach the code as well.
QList<QString> texts(const std::uint8_t *data, std::size_t size);

// Stops the run with a report when a property of the result does not hold.
void require(bool holds, const char *what);

} // namespace fuzz
