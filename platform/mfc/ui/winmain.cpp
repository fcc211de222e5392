// The program's entry point: the framework's, as on Windows.
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/app.h"

int main(int argc, char** argv)
{
    const int code = AfxWinMain(argc, argv);
    // The process ends as on Windows when its main thread is done: a worker still running (a
    // slow version lookup) ends with it, rather than running on while static objects are
    // destroyed under it.
    std::fflush(nullptr);
    std::_Exit(code);
}
