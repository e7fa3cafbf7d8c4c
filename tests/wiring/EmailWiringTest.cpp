// The mail client's start-up leaves no named window its code asks for unregistered and no
// seam on its fallback, and gives the program its icon; an error that escapes a handler is
// shown in a box, and one that escapes everything is shown before the end.

#include "WiringScan.h"

#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QProcess>
#include <QIcon>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>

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

// The test runs itself again as the program that fails: with TOVREL_FAILING set to "main" an
// error escapes on the windows' thread, with "thread" on another one.
TEST(EmailWiring, AnErrorThatEscapesEverythingIsShownBeforeTheEnd)
{
    const QByteArray failing = qgetenv("TOVREL_FAILING");
    if (!failing.isEmpty()) {
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        if (failing == "main")
            []() noexcept { Vb::raise(Vb::errDiskFull); }();
        std::thread([] { Vb::raise(Vb::errPathNotFound); }).join();
        return;
    }
    const struct {
        const char *where;
        QString text;
    } cases[] = {{"main", QStringLiteral("Ошибка выполнения № 61:\r\nDisk full")},
                 {"thread", QStringLiteral("Ошибка выполнения № 76:\r\nPath not found")}};
    for (const auto &c : cases) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOVREL_FAILING"), QString::fromLatin1(c.where));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EmailWiring.AnErrorThatEscapesEverythingIsShownBeforeTheEnd")});
        ASSERT_TRUE(child.waitForFinished(30000)) << c.where;
        const QString out = QString::fromLocal8Bit(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << c.where;
        EXPECT_TRUE(out.contains(c.text)) << c.where << ": " << out.toStdString();
    }
}

} // namespace
