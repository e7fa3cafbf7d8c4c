// The main of every test executable: headless Qt (the programs' application object), a temporary
// HOME per test, scripted boxes.

#include "Platform/Forms/Application.h"

#include <gtest/gtest.h>

namespace TestEnv {
void install();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // for the HTML view's engine
    Forms::Application app(argc, argv);
    TestEnv::install();
    return RUN_ALL_TESTS();
}
