#include "PeerUser.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

std::optional<uint> PeerUser::of(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return uint(credentials.uid);
#elif defined(Q_OS_UNIX)
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(int(socketDescriptor), &user, &group) != 0)
        return std::nullopt;
    return uint(user);
#else
    return std::nullopt;
#endif
}

bool PeerUser::isTrusted(std::optional<uint> peer, uint ownUser)
{
    return peer && *peer == ownUser;
}

bool PeerUser::isOwnUser(qintptr socketDescriptor)
{
#ifdef Q_OS_UNIX
    return isTrusted(of(socketDescriptor), uint(::getuid()));
#else
    // Named pipes made with the user-only option admit no one else.
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}
