// Samples what the X server shows: grabs the root window as fast as it can for a while and
// prints, whenever it changes, the time and the bounding box of the pixels that are not the
// background's colour (black on a bare Xvfb). What this sees has reached the display server,
// so it counts the frames of an animation as a user sees them.
//   kv_screen_sampler MILLISECONDS [X Y W H]
// Output: "ms x y w h" per change ("ms 0 0 0 0" when nothing is shown), then a last line
// "samples N".
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QRect>
#include <cstdio>
#include <cstdlib>

namespace {

QRect ShownBox(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: %s MILLISECONDS [X Y W H]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const int duration = std::atoi(argv[1]);
    QRect area = screen->geometry();
    if (argc == 6)
        area = QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));

    QElapsedTimer clock;
    clock.start();
    QRect last(-1, -1, -1, -1);
    long samples = 0;
    while (clock.elapsed() < duration) {
        const QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ++samples;
        const QRect box = ShownBox(image).translated(area.topLeft());
        if (box != last) {
            std::printf("%lld %d %d %d %d\n", clock.elapsed(), box.isNull() ? 0 : box.x(), box.isNull() ? 0 : box.y(),
                        box.width(), box.height());
            std::fflush(stdout);
            last = box;
        }
    }
    std::printf("samples %ld\n", samples);
    return 0;
}
