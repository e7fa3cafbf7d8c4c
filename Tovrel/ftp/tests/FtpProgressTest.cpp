#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/frmProgress.h"

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace {

class Host : public FtpPanelHost {
public:
    Host()
    {
        for (Forms::ListView *lv : {&one, &four}) {
            lv->setMultiSelect(true);
            for (int c = 0; c < 7; ++c)
                lv->ColumnHeaders().Add(0, {}, QString::number(c), 1000);
        }
    }
    Forms::ListView *panelList(int panel) const override { return panel == 1 ? &one : panel == 4 ? &four : nullptr; }
    QString localFolder(int panel) const override { return panel == 4 ? folder4 : QString(); }
    void relistLocal(int) override {}
    void setFtpShown(int, bool) override {}
    void statusText(const QString &text) override { status = text; }
    void setCaption(const QString &) override {}

    mutable Forms::ListView one, four;
    QString folder4, status;
};

frmProgress *shownProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<frmProgress *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

qint64 bytesOf(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    return digits.toLongLong();
}

// What a transfer's window showed, sampled every 100 ms; after `stopAfter` samples of a visible
// window, `stop` runs once (by default its "Отмена" is pressed).
struct Watch {
    explicit Watch(int stopSamples = -1, std::function<void(frmProgress *)> stopBy = {})
        : cancelAfter(stopSamples), stop(std::move(stopBy))
    {
        if (!stop)
            stop = [](frmProgress *p) { p->cmdCancel->click(); };
        clock.start();
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            frmProgress *p = shownProgress();
            if (!p)
                return;
            if (firstShownMs < 0)
                firstShownMs = clock.elapsed();
            done << bytesOf(p->lblAlready->text());
            texts << p->lblAlreadyAll->text() + u'|' + p->lblRest->text() + u'|' + p->lblSpeed->text();
            if (cancelAfter >= 0 && done.size() >= cancelAfter) {
                stop(p);
                cancelAfter = -1;
            }
        });
        timer.start();
    }
    int cancelAfter;
    std::function<void(frmProgress *)> stop;
    QElapsedTimer clock;
    QTimer timer;
    qint64 firstShownMs = -1;
    QList<qint64> done;
    QStringList texts;
};

class FtpProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        WinInet::resetForTests();
        root = TestEnv::makeDir(QStringLiteral("srv"));
        TestEnv::writeFile(QStringLiteral("srv/small.txt"), "small");
        TestEnv::writeFile(QStringLiteral("srv/big.bin"), QByteArray(kBig, 'x'));
        local = TestEnv::makeDir(QStringLiteral("local"));
        host.folder4 = WinPath::fromNative(local);
    }
    void TearDown() override { WinInet::resetForTests(); }

    void open(FtpPanels &view)
    {
        ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://%1:%2@127.0.0.1:%3/").arg(peer.user, peer.password).arg(peer.port())));
    }
    void pick(const QString &row)
    {
        for (Forms::ListItem *it : host.one.ListItems())
            it->setSelected(it->Text() == row);
    }
    QStringList localEntries() const
    {
        return QDir(local).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // What a stopped download left: only the part that came, under the file's name, for a
    // later "Докачать"; its size in bytes.
    qint64 keptPart() const
    {
        EXPECT_EQ(localEntries(), QStringList{QStringLiteral("big.bin")});
        const QByteArray part = TestEnv::readFile(local + QStringLiteral("/big.bin"));
        EXPECT_GT(part.size(), 0);
        EXPECT_LT(part.size(), kBig);
        EXPECT_EQ(part, QByteArray(part.size(), 'x'));
        return part.size();
    }

    static constexpr int kBig = 4 << 20;
    static constexpr int kRate = 1 << 20;  // bytes a second: the big file takes four seconds
    FtpPeer peer;
    QString root, local;
    Host host;
};

} // namespace

// F5 of a large file: the window shows after its delay with the numbers growing; "Отмена" stops
// the download between blocks and keeps the part that came, for a resume.
TEST_F(FtpProgressTest, LargeDownloadShowsGrowingProgressAndCancelKeepsThePartThatCame)
{
    ASSERT_TRUE(peer.startSlow(root, kRate));
    FtpPanels view(host);
    open(view);
    pick(QStringLiteral("big"));
    const QString before = host.status;
    Watch watch(4);
    int key = 116;
    view.FTP_KeyDown(1, key, 0);
    const qint64 took = watch.clock.elapsed();
    ASSERT_GE(watch.done.size(), 4) << host.status.toStdString();
    EXPECT_GE(watch.firstShownMs, 900);
    EXPECT_LT(watch.done.first(), watch.done.last());
    EXPECT_TRUE(std::is_sorted(watch.done.begin(), watch.done.end()));
    EXPECT_LT(watch.done.last(), kBig);
    EXPECT_TRUE(watch.texts.last().contains(QStringLiteral("Б/с"))) << watch.texts.last().toStdString();
    EXPECT_LT(took, 3500);  // stopped well before the whole file could come
    EXPECT_GE(keptPart(), watch.done.last());
    EXPECT_EQ(host.status, before);  // no file came whole: the status says nothing new
    EXPECT_EQ(shownProgress(), nullptr);

    // The connection stays usable: the next download comes whole.
    pick(QStringLiteral("small"));
    view.FTP_GetFiles(1);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/small.txt")), QByteArray("small"));
}

// The window names the file with its "%" escapes decoded.
TEST_F(FtpProgressTest, TheWindowNamesTheFileDecoded)
{
    TestEnv::writeFile(QStringLiteral("srv/big%20one.bin"), QByteArray(kBig, 'x'));
    ASSERT_TRUE(peer.startSlow(root, kRate));
    FtpPanels view(host);
    open(view);
    pick(QStringLiteral("big%20one"));
    QString shown;
    Watch watch(1, [&](frmProgress *p) {
        shown = p->lblFileName->text();
        p->cmdCancel->click();
    });
    view.FTP_GetFiles(1);
    EXPECT_EQ(shown, QStringLiteral("big one.bin"));
}

// The end of the program asked during a download stops it as "Отмена" does.
TEST_F(FtpProgressTest, ProgramEndStopsADownloadAsCancelDoes)
{
    ASSERT_TRUE(peer.startSlow(root, kRate));
    FtpPanels view(host);
    open(view);
    pick(QStringLiteral("big"));
    const QString before = host.status;
    Watch watch(1, [](frmProgress *) { ProgramEnd::request(ProgramEnd::Reason::Signal); });
    view.FTP_GetFiles(1);
    EXPECT_LT(watch.clock.elapsed(), 3000);
    keptPart();
    EXPECT_EQ(host.status, before);
    ProgramEnd::reset();
}

// SIGTERM while the server has fallen silent in the middle of a download: the wait ends at once
// (not at the time-out), and what came is kept.
TEST_F(FtpProgressTest, SigtermEndsADownloadFromASilentServer)
{
    ASSERT_TRUE(peer.startSlow(root, kRate, 256 * 1024));
    FtpPanels view(host);
    open(view);
    pick(QStringLiteral("big"));
    const QString before = host.status;
    ProgramEnd::installSignalHandlers(0);
    std::thread signal([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(::getpid(), SIGTERM);
    });
    QElapsedTimer clock;
    clock.start();
    view.FTP_GetFiles(1);
    signal.join();
    EXPECT_LT(clock.elapsed(), 4000);
    keptPart();
    EXPECT_EQ(host.status, before);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // The signal's note still waiting for the event loop would end the next test's transfer.
    QCoreApplication::processEvents();
    ProgramEnd::reset();
}

// An upload shows its window at once; "Отмена" stops it, the part sent stays on the server, and
// the site is connected anew.
TEST_F(FtpProgressTest, CancelledUploadStopsAndKeepsThePartSent)
{
    ASSERT_TRUE(peer.startSlow(root, kRate));
    TestEnv::writeFile(QStringLiteral("local/up.bin"), QByteArray(kBig, 'u'));
    FtpPanels view(host);
    open(view);
    Watch watch(3);
    const WinInet::HINTERNET session = view.state(1).hConnect;
    view.uploadFiles(1, {host.folder4 + QStringLiteral("\\up.bin")});
    // The site's connection is opened anew, at the folder it showed.
    EXPECT_TRUE(view.isFtpPanel(1));
    EXPECT_TRUE(view.state(1).Connected);
    EXPECT_NE(view.state(1).hConnect, session);
    EXPECT_EQ(view.state(1).CurrentDir, QString());
    ASSERT_GE(watch.done.size(), 3);
    EXPECT_LT(watch.firstShownMs, 900);
    EXPECT_LT(watch.done.last(), kBig);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(root + QStringLiteral("/up.bin")); }, 5000));
    EXPECT_LT(QFileInfo(root + QStringLiteral("/up.bin")).size(), kBig);
    EXPECT_EQ(shownProgress(), nullptr);
}

// A download shorter than the delay never shows the window, also in a batch.
TEST_F(FtpProgressTest, QuickDownloadNeverShowsTheWindow)
{
    ASSERT_TRUE(peer.startPyftpdlib(root));
    FtpPanels view(host);
    open(view);
    for (Forms::ListItem *it : host.one.ListItems())
        it->setSelected(it->Text() == QLatin1String("small") || it->Text() == QLatin1String("big"));
    Watch watch;
    view.FTP_GetFiles(1);
    QTest::qWait(1200);  // a timer left running would show the window now
    EXPECT_EQ(watch.firstShownMs, -1);
    EXPECT_EQ(QFileInfo(local + QStringLiteral("/big.bin")).size(), kBig);
    EXPECT_EQ(host.status, QStringLiteral("Загрузка файла завершена"));
}

// The numbers of the window after a block, in ru-RU form.
TEST(FrmProgressTest, UpdateShowsBytesSpeedAndTimeLeft)
{
    const QString nb = QString(QChar(0xA0));
    struct Row {
        TransferProgress p;
        qint64 elapsedMs, resumeBase;
        QString already, rest, restAll, speed, left, caption;
        int bar1, bar2;
    } rows[] = {
        // Under a second: only the done counts and the elapsed time change.
        {{2000, 4000, 1000, 1500}, 999, 0, "1" + nb + "000", "2" + nb + "000", "", "Скорость:", "Осталось:", "Загрузка файла", 0, 0},
        {{100000, 200000, 1023, 1023}, 1000, 0, "1" + nb + "023", "98" + nb + "977", "198" + nb + "977", "1" + nb + "023 Б/с",
         "Осталось: 00:03:14", "Загрузка файлов:  Выполнено   0 %", 1, 0},
        {{4096, 8192, 2048, 6144}, 4000, 2048, "2" + nb + "048", "2" + nb + "048", "2" + nb + "048", "1,00 кБ/с",
         "Осталось: 00:00:02", "Загрузка файлов:  Выполнено   75 %", 50, 75},
        // 25 h 10 min left reads as days.
        {{50000, 90610, 10, 10}, 10000, 0, "10", "49" + nb + "990", "90" + nb + "600", "1 Б/с", "Осталось: 1 дней ",
         "Загрузка файлов:  Выполнено   0 %", 0, 0},
        // 24 h 30 min left is a time of day.
        {{100000, 88210, 10, 10}, 10000, 0, "10", "99" + nb + "990", "88" + nb + "200", "1 Б/с", "Осталось: 00:30:00",
         "Загрузка файлов:  Выполнено   0 %", 0, 0},
        // A size not known.
        {{0, 0, 5000, 5000}, 10000, 0, "5" + nb + "000", "Не известно", "Не известно", "500 Б/с", "Осталось: Не известно",
         "Загрузка файла", 0, 0},
        // More bytes than announced leave the bars and caption as they were.
        {{100, 100, 150, 150}, 1000, 0, "150", "-50", "-50", "150 Б/с", "Осталось: 00:00:00", "Загрузка файла", 0, 0},
    };
    for (const Row &r : rows) {
        frmProgress w;
        w.startFile(QStringLiteral("a.bin"), r.p.CurFileSize);
        w.update(r.p, r.elapsedMs, r.resumeBase);
        const std::string at = r.already.toStdString();
        EXPECT_EQ(w.lblAlready->text(), r.already) << at;
        if (r.elapsedMs >= 1000) {
            EXPECT_EQ(w.lblRest->text(), r.rest) << at;
            EXPECT_EQ(w.lblRestAll->text(), r.restAll) << at;
        }
        EXPECT_EQ(w.lblSpeed->text(), r.speed) << at;
        EXPECT_EQ(w.lbltime2->text(), r.left) << at;
        EXPECT_EQ(w.windowTitle(), r.caption) << at;
        EXPECT_EQ(w.ProgressBar1->value(), r.bar1) << at;
        EXPECT_EQ(w.ProgressBar2->value(), r.bar2) << at;
        EXPECT_TRUE(w.lblTime1->text().startsWith(QStringLiteral("Прошло: 00:00:"))) << at;
    }
    // The elapsed time counts modulo one day.
    frmProgress w;
    w.update({100, 100, 10, 10}, (86400 + 5) * 1000LL, 0);
    EXPECT_EQ(w.lblTime1->text(), QStringLiteral("Прошло: 00:00:05"));
}

// "Отмена" and Esc set the flag and close the window; the timer shows it only after its second.
TEST(FrmProgressTest, CancelAndDelayedShow)
{
    for (const bool esc : {false, true}) {
        frmProgress w;
        w.startTimer1();
        QTest::qWait(500);
        EXPECT_FALSE(w.isVisible());
        QTest::qWait(800);
        ASSERT_TRUE(w.isVisible());
        if (esc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.cmdCancel->click();
        EXPECT_TRUE(w.CancelTransfer);
        EXPECT_FALSE(w.isVisible());
    }
}

// Never over a question: while a modal window is open the window waits, and shows about a
// second after it closes.
TEST(FrmProgressTest, WaitsForAnOpenQuestion)
{
    frmProgress w;
    QDialog question;
    question.setModal(true);
    question.show();
    w.startTimer1();
    QTest::qWait(1500);
    EXPECT_FALSE(w.isVisible());
    question.hide();
    QTest::qWait(1200);
    EXPECT_TRUE(w.isVisible());
}

// "Отмена" while the server has fallen silent in the middle of a download, and while an upload
// still has bytes in transit: the transfer ends at once after the press, not at the time-out
// nor after the bytes under way.
TEST_F(FtpProgressTest, CancelActsAtOnceOnASilentServer)
{
    TestEnv::writeFile(QStringLiteral("local/up.bin"), QByteArray(32 << 20, 'u'));
    const WinInet::DWORD ms = 20000;
    WinInet::InternetSetOption(0, WinInet::INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        peer.stop();
        ASSERT_TRUE(peer.startSlow(root, kRate, upload ? 0 : 256 * 1024));
        FtpPanels view(host);
        open(view);
        pick(QStringLiteral("big"));
        const QString before = host.status;
        QElapsedTimer pressed;
        // The download falls silent after 256 KiB; the press comes well after that.
        Watch watch(upload ? 3 : 25, [&](frmProgress *p) {
            pressed.start();
            p->cmdCancel->click();
        });
        if (upload)
            view.uploadFiles(1, {host.folder4 + QStringLiteral("\\up.bin")});
        else
            view.FTP_GetFiles(1);
        ASSERT_TRUE(pressed.isValid());
        EXPECT_LT(pressed.elapsed(), 1000);
        if (!upload)
            EXPECT_EQ(host.status, before);
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
    }
}
