#pragma once

#include <QStringList>

// Two copies of the program on one favorites file: each writes what it changed since it last
// read the file into what the file holds now, so neither loses what the other added.
namespace FavoritesMerge {

// base: the file as this copy last read or wrote it; mine: this copy's list now; theirs: the
// file now. Each user ID is kept as often as mine has it, plus what theirs added to base, less
// what theirs removed from it. Mine's order stands; what only theirs added follows in its order.
QStringList merged(const QStringList &base, const QStringList &mine, const QStringList &theirs);

} // namespace FavoritesMerge
