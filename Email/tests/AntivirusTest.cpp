// The antivirus check of a stored letter's parts through a scanner command: the marks are
// stored only when the scanner ran and said clean (exit 0) or infected (exit 1); another end,
// or a scanner that cannot start, leaves them unchecked. The main window's "avp" reports it; the
// virus-check items of the menus show the scanner's own icon.

#include "Perivo/AntivirusLogic.h"
#include "Email/MDIForm1.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/frmText.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"
#include "tests/support/UserInput.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

class AntivirusTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        PerivoHtml::setSettingsFolder(cQuenta::instance().GetIniPath());
        // A scanner with clamscan's exit codes: 1 for a part holding the test signature.
        m_scanner = TestEnv::writeFile(QStringLiteral("bin/scan"),
                                       "#!/bin/sh\nfor f in \"$@\"; do case \"$f\" in -*) continue;; esac\n"
                                       "if grep -q EICAR-TEST \"$f\"; then echo \"$f: Eicar FOUND\"; exit 1; fi; done\n"
                                       "echo clean; exit 0\n");
        QFile::setPermissions(m_scanner, QFile::ReadOwner | QFile::ExeOwner);
        m_broken = TestEnv::writeFile(QStringLiteral("bin/broken"), "#!/bin/sh\nexit 2\n");
        QFile::setPermissions(m_broken, QFile::ReadOwner | QFile::ExeOwner);
    }
    qint32 letter(const QByteArray &part)
    {
        mailHeader h;
        h.subject = QStringLiteral("s");
        AttachFile a;
        a.fname = QStringLiteral("a.bin");
        a.fData = part;
        AttachFile b = a;
        b.fname = QStringLiteral("b.txt");
        b.fData = "plain";
        h.attFiles = {a, b};
        return p.StoreLetter(h, QStringLiteral("Inbox"), 10);
    }
    QString marks(qint32 key) const
    {
        return rows(QStringLiteral("SELECT AVPchecked FROM Files WHERE [N]=%1").arg(key), {"AVPchecked"});
    }
    QString m_scanner, m_broken;
};

TEST_F(AntivirusTest, MarksOnlyWhatTheScannerSaid)
{
    const qint32 clean = letter("nothing here"), bad = letter("X5O EICAR-TEST-FILE");
    Antivirus::Result r = Antivirus::checkLetter(p, clean, m_scanner, QStringLiteral("--no-summary"));
    EXPECT_EQ(r.verdict, Antivirus::Verdict::Clean);
    EXPECT_EQ(marks(clean), QStringLiteral("1;1"));

    r = Antivirus::checkLetter(p, bad, m_scanner, {});
    EXPECT_EQ(r.verdict, Antivirus::Verdict::Infected);
    EXPECT_EQ(marks(bad), QStringLiteral("2;2"));
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("part1: Eicar FOUND"))) << r.report.toStdString();

    const qint32 other = letter("x");
    EXPECT_EQ(Antivirus::checkLetter(p, other, m_broken, {}).verdict, Antivirus::Verdict::NotChecked);
    EXPECT_EQ(Antivirus::checkLetter(p, other, TestEnv::home() + QStringLiteral("/bin/none"), {}).verdict,
              Antivirus::Verdict::NotChecked);
    EXPECT_EQ(marks(other), QStringLiteral("0;0"));
}

TEST_F(AntivirusTest, AvpButtonReportsAnInfectedLetter)
{
    letter("EICAR-TEST");
    MailSettings::SaveGeneralSettings(WinPath::fromNative(m_scanner), {}, false, true);
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    // The unsorted letters, as a user who picks them.
    form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Обнаружены вирусы!"));
    form.Toolbar1_ButtonClick(QStringLiteral("avp"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Обнаружены вирусы!"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    form.Toolbar1_ButtonClick(QStringLiteral("AVP"));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u) << "the picture key is no command";
}

// The parts menu of the letter view checks the parts selected, not the whole letter: the
// infected part left unselected stays unchecked and nothing is reported.
TEST_F(AntivirusTest, PartsMenuChecksTheSelectedPartsOnly)
{
    const qint32 key = letter("EICAR-TEST");
    MailSettings::SaveGeneralSettings(WinPath::fromNative(m_scanner), {}, false, true);
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Show();
    form.resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Form_Activate();
    // The unsorted letters, as a user who picks them.
    form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    Forms::SSTab *tabs = form.Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 2).center());
    QAbstractItemView *parts = form.Text->ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return parts->isVisible() && parts->model()->rowCount(parts->rootIndex()) == 2; }));
    const QModelIndex plain = UserInput::rowWithText(parts, QStringLiteral("b.txt"));
    ASSERT_TRUE(plain.isValid());
    UserInput::clickRow(parts, plain);
    const QPoint at = parts->viewport()->mapTo(form.Text->ListView1, parts->visualRect(plain).center());
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(form.Text->ListView1, at, Qt::RightButton); },
                                               {QStringLiteral("Проверить на вирусы")}),
              QString());
    EXPECT_EQ(marks(key), QStringLiteral("0;1"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown()[0].prompt.toStdString();
}

namespace {

// The picture of the item captioned caption in the popup menu that what opens; the menu is
// closed again. Null when no menu opened or it has no such item.
QImage itemPictureInPopupOpenedBy(const std::function<void()> &what, const QString &caption)
{
    QImage picture;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (seen || !menu)
            return;
        seen = true;
        for (QAction *a : menu->actions())
            if (a->text().remove(u'&') == caption)
                picture = a->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        UserInput::closePopups();
    });
    poll.start(20);
    what();
    UserInput::waitUntil([&] { return seen && !QApplication::activePopupWidget(); });
    return picture;
}

} // namespace

// With an antivirus program set, the virus-check items of the letter list's and the part list's
// menus show the program's own icon (an icon file here, which shows its own picture).
TEST_F(AntivirusTest, VirusCheckItemsShowTheProgramsIcon)
{
    letter("nothing");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(qRgba(200, 0, 0, 255));
    const QString program = TestEnv::writeFile(QStringLiteral("bin/scanner.ico"), IconExtract::writeIco({red}));
    MailSettings::SaveGeneralSettings(WinPath::fromNative(program), {}, false, true);
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Show();
    form.resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Form_Activate();
    // The unsorted letters, as a user who picks them.
    form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    const QString caption = QStringLiteral("Проверить на вирусы");

    QAbstractItemView *letters = form.ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return letters->model()->rowCount(letters->rootIndex()) == 1; }));
    const QModelIndex row = letters->model()->index(0, 0, letters->rootIndex());
    UserInput::clickRow(letters, row);
    const QPoint onRow = letters->viewport()->mapTo(form.ListView1, letters->visualRect(row).center());
    const QImage inList =
        itemPictureInPopupOpenedBy([&] { UserInput::click(form.ListView1, onRow, Qt::RightButton); }, caption);
    ASSERT_FALSE(inList.isNull());
    EXPECT_EQ(inList.pixel(8, 8), qRgba(200, 0, 0, 255));

    Forms::SSTab *tabs = form.Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 2).center());
    QAbstractItemView *parts = form.Text->ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return parts->isVisible() && parts->model()->rowCount(parts->rootIndex()) == 2; }));
    const QModelIndex part = UserInput::rowWithText(parts, QStringLiteral("b.txt"));
    UserInput::clickRow(parts, part);
    const QPoint onPart = parts->viewport()->mapTo(form.Text->ListView1, parts->visualRect(part).center());
    const QImage inParts =
        itemPictureInPopupOpenedBy([&] { UserInput::click(form.Text->ListView1, onPart, Qt::RightButton); }, caption);
    ASSERT_FALSE(inParts.isNull());
    EXPECT_EQ(inParts.pixel(8, 8), qRgba(200, 0, 0, 255));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}
