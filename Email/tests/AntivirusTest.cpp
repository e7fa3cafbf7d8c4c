// The antivirus check of a stored letter's parts: the program of the mail settings starts on the
// parts in the scratch folder, each an argument of its own, and is not waited for; the user's
// answer to "Были ли обнаружены вирусы?" is stored as the parts' check state. The main window's
// "avp" checks every part of the letter on view; the parts menu the selected ones. The
// virus-check items of the menus show the program's own icon.

#include "Perivo/AntivirusLogic.h"
#include "Email/MDIForm1.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/frmText.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"
#include "tests/support/UserInput.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // A program that notes what it was started on, one argument a line.
        m_called = TestEnv::home() + QStringLiteral("/called.txt");
        m_program = TestEnv::writeFile(QStringLiteral("bin/scan"),
                                       "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.tmp\"; mv \"$0.tmp\" "
                                       + m_called.toUtf8() + "\n");
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner);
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
    // The arguments the program was started with, waiting for it to have run.
    QStringList called()
    {
        UserInput::waitUntil([&] { return QFileInfo::exists(m_called); }, 10000);
        QFile f(m_called);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.close();
        QFile::remove(m_called);
        return lines;
    }
    void open(Email::MDIForm1 &form)
    {
        form.runLoad();
        form.prepareFilter();
        form.Show();
        form.resize(1200, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Form_Activate();
        // The unsorted letters, as a user who picks them.
        form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
        QApplication::processEvents();  // the toolbar laid out again after the first activation
    }
    QString m_program, m_called;
};

// The toolbar's button checks every part of the letter on view, whatever the parts list had
// selected, and stores the answer; afterwards the parts list has only its current part selected.
TEST_F(AntivirusTest, AvpButtonChecksEveryPartAndStoresTheAnswer)
{
    const qint32 key = letter("X5O EICAR-TEST");
    MailSettings::SaveGeneralSettings(WinPath::fromNative(m_program), QStringLiteral("--quiet"), false, true);
    Email::MDIForm1 form;
    open(form);
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);
    QAbstractItemView *letters = form.ListView1->currentView();
    UserInput::clickRow(letters, letters->model()->index(0, 0, letters->rootIndex()));
    QWidget *avp = form.Toolbar1->Buttons().Item(QStringLiteral("avp"))->widget();
    for (const auto &[answer, state] : {std::pair{Boxes::vbYes, "2;2"}, std::pair{Boxes::vbNo, "1;1"}}) {
        TestEnv::boxes().answerMsg(answer, QStringLiteral("Были ли обнаружены вирусы?"));
        UserInput::press(avp);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(marks(key), QLatin1String(state));
        const QString folder = WinPath::toNative(p.MailFilesFolder());
        QStringList expected{QStringLiteral("--quiet")};
        for (const char *name : {"b.txt", "a.bin"})
            expected << QDir(folder).filePath(QLatin1String(name));
        EXPECT_EQ(called(), expected) << "the switches, then each part in list order";
        int selected = 0;
        for (const Forms::ListItem *part : form.Text->ListView1->ListItems())
            selected += part->Selected() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().title, QString()) << "the program's own";
}

// The parts menu of the letter view checks the parts selected, not the whole letter: the part
// left unselected keeps its state.
TEST_F(AntivirusTest, PartsMenuChecksTheSelectedPartsOnly)
{
    const qint32 key = letter("EICAR-TEST");
    MailSettings::SaveGeneralSettings(WinPath::fromNative(m_program), {}, false, true);
    Email::MDIForm1 form;
    open(form);
    Forms::SSTab *tabs = form.Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 2).center());
    QAbstractItemView *parts = form.Text->ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return parts->isVisible() && parts->model()->rowCount(parts->rootIndex()) == 2; }));
    const QModelIndex plain = UserInput::rowWithText(parts, QStringLiteral("b.txt"));
    ASSERT_TRUE(plain.isValid());
    UserInput::clickRow(parts, plain);
    const QPoint at = parts->viewport()->mapTo(form.Text->ListView1, parts->visualRect(plain).center());
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Были ли обнаружены вирусы?"));
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(form.Text->ListView1, at, Qt::RightButton); },
                                               {QStringLiteral("Проверить на вирусы")}),
              QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(marks(key), QStringLiteral("0;1"));
    EXPECT_EQ(called(), QStringList{QDir(WinPath::toNative(p.MailFilesFolder())).filePath(QStringLiteral("b.txt"))});
}

// "avp" on a pack says it cannot; the picture key is no command.
TEST_F(AntivirusTest, AvpOnAPackRefusesAndThePictureKeyIsNoCommand)
{
    exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))"});
    MailSettings::SaveGeneralSettings(WinPath::fromNative(m_program), {}, false, true);
    Email::MDIForm1 form;
    open(form);
    UserInput::clickRow(form.TreeView1, UserInput::rowWithText(form.TreeView1, QStringLiteral("Пачки")));
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Операция для пачек не реализована!"));
    UserInput::press(form.Toolbar1->Buttons().Item(QStringLiteral("avp"))->widget());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    form.Toolbar1_ButtonClick(QStringLiteral("AVP"));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(m_called));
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
