// The service commands' launchers: the mail client the settings choose, and web addresses
// handed to the desktop's handler, as argument lists.

#include "Tovrel/services/ShellLaunchers.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Drives the mail and web launchers with a recorder in place of the process runner, then compares
// the start requests it collected with the expected ones. SetUp resets the registry, points the
// settings at the test's app folder and installs the recorder; calls() turns its requests into
// text. TearDown puts the earlier runner back and clears the app path and registry, which the
// tests share. One recorder serves a whole test, so its requests are cleared between cases.
class Launchers : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        auto r = std::make_unique<Proc::RecordingRunner>();
        // The pointer has to be taken before the move below empties r; ownership of the recorder
        // passes to Proc.
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
    }
    void TearDown() override
    {
        Proc::setRunner(std::move(m_previous));
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Gives a start as the program's bare file name and its arguments joined by bars, so the app
    // folder's path does not matter. A start without arguments has no bar: "Email".
    QStringList calls() const
    {
        QStringList out;
        for (const Proc::StartRequest &r : m_runner->requests)
            out << (QStringList{QFileInfo(r.program).fileName()} + r.arguments).join(u'|');
        return out;
    }
    QString m_app;
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
};

TEST_F(Launchers, MailStartsTheProgramFolderClientOrTheSystemDefault)
{
    struct Case {
        const char *useInternal;  // nullptr: not in the settings
        bool clientPresent;
        bool defaultClient;
        const char *started;
    };
    const Case cases[] = {
        {nullptr, true, true, "Email"},        // the default setting is the own client
        {"1", true, false, "Email"},
        {"0", true, true, "xdg-email"},        // the system's client chosen in the settings
        {"1", false, true, "xdg-email"},       // own client missing: the system's
        {"1", false, false, ""},               // none at all: nothing starts
        {"0", true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.useInternal ? c.useInternal : "-") + (c.clientPresent ? " client" : "") +
                     (c.defaultClient ? " default" : ""));
        m_runner->requests.clear();
        // A client left by the row before would hide a missing one: the fourth row follows a row
        // that has it.
        QFile::remove(WinPath::toNative(m_app + QStringLiteral("\\Email")));
        if (c.clientPresent)
            QFile::setPermissions(TestEnv::writeFile(QStringLiteral("app/Email"), "#!/bin/sh\n"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The desktop's handler, as the registry's store is seeded with it.
        if (c.defaultClient)
            Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\shell\\open\\command"), {},
                                QStringLiteral("xdg-email \"%1\""));
        else
            Registry::deleteKey(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto"));
        QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"),
                                 c.useInternal ? QString::fromLatin1(c.useInternal) : QStringLiteral("1"));
        const qint64 pid = ShellLaunchers::StartMail(m_app);
        const QString started = QString::fromLatin1(c.started);
        // A list holding one empty string is not equal to an empty list, hence the separate case
        // for "".
        EXPECT_EQ(calls(), started.isEmpty() ? QStringList() : QStringList{started});
        EXPECT_EQ(pid > 0, !started.isEmpty());
    }
    // A fresh profile sets no system client: the system's client chosen starts nothing.
    QFile::remove(Registry::storeFile());
    Registry::reset();
    m_runner->requests.clear();
    QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("0"));
    // The last row left its executable Email in the app folder, so 0 also shows that this choice
    // does not fall back to the own client.
    EXPECT_EQ(ShellLaunchers::StartMail(m_app), 0);
    EXPECT_EQ(calls(), QStringList());
}

TEST_F(Launchers, OnlyWebAndMailAddressesGoToTheDesktopAsOneArgument)
{
    struct Case {
        const char *address;
        bool opened;
    };
    // The refused rows cover other schemes, a leading dash that xdg-open could take for an option,
    // nothing after the scheme, blanks or line breaks inside, and no scheme.
    const Case cases[] = {
        {"https://example.org/a?b=1&c=2", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"ftp://files.example.org/pub/x.zip", true},
        {"mailto:ivan@example.org", true},
        {"  http://example.org/  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-https://example.org", false},
        {"http://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nx", false},
        {"mailto:", false},
        {"", false},
        {"www.example.org", false},
    };
    for (const Case &c : cases) {
        m_runner->requests.clear();
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(ShellLaunchers::OpenWebAddress(address), c.opened) << c.address;
        // The address arrives trimmed but otherwise unchanged: & and ? stay within the one
        // argument, and an upper-case scheme stays upper-case.
        EXPECT_EQ(calls(), c.opened ? QStringList{QStringLiteral("xdg-open|") + address.trimmed()} : QStringList())
            << c.address;
    }
}

} // namespace
