// The program under a virtual X server with a home holding an Email.mdb of letters the library
// stored: the inbox is picked in the folder tree, a letter is opened from the list, its part is
// saved through the part list's "Сохранить" and the save dialog, and the saved bytes are the
// part's.

#include "Lomdex/cAddressbook.h"
#include "Mail/MailDll/formats/DateTime.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "tests/support/ProgramRun.h"

#include <QFile>
#include <QPoint>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

using ProgramRun::waitFor;

// Fixture for tests that look at stored letters. Each test fills the database first and starts the
// program itself, as the letters have to be there when it loads its folders and lists.
class EmailViewProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        // Checked before the database is set up; the first tool not found on the path skips the
        // test and is named in the message.
        for (const char *tool : {"xvfb-run", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << "no " << tool;
        MailDb::SetUp();
    }

    QByteArray xdotool(const QStringList &arguments)
    {
        // A null result marks a failed command, an empty one a command without output; click
        // relies on this difference.
        QByteArray out;
        if (!run.onDisplay(QStringLiteral("xdotool"), arguments, &out))
            return {};
        return out.isNull() ? QByteArray("") : out;
    }
    // Looks for a ready line of exactly three words, so "Letter 210 340" gives the point 210, 340
    // and the line with the process id is passed over. A name not found gives -1, -1, which
    // callers test through x.
    QPoint point(const QString &name) const
    {
        for (const QString &line : run.readyLines()) {
            const QStringList w = line.split(u' ');
            if (w.size() == 3 && w.at(0) == name)
                return {w.at(1).toInt(), w.at(2).toInt()};
        }
        return {-1, -1};
    }
    // Moves and clicks in a single xdotool call. A failed ASSERT in here leaves this helper but
    // not the test that called it, so later steps still run and may report failures that follow
    // from the first.
    void click(const QString &name, const char *button = "1")
    {
        const QPoint p = point(name);
        ASSERT_GE(p.x(), 0) << "no point for " << name.toStdString();
        ASSERT_FALSE(xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                              QStringLiteral("click"), QLatin1String(button)})
                         .isNull());
        // Gives the program time to react, since the next click often depends on what this one
        // opened or selected.
        QThread::msleep(400);
    }

    ProgramRun::Run run;
};

TEST_F(EmailViewProgramTest, OpensALetterFromTheTreeAndTheListAndSavesItsPart)
{
    QByteArray bytes;
    // Runs through all 256 byte values and then the first 44 again, so zero bytes, line ends and
    // bytes above 127 all have to survive storing and saving.
    for (int i = 0; i < 300; ++i)
        bytes += char(i % 256);
    bytes += "\r\nend\x00\xFF";
    mailHeader older;
    older.from = QStringLiteral("a@example.ru");
    older.to = QStringLiteral("me@example.ru");
    older.subject = QStringLiteral("старое");
    older.Message = QStringLiteral("без вложений");
    older.strDate = DateTime::CovertDateTime(QStringLiteral("Mon, 1 Jan 2024 09:00:00 +0000"));
    p.StoreLetter(older, QStringLiteral("Inbox"), 100);
    // Starts as a copy of the older letter and keeps its sender and recipient. The date a month
    // later makes it the newest letter of the Inbox, the one the Letter point refers to.
    mailHeader h = older;
    h.subject = QStringLiteral("Отчёт с вложением");
    h.Message = QStringLiteral("Текст письма");
    h.strDate = DateTime::CovertDateTime(QStringLiteral("Thu, 1 Feb 2024 09:00:00 +0000"));
    AttachFile a;
    a.ftype = QStringLiteral("application");
    a.fsubtype = QStringLiteral("octet-stream");
    a.fname = QStringLiteral("данные.bin");
    a.ContentDisposition = QStringLiteral("attachment");
    a.fData = bytes;
    h.attFiles = {a};
    p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1")});
    // A letter in another folder, so the list has something to leave out when the Inbox is picked.
    mailHeader sent = older;
    sent.subject = QStringLiteral("отправленное");
    p.StoreLetter(sent, QStringLiteral("Sent"), 100);

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    // The HTML view's engine has no sandbox as root under a virtual X server.
    extra.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
    ASSERT_TRUE(run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    // A program that ends early also ends the wait; the check after it then fails and prints the
    // program's output.
    ASSERT_TRUE(waitFor([this] { return run.readyLines().size() >= 2 || run.process().state() != QProcess::Running; },
                        90000));
    ASSERT_GE(run.readyLines().size(), 2) << run.process().readAll().toStdString();
    ASSERT_TRUE(waitFor([this] { return run.windowShown(QStringLiteral("Почта")); }, 15000));

    click(QStringLiteral("Inbox"));   // the folder in the tree
    click(QStringLiteral("Letter"));  // the newest letter of the list
    click(QStringLiteral("Files"));   // the part list
    click(QStringLiteral("Parts"));   // its first part
    // The left click before this one selected the part; the right click opens its menu, in which
    // Down and Return choose the entry by keyboard.
    click(QStringLiteral("Parts"), "3");
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});  // "Сохранить"
    ASSERT_TRUE(waitFor([this] { return run.windowShown(QStringLiteral("Сохранение прикреплённого файла")); }, 15000));
    const QString target = TestEnv::home() + QStringLiteral("/saved-part.bin");
    QThread::msleep(500);
    // Selects the name already in the dialog's field so that the typed path replaces it and is not
    // added to it.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), target});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The file can exist before it is fully written, so the wait is for its size; the contents are
    // compared only afterwards.
    EXPECT_TRUE(waitFor([&] { return QFileInfo(target).size() == bytes.size(); }, 15000));
    EXPECT_EQ(TestEnv::readFile(target), bytes);

    // The signal call succeeding also shows that the program was still alive after the save.
    ASSERT_EQ(::kill(pid_t(run.readyLines().at(0).toLongLong()), SIGTERM), 0);
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

TEST_F(EmailViewProgramTest, ADoubleClickedLetterOpensInTheViewerWhoseArrowsStepThroughTheFolder)
{
    // Three letters that differ in address, subject and day but share the sender's name. The
    // differing addresses let the test tell which letter the viewer shows.
    for (const char *day : {"1", "2", "3"}) {
        mailHeader h;
        h.from = QStringLiteral("Пётр Иванов <petr%1@example.ru>").arg(QLatin1String(day));
        h.to = QStringLiteral("me@example.ru");
        h.subject = QStringLiteral("письмо %1").arg(QLatin1String(day));
        h.Message = QStringLiteral("рТЙЧЕФ");  // "Привет" in KOI8-R, stored undecoded
        h.strDate = DateTime::CovertDateTime(QStringLiteral("Mon, %1 Jan 2024 09:00:00 +0000").arg(QLatin1String(day)));
        p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    }
    // The sender panel takes the name from the address book.
    cAddressbook book;
    // The address book is brought into shape through its own class before rows are added to it
    // directly.
    book.CorrectDB(book.GetDatabasename());
    Dao::Database ab = Dao::DBEngine::OpenDatabase(book.GetDatabasename());
    ab.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Пётр Иванов')"));
    // The three addresses belong to one person, owner 1. The day doubles as the resource key,
    // which works because the rows go into an empty table in the order 1, 2, 3.
    for (const char *day : {"1", "2", "3"}) {
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('petr%1@example.ru', 2)").arg(QLatin1String(day)));
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, 1, 0)").arg(QLatin1String(day)));
    }
    ab.Close();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    extra.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
    ASSERT_TRUE(run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    ASSERT_TRUE(waitFor([this] { return run.readyLines().size() >= 2 || run.process().state() != QProcess::Running; },
                        90000));
    ASSERT_TRUE(waitFor([this] { return run.windowShown(QStringLiteral("Почта")); }, 15000));
    click(QStringLiteral("Inbox"));
    const QPoint letter = point(QStringLiteral("Letter"));
    ASSERT_GE(letter.x(), 0);
    // Both presses come from one xdotool call so they are close enough to count as a double click.
    // Two calls of click would be at least 400 ms apart.
    xdotool({QStringLiteral("mousemove"), QString::number(letter.x()), QString::number(letter.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([this] { return run.windowShown(QStringLiteral("Просмотр письма")); }, 20000));

    // The viewer's probe: its arrows and what it shows.
    QStringList lines;
    // Searches the last snapshot in lines, not the file, so reread has to come first. The space
    // after the name keeps Text from matching the TextTab line, and the whole rest of the line is
    // returned because a value such as the sender contains spaces.
    const auto probe = [&](const QString &name) {
        for (const QString &l : lines)
            if (l.startsWith(name + u' '))
                return l.mid(name.size() + 1);
        return QString();
    };
    // Replaces the snapshot as a whole; the waits below call it on each attempt to see what the
    // viewer has written since.
    const auto reread = [&] {
        lines = QString::fromUtf8(TestEnv::readFile(run.readyFile() + QStringLiteral(".frmLetter2"))).split(u'\n');
    };
    ASSERT_TRUE(waitFor([&] { reread(); return !probe(QStringLiteral("Next")).isEmpty(); }, 15000));
    QThread::msleep(1000);  // the window placed over its owner writes its points again
    reread();
    // Only the common beginning is checked, as the test does not assume which of the three letters
    // was opened. The full value is kept to recognise the same letter later.
    const QString first = probe(QStringLiteral("Sender"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("Пётр Иванов <petr"))) << first.toStdString();
    EXPECT_EQ(probe(QStringLiteral("Name")), QStringLiteral("Пётр Иванов"));
    const int at = probe(QStringLiteral("Position")).toInt();
    // A missing or unreadable Position converts to 0, so this also catches a viewer that did not
    // report one.
    ASSERT_GE(at, 1);
    // Next from any letter but the last, else Previous; then back again.
    const QString there = at < 3 ? QStringLiteral("Next") : QStringLiteral("Previous");
    const QString back = at < 3 ? QStringLiteral("Previous") : QStringLiteral("Next");
    // One step away and one back, with the position expected after each. From position 1 that is
    // Next to 2 and Previous to 1; from position 3 it is Previous to 2 and Next to 3, so the test
    // never steps past an end of the folder.
    for (const auto &[arrow, position] : {std::pair{there, at < 3 ? at + 1 : at - 1}, std::pair{back, at}}) {
        // The arrow's point is taken from the newest snapshot on each pass, because the waits in
        // this loop keep refreshing it.
        const QStringList w = probe(arrow).split(u' ');
        ASSERT_EQ(w.size(), 2) << arrow.toStdString();
        // Moving, pressing and releasing are separate calls with pauses, so the arrow sees the
        // pointer arrive and the button held for a moment before it is let go.
        xdotool({QStringLiteral("mousemove"), w.at(0), w.at(1)});
        QThread::msleep(300);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QThread::msleep(150);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(waitFor([&] { reread(); return probe(QStringLiteral("Position")).toInt() == position; }, 10000))
            << arrow.toStdString() << " " << lines.join(u'|').toStdString();
    }
    // The same position alone could still show another letter's data; the sender's address,
    // different in each letter, confirms the return to the first one.
    EXPECT_EQ(probe(QStringLiteral("Sender")), first);
    // A right click on tab "Текст", then "Кодировка" and "КОИ-8" by keys: the text reads right.
    EXPECT_EQ(probe(QStringLiteral("Text")), QStringLiteral("рТЙЧЕФ"));
    const QStringList tab = probe(QStringLiteral("TextTab")).split(u' ');
    ASSERT_EQ(tab.size(), 2) << lines.join(u'|').toStdString();
    xdotool({QStringLiteral("mousemove"), tab.at(0), tab.at(1), QStringLiteral("click"), QStringLiteral("3")});
    QThread::msleep(500);
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Down"),
             QStringLiteral("Return")});
    // The snapshot is refreshed until the viewer reports the decoded text, since the change of
    // encoding takes effect some time after the key presses return.
    EXPECT_TRUE(waitFor([&] { reread(); return probe(QStringLiteral("Text")) == QStringLiteral("Привет"); }, 10000))
        << lines.join(u'|').toStdString();
    // At most the letter the main window showed is marked; the viewer marks none it steps through.
    EXPECT_LE(count(QStringLiteral("SELECT key FROM Letters WHERE Read=True")), 1);

    ASSERT_EQ(::kill(pid_t(run.readyLines().at(0).toLongLong()), SIGTERM), 0);
    // Waits for the program to end after the signal, so an exit that hangs fails the test.
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
