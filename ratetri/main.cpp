#include "window.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    RateWindow window;
    return app.run(window.form());
}
