// The attachment lists of both letter windows over a real Email.mdb: the check state decides
// whether a part opens (through a recording process runner), saving writes the stored bytes,
// deleting a part asks and leaves the letter's other rows bound to their items, the antivirus
// program of the settings starts on the selected parts and the user's answer marks them, and the
// composer's list carries its check states into the stored Files rows.

#include "PackWinFixture.h"

#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>

using PerivoWindows::frmLetter;
using PerivoWindows::frmLetter2;

namespace {

// Fixture that puts a recording process runner in place of the real one, so that a test can look
// at every program start the letter windows ask for. A test stores a letter with parts, opens it
// in a window, queues answers to the expected questions in boxes->answers, and then compares the
// recorded starts, the messages shown and the Files rows. The check states used throughout are 0
// (not checked, a question comes first), 1 (clean, opens directly) and 2 (infected, the viewer
// refuses to open it).
class LetterAttachments : public PackWin {
protected:
    // The base fixture is set up first. The viewer's dialog must be registered before view() can
    // look it up by name.
    void SetUp() override
    {
        PackWin::SetUp();
        frmLetter2::registerWindow();
        auto runner = std::make_unique<Proc::RecordingRunner>();
        // The raw pointer is taken before the move, because ownership passes to Proc on the next
        // line while the tests still have to read the recorded requests.
        started = runner.get();
        // setRunner hands back the runner that was active until now; it is kept so that TearDown
        // can reinstate it.
        m_runner = Proc::setRunner(std::move(runner));
        // The antivirus program of the settings (started through the recording runner).
        scanner = TestEnv::writeFile(QStringLiteral("bin/scan"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(scanner, QFile::ReadOwner | QFile::ExeOwner);
        PerivoHtml::setSettingsFolder(cQuenta::instance().GetIniPath());
        MailSettings::SaveGeneralSettings(WinPath::fromNative(scanner), {}, false, true);
    }
    // Undoes SetUp in reverse: the shared viewer instance is closed while the recording runner is
    // still in place, and the base fixture goes last. Reinstating the former runner ends the
    // recording one, so started must not be used after that.
    void TearDown() override
    {
        frmLetter2::closeInstance();
        Proc::setRunner(std::move(m_runner));
        PackWin::TearDown();
    }
    // The files the antivirus program was last started on, with the window it was shown in.
    QStringList scanned(int *show = nullptr) const
    {
        // Searched from the newest request back, so the latest start of the scanner wins and
        // starts of other programs, such as xdg-open, are passed over.
        for (auto r = started->requests.rbegin(); r != started->requests.rend(); ++r)
            if (r->program == scanner) {
                if (show)
                    *show = r->show;
                return r->arguments;
            }
        // No start found gives an empty list and leaves show untouched; callers preset it to -1 so
        // that a missing start cannot look like a real window mode.
        return {};
    }

    // Stores a letter in Inbox with the given parts and returns its key. All parts get the same
    // type, application/octet-stream, so only name and content tell them apart.
    qint32 letter(const QList<std::pair<QString, QByteArray>> &parts)
    {
        QList<AttachFile> files;
        for (const auto &[name, data] : parts)
            files << attachment(name, QStringLiteral("application"), QStringLiteral("octet-stream"), data);
        return plainLetter(0, QStringLiteral("a@example.org"), QStringLiteral("текст"), QStringLiteral("Inbox"), files);
    }
    // Opens the letter through the registered dialog, with named arguments as a caller in the
    // program would pass them, and returns the one shared viewer window.
    frmLetter2 &view(qint32 key)
    {
        Boxes::registeredDialog(QStringLiteral("ShowLetter2"))({{QStringLiteral("Message_key"), QString::number(key)},
                                                                 {QStringLiteral("Flags"), Allmsg},
                                                                 {QStringLiteral("mFolder"), QStringLiteral("Inbox")}});
        return frmLetter2::instance();
    }
    // The item showing the part named name, selected alone.
    static Forms::ListItem *select(Forms::ListView &list, const QString &name)
    {
        Forms::ListItem *found = nullptr;
        // ListItems counts from 1. The selection is set on every item, which also clears what an
        // earlier call selected; menu commands that work on all selected parts then see just this
        // one.
        for (int i = 1; i <= list.ListItems().Count(); ++i) {
            Forms::ListItem *it = list.ListItems().Item(i);
            it->setSelected(it->Text() == name);
            if (it->Text() == name)
                found = it;
        }
        // With no match the list's current item stays as it was and the result is null.
        if (found)
            list.setSelectedItem(found);
        return found;
    }
    // The letter's parts with their check states as one string ordered by file name, for example
    // "a.txt|1;b.txt|0".
    QString avpOf(qint32 key) const
    {
        return rows(QStringLiteral("SELECT * FROM Files WHERE N=%1 ORDER BY filename").arg(key), {"filename", "AVPchecked"});
    }
    // Writes the state straight into the stored row; the tests do this before the window opens.
    // The name goes between double quotes as it is, so it must not contain one.
    void setAvp(qint32 key, const QString &name, int avp) const
    {
        exec({QStringLiteral("UPDATE Files SET AVPchecked=%1 WHERE N=%2 AND filename=\"%3\"").arg(avp).arg(key).arg(name)});
    }
    // Native path of the part's file in the mail files folder, the place from which parts are
    // opened and scanned.
    QString partFile(const QString &name) { return WinPath::toNative(p.MailFilesFolder()) + u'/' + name; }
    // Number of xdg-open starts since SetUp; each match adds 1 and scanner starts add 0. The count
    // never goes back, so a test with several steps compares it before and after a step.
    int opened() const
    {
        int n = 0;
        for (const Proc::StartRequest &r : started->requests)
            n += r.program.endsWith(QLatin1String("xdg-open"));
        return n;
    }

    // Not owned: it points into the runner held by Proc and is valid from SetUp until TearDown.
    Proc::RecordingRunner *started = nullptr;
    QString scanner;

private:
    // The runner that was active before the test, held only while the recording one replaces it.
    std::unique_ptr<Proc::Runner> m_runner;
};

} // namespace

TEST_F(LetterAttachments, ViewerOpensAPartOnlyAsItsCheckStateAllows)
{
    // One row per check state and answer. State 7 is none of the known ones and is expected to
    // behave like 0: the question is asked, and Yes opens the part. run.sh has state 1 and still
    // must not start, so a clean state alone does not decide.
    const struct {
        const char *name;
        int avp;
        int answer;  // to "Файл может содержать вирусы..." (0: no question expected)
        bool refused, opens;
    } cases[] = {
        {"clean.txt", 1, 0, false, true},
        {"new.txt", 0, Boxes::vbNo, false, false},
        {"asked.txt", 0, Boxes::vbYes, false, true},
        {"bad.txt", 2, 0, true, false},
        {"other.txt", 7, Boxes::vbYes, false, true},
        {"run.sh", 1, 0, false, false},  // a program is never started: the user is told
    };
    QList<std::pair<QString, QByteArray>> parts;
    // Only run.sh begins with 'r', so it alone gets script content. A new case whose name starts
    // with that letter would get it too.
    for (const auto &c : cases)
        parts << std::pair{QString::fromLatin1(c.name),
                           QByteArray(c.name[0] == 'r' ? "#!/bin/sh\necho part\n" : "a text part\n")};
    const qint32 key = letter(parts);
    for (const auto &c : cases)
        setAvp(key, QString::fromLatin1(c.name), c.avp);
    frmLetter2 &w = view(key);
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 6);
    EXPECT_TRUE(w.SSTab1->TabVisible(2));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes->messages.clear();
        // An answer is queued only where a question is expected, so none is left over to answer
        // the next case's question.
        if (c.answer)
            boxes->answers.push_back(c.answer);
        const int before = opened();
        ASSERT_TRUE(select(*w.LvwAttach, QString::fromLatin1(c.name)));
        w.LvwAttach_DblClick();
        EXPECT_EQ(opened() - before, c.opens ? 1 : 0);
        // The guard keeps back() from being called on an empty list when the expected start did
        // not happen; the count check above has already reported that.
        if (c.opens && !started->requests.empty()) {
            EXPECT_TRUE(started->requests.back().arguments.value(0).endsWith(QString::fromLatin1(c.name)));
        }
        // Only the first message is searched for the question. Other texts, such as the notice for
        // run.sh, do not count as having asked.
        const bool asked = !boxes->messages.isEmpty() && boxes->messages.first().contains(QStringLiteral("может содержать"));
        EXPECT_EQ(asked, c.answer != 0) << boxes->messages.join(u'|').toStdString();
        EXPECT_EQ(boxes->messages.join(u'|').contains(QStringLiteral("Его открывать нельзя")), c.refused);
    }
    // A part whose file is gone opens nothing and asks nothing.
    QFile::remove(partFile(QStringLiteral("clean.txt")));
    boxes->messages.clear();
    const int before = opened();
    select(*w.LvwAttach, QStringLiteral("clean.txt"));
    w.LvwAttach_DblClick();
    EXPECT_EQ(opened(), before);
    EXPECT_TRUE(boxes->messages.isEmpty());
}

TEST_F(LetterAttachments, ViewerSavesThePartsStoredBytes)
{
    // The explicit length keeps the zero byte: 8 + 2 + 8 characters, the zero and "tail" make 23.
    // Without it the array would end at the zero, after 18 bytes, and the test could not show that
    // saving is binary.
    const QByteArray bytes("line one\r\nline two\0tail", 23);
    const qint32 key = letter({{QStringLiteral("data.bin"), bytes}, {QStringLiteral("other.txt"), "other"}});
    frmLetter2 &w = view(key);
    const QString target = TestEnv::home() + QStringLiteral("/saved/copy.bin");
    // The existing file has 36 bytes against the 23 to be saved, so a save that did not truncate
    // would leave 13 old bytes behind and fail the comparison.
    TestEnv::writeFile(QStringLiteral("saved/copy.bin"), "an older, longer file to be replaced");
    // This local started hides the fixture's member of the same name; here it is the folder in
    // which the file dialog opens.
    QString proposed, started;
    boxes->onFile = [&](const Boxes::FileDialogRequest &r) {
        proposed = r.fileName;
        started = r.initDir;
        Boxes::FileDialogAnswer a;
        a.cancelled = false;
        a.fileName = WinPath::fromNative(target);
        return a;
    };
    select(*w.LvwAttach, QStringLiteral("data.bin"));
    w.mnPopAtt_Click(w.mnPopAtt->IndexForKey(QStringLiteral("Save")));
    EXPECT_EQ(proposed, QStringLiteral("data.bin"));
    // The dialog opens in the home, not in the program's working folder.
    EXPECT_EQ(started, WinPath::fromNative(QDir::homePath()));
    EXPECT_EQ(TestEnv::readFile(target), bytes);
    // Cancel writes nothing.
    boxes->onFile = [](const Boxes::FileDialogRequest &) { return Boxes::FileDialogAnswer{}; };
    select(*w.LvwAttach, QStringLiteral("other.txt"));
    w.mnPopAtt_Click(w.mnPopAtt->IndexForKey(QStringLiteral("Save")));
    // The target still holds the first part's bytes, so the cancelled save of other.txt did not
    // reach it.
    EXPECT_EQ(TestEnv::readFile(target), bytes);
}

TEST_F(LetterAttachments, ViewerDeletesAPartAfterTheQuestionAndKeepsTheOthersBound)
{
    const qint32 key = letter({{QStringLiteral("a.txt"), "AAA"}, {QStringLiteral("b.txt"), "BBB"},
                               {QStringLiteral("c.txt"), "CCC"}, {QStringLiteral("d.txt"), "DDD"}});
    // a.txt and d.txt get different states, so that a state shifted to a neighbouring row after
    // the deletions would show.
    setAvp(key, QStringLiteral("a.txt"), 1);
    setAvp(key, QStringLiteral("d.txt"), 2);
    frmLetter2 &w = view(key);
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 4);
    const int deleteItem = w.mnPopAtt->IndexForKey(QStringLiteral("Delete"));

    // Cancel comes first: the question must name the file, and all four rows must remain.
    boxes->answers.push_back(Boxes::vbCancel);
    select(*w.LvwAttach, QStringLiteral("c.txt"));
    w.mnPopAtt_Click(deleteItem);
    EXPECT_EQ(boxes->messages.value(0), QStringLiteral("Удалить файл \r\nc.txt?"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N=%1").arg(key)), 4);

    // c.txt goes from the middle of the list and then d.txt from its end. Each is looked up by
    // name, since indexes move after a removal.
    for (const char *name : {"c.txt", "d.txt"}) {
        boxes->answers.push_back(Boxes::vbOK);
        select(*w.LvwAttach, QString::fromLatin1(name));
        w.mnPopAtt_Click(deleteItem);
    }
    // The rows left keep their states, and the letter itself outlives its deleted parts.
    EXPECT_EQ(avpOf(key), QStringLiteral("a.txt|1;b.txt|0"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE key=%1").arg(key)), 1);
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 2);
    // Each remaining item still saves its own content and keeps its own check state.
    const QString target = TestEnv::home() + QStringLiteral("/out.txt");
    boxes->onFile = [&](const Boxes::FileDialogRequest &) {
        Boxes::FileDialogAnswer a;
        a.cancelled = false;
        a.fileName = WinPath::fromNative(target);
        return a;
    };
    // Both parts are saved to the same target in turn, so the content read back shows which stored
    // row each item is bound to.
    for (const auto &[name, data, avp] : {std::tuple{"a.txt", "AAA", 1}, std::tuple{"b.txt", "BBB", 0}}) {
        SCOPED_TRACE(name);
        Forms::ListItem *it = select(*w.LvwAttach, QString::fromLatin1(name));
        ASSERT_TRUE(it);
        w.mnPopAtt_Click(w.mnPopAtt->IndexForKey(QStringLiteral("Save")));
        EXPECT_EQ(TestEnv::readFile(target), QByteArray(data));
        EXPECT_EQ(w.attachCheckState(it->Index()), avp);
    }
}

// The program starts on the selected parts in the scratch folder and is not waited for; the
// answer to the question marks them, and only them.
TEST_F(LetterAttachments, ViewerMarksTheSelectedPartsAsTheUserAnswers)
{
    const qint32 key = letter({{QStringLiteral("bad.bin"), "X5O EICAR-TEST-FILE"}, {QStringLiteral("good.txt"), "fine"},
                               {QStringLiteral("later.txt"), "fine too"}});
    frmLetter2 &w = view(key);
    const int avpItem = w.mnPopAtt->IndexForKey(QStringLiteral("AVP"));
    select(*w.LvwAttach, QStringLiteral("bad.bin"));
    QFile::remove(partFile(QStringLiteral("bad.bin")));  // a part missing there is written first
    boxes->answers.push_back(Boxes::vbYes);
    w.mnPopAtt_Click(avpItem);
    // Comparing the whole list proves that this was the only message: rewriting the missing file
    // raises none.
    EXPECT_EQ(boxes->messages, QStringList{QStringLiteral("Были ли обнаружены вирусы?")});
    int show = -1;
    EXPECT_EQ(scanned(&show), QStringList{partFile(QStringLiteral("bad.bin"))});
    EXPECT_EQ(show, Proc::SW_SHOWNORMAL);
    EXPECT_EQ(TestEnv::readFile(partFile(QStringLiteral("bad.bin"))), QByteArray("X5O EICAR-TEST-FILE"));
    EXPECT_EQ(avpOf(key), QStringLiteral("bad.bin|2;good.txt|0;later.txt|0"));

    // select() also takes bad.bin out of the selection, so the answer No can mark only good.txt,
    // and bad.bin must keep its 2.
    Forms::ListItem *good = select(*w.LvwAttach, QStringLiteral("good.txt"));
    boxes->answers.push_back(Boxes::vbNo);
    w.mnPopAtt_Click(avpItem);
    EXPECT_EQ(avpOf(key), QStringLiteral("bad.bin|2;good.txt|1;later.txt|0"));
    EXPECT_EQ(w.attachCheckState(good->Index()), 1);
    // Now checked clean, it opens without a question.
    boxes->messages.clear();
    w.LvwAttach_DblClick();
    EXPECT_TRUE(boxes->messages.isEmpty()) << boxes->messages.join(u'|').toStdString();
}

TEST_F(LetterAttachments, ComposerListsAddsRemovesAndStoresCheckStates)
{
    // Two different files share the name report.txt, so the composer has to tell them apart by
    // path; a list keyed by name would merge them.
    const QString first = TestEnv::writeFile(QStringLiteral("one/report.txt"), "first report");
    const QString second = TestEnv::writeFile(QStringLiteral("two/report.txt"), "X5O EICAR-TEST-FILE");
    const QString third = TestEnv::writeFile(QStringLiteral("noext"), "plain");
    QStringList chosen = {first, second, third};
    boxes->onFile = [&](const Boxes::FileDialogRequest &) {
        Boxes::FileDialogAnswer a;
        // Each dialog takes the next path from chosen. Once the list is empty the default answer
        // is returned, which counts as cancelled.
        if (!chosen.isEmpty()) {
            a.cancelled = false;
            a.fileName = WinPath::fromNative(chosen.takeFirst());
        }
        return a;
    };
    frmLetter w;
    // Removing from an empty list must be harmless and leave the caption without a number.
    w.cmdDelAttach_Click();  // nothing to remove
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Вложения"));
    for (int i = 0; i < 4; ++i)  // the fourth is cancelled
        w.cmdAttach_Click();
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 3);
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Вложения (3)"));
    EXPECT_EQ(w.LvwAttach->ListItems().Item(1)->Text(), QStringLiteral("report.txt"));
    EXPECT_EQ(w.LvwAttach->ListItems().Item(2)->Text(), QStringLiteral("report.txt"));
    EXPECT_EQ(w.LvwAttach->ListItems().Item(1)->Icon(), QStringLiteral(".txt"));
    EXPECT_EQ(w.LvwAttach->ListItems().Item(3)->Icon(), QStringLiteral("AnyFile"));
    // The first sub-item shows the size in bytes: "first report" has 12.
    EXPECT_EQ(w.LvwAttach->ListItems().Item(1)->SubItems(1), QStringLiteral("12"));

    // A new file asks before it opens; No keeps it closed.
    boxes->answers.push_back(Boxes::vbNo);
    // Items are picked by index here, because select() would match both entries named report.txt.
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(1));
    w.openAttachment();
    EXPECT_EQ(opened(), 0);
    EXPECT_TRUE(boxes->messages.value(0).contains(QStringLiteral("может содержать")));

    // The program starts minimised on the file; No to the question marks it clean.
    boxes->messages.clear();
    boxes->answers.push_back(Boxes::vbNo);
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(1));
    w.mnLvwAttach_Click(w.mnLvwAttach->IndexForKey(QStringLiteral("AVP")));
    int show = -1;
    EXPECT_EQ(scanned(&show), QStringList{first});
    EXPECT_EQ(show, Proc::SW_SHOWMINIMIZED);
    EXPECT_EQ(boxes->messages, QStringList{QStringLiteral("Были ли обнаружены вирусы?")});
    // The composer keeps the check state in the tag of the first sub-item, beside the size shown
    // there.
    EXPECT_EQ(w.LvwAttach->ListItems().Item(1)->SubItemTag(1).toInt(), 1);
    // Found: the infected one stays listed, marked, when the user keeps it.
    boxes->messages.clear();
    // Answers are used in the order queued: Yes to viruses found, then No to removing the file
    // from the list.
    boxes->answers.push_back(Boxes::vbYes);
    boxes->answers.push_back(Boxes::vbNo);
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(2));
    w.mnLvwAttach_Click(w.mnLvwAttach->IndexForKey(QStringLiteral("AVP")));
    EXPECT_EQ(boxes->messages.value(1), QStringLiteral("Удалить заражённый файл из списка вложений?"));
    EXPECT_EQ(w.LvwAttach->ListItems().Item(2)->SubItemTag(1).toInt(), 2);

    // Removing the file without extension; the others keep their states into the stored rows.
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(3));
    int del = Forms::vbKeyDelete;
    w.LvwAttach_KeyDown(del, 0);
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Вложения (2)"));
    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    ASSERT_GT(key, 0);
    // Sorted by state, since the two equal file names would give no fixed order. The next check
    // ties state 2 to the content of the second file, which the names alone cannot do.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Files WHERE N=%1 ORDER BY AVPchecked").arg(key), {"filename", "AVPchecked"}),
              QStringLiteral("report.txt|1;report.txt|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Files WHERE N=%1 AND AVPchecked=2").arg(key), {"Data"}),
              QStringLiteral("X5O EICAR-TEST-FILE"));

    // An infected file may leave the list; the last removal leaves the bare caption.
    boxes->answers.push_back(Boxes::vbYes);
    boxes->answers.push_back(Boxes::vbYes);
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(2));
    w.mnLvwAttach_Click(w.mnLvwAttach->IndexForKey(QStringLiteral("AVP")));
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 1);
    w.LvwAttach->setSelectedItem(w.LvwAttach->ListItems().Item(1));
    w.cmdDelAttach_Click();
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Вложения"));
}

TEST_F(LetterAttachments, ComposerOpensAStoredLettersAttachmentFromItsCopyInTheSettingsFolder)
{
    // The state is set to 1 before the composer opens the letter, so that the double click below
    // must open the part without a question.
    const qint32 key = letter({{QStringLiteral("план.pdf"), "%PDF stored plan"}});
    setAvp(key, QStringLiteral("план.pdf"), 1);
    frmLetter w;
    w.open({{QStringLiteral("Message_key"), QString::number(key)}});
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 1);
    Forms::ListItem *it = w.LvwAttach->ListItems().Item(1);
    // For an attachment of a stored letter the item's tag holds the path of the copy on disk, and
    // that same path must later be handed to xdg-open.
    const QString copy = it->Tag().toString();
    EXPECT_TRUE(copy.startsWith(WinPath::toNative(p.MailFilesFolder()) + u'/')) << copy.toStdString();
    EXPECT_EQ(TestEnv::readFile(copy), QByteArray("%PDF stored plan"));
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Вложения (1)"));
    w.LvwAttach->setSelectedItem(it);
    w.LvwAttach_DblClick();
    // Asserted rather than expected, because the next line reads the last request and needs at
    // least one.
    ASSERT_EQ(opened(), 1);
    EXPECT_EQ(started->requests.back().arguments.value(0), copy);
    EXPECT_TRUE(boxes->messages.isEmpty()) << boxes->messages.join(u'|').toStdString();
}
