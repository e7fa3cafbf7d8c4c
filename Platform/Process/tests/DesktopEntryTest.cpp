// The desktop's applications as the process layer finds them: the default application of a
// type, the text editor with its terminal, and the user's message when the desktop's opener
// fails.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/DesktopEntry.h"
#include "Platform/Process/Process.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeDatabase>
#include <gtest/gtest.h>

using namespace Proc;

namespace {

QString script(const QString &relative)
{
    const QString p = TestEnv::writeFile(relative, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);
    return p;
}

// A desktop of the test's own: only the home's folders are read, the recording runner starts
// nothing, and the variables the lookups read are the test's.
class DesktopApps : public testing::Test {
protected:
    void SetUp() override
    {
        auto r = std::make_unique<RecordingRunner>();
        m_runner = r.get();
        m_previous = setRunner(std::move(r));
        // The types of files come from the system's database, read before the data folders
        // are the test's (it reads them again only after some seconds).
        ASSERT_TRUE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).isValid());
        for (const char *v : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "TERMINAL", "VISUAL", "EDITOR"}) {
            m_saved.emplace_back(v, qgetenv(v));
            qunsetenv(v);
        }
        qputenv("XDG_DATA_DIRS", QFile::encodeName(TestEnv::makeDir(QStringLiteral("system/share"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(TestEnv::makeDir(QStringLiteral("system/etc"))));
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        setRunner(std::move(m_previous));
    }
    RecordingRunner &rec() { return *m_runner; }
    static void app(const QString &id, const QString &exec, bool terminal = false)
    {
        TestEnv::writeFile(QStringLiteral(".local/share/applications/") + id,
                           (QStringLiteral("[Desktop Entry]\nType=Application\nName=") + id + QStringLiteral("\nExec=") + exec +
                            (terminal ? QStringLiteral("\nTerminal=true\n") : QStringLiteral("\n")))
                               .toUtf8());
    }
    static void defaults(const QByteArray &lines)
    {
        TestEnv::writeFile(QStringLiteral(".config/mimeapps.list"), "[Added Associations]\ntext/plain=other.desktop\n"
                                                                    "[Default Applications]\n" + lines);
    }
    QString lastStart() const
    {
        return m_runner->requests.empty() ? QString()
                                          : (QStringList{m_runner->requests.back().program} + m_runner->requests.back().arguments).join(u'|');
    }

private:
    RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Runner> m_previous;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

TEST_F(DesktopApps, TheDefaultApplicationIsTheFirstInstalledEntryOfTheListsThenOfTheCache)
{
    app(QStringLiteral("mine.desktop"), QStringLiteral("mine %f"));
    TestEnv::writeFile(QStringLiteral("system/share/applications/kde/kate.desktop"), "[Desktop Entry]\nType=Application\nExec=kate\n");
    defaults("text/plain=gone.desktop;mine.desktop\n");
    EXPECT_EQ(defaultApplication(QStringLiteral("text/plain")), TestEnv::home() + QStringLiteral("/.local/share/applications/mine.desktop"));
    EXPECT_EQ(defaultApplication(QStringLiteral("image/png")), QString());
    // The applications' cache answers a type no list names; an id's dashes may stand for folders.
    TestEnv::writeFile(QStringLiteral("system/share/applications/mimeinfo.cache"), "[MIME Cache]\ntext/x-csrc=kde-kate.desktop;\n");
    EXPECT_EQ(defaultApplication(QStringLiteral("text/x-csrc")), TestEnv::home() + QStringLiteral("/system/share/applications/kde/kate.desktop"));
}

TEST_F(DesktopApps, TheTextEditorIsTheDefaultApplicationOfTextElseTheEditorVariableInATerminal)
{
    const QString file = TestEnv::writeFile(QStringLiteral("Документ.txt"), "x");
    const QString editor = script(QStringLiteral("bin/editor"));
    const QString terminal = script(QStringLiteral("bin/term"));
    struct Case {
        const char *name;
        QString exec;      // the default application's Exec ("" for none)
        bool inTerminal;
        QString terminal;  // $TERMINAL
        QString visual;    // $VISUAL
        bool started;
        QString start;     // program|arguments started
        QString tried;     // beginning of the program named when nothing started
    } cases[] = {
        {"its own program", editor + QStringLiteral(" --new %f"), false, {}, {}, true, editor + QStringLiteral("|--new|") + file, {}},
        {"a file at the end", editor, false, {}, {}, true, editor + u'|' + file, {}},
        {"in the terminal", editor + QStringLiteral(" %F"), true, terminal, {}, true, terminal + QStringLiteral("|-e|") + editor + u'|' + file, {}},
        {"no terminal", editor + QStringLiteral(" %F"), true, {}, {}, false, {}, QStringLiteral("x-terminal-emulator (терминал для editor)")},
        {"a program not there", QStringLiteral("/nonexistent/editor %f"), false, {}, {}, false, {}, QStringLiteral("/nonexistent/editor")},
        {"VISUAL in the terminal", {}, false, terminal, editor + QStringLiteral(" -u"), true, terminal + QStringLiteral("|-e|") + editor + QStringLiteral("|-u|") + file, {}},
        {"nothing at all", {}, false, terminal, {}, false, {}, QStringLiteral("текстового редактора")},
    };
    for (const Case &c : cases) {
        QFile::remove(TestEnv::home() + QStringLiteral("/.config/mimeapps.list"));
        if (!c.exec.isEmpty()) {
            app(QStringLiteral("editor.desktop"), c.exec, c.inTerminal);
            defaults("text/plain=editor.desktop\n");
        }
        c.terminal.isEmpty() ? qunsetenv("TERMINAL") : qputenv("TERMINAL", QFile::encodeName(c.terminal));
        c.visual.isEmpty() ? qunsetenv("VISUAL") : qputenv("VISUAL", QFile::encodeName(c.visual));
        rec().requests.clear();
        const EditorStart s = StartTextEditor(file);
        EXPECT_EQ(s.started, c.started) << c.name;
        EXPECT_EQ(lastStart(), c.start) << c.name;
        EXPECT_TRUE(s.tried.startsWith(c.tried)) << c.name << ": " << s.tried.toStdString();
    }
}

// The opener ends at once with a failure: the user learns what it could not open and which
// program of the type is missing.
TEST_F(DesktopApps, AFailingOpenerIsToldWithTheProgramOfTheType)
{
    const QString file = TestEnv::writeFile(QStringLiteral("Проект/заметка.txt"), "x");
    app(QStringLiteral("broken.desktop"), QStringLiteral("/nonexistent/editor %f"));
    defaults("text/plain=broken.desktop\n");
    rec().exitCodeValue = 4;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось открыть"));
    EXPECT_TRUE(ShellOpen(WinPath::fromNative(file)));
    EXPECT_EQ(lastStart(), QStringLiteral("/usr/bin/xdg-open|") + file);
    QElapsedTimer t;
    t.start();
    while (TestEnv::boxes().pendingAnswers() > 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const QString shown = TestEnv::boxes().shown().back().prompt;
    EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("broken.desktop (/nonexistent/editor) не найдена"))) << shown.toStdString();
    EXPECT_EQ(rec().released, QStringList{QStringLiteral("100")});

    // An opener that succeeds says nothing.
    rec().exitCodeValue = 0;
    EXPECT_TRUE(ShellOpen(WinPath::fromNative(file)));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}
