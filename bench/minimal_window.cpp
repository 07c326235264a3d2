// The toolkit's floor for start-up and memory: an empty Qt Widgets window of
// the same size, shown and closed the same way as startup_probe.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(820, 537);
    window.show();
    // Posted after the show: runs once the window has been mapped and painted.
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
