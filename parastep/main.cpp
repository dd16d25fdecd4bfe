#include "help.h"
#include "icon.h"
#include "plot.h"
#include "qt_screen.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("parastep"));
    // The program ends when its routine returns, not when the window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(classroom::programIcon(QStringLiteral("parastep")));
    QtScreen screen;
    screen.setHelp(parastepHelp());
    screen.show();
    try {
        runProgram(screen);
    } catch (const QtScreen::Closed&) {
        // The user closed the window: that ends the program like the quit key does.
    }
    return 0;
}
