// Tastoro: measures how fast and how evenly one line of text is typed.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    tastoro::TForm1 Form1;
    Form1.show();
    return application.exec();
}
