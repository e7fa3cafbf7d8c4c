// The letter manager's start-up leaves no named window its code asks for unregistered and no
// seam on its fallback, and gives the program its icon.

#include "WiringScan.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Sorvik/SorvikStartup.h"
#include "Sorvik/mmDialogServer.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace {

TEST(SorvikWiring, EveryNamedWindowAndSeamOfTheLinkedCodeIsInstalled)
{
    QStringList unresolved;
    QSet<QString> asked = Wiring::askedDialogNames(QStringLiteral(TOVREL_WIRING_SOURCES), &unresolved);
    EXPECT_EQ(unresolved.join(u'\n').toStdString(), "") << "name each window with a literal or a name constant";
    for (const char *name : {"frmMailOptions", "frmPackProp", "frmAddress"})
        EXPECT_TRUE(asked.contains(QLatin1String(name))) << name;
    // Asked by mail-client code linked for the letters' parts that this program never runs:
    // the import of letters into a mail folder.
    for (const char *name : {"frmSelectMailFolder"})
        EXPECT_TRUE(asked.remove(QLatin1String(name))) << name << " is no longer asked: drop it here";
    Sorvik::mmDialogServer server([]() -> Sorvik::MDIForm1 * { return nullptr; });
    Sorvik::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))), server);
    EXPECT_EQ(Wiring::unregistered(asked).join(u' ').toStdString(), "");
    EXPECT_EQ(Wiring::seamsOnFallback().join(u' ').toStdString(), "");
    // The title bars and the task switcher show the program's own icon.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32).isNull());
}

TEST(SorvikWiring, AnErrorThatEscapesAHandlerIsShownAndTheWindowGoesOn)
{
    Sorvik::mmDialogServer server([]() -> Sorvik::MDIForm1 * { return nullptr; });
    Sorvik::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))), server);
    const QString box = QStringLiteral("critical \tОшибка выполнения № 61:\r\nDisk full");
    EXPECT_EQ(Wiring::boxesOfAFailingClick([] { Vb::raise(Vb::errDiskFull); }).join(u'\n').toStdString(),
              QStringList({box, box}).join(u'\n').toStdString());
}

} // namespace
