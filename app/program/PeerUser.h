#pragma once

#include <optional>
#include <QtGlobal>

// Who is at the other end of a local socket: only the user's own programs take part in the
// hand-over, whatever a socket's file mode says.
namespace PeerUser {

// The user ID of the peer of a connected local socket; nothing where it cannot be read.
std::optional<uint> of(qintptr socketDescriptor);
// A peer is believed only when it is known to run as this user.
bool isTrusted(std::optional<uint> peer, uint ownUser);
// Both together, for this process's own user.
bool isOwnUser(qintptr socketDescriptor);

} // namespace PeerUser
