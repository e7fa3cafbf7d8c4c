// The main of every test executable: headless Qt, a temporary HOME per test, scripted boxes.

#include <QApplication>
#include <gtest/gtest.h>

namespace TestEnv {
void install();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    // The HTML view's engine under a root, offscreen or virtual-display test run: no sandbox,
    // no GPU. Program tests hand the same environment to the programs they start.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    TestEnv::install();
    return RUN_ALL_TESTS();
}
