// What GVfs and gio tell the network logon: the names of GVfs's mount folders and the output of
// a failed "gio mount".
#include "Platform/Core/WinPath.h"
#include "Quenta/NetworkConnections.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    using Quenta::MountedNetworkConnections;
    // A folder name that reads as a share gives a remote name \\server\share that names itself.
    MountedNetworkConnections::Share share;
    if (MountedNetworkConnections::gvfsShare(QString::fromUtf8(input), share)) {
        const QStringList parts = share.remoteName.mid(2).split(u'\\');
        if (!share.remoteName.startsWith(QLatin1String("\\\\")) || parts.size() != 2 || parts.at(0).isEmpty()
            || parts.at(1).isEmpty() || !WinPath::isAtOrUnder(share.remoteName, share.remoteName))
            __builtin_trap();
    }
    switch (MountedNetworkConnections::mountFailure(input)) {
    case Quenta::ERROR_INVALID_PASSWORD_:
    case Quenta::ERROR_ACCESS_DENIED_:
    case Quenta::ERROR_BAD_NETPATH_:
    case Quenta::ERROR_BAD_NET_NAME_:
        break;
    default:
        __builtin_trap();
    }
    return 0;
}
