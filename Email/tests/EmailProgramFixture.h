#pragma once
// What Email's program tests share: Email started on a virtual X server of its own over a home
// with a mail database the library made, the points and values its probe writes into the ready
// file and into its windows' probe files, the mouse and the keyboard driven there with xdotool,
// an account that sends through an aiosmtpd peer, a person in the address book, and a sent
// letter's parts read back with Python's email package.

#include "Lomdex/cAddressbook.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

class EmailProgram : public MailDb {
protected:
    void SetUp() override
    {
        if (const QString tool = ProgramRun::missingXTool(xTools()); !tool.isEmpty())
            GTEST_SKIP() << "no " << tool.toStdString();
        if (withDatabase()) {
            MailDb::SetUp();
            // The shell's view window shows no folder: Email opens on the unsorted letters,
            // which these tests store.
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Path1"), QString());
        }
    }
    void TearDown() override
    {
        m_run.stop();
        MailDb::TearDown();
    }

    // The X tools every test of the fixture needs; none named: xvfb-run, xdotool and xwininfo.
    virtual QStringList xTools() const { return {}; }
    // False: a fresh home, without Tovrel.ini and Email.mdb.
    virtual bool withDatabase() const { return true; }

    static QString program() { return QStringLiteral(TOVREL_EMAIL_PROGRAM); }

    // Starts Email on its own X server, with its probe unless told otherwise.
    testing::AssertionResult launch(const QStringList &arguments = {}, bool probe = true)
    {
        QProcessEnvironment extra;
        if (probe)
            extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
        if (!m_run.start(program(), arguments, extra))
            return testing::AssertionFailure() << "xvfb-run did not start";
        return testing::AssertionSuccess();
    }

    // launch, then waits until the main window has listed its first folder: the ready file holds
    // Email's process id and its status line.
    testing::AssertionResult start(const QStringList &arguments = {}, bool probe = true)
    {
        if (testing::AssertionResult launched = launch(arguments, probe); !launched)
            return launched;
        ProgramRun::waitFor([this] { return readyLines().size() >= 2 || m_process.state() != QProcess::Running; },
                            90000);
        if (readyLines().size() < 2)
            return testing::AssertionFailure() << "no ready file: " << output();
        m_pid = readyLines().at(0).toLongLong();
        if (m_pid <= 0)
            return testing::AssertionFailure() << "no process id in the ready file";
        return testing::AssertionSuccess();
    }

    // SIGTERM to Email; success when it ended within 30 s.
    testing::AssertionResult endBySigterm()
    {
        if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGTERM) != 0)
            return testing::AssertionFailure() << "no Email to end";
        if (!m_process.waitForFinished(30000))
            return testing::AssertionFailure() << "Email did not end: " << output();
        return testing::AssertionSuccess();
    }
    // Whether the ended Email left by itself with exit code 0.
    testing::AssertionResult endedWell()
    {
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            return testing::AssertionFailure() << "exit code " << m_process.exitCode() << ": " << output();
        return testing::AssertionSuccess();
    }

    // What Email wrote to its standard output and error so far.
    std::string output() { return m_process.readAll().toStdString(); }

    // Whether a window of this title is shown within timeoutMs.
    bool shown(const QString &title, int timeoutMs) const
    {
        return ProgramRun::waitFor([&] { return m_run.windowShown(title); }, timeoutMs);
    }

    // The ready file's lines once it is complete: process id, status line, then with the probe
    // "<name> <x> <y>" points of the main window.
    QStringList readyLines() const { return m_run.readyLines(); }
    // The lines of a window's probe file <ready file>.<window> once its last line is complete,
    // else none.
    QStringList probeLines(const QString &window) const
    {
        const QString text = QString::fromUtf8(TestEnv::readFile(m_run.readyFile() + u'.' + window));
        if (!text.endsWith(u'\n'))
            return {};
        return text.split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits until a window's probe file holds a line for name; its lines then, none when it did
    // not come within timeoutMs.
    QStringList waitForProbe(const QString &window, const QString &name, int timeoutMs = 20000) const
    {
        QStringList lines;
        ProgramRun::waitFor([&] { return !probeValue(lines = probeLines(window), name).isEmpty(); }, timeoutMs);
        return probeValue(lines, name).isEmpty() ? QStringList() : lines;
    }
    // A point of a window's probe file as it stands now (waited for: none when it did not come).
    QStringList pointNow(const QString &window, const QString &name) const
    {
        return probePoint(waitForProbe(window, name), name);
    }
    // What follows the name in the probe line "<name> <rest>"; "" when there is none.
    static QString probeValue(const QStringList &lines, const QString &name)
    {
        for (const QString &line : lines)
            if (line.section(u' ', 0, 0) == name)
                return line.section(u' ', 1);
        return {};
    }
    // The screen point of the probe line "<name> <x> <y>" as {x, y}; none when there is none.
    static QStringList probePoint(const QStringList &lines, const QString &name)
    {
        const QStringList xy = probeValue(lines, name).split(u' ');
        return xy.size() == 2 ? xy : QStringList();
    }

    // Runs xdotool on Email's X server: its output, or a null array when it failed.
    QByteArray xdotool(const QStringList &arguments) const
    {
        QByteArray out;
        if (!m_run.onDisplay(QStringLiteral("xdotool"), arguments, &out))
            return {};
        return out.isNull() ? QByteArray("") : out;
    }
    // Clicks with a mouse button at a probe point, times in a row.
    testing::AssertionResult click(const QStringList &point, int times = 1, const QString &button = QStringLiteral("1")) const
    {
        if (point.size() != 2)
            return testing::AssertionFailure() << "no point to click at";
        QStringList arguments{QStringLiteral("mousemove"), point.at(0), point.at(1), QStringLiteral("click")};
        if (times > 1)
            arguments << QStringLiteral("--repeat") << QString::number(times);
        if (xdotool(arguments << button).isNull())
            return testing::AssertionFailure() << "xdotool could not click at " << point.join(u' ').toStdString();
        return testing::AssertionSuccess();
    }
    testing::AssertionResult click(int x, int y) const { return click({QString::number(x), QString::number(y)}); }
    // Types text with the keyboard where the focus is.
    testing::AssertionResult type(const QString &text) const
    {
        if (xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}).isNull())
            return testing::AssertionFailure() << "xdotool could not type " << text.toStdString();
        return testing::AssertionSuccess();
    }
    // Clicks into a field at its probe point and types text there.
    testing::AssertionResult typeInto(const QStringList &point, const QString &text) const
    {
        if (testing::AssertionResult clicked = click(point); !clicked)
            return clicked;
        return type(text);
    }
    // Presses keys one after another ("Down", "Return", "ctrl+a").
    testing::AssertionResult keys(const QStringList &names) const
    {
        if (xdotool(QStringList{QStringLiteral("key")} + names).isNull())
            return testing::AssertionFailure() << "xdotool could not press " << names.join(u' ').toStdString();
        return testing::AssertionSuccess();
    }

    // The id of the newest window of a title, waited for up to timeoutMs; "" when none came.
    QString window(const QString &title, int timeoutMs = 20000) const
    {
        QByteArray ids;
        ProgramRun::waitFor(
            [&] { return !(ids = xdotool({QStringLiteral("search"), QStringLiteral("--name"), title}).trimmed()).isEmpty(); },
            timeoutMs);
        return QString::fromLatin1(ids.split('\n').last());
    }
    bool focus(const QString &window) const
    {
        return !xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}).isNull();
    }
    // A window's place and size on the screen, waited for up to 10 s; empty when none came.
    QRect geometry(const QString &window) const
    {
        QRect r;
        ProgramRun::waitFor(
            [&] {
                QMap<QByteArray, int> v;
                for (const QByteArray &line :
                     xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split('\n'))
                    if (const int eq = line.indexOf('='); eq > 0)
                        v.insert(line.left(eq), line.mid(eq + 1).toInt());
                r = QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
                return r.width() > 0;
            },
            10000);
        return r.width() > 0 ? r : QRect();
    }

    // A composer on the screen: the points its probe wrote and its window.
    struct Composer {
        QStringList points;
        QString window;
    };
    // Waits for the composer Email shows and focuses its window.
    testing::AssertionResult waitForComposer(Composer &composer) const
    {
        composer.points = waitForProbe(QStringLiteral("frmLetter"), QStringLiteral("Send"));
        if (composer.points.isEmpty())
            return testing::AssertionFailure() << "no composer's points";
        composer.window = window(QStringLiteral("Редактирование письма"));
        if (composer.window.isEmpty())
            return testing::AssertionFailure() << "no composer's window";
        focus(composer.window);
        return testing::AssertionSuccess();
    }
    // Clicks New in the main window and waits for the composer it opens.
    testing::AssertionResult openNewComposer(Composer &composer) const
    {
        if (testing::AssertionResult clicked = click(probePoint(readyLines(), QStringLiteral("New"))); !clicked)
            return clicked;
        return waitForComposer(composer);
    }
    // Types a letter's recipient, subject and text into the composer's fields.
    testing::AssertionResult writeLetter(const Composer &composer, const QString &to, const QString &subject,
                                         const QString &text) const
    {
        for (const auto &[field, value] : {std::pair{"txtTO", to}, std::pair{"txtSubject", subject}, std::pair{"DHTMLEdit1", text}})
            if (testing::AssertionResult typed = typeInto(probePoint(composer.points, QLatin1String(field)), value); !typed)
                return typed << " (" << field << ")";
        return testing::AssertionSuccess();
    }

    // An aiosmtpd peer that takes every letter, and the account "Рабочий" that sends through it.
    testing::AssertionResult sendThroughSmtp()
    {
        m_smtp = std::make_unique<Peers::SmtpPeer>(
            TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
            QStringList{QStringLiteral("--mode"), QStringLiteral("plain")});
        if (!m_smtp->ready())
            return testing::AssertionFailure() << m_smtp->stderrText().toStdString();
        exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], SMTP, SMTPport) VALUES "
                             "('Рабочий', 'box', 'example.org', '127.0.0.1', %1)")
                  .arg(m_smtp->port())});
        return testing::AssertionSuccess();
    }
    Peers::SmtpPeer &smtp() { return *m_smtp; }

    // A fresh address book of one person with these e-mail addresses.
    static void addressBookOf(const QString &fullName, const QStringList &addresses)
    {
        cAddressbook book;
        const QString path = book.GetDatabasename();
        book.CorrectDB(path);
        Dao::Database db = Dao::DBEngine::OpenDatabase(path);
        db.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (%1)").arg(JetSql::quote(fullName)));
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            db.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (%1, 2)")
                           .arg(JetSql::quote(addresses.at(i))));
            db.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, 1, 0)")
                           .arg(i + 1));
        }
        db.Close();
    }

    // The decoded parts of a content type in a letter, as Python's email package reads them.
    static QString partsOfType(const QByteArray &eml, const QString &contentType)
    {
        const QString file = TestEnv::writeFile(QStringLiteral("received.eml"), eml);
        QProcess py;
        py.start(Peers::python(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,email,email.policy\n"
                                 "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                                 "for p in m.walk():\n"
                                 " if p.get_content_type()==sys.argv[2]: sys.stdout.write(p.get_content())\n"),
                  file, contentType});
        py.waitForFinished(20000);
        return QString::fromUtf8(py.readAllStandardOutput());
    }

    ProgramRun::Run m_run;
    QProcess &m_process = m_run.process();
    qint64 m_pid = 0;

private:
    std::unique_ptr<Peers::SmtpPeer> m_smtp;
};
