#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {

namespace {
HostDriver* g_host = nullptr;
}  // namespace

HostDriver& Host()
{
    return *g_host;
}

void InstallHost(HostDriver* host)
{
    g_host = host;
}

bool HostInstalled()
{
    return g_host != nullptr;
}

}  // namespace kv::win
