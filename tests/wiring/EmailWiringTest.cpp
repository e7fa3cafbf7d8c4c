// The mail client's start-up leaves no named window its code asks for unregistered and no
// seam on its fallback, and gives the program its icon; an error that escapes a handler is
// shown in a box.

#include "WiringScan.h"

#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(EmailWiring, EveryNamedWindowAndSeamOfTheLinkedCodeIsInstalled)
{
    QStringList unresolved;
    const QSet<QString> asked = Wiring::askedDialogNames(QStringLiteral(TOVREL_WIRING_SOURCES), &unresolved);
    EXPECT_EQ(unresolved.join(u'\n').toStdString(), "") << "name each window with a literal or a name constant";
    for (const char *name : {"frmMailOptions", "frmSelectMailFolder", "frmSelectPack", "frmOptions", "frmAbout", "frmRuleProp",
                             "frmHeaderList", "frmHTMLReport"})
        EXPECT_TRUE(asked.contains(QLatin1String(name))) << name;
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    // The mail folder chooser belongs to the main window, which registers it over itself.
    Email::MDIForm1 form;
    EXPECT_EQ(Wiring::unregistered(asked).join(u' ').toStdString(), "");
    EXPECT_EQ(Wiring::seamsOnFallback().join(u' ').toStdString(), "");
    // The title bars and the task switcher show the program's own icon.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32).isNull());
}

TEST(EmailWiring, AnErrorThatEscapesAHandlerIsShownAndTheWindowGoesOn)
{
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    const struct {
        const char *what;
        std::function<void()> fail;
        QString prompt;
    } cases[] = {
        {"our error", [] { Vb::raise(Vb::errDiskFull); }, QStringLiteral("Ошибка выполнения № 61:\r\nDisk full")},
        {"no memory", [] { throw std::bad_alloc(); }, QStringLiteral("Ошибка выполнения № 7:\r\nOut of memory")},
        {"a standard error", [] { throw std::runtime_error("bad state"); }, QStringLiteral("Ошибка выполнения:\r\nbad state")},
        {"anything else", [] { throw 42; }, QStringLiteral("Ошибка выполнения: неизвестная ошибка")},
    };
    for (const auto &c : cases) {
        const QString box = QStringLiteral("critical \t") + c.prompt;
        EXPECT_EQ(Wiring::boxesOfAFailingClick(c.fail).join(u'\n').toStdString(), QStringList({box, box}).join(u'\n').toStdString())
            << c.what;
    }
}

} // namespace
