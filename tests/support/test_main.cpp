#include "forms.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// The one main of the test programs: an application as the programs make it (their style
// and fonts), on Qt's offscreen platform unless the environment names another.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: windows and Qt's test devices that tests keep in statics must not
    // outlive it at exit.
    new forms::Application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
