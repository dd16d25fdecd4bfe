// Writes the desktop's pictures of the page scripts, one PNG after every key, and
// frames.json naming the keys to press and the frame each must give, for the browser
// test. Usage: parastep_web_frames <folder>
#include "desktop_frames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// The step is padded to two digits, so step 3 of a script named "menu" gives "menu-03.png" and a
// folder listing keeps the order of the keys. The pictures and frames.json both take their names
// from here, so they cannot drift apart.
QString frameName(const char* script, std::size_t step)
{
    return QStringLiteral("%1-%2.png").arg(QString::fromLatin1(script)).arg(step, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char* argv[])
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set before that. A value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QJsonArray all;
    for (const web_scripts::Script& script : web_scripts::scripts()) {
        const std::vector<QImage> frames = web_scripts::desktopFrames(script);
        // Frame 0 is the picture before any key and frame i the one after press i - 1, so there is
        // one frame more than presses. The loop below relies on this when it reads presses[i - 1].
        if (frames.size() != script.presses.size() + 1) {
            std::fprintf(stderr, "%s: %zu frames for %zu keys\n", script.name, frames.size(), script.presses.size());
            return 1;
        }
        QJsonArray steps;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!frames[i].convertToFormat(QImage::Format_RGB32).save(folder.filePath(frameName(script.name, i)))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(frameName(script.name, i)));
                return 1;
            }
            // No key leads to frame 0: it is named as "first" below instead of as a step.
            if (i == 0)
                continue;
            const web_scripts::Press& press = script.presses[i - 1];
            steps.append(QJsonObject{{QStringLiteral("text"), web_scripts::keyText(press)},
                {QStringLiteral("key"), QString::fromLatin1(press.domKey)},
                {QStringLiteral("frame"), frameName(script.name, i)}});
        }
        all.append(QJsonObject{{QStringLiteral("script"), QString::fromLatin1(script.name)},
            {QStringLiteral("first"), frameName(script.name, 0)}, {QStringLiteral("steps"), steps}});
    }
    // The list is written last, so a run that fails on a picture returns before touching
    // frames.json.
    QFile file(folder.filePath(QStringLiteral("frames.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(QJsonDocument(all).toJson()) < 0) {
        std::fprintf(stderr, "cannot write frames.json\n");
        return 1;
    }
    return 0;
}
