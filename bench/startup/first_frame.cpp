// Starts a program and prints, in microseconds, how long after its start the first pixels of
// its window reached the display: the centre of the screen (where both windows measured here
// open, the program's growing out of its centre) is read back until it differs from what the
// screen showed there before.
//   kv_first_frame PROGRAM [ARGS...]      (DISPLAY names the X server)
// Prints the microseconds and the program's process id, and leaves the program running.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHalf = 4;  // a 9 x 9 square around the centre

std::vector<unsigned long> Pixels(Display* display, Window root, int cx, int cy)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, root, cx - kHalf, cy - kHalf, 2 * kHalf + 1, 2 * kHalf + 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kv_first_frame PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kv_first_frame: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int cx = DisplayWidth(display, DefaultScreen(display)) / 2;
    const int cy = DisplayHeight(display, DefaultScreen(display)) / 2;
    const std::vector<unsigned long> before = Pixels(display, root, cx, cy);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    long us = -1;
    for (;;) {
        if (Pixels(display, root, cx, cy) != before) {
            us = (long)std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "kv_first_frame: %s ended before it showed anything\n", argv[1]);
            return 1;
        }
        usleep(200);
    }
    std::printf("%ld %d\n", us, (int)pid);
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
