/*
 * Creates the application before the board, attaches the help and runs the form.
 */
#include "forms.h"
#include "help.h"
#include "window.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    app.setIcon(u"funcboard");
    funcboard::Board board;
    board.form().setHelp(funcboard::funcboardHelp());
    return app.run(board.form());
}
