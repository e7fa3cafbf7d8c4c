// The stored-letter viewer over a real Email.mdb: which tabs a letter's parts give and when the
// HTML body loads, the list's arrows, the sender panel by the letter's folder, the letter left
// unread, and the named window the shell opens.

#include "PackWinFixture.h"

#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Forms/PopupMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

using PerivoWindows::frmLetter2;

// Drives the one stored-letter window against a real letter database and checks what it shows.
// Each test calls registerWindow() first, because the window is reached through the dialog
// registry under "ShowLetter2", then stores letters and opens one by its key. The dialog call
// returns while the window stays open, and frmLetter2::instance() gives access to it. That
// instance is shared state: it has to be closed before a test opens a fresh one, and TearDown
// closes whatever is left.
class LetterViewerWindow : public PackWin {
protected:
    void TearDown() override
    {
        // The window goes first, while the database its letters come from is still set up by the
        // base fixture.
        frmLetter2::closeInstance();
        PackWin::TearDown();
    }
    // Works only after registerWindow(), since it looks the dialog up by name. The reference is to
    // the single instance and is dead after closeInstance().
    frmLetter2 &open(qint32 key, const QString &folder = QStringLiteral("Inbox"))
    {
        QVariantMap answer = Boxes::registeredDialog(QStringLiteral("ShowLetter2"))(
            {{QStringLiteral("Message_key"), QString::number(key)},
             {QStringLiteral("Flags"), Allmsg},
             {QStringLiteral("mFolder"), folder}});
        // The dialog may answer with another folder than the one asked for: a recycled letter
        // opened with "Recycle" comes back as "Sent".
        lastFolder = answer.value(QStringLiteral("mFolder")).toString();
        return frmLetter2::instance();
    }
    // Files.N holds the letter's key, so this marks every file of that letter. The cases below use
    // 0 for unchecked, 1 for clean and 2 for infected; the mark has to be in place before the
    // letter is opened.
    void setAvp(qint32 key, int avp) { exec({QStringLiteral("UPDATE Files SET AVPchecked=%1 WHERE N=%2").arg(avp).arg(key)}); }
    QString lastFolder;
};

TEST_F(LetterViewerWindow, PartsDecideTheTabsAndWhenTheHtmlBodyLoads)
{
    frmLetter2::registerWindow();
    const struct {
        const char *what;
        int parts;  // 0 none, 1 a named attachment, 2 an unnamed HTML body
        // An answer of 0 means that none is queued, either because no question comes or because
        // the message offers no choice.
        int avp, answer;
        bool htmlTab, filesTab;
        int tabAfterClick;  // the tab after the user chooses tab 1 (-1: tab 1 is hidden)
        bool loaded;
    } cases[] = {
        {"no parts", 0, 1, 0, false, false, -1, false},
        {"a named last part", 1, 1, 0, false, true, -1, false},
        {"clean body: shown at once", 2, 1, 0, true, true, 1, true},
        {"unchecked body, No", 2, 0, Boxes::vbNo, true, true, 0, false},
        {"unchecked body, Yes", 2, 0, Boxes::vbYes, true, true, 1, true},
        {"infected body", 2, 2, 0, true, true, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only kind 2 gets an HTML body; kinds 0 and 1 are the same plain letter without and with
        // one attached file.
        const qint32 key =
            c.parts == 2 ? htmlLetter(0, QStringLiteral("a@example.org"), "<html><body><p>letter body</p></body></html>")
            : plainLetter(0, QStringLiteral("a@example.org"), QStringLiteral("текст"), QStringLiteral("Inbox"),
                          c.parts == 1 ? QList<AttachFile>{attachment(QStringLiteral("a.txt"), QStringLiteral("text"),
                                                                      QStringLiteral("plain"), "abc")}
                                       : QList<AttachFile>{});
        // A letter without parts has no file to mark.
        if (c.parts)
            setAvp(key, c.avp);
        // The recorder lives through the whole loop, so without this the message count below would
        // include earlier rounds.
        boxes->messages.clear();
        frmLetter2 &w = open(key);
        EXPECT_EQ(w.SSTab1->TabVisible(1), c.htmlTab);
        EXPECT_EQ(w.SSTab1->TabVisible(2), c.filesTab);
        // The unnamed HTML body is listed among the files as well, so kinds 1 and 2 both give one
        // item.
        EXPECT_EQ(w.LvwAttach->ListItems().Count(), c.parts ? 1 : 0);
        // The window opens on the HTML tab only for a clean body. A clean attachment (parts 1, avp
        // 1) still opens on tab 0.
        EXPECT_EQ(w.SSTab1->Tab(), c.avp == 1 && c.parts == 2 ? 1 : 0);
        if (c.tabAfterClick >= 0) {
            // The answer must be waiting before the tab is chosen, because the question is asked
            // inside setTab().
            if (c.answer)
                boxes->answers.push_back(c.answer);
            w.SSTab1->setTab(1);
            // A refused or infected body sends the user back: setTab(1) ends on tab 0.
            EXPECT_EQ(w.SSTab1->Tab(), c.tabAfterClick);
            // The tab number alone would not show whether the body was loaded, so its text is
            // looked for in the HTML control.
            EXPECT_EQ(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("letter body")), c.loaded);
            // A clean body raises no message. The other two states raise exactly one: the question
            // for an unchecked body, a notice for an infected one.
            EXPECT_EQ(boxes->messages.size(), c.avp == 1 ? 0 : 1) << boxes->messages.join(u'|').toStdString();
        }
        // Closing here makes the next case start from a newly opened window and not from this
        // one's tabs.
        frmLetter2::closeInstance();
    }
}

TEST_F(LetterViewerWindow, ArrowsStepThroughTheListAndLeaveLettersUnread)
{
    frmLetter2::registerWindow();
    QList<qint32> keys;
    for (const char *text : {"один", "два", "три"})
        keys << plainLetter(0, QStringLiteral("a@example.org"), QString::fromUtf8(text));
    // Opening on the middle letter leaves room to step both ways.
    frmLetter2 &w = open(keys[1]);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMsg->toPlainText(), QStringLiteral("два"));
    // The steps run on from each other, starting at letter 2: Next gives 3, a second Next stays at
    // 3, First gives 1, Previous stays at 1, Last gives 3, Previous gives 2. The arrows stop at
    // the ends and do not wrap.
    const struct { int button; const char *text, *caption; } steps[] = {
        {Forms::DataBar::Next, "три", "3"},     {Forms::DataBar::Next, "три", "3"},
        {Forms::DataBar::First, "один", "1"},   {Forms::DataBar::Previous, "один", "1"},
        {Forms::DataBar::Last, "три", "3"},     {Forms::DataBar::Previous, "два", "2"},
    };
    for (const auto &s : steps) {
        w.DataLetters_Click(s.button);
        EXPECT_EQ(w.txtMsg->toPlainText(), QString::fromUtf8(s.text));
        EXPECT_EQ(w.DataLetters->Caption(), QString::fromLatin1(s.caption));
        // The key kept in the settings, stored as text, has to move with the list, or it would
        // name a letter that is no longer on view.
        EXPECT_EQ(w.viewer.settings.msgKey, QString::number(w.viewer.list.currentKey()));
    }
    // A click on the bar's arrow does the same, one step a click.
    w.DataLetters_Click(Forms::DataBar::First);
    // The point is in the bar's own coordinates, taken from the same rectangle function that lays
    // out its buttons, so it follows the bar's size.
    const QPointF at = QRectF(Forms::DataBar::buttonRect(w.DataLetters->partsRect(), Forms::DataBar::Next)).center();
    // A click is a press and a release. If both made a step, the text below would be "три" instead
    // of "два".
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, w.DataLetters->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.DataLetters, &e);
    }
    EXPECT_EQ(w.txtMsg->toPlainText(), QStringLiteral("два"));
    // Every letter has been on view by now, yet none may be marked as read.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters WHERE Read=True")), 0);
}

TEST_F(LetterViewerWindow, APacksListHoldsItsRecycledLettersToo)
{
    frmLetter2::registerWindow();
    const qint32 pack = newPackRow(QStringLiteral("Пачка"));
    QList<qint32> keys;
    // The middle letter lies in the recycle folder but still belongs to the pack.
    keys << plainLetter(pack, QStringLiteral("a@example.org"), QStringLiteral("один"))
         << plainLetter(pack, QStringLiteral("a@example.org"), QStringLiteral("в корзине"), QStringLiteral("Recycle"))
         << plainLetter(pack, QStringLiteral("a@example.org"), QStringLiteral("три"));
    // Called directly because open() passes no pack number and uses other flags.
    Boxes::registeredDialog(QStringLiteral("ShowLetter2"))({{QStringLiteral("Message_key"), QString::number(keys[0])},
                                                            {QStringLiteral("PackNumber"), pack},
                                                            {QStringLiteral("Flags"), NotDeleted | AllmFolders},
                                                            {QStringLiteral("mFolder"), QStringLiteral("Inbox")}});
    frmLetter2 &w = frmLetter2::instance();
    QStringList seen;
    w.DataLetters_Click(Forms::DataBar::First);
    // Each round reads the letter before moving on. The third Next has nowhere to go and stays on
    // the last letter.
    for (int i = 0; i < 3; ++i) {
        seen << w.txtMsg->toPlainText();
        w.DataLetters_Click(Forms::DataBar::Next);
    }
    // Sorting keeps the check free of the order in which the list gives the letters.
    seen.sort();
    EXPECT_EQ(seen.join(u','), QStringLiteral("в корзине,один,три"));
    // Three steps from the first letter would show "4" if the list held a fourth one, so this also
    // bounds its length.
    EXPECT_EQ(w.DataLetters->Caption(), QStringLiteral("3"));
}

TEST_F(LetterViewerWindow, TheSenderAndRecipientsMenuButtonsArePictures)
{
    frmLetter2::registerWindow();
    frmLetter2 &w = open(plainLetter(0, QStringLiteral("a@example.org"), QStringLiteral("x")));
    for (Forms::CommandButton *b : {w.cmdFromButtonMenu, w.cmdToButtonMenu}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
}

TEST_F(LetterViewerWindow, SenderPanelFollowsTheFolderOfTheLetterOnView)
{
    frmLetter2::registerWindow();
    const qint32 in = plainLetter(0, QStringLiteral("Иван Петров <ivan@example.org>"), QStringLiteral("x"));
    const qint32 sent = plainLetter(0, QStringLiteral("me@example.org"), QStringLiteral("y"), QStringLiteral("Sent"));
    // Puts the stored letter into the state of a recycled one: it lies in "Recycle" and remembers
    // "Sent" as its former folder.
    exec({QStringLiteral("UPDATE Letters SET MailFolder=\"Recycle\", OldMailFolder=\"Sent\" WHERE key=%1").arg(sent)});
    frmLetter2 &w = open(in);
    EXPECT_EQ(lastFolder, QStringLiteral("Inbox"));
    // isHidden() tells whether the panel itself was hidden, whatever the state of its parents,
    // which isVisible() would mix in.
    EXPECT_FALSE(w.picSender->isHidden());
    // A sender the address book does not know: no name, no "Нет фото".
    EXPECT_EQ(w.lblName->text(), QString());
    EXPECT_TRUE(w.lblNoPhoto->isHidden());
    // A received letter enables the sender's menu only; a sent one, further down, enables the
    // recipients' menu only.
    EXPECT_TRUE(w.cmdFromButtonMenu->isEnabled());
    EXPECT_FALSE(w.cmdToButtonMenu->isEnabled());
    EXPECT_EQ(w.txtSender->Text(), QStringLiteral("Иван Петров <ivan@example.org>"));
    frmLetter2::closeInstance();

    // A recycled letter shows as one of the folder it came from: no sender panel.
    frmLetter2 &v = open(sent, QStringLiteral("Recycle"));
    EXPECT_EQ(lastFolder, QStringLiteral("Sent"));
    EXPECT_EQ(v.MailFolder(), 2);
    EXPECT_TRUE(v.picSender->isHidden());
    EXPECT_FALSE(v.cmdFromButtonMenu->isEnabled());
    EXPECT_TRUE(v.cmdToButtonMenu->isEnabled());
    EXPECT_LT(v.SSTab1->x(), 20) << "the tabs take the panel's place";
}

TEST_F(LetterViewerWindow, FromMenuTogglesTheSenderPanel)
{
    frmLetter2::registerWindow();
    frmLetter2 &w = open(plainLetter(0, QStringLiteral("a@example.org"), QStringLiteral("x")));
    const struct { bool shown; const char *caption; } steps[] = {
        {true, "Скрыть Отправителя"}, {false, "Показать Отправителя"}, {true, "Скрыть Отправителя"}};
    for (const auto &s : steps) {
        // The first row describes the window as opened, so nothing is chosen for it. The
        // comparison works because s refers into the array; a copy would have another address.
        if (&s != steps)
            w.mnCmdFrom->Choose(1);
        EXPECT_EQ(w.picSender->isHidden(), !s.shown);
        // The caption names what the next choice will do, so it reads "Скрыть" while the panel is
        // shown.
        EXPECT_EQ(w.mnCmdFrom->Caption(1), QString::fromUtf8(s.caption));
        EXPECT_EQ(w.SSTab1->x() > w.picSender->width(), s.shown) << "the tabs take the panel's place";
    }
}

TEST_F(LetterViewerWindow, ProjectAndPackTabsListTheLettersLinks)
{
    frmLetter2::registerWindow();
    const qint32 pack = newPackRow(QStringLiteral("Пачка"));
    const qint32 key = plainLetter(pack, QStringLiteral("a@example.org"), QStringLiteral("x"));
    // The project link is written straight into the table, with ObjType 0 for a letter; the pack
    // link came from storing the letter in the pack.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, \"%2\", False)")
              .arg(key)
              .arg(prj(QStringLiteral("Дом")))});
    frmLetter2 &w = open(key);
    // Stops the test on an empty list, as the next line reads its first item; items count from 1.
    ASSERT_EQ(w.Projects->LvwPrj->ListItems().Count(), 1);
    EXPECT_EQ(w.Projects->LvwPrj->ListItems().Item(1)->Text(), prj(QStringLiteral("Дом")));
    ASSERT_EQ(w.Projects->LvwPacks->ListItems().Count(), 1);
    EXPECT_EQ(w.Projects->LvwPacks->ListItems().Item(1)->Text(), QStringLiteral("Пачка"));
}
