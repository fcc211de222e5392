// The baseline for the start-up figure: the smallest Qt Widgets window with some text, of the
// main window's size and, like it, in the middle of the screen.
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Minimal"));
    label.setWindowTitle(QStringLiteral("Minimal"));
    label.resize(456, 460);
    label.move(label.screen()->geometry().center() - label.rect().center());
    label.show();
    return app.exec();
}
