// PROGRAM_help_html FILE: writes a program's help page, as its F1 window shows it, as
// UTF-8 HTML for its browser page, so that both show the one text. The build names the
// program's help text (PROGRAM_HELP).
#include "help.h"
#include "helpwindow.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(classroom::helpHtml(PROGRAM_HELP()).toUtf8()) < 0
        || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
