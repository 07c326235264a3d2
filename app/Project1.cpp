// Tastoro: measures how fast and how evenly one line of text is typed.
#include "Unit1.h"
#include "import_option.h"
#include "qt_translations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // For scripts: no window, no display needed.
    if (tastoro::importRequested(argc, argv))
        return tastoro::runImportOption(argc, argv);
    QApplication application(argc, argv);
    // Names the data folder ($XDG_DATA_HOME/tastoro) whatever the binary is called.
    QCoreApplication::setApplicationName(QStringLiteral("tastoro"));
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tastoro.Tastoro"));
    tastoro::installQtTranslations();
    tastoro::TForm1 Form1;
    Form1.show();
    return application.exec();
}
