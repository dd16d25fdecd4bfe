/*
 * Creates the application before the window, then runs the form with its help attached.
 */
#include "forms.h"
#include "help.h"
#include "window.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    app.setIcon(u"ratetri");
    ratetri::RateWindow window;
    window.form().setHelp(ratetri::ratetriHelp());
    return app.run(window.form());
}
