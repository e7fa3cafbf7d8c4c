// Receiving an account's mailbox as the mail client does it: the account's POP3 window opened by
// the receive run, the list filled (with the sender card of every row looked up in the address
// book), "Выполнить" storing every letter into Email.mdb, the list filled again and the window
// closed. Against fetchmail receiving the same mailbox from the same dovecot on loopback into
// an mbox through an MDA, in the same run. The letters stay on the server, so every run sees
// the whole mailbox.
//
// Counters: letters, the time per letter, the resident peak (this process during the run, the
// child's own peak for fetchmail).

#include "Email/core/MailReceiveRun.h"
#include "Email/core/frmHeaderList.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/cPassw.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/QuentaSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Declared at global scope, because inside the unnamed namespace it would name another variable.
// BM_Fetchmail hands it to posix_spawn, so the child sees the HOME that main has set.
extern char **environ;

namespace {

// Points at a local of main and is set before the benchmarks run. It owns nothing; the directory
// goes away when main returns.
QTemporaryDir *g_home = nullptr;
// Letter n comes from sender n % 97, and the address book holds the even numbers 0 to 96. Of
// letters 1 to 1000, 505 therefore have a known sender and 495 do not, so both outcomes of the
// card's look-up are measured.
constexpr int kSenders = 97;

// A letter of about 2 KB: encoded words in the header, a windows-1251 quoted-printable body.
QByteArray letter(int n)
{
    // Each of the twenty lines carries its own number and the number of the letter, so no two
    // letters have the same body.
    QByteArray body;
    for (int line = 0; line < 20; ++line)
        body += "=C4=EE=E1=F0=FB=E9 =E4=E5=ED=FC! =D1=F2=F0=EE=EA=E0 " + QByteArray::number(line)
                + " =EF=E8=F1=FC=EC=E0 " + QByteArray::number(n) + ".\r\n";
    const QByteArray sender = "sender" + QByteArray::number(n % kSenders) + "@example.org";
    return "Return-Path: <" + sender + ">\r\n"
           "From: =?windows-1251?B?yOLg7SDP5fLw7uI=?= <" + sender + ">\r\n"
           "To: box@example.org\r\n"
           "Subject: =?windows-1251?B?wu7v8O7x?= " + QByteArray::number(n) + "\r\n"
           "Date: Mon, 21 Dec 2026 10:00:00 +0300\r\n"
           "Message-ID: <" + QByteArray::number(n) + "@example.org>\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=windows-1251\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n" + body;
}

// Returns the server whose mailbox holds letters 1 to n, started at the first request and kept
// until the process ends. Both benchmarks thus read one mailbox. A server that failed to start is
// kept as well, so callers check ready() before using it.
DovecotPeer &dovecot(int n)
{
    static std::map<int, std::unique_ptr<DovecotPeer>> peers;
    auto &d = peers[n];
    if (!d) {
        d = std::make_unique<DovecotPeer>(QStringLiteral("box"), QStringLiteral("secret1"));
        d->setTls(false);
        for (int i = 1; i <= n; ++i)
            d->addLetter(letter(i));
        if (d->start()) {
            // The first log-in builds dovecot's indexes; no run should pay for that.
            QProcess warm;
            // The log-in goes without encryption, in line with setTls(false) above. STAT is enough
            // to make the server go through the mailbox, and no letter is fetched.
            warm.start(QStringLiteral("/usr/bin/python3"),
                       {"-c", QStringLiteral("import poplib; p=poplib.POP3('127.0.0.1', %1); p.user('box'); "
                                             "p.pass_('secret1'); p.stat(); p.quit()")
                                  .arg(d->port())});
            warm.waitForFinished(120000);
        }
    }
    return *d;
}

// Reads the VmHWM line, which Linux gives in kilobytes: "VmHWM:   20480 kB" loses its
// six-character label, is trimmed and cut at the first space, and 20480 * 1024 gives 20971520
// bytes. The result is 0 if the file or the line is not there.
qint64 peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Puts VmHWM back to what is resident now, not to zero. The peak of a run therefore includes what
// the process already held, such as Qt and the dovecot helper objects.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// An address book that knows every other sender, each as a person with a name.
void makeAddressBook()
{
    cAddressbook book;
    const QString path = book.GetDatabasename();
    book.CorrectDB(path);
    Dao::Database ab = Dao::DBEngine::OpenDatabase(path);
    // One transaction around the 147 inserts, three for each of the 49 senders, so that they are
    // committed once.
    ab.BeginTrans();
    int id = 0;
    for (int s = 0; s < kSenders; s += 2) {
        // Sender 0 gets id 1, sender 2 gets id 2 and sender 96 gets id 49. The link row uses this
        // number for both the person and the address, which holds only while both tables start
        // empty.
        ++id;  // the n-th person and the n-th address of a fresh book
        ab.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Отправитель %1')").arg(s));
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('sender%1@example.org', 2)")
                       .arg(s));
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %1, 0)")
                       .arg(id));
    }
    ab.CommitTrans();
    ab.Close();
}

// Gives every iteration an empty mail database with a single account. The side files go with the
// database, because a journal left from the old file must not be applied to the new one.
void freshDatabase(Perivo &p, int port)
{
    const QString path = WinPath::toNative(p.GetDatabaseName());
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    p.CorrectDB(p.GetDatabaseName());
    Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    // Both values go into one arg() call, which replaces the places in a single pass, so a "%2"
    // inside the coded password would stay as it is. As the first row of a new table this is the
    // account that OpenAccountMailbox(1) opens.
    db.Execute(QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport) "
                              "VALUES ('Рабочий', 'box', 'example.org', %1, 1, '127.0.0.1', %2)")
                   .arg(JetSql::quote(cPassw::CodePassword(QStringLiteral("secret1"), 1)), QString::number(port)));
    db.Close();
}

// Setting up the database and checking the result happen while the timer is paused. An iteration
// counts only if the list showed n rows and the database then holds n letters.
void BM_ReceiveRun(benchmark::State &state)
{
    const int n = int(state.range(0));
    DovecotPeer &peer = dovecot(n);
    if (!peer.ready()) {
        state.SkipWithError(("dovecot did not start: " + peer.error()).toUtf8().constData());
        return;
    }
    // Makes a page of the list as long as the mailbox, so a single press of cmdOK covers every
    // letter.
    MailSettings::SaveMsgListCount(n);
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Perivo p;
        freshDatabase(p, peer.port());
        Winsock sock;
        MailReceiveRun run(p, sock);
        MailReceiveRun::Hooks hooks;
        int rows = 0;
        // Stands in for showing the window: load and activation are run by hand, with no modal
        // loop. Form_Activate starts the session and fills the list, so the rows can be counted
        // right after it.
        hooks.showWindow = [&](frmHeaderList &w) {
            w.runLoad();
            w.Form_Activate();
            rows = w.ListView1->ListItems().Count();
            // Sub-item 4 is the delete mark. Clearing it in each row before the click matters
            // because the click copies the marks into the session, and a letter deleted here would
            // be missing from the next run.
            for (int i = 1; i <= rows; ++i)
                w.ListView1->ListItems().Item(i)->setSubItemReportIcon(4, QStringLiteral("UnCheck"));
            // The button stays disabled when the session did not start or the mailbox is empty.
            // Nothing is stored then, and the check after the run reports it.
            if (w.cmdOK->isEnabled())
                w.cmdOK->click();
        };
        run.setHooks(hooks);
        run.setReplyTimeout(60000);
        resetPeak();
        state.ResumeTiming();
        run.OpenAccountMailbox(1);
        state.PauseTiming();
        // Read before the checking query below, so that its memory does not count.
        peak = peakResident();
        Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Letters"), Dao::dbOpenSnapshot);
        const int stored = rs.eof() ? 0 : rs.value(QStringLiteral("n")).toInt();
        rs.Close();
        db.Close();
        if (rows != n || stored != n) {
            state.SkipWithError(QStringLiteral("listed %1 and stored %2 of %3").arg(rows).arg(stored).arg(n)
                                    .toUtf8().constData());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["letters"] = n;
    state.counters["peak_MB"] = double(peak) / (1024 * 1024);
    // The rate is letters over seconds, and kInvert turns it round: 1000 letters in 20 s are 50
    // per second, shown as 0.02 s per letter.
    state.counters["per_letter"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
}

void BM_Fetchmail(benchmark::State &state)
{
    const int n = int(state.range(0));
    DovecotPeer &peer = dovecot(n);
    const QString fetchmail = QStandardPaths::findExecutable(QStringLiteral("fetchmail"));
    if (fetchmail.isEmpty() || !peer.ready()) {
        state.SkipWithError("fetchmail or dovecot is missing");
        return;
    }
    const QString mbox = g_home->path() + QStringLiteral("/fetchmail-%1.mbox").arg(n);
    const QString mda = g_home->path() + QStringLiteral("/to-mbox.sh");
    const QString rc = g_home->path() + QStringLiteral("/fetchmailrc");
    {
        QFile m(mda);
        m.open(QIODevice::WriteOnly);
        // The script runs once per letter, with the letter on its standard input and the mbox path
        // as its first argument. It appends a fixed "From " line, the letter and an empty line;
        // the count after the run relies on that fixed line.
        m.write("#!/bin/sh\n{ printf 'From MAILER-DAEMON Thu Jan  1 00:00:00 1970\\n'; cat; printf '\\n'; } >> \"$1\"\n");
        m.close();
        QFile::setPermissions(mda, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile f(rc);
        f.open(QIODevice::WriteOnly);
        // "keep" leaves the letters on the server, "fetchall" takes them even if they were seen
        // before, and the empty sslproto keeps the connection plain, as the server has TLS off.
        f.write("set no syslog\n"
                "poll 127.0.0.1 with protocol POP3 and port " + QByteArray::number(peer.port()) + "\n"
                "  user \"box\" there with password \"secret1\"\n"
                "  options fetchall keep sslproto '' mda \"" + mda.toUtf8() + " " + mbox.toUtf8() + "\"\n");
        f.close();
        // fetchmail refuses a control file that others can read, since it holds a password.
        QFile::setPermissions(rc, QFile::ReadOwner | QFile::WriteOwner);
    }
    // These arrays must live as long as argv, which only points into their bytes.
    const QByteArray exe = fetchmail.toUtf8(), rcPath = rc.toUtf8(), ids = (g_home->path() + "/fetchids").toUtf8();
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The script appends, so an mbox left from an earlier iteration would add to the count.
        // The file of seen ids goes too, so that each run starts without a memory of the last.
        QFile::remove(mbox);
        QFile::remove(QString::fromUtf8(ids));
        // --nodetach keeps fetchmail in the foreground, so waiting for the child means waiting for
        // the whole transfer.
        std::vector<char *> argv{const_cast<char *>(exe.constData()), const_cast<char *>("-f"),
                                 const_cast<char *>(rcPath.constData()), const_cast<char *>("--nodetach"),
                                 const_cast<char *>("--silent"), const_cast<char *>("--idfile"),
                                 const_cast<char *>(ids.constData()), nullptr};
        state.ResumeTiming();
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        const bool started = posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv.data(), environ) == 0;
        const bool finished = started && wait4(pid, &status, 0, &usage) == pid;
        state.PauseTiming();
        // Linux gives ru_maxrss in kilobytes. If the spawn failed, the zeroed usage makes this 0.
        peak = qint64(usage.ru_maxrss) * 1024;
        QFile box(mbox);
        // The first "From " line has no line break before it, so 1000 letters give 999 matches
        // plus one. A missing mbox counts as 0.
        const qsizetype letters = box.open(QIODevice::ReadOnly) ? box.readAll().count("\nFrom MAILER-DAEMON") + 1 : 0;
        if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || letters != n) {
            state.SkipWithError(QStringLiteral("fetchmail did not fetch every letter (%1 of %2, status %3)")
                                    .arg(letters).arg(n).arg(status).toUtf8().constData());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["letters"] = n;
    state.counters["peak_MB"] = double(peak) / (1024 * 1024);
    state.counters["per_letter"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
}

// Real time is used because much of the work is waiting for the server or done in a child process,
// and this process's own CPU time would leave that out.
void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Fetchmail)->Apply(sizes);
BENCHMARK(BM_ReceiveRun)->Apply(sizes);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_home = &home;
    // The environment has to be set before QApplication and before any path or setting is read, so
    // that everything is written under the temporary directory and not in the user's home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/run")).toUtf8());
    // Lets the forms be built on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir(home.path()).mkpath(QStringLiteral("Проекты"));
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QDir(home.path()).mkpath(QStringLiteral(".config/Tovrel"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QApplication app(argc, argv);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"),
                             WinPath::fromNative(home.path() + QStringLiteral("/Проекты")));
    // Made once for all runs: freshDatabase replaces only the mail database, so the address book
    // stays the same from one iteration to the next.
    makeAddressBook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
