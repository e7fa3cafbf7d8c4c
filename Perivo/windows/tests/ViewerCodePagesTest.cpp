// The viewer's code-page popups over a real Email.mdb: a letter stored undecoded reads right
// under its code page and comes back under "Windows-1251", the checked item follows each pick
// and each letter, a busy HTML view refuses a pick, and the HTML source window edits only what
// the view shows. Nothing of the letter in the database changes.

#include "PackWinFixture.h"

#include "Perivo/windows/frmLetter2.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Html/HtmlView.h"

#include <QSignalSpy>
#include <QPlainTextEdit>

using PerivoWindows::frmLetter2;

namespace {

// Each test stores its letters, opens the viewer on one of them, works the popup menus and then
// compares the letters' rows with a snapshot taken before the window opened. That comparison is
// what proves that code pages and source edits are a matter of the view alone.
class ViewerCodePages : public PackWin {
protected:
    // The viewer is one shared instance, so it is closed before the base fixture takes its own
    // things down; left open, it would carry its letter and its marks into the next test.
    void TearDown() override
    {
        frmLetter2::closeInstance();
        PackWin::TearDown();
    }
    // The factory is fetched and called directly, past the box provider. Registration has to come
    // first: registeredDialog() gives an empty factory for an unknown name.
    frmLetter2 &open(qint32 key)
    {
        frmLetter2::registerWindow();
        Boxes::registeredDialog(QStringLiteral("ShowLetter2"))(
            {{QStringLiteral("Message_key"), QString::number(key)}, {QStringLiteral("Flags"), Allmsg},
             {QStringLiteral("mFolder"), QStringLiteral("Inbox")}});
        return frmLetter2::instance();
    }
    // Everything of a letter that must stay as it was, in one string. Read and AVPchecked are part
    // of it, and the tests take the first snapshot before open(), so opening the letter may not
    // alter them either.
    QString stored(qint32 key) const
    {
        return rows(QStringLiteral("SELECT Message, Read, MailFolder FROM Letters WHERE key=%1").arg(key),
                    {"Message", "Read", "MailFolder"})
               + u'#' + rows(QStringLiteral("SELECT Data, AVPchecked FROM Files WHERE N=%1").arg(key), {"Data", "AVPchecked"});
    }
    // The keys of the code-page items that carry a mark.
    static QStringList marks(const Forms::PopupMenu &m)
    {
        // The list has every checked item in the fixed order below, so comparing it with a
        // one-element list also proves that no second item kept its mark.
        QStringList out;
        for (const char *k : {"win", "koi", "iso", "dos", "utf-8"})
            if (m.Checked(m.IndexForKey(QLatin1String(k))))
                out << QLatin1String(k);
        return out;
    }
    static void pick(Forms::PopupMenu &m, const char *key) { m.Choose(m.IndexForKey(QLatin1String(key))); }
};

// "Привет" stored in another code page, its bytes shown as Windows-1251.
const struct { const char *key, *page; const QString stored; } kStored[] = {
    {"koi", "KOI8-r", QStringLiteral("рТЙЧЕФ")},
    {"dos", "DOS-866", QStringLiteral("ЏаЁўҐв")},
    {"iso", "ISO-8859-5", QStringLiteral("їаШТХв")},
    {"utf-8", "UTF-8", QStringLiteral("РџСЂРёРІРµС‚")},
};

TEST_F(ViewerCodePages, TextMenuDecodesTheShownTextAgainFromTheStoredForm)
{
    QList<qint32> keys;
    QString before;
    // All four letters are stored before the window opens, so that Next can walk through them in
    // the order of the table.
    for (const auto &c : kStored) {
        keys << plainLetter(0, QStringLiteral("a@example.org"), c.stored);
        before += stored(keys.constLast());
    }
    frmLetter2 &w = open(keys.constFirst());
    for (const Forms::PopupMenu *m : {w.mnPopText, w.mnPopHTML})
        EXPECT_GE(m->ItemIcon(m->IndexForKey(QStringLiteral("CP"))), 0) << "\"Кодировка\" has its picture";
    for (const auto &c : kStored) {
        SCOPED_TRACE(c.key);
        // The loop variable is a reference, so its address tells the first entry apart: open()
        // already shows that letter, and only the later ones need a step forward.
        if (&c != kStored)
            w.DataLetters_Click(Forms::DataBar::Next);
        // Every letter starts at "Windows-1251", whatever the last one was switched to.
        ASSERT_EQ(w.txtMsg->toPlainText(), c.stored);
        EXPECT_EQ(marks(*w.mnPopText), QStringList{QStringLiteral("win")});
        EXPECT_EQ(w.TextCodePage, QStringLiteral("Windows-1251"));
        // For the "koi" entry the stored bytes are F0 D2 C9 D7 C5 D4: read as Windows-1251 they
        // are "рТЙЧЕФ", read as KOI8-R they are "Привет". The second step repeats the pick because
        // decoding the result instead of the stored form would spoil the text just there.
        const struct { const char *pick; const QString text; const char *page; } steps[] = {
            {c.key, QStringLiteral("Привет"), c.page},
            {c.key, QStringLiteral("Привет"), c.page},  // the current page again: the same text
            {"win", c.stored, "Windows-1251"},        // back to the stored form
            {c.key, QStringLiteral("Привет"), c.page},
        };
        for (const auto &s : steps) {
            pick(*w.mnPopText, s.pick);
            EXPECT_EQ(w.txtMsg->toPlainText(), s.text) << s.pick;
            EXPECT_EQ(marks(*w.mnPopText), QStringList{QLatin1String(s.pick)});
            EXPECT_EQ(w.TextCodePage, QLatin1String(s.page));
        }
    }
    // "Кодировка" itself changes nothing.
    w.mnPopText->Choose(w.mnPopText->IndexForKey(QStringLiteral("CP")));
    // The loop ended on the UTF-8 letter with its own page picked, hence the readable text and the
    // "utf-8" mark expected here.
    EXPECT_EQ(w.txtMsg->toPlainText(), QStringLiteral("Привет"));
    EXPECT_EQ(marks(*w.mnPopText), QStringList{QStringLiteral("utf-8")});
    // From UTF-8 to KOI8-R the pick starts from the stored bytes, not from the UTF-8 result.
    pick(*w.mnPopText, "koi");
    // The same target page is reached by two ways, straight from UTF-8 and through "win", and both
    // must give one text. The letter has twelve bytes in UTF-8, which KOI8-R reads as twelve
    // characters, so the result cannot be the six-letter "Привет"; the last check shows that the
    // pick did change something.
    const QString fromUtf8 = w.txtMsg->toPlainText();
    pick(*w.mnPopText, "win");
    pick(*w.mnPopText, "koi");
    EXPECT_EQ(fromUtf8, w.txtMsg->toPlainText());
    EXPECT_NE(fromUtf8, QStringLiteral("Привет"));

    QString after;
    // The keys are walked in the order in which the first snapshot was put together, so the two
    // strings can be compared as they are.
    for (qint32 k : keys)
        after += stored(k);
    EXPECT_EQ(after, before);
}

TEST_F(ViewerCodePages, HtmlMenuMarksTheBodysCharsetAndDecodesAgainUnlessTheViewIsLoading)
{
    // The body holds raw KOI8-R bytes and names its charset in the meta tag, so the "koi" item
    // must be checked before anything is picked.
    const qint32 koi = htmlLetter(0, QStringLiteral("a@example.org"),
                                  "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"></head>"
                                  "<body><p>\xF0\xD2\xC9\xD7\xC5\xD4</p></body></html>");
    const qint32 odd = htmlLetter(0, QStringLiteral("b@example.org"),
                                  "<html><head><meta charset=x-odd-page></head><body><p>odd</p></body></html>");
    // This has to come before the snapshot, or the comparison at the end would fail on the test's
    // own change.
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1")});
    const QString before = stored(koi) + stored(odd);
    frmLetter2 &w = open(koi);
    ASSERT_EQ(w.SSTab1->Tab(), 1);
    ASSERT_TRUE(w.DHTMLEdit1->waitIdle(20000));
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Привет")));
    EXPECT_EQ(marks(*w.mnPopHTML), QStringList{QStringLiteral("koi")});

    // The letter already stands at "koi", so the first pick is "win", a real change. The later
    // steps go back, repeat the current page and leave it again.
    const struct { const char *pick; bool readable; const char *page; } steps[] = {
        {"win", false, "Windows-1251"}, {"koi", true, "KOI8-r"}, {"koi", true, "KOI8-r"}, {"win", false, "Windows-1251"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.pick);
        pick(*w.mnPopHTML, s.pick);
        // There is no wait between the pick and these checks: the document decoded again must be
        // in place, and the view idle, as soon as Choose() returns.
        EXPECT_EQ(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Привет")), s.readable);
        EXPECT_EQ(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("рТЙЧЕФ")), !s.readable);
        EXPECT_EQ(marks(*w.mnPopHTML), QStringList{QLatin1String(s.pick)});
        EXPECT_EQ(w.HTMLCodePage, QLatin1String(s.page));
        EXPECT_FALSE(w.DHTMLEdit1->Busy());
    }
    // The separator and "Кодировка" change nothing.
    for (int item : {1, 2})
        w.mnPopHTML->Choose(item);
    EXPECT_EQ(marks(*w.mnPopHTML), QStringList{QStringLiteral("win")});

    // While the view loads a pick does nothing and the mark stays.
    const QString loading = w.DHTMLEdit1->DocumentHTML() + QStringLiteral(" ");
    w.DHTMLEdit1->setDocumentHTML(loading);
    // Without this the refusal would not be tested at all: an idle view would take the pick.
    ASSERT_TRUE(w.DHTMLEdit1->Busy());
    pick(*w.mnPopHTML, "koi");
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), loading);
    EXPECT_EQ(marks(*w.mnPopHTML), QStringList{QStringLiteral("win")});
    EXPECT_EQ(w.HTMLCodePage, QStringLiteral("Windows-1251"));
    // The load is allowed to finish before the viewer moves on to the next letter.
    w.DHTMLEdit1->waitIdle(20000);

    // A charset outside the table marks nothing until the user picks.
    w.DataLetters_Click(Forms::DataBar::Next);
    ASSERT_TRUE(w.DHTMLEdit1->waitIdle(20000));
    ASSERT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("odd")));
    EXPECT_TRUE(marks(*w.mnPopHTML).isEmpty()) << w.HTMLCodePage.toStdString();
    // Having no mark to start from does not block a pick: the chosen page is marked as usual.
    pick(*w.mnPopHTML, "dos");
    EXPECT_EQ(marks(*w.mnPopHTML), QStringList{QStringLiteral("dos")});

    EXPECT_EQ(stored(koi) + stored(odd), before);
}

// The source window is replaced by a callback that plays the user. It notes what the viewer passed
// and answers with OK or not, and with edited or untouched text.
TEST_F(ViewerCodePages, SourceWindowEditsReachTheViewAndNotTheDatabase)
{
    const qint32 key = htmlLetter(0, QStringLiteral("a@example.org"), "<html><body><p>first</p></body></html>");
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1")});
    const QString before = stored(key);
    frmLetter2 &w = open(key);
    ASSERT_TRUE(w.DHTMLEdit1->waitIdle(20000));
    const QString shown = w.DHTMLEdit1->DocumentHTML();
    ASSERT_TRUE(shown.contains(QStringLiteral("first")));
    const QStringList marked = marks(*w.mnPopHTML);
    const QString page = w.HTMLCodePage;

    const struct { const char *what; bool ok; bool edited; } cases[] = {
        {"closed without OK", false, false}, {"OK, no edits", true, false}, {"OK, edited", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same document, whatever the case before left in the view. The
        // wait keeps the reset's own load out of the count, as the spy is made only afterwards.
        w.DHTMLEdit1->setDocumentHTML(shown);
        w.DHTMLEdit1->waitIdle(20000);
        QVariantMap asked;
        boxes->onDialog = [&](const QString &name, const QVariantMap &args) {
            asked = args;
            asked.insert(QStringLiteral("name"), name);
            // The text goes back in every case, also when OK is false. With "OK, edited" the word
            // "first" becomes "second", so afterwards the view must contain the new word and no
            // longer the old one.
            QString text = args.value(QStringLiteral("Msg")).toString();
            if (c.edited)
                text.replace(QStringLiteral("first"), QStringLiteral("second"));
            return QVariantMap{{QStringLiteral("OK"), c.ok}, {QStringLiteral("Msg"), text}};
        };
        QSignalSpy loads(w.DHTMLEdit1, &Html::HtmlView::documentComplete);
        w.mnPopHTML->Choose(w.mnPopHTML->IndexForKey(QStringLiteral("HTMLcode")));
        // The text that comes back, edited or not, is the view's document again.
        ASSERT_TRUE(w.DHTMLEdit1->waitIdle(20000));
        // At least one load is expected in all three cases, closing without OK included.
        EXPECT_GE(loads.count(), 1);
        EXPECT_EQ(asked.value(QStringLiteral("name")).toString(), QStringLiteral("frmMsg"));
        EXPECT_EQ(asked.value(QStringLiteral("Title")).toString(), QStringLiteral("Просмотр HTML кода сообщения"));
        EXPECT_EQ(asked.value(QStringLiteral("Msg")).toString(), shown);
        EXPECT_EQ(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("second")), c.edited);
        EXPECT_EQ(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("first")), !c.edited);
        // The page and its mark belong to the letter as it was decoded; putting the text back into
        // the view must not move them.
        EXPECT_EQ(marks(*w.mnPopHTML), marked);
        EXPECT_EQ(w.HTMLCodePage, page);
    }
    EXPECT_EQ(stored(key), before);
}

} // namespace
