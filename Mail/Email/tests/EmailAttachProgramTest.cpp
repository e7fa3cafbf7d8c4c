// The program under a virtual X server: a stored letter with two parts, double-clicked in the
// inbox, opens in the letter viewer, whose "Files" tab lists both parts (read from the viewer's
// probe file).

#include "Mail/MailDll/tests/MailDbFixture.h"
#include "tests/support/ProgramRun.h"

#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

// Adds a check for the X tools to the mail database fixture and holds the program run.
class EmailAttachProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so no database is prepared and the test body
        // doesn't run.
        if (const QString tool = ProgramRun::missingXTool(); !tool.isEmpty())
            GTEST_SKIP() << "no " << tool.toStdString();
        MailDb::SetUp();
    }
    ProgramRun::Run run;
};

TEST_F(EmailAttachProgramTest, TheViewersFilesTabListsTheStoredParts)
{
    mailHeader h;
    h.from = QStringLiteral("a@example.ru");
    h.to = QStringLiteral("me@example.ru");
    h.subject = QStringLiteral("С вложениями");
    h.Message = QStringLiteral("текст");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    for (const char *name : {"отчёт.pdf", "data.zip"}) {
        AttachFile a;
        // The names are UTF-8 literals, one of them Cyrillic, so a Latin-1 conversion would garble
        // the first.
        a.fname = QString::fromUtf8(name);
        a.ftype = QStringLiteral("application");
        a.fsubtype = QStringLiteral("octet-stream");
        a.ContentDisposition = QStringLiteral("attachment");
        a.fData = "part";
        h.attFiles << a;
    }
    // Stored before the program starts, so that the letter is already there when the inbox is
    // listed.
    p.StoreLetter(h, QStringLiteral("Inbox"), 100);

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    // Chromium refuses to run as root with its sandbox on, and the virtual display needs no GPU.
    extra.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
    ASSERT_TRUE(run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    // The wait also ends when the process stops, so a failed start doesn't use up the full 90
    // seconds.
    ASSERT_TRUE(ProgramRun::waitFor([this] { return run.readyLines().size() >= 2 || run.process().state() != QProcess::Running; },
                                    90000));
    ASSERT_TRUE(ProgramRun::waitFor([this] { return run.windowShown(QStringLiteral("Почта")); }, 15000));
    // The inbox node of the tree, then a double click on the list's top row.
    for (const auto &[name, clicks] : {std::pair{"Inbox", "1"}, std::pair{"Letter", "2"}}) {
        QStringList at;
        // A line such as "Inbox 120 85" yields the coordinates 120 and 85; with several matches
        // the last one counts.
        for (const QString &line : run.readyLines())
            if (line.startsWith(QLatin1String(name) + u' '))
                at = line.split(u' ').mid(1);
        ASSERT_EQ(at.size(), 2) << name;
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"), QStringLiteral("--repeat"),
                                   QLatin1String(clicks), QStringLiteral("1")}));
        // Gives the program time to react to the click on the tree before the list row is
        // double-clicked.
        QThread::msleep(400);
    }
    ASSERT_TRUE(ProgramRun::waitFor([this] { return run.windowShown(QStringLiteral("Просмотр письма")); }, 20000));
    QString probe;
    EXPECT_TRUE(ProgramRun::waitFor(
        [&] {
            // The file is read again on each poll until a part is listed, since the viewer may
            // write it after its window appears.
            probe = QString::fromUtf8(TestEnv::readFile(run.readyFile() + QStringLiteral(".frmLetter2")));
            return probe.contains(QStringLiteral("Part "));
        },
        15000));
    EXPECT_TRUE(probe.contains(QStringLiteral("FilesTab Files shown\n"))) << probe.toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part отчёт.pdf\n"))) << probe.toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part data.zip\n"))) << probe.toStdString();

    // The first ready line is the process id; the signal goes to the program itself, and the run
    // is then expected to finish.
    ASSERT_EQ(::kill(pid_t(run.readyLines().at(0).toLongLong()), SIGTERM), 0);
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
