/*
 * Turns files and folders on in all four panels once the base window stands, and gives the move
 * tests their checks on disk contents and message boxes.
 */
#include "Tovrel/panels/tests/MoveFixture.h"

#include "Quenta/QuentaHooks.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>

void MoveFixture::SetUp()
{
    FileOpFixture::SetUp();
    for (int n = 1; n <= 4; ++n) {
        panels().panel[n].filter.ShowFiles = true;
        panels().panel[n].filter.ShowFolders = true;
    }
}

void MoveFixture::TearDown()
{
    // Tests install handlers that refer to their own local variables, so they are dropped before
    // the window goes down.
    setRootMoveHandlers({});
    FileOpFixture::TearDown();
}

QByteArray MoveFixture::bytes(const QString &relative)
{
    return TestEnv::readFile(native(relative));
}

bool MoveFixture::exists(const QString &relative)
{
    // exists() follows a link to its target, so a link whose target is gone is counted through
    // isSymLink.
    const QFileInfo info(native(relative));
    return info.exists() || info.isSymLink();
}

void MoveFixture::expectNoStrayBoxes()
{
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}
