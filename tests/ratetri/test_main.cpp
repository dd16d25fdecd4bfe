#include "forms.h"

#include <gtest/gtest.h>

// The window tests need an application for their widgets.
int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
