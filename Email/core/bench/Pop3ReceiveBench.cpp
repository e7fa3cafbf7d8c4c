// Receiving a whole mailbox over POP3 from the project's POP3 test server on loopback:
// the mail client's session (TOP of every letter and LIST for the list, then RETR, storing
// into Email.mdb and DELE for every letter, QUIT) against fetchmail fetching the same mailbox
// from the same server and handing every letter to an MDA, in the same run.
//
// Counters: letters received, the seconds spent storing into Email.mdb (so the protocol's share
// shows) and the time per letter.
//
// The same against a real dovecot on loopback (a Maildir of 1,000 and of 10,000 letters, plain
// POP3): the mail client's session receiving every letter into Email.mdb, the letters left on
// the server, against fetchmail receiving the same mailbox into an mbox (keep, fetchall), with
// the peak memory of each: the resident peak of this process during the session, the child's
// own peak for fetchmail.
//
// And the whole receive run of the mail client against the same dovecot of 1,000 letters: the
// account's POP3 window opened by the receive run, the list filled (each row's sender card
// looked up in an address book that knows every other sender), "Выполнить" storing every letter
// (left on the server), the list filled again and the window closed; beside it
// BM_DovecotFetchmail/1000.

#include "Perivo/Perivo.h"
#include "Email/core/MailReceiveRun.h"
#include "Email/core/Pop3Session.h"
#include "Email/core/frmHeaderList.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/cPassw.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/Peers.h"
#include "tests/support/ResidentPeak.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Handed to posix_spawn so that fetchmail inherits the HOME set in main. It must be declared
// outside the unnamed namespace, where it would name a different variable.
extern char **environ;

namespace {

// Points to a local of main and is set before the benchmarks run. The servers kept in static maps
// outlive that directory object, so their destructors must not use this pointer.
QTemporaryDir *g_home = nullptr;

QString sourcePath(const QString &relative)
{
    // The macro has to expand to a string literal, since it is joined with the slash at compile
    // time.
    return QStringLiteral(TOVREL_SOURCE_DIR "/") + relative;
}

// A letter of about 2 KB as mail programs write them: encoded words in the header, a Cyrillic
// text body in windows-1251, quoted-printable.
QByteArray letter(int n)
{
    // The line and letter numbers make the bodies differ from each other while the size stays
    // nearly the same.
    QByteArray body;
    for (int line = 0; line < 20; ++line)
        body += "=C4=EE=E1=F0=FB=E9 =E4=E5=ED=FC! =D1=F2=F0=EE=EA=E0 " + QByteArray::number(line)
                + " =EF=E8=F1=FC=EC=E0 " + QByteArray::number(n) + ".\r\n";
    // The remainder gives 97 senders, the same range that makeAddressBook halves: letter 99 comes
    // from sender2, who is in the book, and letter 98 from sender1, who is not.
    return "Return-Path: <sender" + QByteArray::number(n % 97) + "@example.org>\r\n"
           "Received: from mx.example.org by pop.example.org; Mon, 21 Dec 2026 10:00:00 +0300\r\n"
           "From: =?windows-1251?B?yOLg7SDP5fLw7uI=?= <sender" + QByteArray::number(n % 97) + "@example.org>\r\n"
           "To: box@example.org\r\n"
           "Subject: =?windows-1251?B?wu7v8O7x?= " + QByteArray::number(n) + "\r\n"
           "Date: Mon, 21 Dec 2026 10:00:00 +0300\r\n"
           "Message-ID: <" + QByteArray::number(n) + "@example.org>\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=windows-1251\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n" + body;
}

// The POP3 test server serving n letters; it deletes nothing from its folder, so every session
// sees the whole mailbox again.
class Mailbox {
public:
    // Writes the letters to disk first and then starts the server on their folder. A failed start
    // is kept in m_ready for the benchmarks to check.
    explicit Mailbox(int n) : m_n(n)
    {
        const QString dir = g_home->path() + QStringLiteral("/pop3-%1").arg(n);
        QDir().mkpath(dir);
        for (int i = 1; i <= n; ++i) {
            // Padding to six digits makes the order of the names the order of the numbers: letter
            // 12 is 000012.eml.
            QFile f(dir + QStringLiteral("/%1.eml").arg(i, 6, 10, QLatin1Char('0')));
            if (f.open(QIODevice::WriteOnly))
                f.write(letter(i));
        }
        // The log lies beside the letters' folder, not in it, so it is not among the files to be
        // served.
        m_log = dir + QStringLiteral(".log");
        m_port = Peers::freePort();
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_ready = Peers::startPythonServer(m_proc, sourcePath(QStringLiteral("Email/core/tests/server/pop3_server.py")),
                                           {"--port", QString::number(m_port), "--letters", dir, "--log", m_log,
                                            "--user", "box", "--password", "secret1"});
    }
    ~Mailbox()
    {
        // The wait lets the killed server end before its QProcess is destroyed.
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    int size() const { return m_n; }
    // Forgets what the last session did.
    void reset() const
    {
        // Called before each run; otherwise deleted() could count letters of an earlier session
        // and pass a run that deleted too few.
        QFile::remove(m_log);
        QFile::remove(m_log + QStringLiteral(".deleted"));
    }
    // Letters the last session deleted with its QUIT.
    int deleted() const
    {
        QFile f(m_log + QStringLiteral(".deleted"));
        // The server's list holds one line for each deleted letter; no list means that none was
        // deleted.
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    int m_n;
    int m_port = 0;
    QString m_log;
    QProcess m_proc;
    bool m_ready = false;
};

Mailbox &mailbox(int n)
{
    // One server for each mailbox size, started at first use and shared by BM_Pop3Session and
    // BM_Fetchmail. A server that failed to start stays in the map, so it is not tried again.
    static std::map<int, std::unique_ptr<Mailbox>> boxes;
    auto &b = boxes[n];
    if (!b)
        b = std::make_unique<Mailbox>(n);
    return *b;
}

void freshDatabase(Perivo &p)
{
    const QString path = WinPath::toNative(p.GetDatabaseName());
    // SQLite keeps its journals beside the database under these suffixes. One left from the
    // previous run would belong to a file that no longer exists, so they go together with it.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    p.CorrectDB(p.GetDatabaseName());
}

// Each iteration receives the whole mailbox into an empty database. Preparation and checks lie
// between PauseTiming and ResumeTiming, so the measured part is mainly the session from log-in to
// QUIT.
void BM_Pop3Session(benchmark::State &state)
{
    Mailbox &box = mailbox(int(state.range(0)));
    if (!box.ready()) {
        state.SkipWithError("the POP3 test server did not start");
        return;
    }
    double storeSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.reset();
        Perivo p;
        freshDatabase(p);
        Winsock sock;
        Pop3Session s(p, sock);
        s.User = QStringLiteral("box");
        s.Password = QStringLiteral("secret1");
        s.POPserver = QStringLiteral("127.0.0.1");
        s.POPport = box.port();
        s.strEmail = QStringLiteral("box@example.org");
        // Set to the mailbox size so that the listing covers all letters and not just a part of
        // them.
        s.MsgListCount = box.size();
        s.setReplyTimeout(30000);
        QElapsedTimer storeTimer;
        qint64 storeNs = 0;
        s.setStore([&](mailHeader &h, qint32 size, const std::function<void(Dao::Database &)> &alsoStore) {
            // The timer restarts at each letter, so the sum holds only the time inside
            // StoreLetter: 1000 letters at 2 ms each add up to 2 s, and the rest of the run is
            // protocol and parsing.
            storeTimer.start();
            const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), size, {}, false, 0, s.strEmail, alsoStore);
            storeNs += storeTimer.nsecsElapsed();
            return key;
        });
        state.ResumeTiming();
        // The chain stops at the first failure, so Execute runs only on a session that Start has
        // listed.
        const bool ok = s.Start() && s.Execute() && s.finished();
        state.PauseTiming();
        storeSeconds += double(storeNs) / 1e9;
        // The session's own success is not enough: the server must also have recorded as many
        // deletions as there are letters.
        if (!ok || box.deleted() != box.size()) {
            state.SkipWithError("the session did not receive and delete every letter");
            return;
        }
        // The library stops the timer itself at the end of the loop and expects it to be running,
        // so each pause needs its resume.
        state.ResumeTiming();
    }
    state.counters["letters"] = box.size();
    state.counters["store_s"] = benchmark::Counter(storeSeconds, benchmark::Counter::kAvgIterations);
    // The rate is letters times iterations divided by the time, and kInvert turns it over: 1000
    // letters in 2 s are 500 a second, shown as 0.002 s per letter.
    state.counters["per_letter"] = benchmark::Counter(double(box.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

void BM_Fetchmail(benchmark::State &state)
{
    Mailbox &box = mailbox(int(state.range(0)));
    const QString fetchmail = QStandardPaths::findExecutable(QStringLiteral("fetchmail"));
    if (fetchmail.isEmpty() || !box.ready()) {
        state.SkipWithError("fetchmail or the POP3 test server is missing");
        return;
    }
    const QString rc = g_home->path() + QStringLiteral("/fetchmailrc");
    {
        QFile f(rc);
        f.open(QIODevice::WriteOnly);
        // "no keep" makes fetchmail delete what it fetched, as the session above does, and the
        // empty sslproto keeps it from switching to TLS. The MDA throws the letters away, so no
        // storing is included here, unlike in BM_Pop3Session.
        f.write("set no syslog\n"
                "poll 127.0.0.1 with protocol POP3 and port " + QByteArray::number(box.port()) + "\n"
                "  user \"box\" there with password \"secret1\"\n"
                "  options fetchall no keep sslproto '' mda \"cat > /dev/null\"\n");
        f.close();
        // fetchmail refuses a control file that others than its owner can access.
        QFile::setPermissions(rc, QFile::ReadOwner | QFile::WriteOwner);
    }
    for (auto _ : state) {
        state.PauseTiming();
        box.reset();
        QProcess proc;
        // Merged so that the failure message below also contains what fetchmail wrote to its error
        // output.
        proc.setProcessChannelMode(QProcess::MergedChannels);
        state.ResumeTiming();
        // Started with the timer running, so the launch of the process is part of the result.
        proc.start(fetchmail, {"-f", rc, "--nodetach", "--silent", "--idfile", g_home->path() + "/fetchids"});
        const bool finished = proc.waitForFinished(-1);
        state.PauseTiming();
        if (!finished || proc.exitCode() != 0 || box.deleted() != box.size()) {
            state.SkipWithError(("fetchmail did not fetch every letter: " + proc.readAll()).constData());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["letters"] = box.size();
    state.counters["per_letter"] = benchmark::Counter(double(box.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

// dovecot serving n letters; the sessions below keep them, so every run sees the whole box.
DovecotPeer &dovecot(int n)
{
    // One peer for each size, shared by the three dovecot benchmarks. The letters are added only
    // once, so a session that deleted them would leave the later benchmarks with an empty box.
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
            // A plain log-in with STAT makes dovecot read the whole box, which builds the indexes.
            // It runs while the peer is being made, before the timed loop of whichever benchmark
            // asks first.
            warm.start(QStringLiteral("/usr/bin/python3"),
                       {"-c", QStringLiteral("import poplib; p=poplib.POP3('127.0.0.1', %1); p.user('box'); "
                                             "p.pass_('secret1'); p.stat(); p.quit()")
                                  .arg(d->port())});
            warm.waitForFinished(120000);
        }
    }
    return *d;
}

void BM_DovecotSession(benchmark::State &state)
{
    DovecotPeer &peer = dovecot(int(state.range(0)));
    if (!peer.ready()) {
        state.SkipWithError(("dovecot did not start: " + peer.error()).toUtf8().constData());
        return;
    }
    const int n = int(state.range(0));
    qint64 peak = 0, grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Perivo p;
        freshDatabase(p);
        Winsock sock;
        Pop3Session s(p, sock);
        s.User = peer.user();
        s.Password = peer.password();
        s.POPserver = QStringLiteral("127.0.0.1");
        s.POPport = peer.port();
        s.strEmail = QStringLiteral("box@example.org");
        s.MsgListCount = n;
        s.setReplyTimeout(60000);
        // The peak is reset after the database and the session have been set up, so neither the
        // setup nor earlier benchmarks raise it. The value read next is the base: 80 MB before and
        // a peak of 95 MB give grown_MB 15.
        ResidentPeak::reset();
        const qint64 before = ResidentPeak::bytes();
        state.ResumeTiming();
        bool ok = s.Start();
        // The items exist only after Start, and Execute acts on their remove marks, so the marks
        // must be cleared between the two. After a failed Start the loop does no harm, as ok then
        // keeps Execute from running.
        for (Pop3Item &item : s.items)
            item.remove = false;  // the box stays whole for the next run
        ok = ok && s.Execute() && s.finished();
        state.PauseTiming();
        // Read before the check and before the objects are destroyed, so it covers just the
        // session.
        peak = ResidentPeak::bytes();
        grown = peak - before;
        if (!ok) {
            state.SkipWithError("the session did not receive every letter");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["letters"] = n;
    state.counters["peak_MB"] = double(peak) / (1024 * 1024);
    state.counters["grown_MB"] = double(grown) / (1024 * 1024);
    state.counters["per_letter"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
}

void BM_DovecotFetchmail(benchmark::State &state)
{
    DovecotPeer &peer = dovecot(int(state.range(0)));
    const QString fetchmail = QStandardPaths::findExecutable(QStringLiteral("fetchmail"));
    if (fetchmail.isEmpty() || !peer.ready()) {
        state.SkipWithError("fetchmail or dovecot is missing");
        return;
    }
    const int n = int(state.range(0));
    const QString mbox = g_home->path() + QStringLiteral("/fetchmail-%1.mbox").arg(n);
    const QString mda = g_home->path() + QStringLiteral("/to-mbox.sh");
    const QString rc = g_home->path() + QStringLiteral("/fetchmailrc-dovecot");
    {
        QFile m(mda);
        m.open(QIODevice::WriteOnly);
        // The script appends one letter to the file named by its first argument, with a separator
        // line before it and a blank line after it, which makes the file an mbox.
        // BM_DovecotFetchmail later counts these separators.
        m.write("#!/bin/sh\n{ printf 'From MAILER-DAEMON Thu Jan  1 00:00:00 1970\\n'; cat; printf '\\n'; } >> \"$1\"\n");
        // Closed before use: the text must be on disk, and Linux does not run a file that is still
        // open for writing.
        m.close();
        QFile::setPermissions(mda, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile f(rc);
        f.open(QIODevice::WriteOnly);
        // "keep" leaves the letters on the server for the next benchmark, and "fetchall" takes
        // them even if they were seen before.
        f.write("set no syslog\n"
                "poll 127.0.0.1 with protocol POP3 and port " + QByteArray::number(peer.port()) + "\n"
                "  user \"box\" there with password \"secret1\"\n"
                "  options fetchall keep sslproto '' mda \"" + mda.toUtf8() + " " + mbox.toUtf8() + "\"\n");
        f.close();
        QFile::setPermissions(rc, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Named variables, not temporaries, because argv holds bare pointers into them for the length
    // of the loop.
    const QByteArray exe = fetchmail.toUtf8(), rcPath = rc.toUtf8(), ids = (g_home->path() + "/fetchids-dovecot").toUtf8();
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The script only appends, so letters of an earlier run would be counted again.
        QFile::remove(mbox);
        QFile::remove(QString::fromUtf8(ids));
        // posix_spawn wants pointers to non-const char but does not change the strings, hence the
        // casts. The closing null pointer ends the list.
        std::vector<char *> argv{const_cast<char *>(exe.constData()), const_cast<char *>("-f"),
                                 const_cast<char *>(rcPath.constData()), const_cast<char *>("--nodetach"),
                                 const_cast<char *>("--silent"), const_cast<char *>("--idfile"),
                                 const_cast<char *>(ids.constData()), nullptr};
        state.ResumeTiming();
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        const bool started = posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv.data(), environ) == 0;
        // wait4 reports the resource use of this one child, which QProcess does not offer.
        const bool finished = started && wait4(pid, &status, 0, &usage) == pid;
        state.PauseTiming();
        // Linux gives ru_maxrss in kilobytes; the peak is kept in bytes like that of the sessions.
        peak = qint64(usage.ru_maxrss) * 1024;
        QFile box(mbox);
        // The first separator has no line break before it and is missed by the search, hence the
        // 1: a file of three letters gives two hits and the count 3.
        const qsizetype letters = box.open(QIODevice::ReadOnly) ? box.readAll().count("\nFrom MAILER-DAEMON") + 1 : 0;
        // The exit status has a meaning only if the process ended by itself, so WIFEXITED is asked
        // first.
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

// An address book that knows every other sender, each as a person with a name.
void makeAddressBook()
{
    cAddressbook book;
    const QString path = book.GetDatabasename();
    book.CorrectDB(path);
    Dao::Database ab = Dao::DBEngine::OpenDatabase(path);
    // One transaction for all rows, so there is a single commit instead of one for each INSERT.
    ab.BeginTrans();
    int id = 0;
    // The even numbers from 0 to 96 give 49 of the 97 senders that letter() uses; both places must
    // change together.
    for (int s = 0; s < 97; s += 2) {
        // Counted here instead of read back, which holds only while both tables are empty at the
        // start and number their rows from 1: sender4 is the third person and the third address,
        // so its id is 3.
        ++id;  // the n-th person and the n-th address of a fresh book
        ab.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Отправитель %1')").arg(s));
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('sender%1@example.org', 2)")
                       .arg(s));
        // arg replaces both places with the same id, linking the n-th address to the n-th person.
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %1, 0)")
                       .arg(id));
    }
    ab.CommitTrans();
    ab.Close();
}

// The account is the only one in the new database, and BM_ReceiveRun opens it as number 1.
void databaseWithAccount(Perivo &p, int port)
{
    freshDatabase(p);
    Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    // The password is stored in the coded form that cPassw makes. Both values go into a single arg
    // call, so a percent sign followed by a digit in the coded text is not taken for a place to
    // fill.
    db.Execute(QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport) "
                              "VALUES ('Рабочий', 'box', 'example.org', %1, 1, '127.0.0.1', %2)")
                   .arg(JetSql::quote(cPassw::CodePassword(QStringLiteral("secret1"), 1)), QString::number(port)));
    db.Close();
}

// While it lives, the box layer shows the POP3 window its own code registered, and drive runs on
// it once it has listed (its first activation done, "Выполнить" enabled); between looks the
// event loop runs, so the activation's waits go on. Nothing else is asked.
class WindowBoxes {
public:
    // Installs a box provider that answers without a user, so nothing in the run can wait for a
    // click. Only the POP3 window is really shown; other dialogs get an empty answer.
    explicit WindowBoxes(std::function<void(frmHeaderList &)> drive)
    {
        class Provider : public Boxes::BoxProvider {
        public:
            explicit Provider(std::function<void(frmHeaderList &)> drive) : m_drive(std::move(drive)) {}
            int msgBox(const QString &, int, const QString &) override { return Boxes::vbOK; }
            QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
            Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &) override { return {}; }
            QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
            {
                // The factory is looked up at the time of the call, so the window must have been
                // registered by then.
                const Boxes::DialogFactory real = Boxes::registeredDialog(name);
                if (name != frmHeaderList::kName || !real)
                    return {};
                // Timer and clock live on the stack of this call, and the lambda refers to them.
                // That works because the window's factory is called last and the timer ends
                // together with the call.
                QTimer look;
                QElapsedTimer since;
                since.start();
                QObject::connect(&look, &QTimer::timeout, [this, &look, &since] {
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if (auto *w = dynamic_cast<frmHeaderList *>(top); w && w->isVisible()) {
                            w->Form_Activate();
                            // After two minutes drive runs even if the button never became
                            // enabled, so a window that does not finish listing shows up as wrong
                            // counts and not as a benchmark that hangs.
                            if (w->cmdOK->isEnabled() || since.hasExpired(120000)) {
                                // Stopped before drive, which may run the event loop itself;
                                // another look would then start drive a second time on the same
                                // window.
                                look.stop();
                                m_drive(*w);
                                // If drive left the window open it is closed here, since the call
                                // that shows it has to come to an end.
                                if (w->Loaded())
                                    w->runUnload(Forms::vbFormCode);
                            }
                            // The list of windows was taken before drive and may be out of date
                            // now, so the loop is left at once.
                            return;
                        }
                });
                // Started before the window is shown: the looks happen in the event loop that runs
                // while the factory's call is still going on.
                look.start(20);
                return real(arguments);
            }

        private:
            std::function<void(frmHeaderList &)> m_drive;
        };
        frmHeaderList::registerDialog();
        // The former provider is kept and put back by the destructor, so the replacement lasts
        // only for the lifetime of this object.
        m_previous = Boxes::setProvider(std::make_unique<Provider>(std::move(drive)));
    }
    ~WindowBoxes() { Boxes::setProvider(std::move(m_previous)); }

private:
    std::unique_ptr<Boxes::BoxProvider> m_previous;
};

void BM_ReceiveRun(benchmark::State &state)
{
    const int n = int(state.range(0));
    DovecotPeer &peer = dovecot(n);
    if (!peer.ready()) {
        state.SkipWithError(("dovecot did not start: " + peer.error()).toUtf8().constData());
        return;
    }
    // The window takes the length of its list from the settings, so this is set to n before the
    // window opens; with fewer rows the check below would fail.
    MailSettings::SaveMsgListCount(n);
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Perivo p;
        databaseWithAccount(p, peer.port());
        Winsock sock;
        MailReceiveRun run(p, sock);
        int rows = 0;
        // Runs inside OpenAccountMailbox once the list is filled. The rows are counted before the
        // click, so the number belongs to the first listing.
        const WindowBoxes boxes([&rows](frmHeaderList &w) {
            rows = w.ListView1->ListItems().Count();
            // List items are numbered from 1. Clearing the mark in sub-item 4 keeps the letters on
            // the server for later runs.
            for (int i = 1; i <= rows; ++i)
                w.ListView1->ListItems().Item(i)->setSubItemReportIcon(4, QStringLiteral("UnCheck"));
            w.cmdOK->click();
        });
        run.setReplyTimeout(60000);
        ResidentPeak::reset();
        state.ResumeTiming();
        // Returns only when the window has been closed, so listing, storing and the second listing
        // all fall into the measured time.
        run.OpenAccountMailbox(1);
        state.PauseTiming();
        peak = ResidentPeak::bytes();
        // Counts the stored letters in the database itself, with the timer stopped, so the check
        // does not depend on what the window reports.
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
    state.counters["per_letter"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
}

// One iteration is enough, as each takes in a whole mailbox. Real time is needed because much of
// the work is waiting for sockets or for a child process, which this process's CPU time would not
// show.
void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Pop3Session)->Apply(sizes);
BENCHMARK(BM_Fetchmail)->Apply(sizes);
BENCHMARK(BM_DovecotSession)->Apply(sizes);
BENCHMARK(BM_DovecotFetchmail)->Apply(sizes);
BENCHMARK(BM_ReceiveRun)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed after the application object, and the directory goes with
    // it.
    QTemporaryDir home;
    g_home = &home;
    // The environment must be in place before QApplication and before the first access to
    // settings, so that the databases and settings land in the temporary home and not in the
    // user's own.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    // Lets the windows of BM_ReceiveRun work on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir(home.path()).mkpath(QStringLiteral("Проекты"));
    QDir(home.path()).mkpath(QStringLiteral(".config/Tovrel"));
    QApplication app(argc, argv);
    // The setting holds a path in Windows form, so the native one is converted before it is
    // written.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"),
                             WinPath::fromNative(home.path() + QStringLiteral("/Проекты")));
    // Needs the home directory from above and must come before the benchmarks, because
    // BM_ReceiveRun looks up senders in this book.
    makeAddressBook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
