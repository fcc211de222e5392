/*
 * Makes the one host object and hands it to InstallHost.
 */
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {

void InstallQtHost()
{
    static QtHost host;
    InstallHost(&host);
}

}  // namespace kv::win
