// The program's start exactly as Project1 does it, quitting as soon as the
// window has been shown (or, with --painted, has first painted), so process
// start to shown window can be timed.
#include "Unit1.h"
#include "qt_translations.h"
#include "stop_clock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tastoro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tastoro.Tastoro"));
    tastoro::installQtTranslations();
    tastoro::TForm1 Form1;
    Form1.show();
    tastoro::bench::quitOnceStarted(Form1, argc, argv);
    return application.exec();
}
