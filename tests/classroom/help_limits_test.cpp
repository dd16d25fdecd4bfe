// What every program's help says about the zoom keys agrees with the zoom the code
// allows: the step, the largest zoom and the one Ctrl+0 comes back to.

#include "fit.h"
#include "helpwindow.h"

#include <QTextDocument>

#include <cmath>

#include <gtest/gtest.h>

// The programs' help pages; each program's own header is named help.h.
namespace funcboard {
classroom::HelpText funcboardHelp();
}
namespace ratetri {
classroom::HelpText ratetriHelp();
}
namespace parastep {
classroom::HelpText parastepHelp();
}

namespace {

using namespace classroom;

struct ProgramHelp {
    const char* name;
    HelpText (*help)();
};

void PrintTo(const ProgramHelp& program, std::ostream* os)
{
    *os << program.name;
}

QString percent(double zoom)
{
    return QString::number(std::lround(zoom * 100)) + u'%';
}

class ZoomLimits : public testing::TestWithParam<ProgramHelp> {};

TEST_P(ZoomLimits, AreTheCodesOwn)
{
    QTextDocument page;
    page.setHtml(helpHtml(GetParam().help()));
    const QString text = page.toPlainText();
    const QString stated[] = {
        percent(ZoomStep) + QStringLiteral(" ずつ ") + percent(MaxZoom) + QStringLiteral(" まで"),
        QStringLiteral("（") + percent(MinZoom) + QStringLiteral("）に戻す"),
    };
    for (const QString& part : stated)
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, ZoomLimits,
    testing::Values(ProgramHelp{"funcboard", funcboard::funcboardHelp}, ProgramHelp{"ratetri", ratetri::ratetriHelp},
        ProgramHelp{"parastep", parastep::parastepHelp}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
