// The baseline for the start-up figure: the smallest Qt Widgets window with some text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Minimal"));
    label.setWindowTitle(QStringLiteral("Minimal"));
    label.resize(456, 460);
    label.show();
    return app.exec();
}
