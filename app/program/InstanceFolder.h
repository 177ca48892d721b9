#pragma once

#include <QString>

// The folder that holds the single-instance socket and its lock. Only a folder no other user
// can enter will do: anyone who could put a socket there could answer a later start.
namespace InstanceFolder {

// A directory itself (not a link to one), owned by uid, that no group or other user may enter.
bool isPrivate(const QString &path, uint uid);
// The runtime folder where it is the user's alone, else a folder of the program's in the user's
// cache, made with mode 0700 where missing; empty when neither can be trusted, and then no
// start hands over to another.
QString find();

} // namespace InstanceFolder
