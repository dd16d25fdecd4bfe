#include "window.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    Board board;
    return app.run(board.form());
}
