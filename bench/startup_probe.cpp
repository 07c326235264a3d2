// The program's start exactly as Project1 does it, quitting as soon as the
// window has been shown, so process start to shown window can be timed.
#include "Unit1.h"
#include "qt_translations.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tastoro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tastoro.Tastoro"));
    tastoro::installQtTranslations();
    tastoro::TForm1 Form1;
    Form1.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
