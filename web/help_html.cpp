// parastep_help_html FILE: writes parastep's help page, as its F1 window shows it, as
// UTF-8 HTML for the browser page, so that both show the one text.
#include "help.h"
#include "helpwindow.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: parastep_help_html FILE\n", stderr);
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(classroom::helpHtml(parastep::parastepHelp()).toUtf8()) < 0
        || !file.commit()) {
        std::fprintf(stderr, "parastep_help_html: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
