// The toolkit's floor for start-up and memory: a bare Qt Widgets window of
// the same size as Tastoro's, with one label and one line edit, shown and
// closed the same way as startup_probe.
#include "stop_clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(820, 537);
    auto* label = new QLabel(QStringLiteral("Minimal"), &window);
    label->setGeometry(8, 12, 200, 20);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(8, 40, 801, 27);
    edit->setFocus();
    window.show();
    tastoro::bench::quitOnceStarted(window, argc, argv);
    return application.exec();
}
