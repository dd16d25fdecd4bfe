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
    parastep::QtScreen screen;
    screen.setHelp(parastep::parastepHelp());
    screen.show();
    try {
        parastep::runProgram(screen);
    } catch (const parastep::QtScreen::Closed&) {
        // The user closed the window: that ends the program like the quit key does.
    }
    return 0;
}
