// The composer's HTML editing: what the commands do to the body, the buttons and menus that
// follow the selection, the colour and picture choosers, the table dialog, the body's
// background in the stored letter, and the keys of the body.

#include "PackWinFixture.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/windows/frmInsertTable.h"
#include "Perivo/windows/frmLetter.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>

using PerivoWindows::DEInsertTableParam;
using PerivoWindows::frmInsertTable;
using PerivoWindows::frmLetter;
using PerivoWindows::LetterEditor;
using namespace PerivoWindows;

namespace {

// A key pressed and let go on a widget, as the application delivers it.
void keyClick(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and every handler has run by the time this returns. The text matters for keys that type: an
    // editor inserts the text, not the key code.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}

// Shared ground for the tests that need a letter window: an account in the database, a letter with
// a known body, and canned answers for the file and colour dialogs. The tests drive the window
// through its own controls and then read the body back.
class HtmlEdit : public PackWin {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the insert below goes through the exec
        // it provides.
        PackWin::SetUp();
        exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], SMTP, SMTPport, SMTPauth, Personal) "
                             "VALUES (\"me\", \"example.org\", \"127.0.0.1\", 25, False, \"Я\")")});
    }

    // An HTML letter, set up, with the body given and all of it selected.
    void start(frmLetter &w, const QString &body = QStringLiteral("<p>один два</p>"))
    {
        // The type has to stand before Form_Activate, which sets the window up as an HTML letter;
        // 0 gives a plain one. The body goes in after that, and the selection last, since a
        // selection made earlier would belong to the old content.
        w.dType = 1;
        w.Form_Activate();
        w.DHTMLEdit1->setDocumentHTML(body);
        selectAll(w);
    }
    static void selectAll(frmLetter &w)
    {
        // textCursor() hands out a copy. Selecting on it changes nothing in the editor until it is
        // set back, and it is the setting back that makes the buttons and lists refresh.
        QTextCursor c = w.DHTMLEdit1->textCursor();
        c.select(QTextCursor::Document);
        w.DHTMLEdit1->setTextCursor(c);
    }
    static void caretAt(frmLetter &w, int position)
    {
        // Positions count characters from 0 over the whole document, with one more for each
        // paragraph break. Setting a position without an anchor mode also drops any selection.
        QTextCursor c = w.DHTMLEdit1->textCursor();
        c.setPosition(position);
        w.DHTMLEdit1->setTextCursor(c);
    }
    static bool pressed(Forms::Toolbar *bar, int index) { return bar->Buttons().Item(index)->Value() == Forms::Button::tbrPressed; }

    QString picture(const QString &name)
    {
        // A fresh QImage holds undefined pixels, so it is filled before saving. The file really
        // exists on disk, because letters that use it are stored together with the picture's data.
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = TestEnv::home() + u'/' + name;
        img.save(path, "PNG");
        return path;
    }
    void chooseFile(const QString &path)
    {
        // The answer is given later, when a button opens the chooser, so the path is captured by
        // value. The window expects a path in Windows form, hence the conversion from the native
        // one. The handler stays in place until another test step replaces it.
        boxes->onFile = [path](const Boxes::FileDialogRequest &) {
            Boxes::FileDialogAnswer a;
            a.cancelled = false;
            a.fileName = WinPath::fromNative(path);
            return a;
        };
    }
    void chooseColour(quint32 colour, bool cancel = false)
    {
        // A request for anything but a colour is answered as cancelled, so a button that opened
        // the wrong dialog would leave the body unchanged and fail the test. The colour is filled
        // in even when cancelling, which shows that a cancelled answer's colour is ignored.
        boxes->onFile = [colour, cancel](const Boxes::FileDialogRequest &r) {
            Boxes::FileDialogAnswer a;
            a.cancelled = cancel || r.kind != Boxes::FileDialogRequest::Color;
            a.color = colour;
            return a;
        };
    }
};

TEST(LetterHtmlColour, GetHtmlColorWritesRedGreenBlue)
{
    // The number keeps red in its lowest byte, while HTML writes red first. So 0x123456 has red
    // 56, green 34 and blue 12 and becomes #563412. Each part is padded to two digits: 0xA is red
    // 0A, giving #0A0000.
    const struct {
        qint32 value;
        const char *html;
    } cases[] = {{255, "#FF0000"}, {0xFF0000, "#0000FF"}, {0x00FF00, "#00FF00"}, {0x123456, "#563412"}, {0, "#000000"}, {0xA, "#0A0000"}};
    for (const auto &c : cases)
        EXPECT_EQ(frmLetter::GetHTMLColor(c.value), QString::fromLatin1(c.html)) << c.value;
}

TEST(LetterBodyAttributes, ReadAsTheyStandInTheBodyTag)
{
    // The cases cover double, single and missing quotes, blanks around the equals sign and tag or
    // attribute names in either case. A background-color inside a style must not pass for the
    // background attribute, and attributes of other tags do not count. A missing attribute reads
    // as an empty string.
    const struct {
        const char *html, *name, *value;
    } cases[] = {
        {"<body bgcolor=\"#FFFF00\" background=\"file:///h/bg.png\">", "background", "file:///h/bg.png"},
        {"<BODY BGCOLOR=red background='cid:bg.gif' text=black>", "bgcolor", "red"},
        {"<BODY BGCOLOR=red background='cid:bg.gif' text=black>", "background", "cid:bg.gif"},
        {"<body style=\"background-color:red\" background = bare.gif>", "background", "bare.gif"},
        {"<body style=\"background-color:red\">", "background", ""},
        {"<p bgcolor=red>no body</p>", "bgcolor", ""},
        {"<body><p background=\"x.gif\">", "background", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LetterEditor::bodyAttribute(QString::fromUtf8(c.html), QString::fromUtf8(c.name)), QString::fromUtf8(c.value))
            << c.html;
}

TEST_F(HtmlEdit, EachCommandPutsItsFeatureIntoTheBody)
{
    // Each row pairs a command and its argument with a piece of HTML that is absent before the
    // command and present after it. HTML font sizes run from 1 to 7 and come out in points: 1 as
    // 8pt, 7 as 36pt.
    const struct {
        int command;
        QVariant argument;
        const char *feature;  // what the body's HTML then holds
    } cases[] = {
        {DECMD_BOLD, {}, "font-weight:700"},
        {DECMD_ITALIC, {}, "font-style:italic"},
        {DECMD_UNDERLINE, {}, "text-decoration: underline"},
        {DECMD_JUSTIFYCENTER, {}, "align=\"center\""},
        {DECMD_JUSTIFYRIGHT, {}, "align=\"right\""},
        {DECMD_ORDERLIST, {}, "<ol "},
        {DECMD_UNORDERLIST, {}, "<ul "},
        {DECMD_INDENT, {}, "-qt-block-indent:1"},
        {DECMD_SETFORECOLOR, QStringLiteral("#FF0000"), "color:#ff0000"},
        {DECMD_SETBACKCOLOR, QStringLiteral("#00FF00"), "background-color:#00ff00"},
        {DECMD_SETFONTNAME, QStringLiteral("Courier New"), "font-family:'Courier New'"},
        {DECMD_SETFONTSIZE, 7, "font-size:36pt"},
        {DECMD_SETFONTSIZE, 1, "font-size:8pt"},
        {DECMD_INSERTTABLE, QVariant::fromValue(DEInsertTableParam{2, 3}), "<table border=\"1\""},
        {DECMD_IMAGE, QStringLiteral("file:///tmp/p.png"), "<img src=\"file:///tmp/p.png\""},
    };
    for (const auto &c : cases) {
        // A new letter for each row keeps the formatting of one command from showing up in the
        // check of the next.
        frmLetter w;
        start(w);
        // Without this check a feature the editor writes by itself would let a command that does
        // nothing pass.
        EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QString::fromUtf8(c.feature))) << c.feature;
        // The comparison is "at least enabled", so a command that is already latched for the
        // selection passes as well.
        EXPECT_GE(w.DHTMLEdit1->QueryStatus(c.command), DECMDF_ENABLED) << c.command;
        w.DHTMLEdit1->ExecCommand(c.command, OLECMDEXECOPT_DONTPROMPTUSER, c.argument);
        // Read once after the command, so that the check and the failure message show the same
        // HTML.
        const QString html = w.DHTMLEdit1->DocumentHTML();
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.feature))) << c.feature << "\n" << html.toStdString();
        // Formatting keeps the text; a picture takes the place of the selection.
        EXPECT_EQ(w.DHTMLEdit1->innerText().contains(QStringLiteral("один два")), c.command != DECMD_IMAGE) << c.feature;
    }
    // The switches and lists go off again on a second command; outdent takes the indent back.
    for (int command : {DECMD_BOLD, DECMD_ITALIC, DECMD_UNDERLINE, DECMD_ORDERLIST, DECMD_UNORDERLIST}) {
        // The selection made by start stays in place between the two commands, so the second one
        // meets exactly the text the first one changed.
        frmLetter w;
        start(w);
        const QString before = w.DHTMLEdit1->DocumentHTML();
        w.DHTMLEdit1->ExecCommand(command);
        // Latched means the feature is on for the selection. This status is what holds a toolbar
        // button down, so it has to follow the command without any event being processed in
        // between.
        EXPECT_EQ(w.DHTMLEdit1->QueryStatus(command), DECMDF_LATCHED) << command;
        w.DHTMLEdit1->ExecCommand(command);
        EXPECT_NE(w.DHTMLEdit1->QueryStatus(command), DECMDF_LATCHED) << command;
        EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("font-weight:700")));
        EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("<ol")));
        EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("<ul")));
    }
    // This letter also serves the unfit arguments below. They can share one letter because none of
    // them may change it.
    frmLetter w;
    start(w);
    w.DHTMLEdit1->ExecCommand(DECMD_INDENT);
    w.DHTMLEdit1->ExecCommand(DECMD_OUTDENT);
    EXPECT_EQ(w.DHTMLEdit1->textCursor().blockFormat().indent(), 0);
    // A command that takes an argument does nothing without a fitting one.
    const struct {
        // 8 is one past the largest HTML size, a blank font name counts as none, and a table needs
        // at least one row and one column. A picture command without a path must not fall back on
        // a chooser, as prompting is turned off.
        int command;
        QVariant argument;
    } unfit[] = {{DECMD_SETFORECOLOR, QStringLiteral("x")},
                 {DECMD_SETFONTSIZE, QStringLiteral("x")},
                 {DECMD_SETFONTSIZE, 8},
                 {DECMD_SETFONTNAME, QStringLiteral(" ")},
                 {DECMD_IMAGE, {}},
                 {DECMD_INSERTTABLE, QStringLiteral("x")},
                 {DECMD_INSERTTABLE, QVariant::fromValue(DEInsertTableParam{0, 3})}};
    for (const auto &u : unfit) {
        // Taken anew for each row, so a change is blamed on the command that made it and not on a
        // later one.
        const QString before = w.DHTMLEdit1->DocumentHTML();
        EXPECT_FALSE(w.DHTMLEdit1->ExecCommand(u.command, OLECMDEXECOPT_DONTPROMPTUSER, u.argument).toBool()) << u.command;
        EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), before) << u.command;
    }
}

TEST_F(HtmlEdit, ToolbarButtonsSendTheirCommands)
{
    // The bar number picks the toolbar: 1 is tbEdit1 with alignment, lists and indent, 2 is
    // tbEdit2 with the character styles. Buttons are found by key, so their order on the bar does
    // not matter here.
    const struct {
        int bar;
        const char *key;
        const char *feature;
    } cases[] = {
        {2, "Bold", "font-weight:700"},         {2, "Italic", "font-style:italic"},
        {2, "Underline", "underline"},          {1, "AlignCenter", "align=\"center\""},
        {1, "AlignRight", "align=\"right\""},   {1, "nList", "<ol "},
        {1, "mList", "<ul "},                   {1, "Indent", "-qt-block-indent:1"},
    };
    for (const auto &c : cases) {
        // As with the commands, each button gets its own letter, since a button pressed twice
        // would switch its feature off again.
        frmLetter w;
        start(w);
        (c.bar == 1 ? w.tbEdit1 : w.tbEdit2)->ClickButton(QString::fromLatin1(c.key));
        EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QString::fromUtf8(c.feature))) << c.key;
    }
    // Cut, then undo and redo through the buttons.
    frmLetter w;
    start(w);
    // The whole text is selected, so the cut empties the body. One click on Undo has to bring all
    // of it back, so the cut must count as a single step.
    w.tbEdit1->ClickButton(QStringLiteral("Cut"));
    EXPECT_TRUE(w.DHTMLEdit1->innerText().isEmpty());
    w.tbEdit1->ClickButton(QStringLiteral("Undo"));
    EXPECT_EQ(w.DHTMLEdit1->innerText(), QStringLiteral("один два"));
    w.tbEdit1->ClickButton(QStringLiteral("Redo"));
    EXPECT_TRUE(w.DHTMLEdit1->innerText().isEmpty());
}

TEST_F(HtmlEdit, ButtonsFollowTheSelection)
{
    frmLetter w;
    // The first paragraph takes positions 0 to 10, "mid" begins at 11 after the break and "item"
    // at 15. Position 8 is therefore inside "bold", which starts at 6, and 17 is inside the list
    // item. Changing this text means counting the positions in the cases again.
    start(w, QStringLiteral("<p>plain <b>bold</b></p><p align=\"center\">mid</p><ul><li>item</li></ul>"));
    struct Case {
        int position;
        bool bold, left, center, bullets;
    } cases[] = {
        {2, false, true, false, false},   // in "plain"
        {8, true, true, false, false},    // in "bold"
        {13, false, false, true, false},  // in "mid"
        {17, false, true, false, true},   // in the list item
    };
    for (const Case &c : cases) {
        // Moving the caret is all that is done. No event loop runs before the buttons are read, so
        // the refresh has to happen within the cursor change itself.
        caretAt(w, c.position);
        // These buttons are taken by number: on tbEdit2, 1 is bold; on tbEdit1, 9 is left, 10
        // centre and 14 bullets. Left also counts as pressed where the paragraph names no
        // alignment. Numbers 11 to 13 stay up at all four places.
        EXPECT_EQ(pressed(w.tbEdit2, 1), c.bold) << c.position;
        EXPECT_EQ(pressed(w.tbEdit1, 9), c.left) << c.position;
        EXPECT_EQ(pressed(w.tbEdit1, 10), c.center) << c.position;
        EXPECT_FALSE(pressed(w.tbEdit1, 11)) << c.position;
        EXPECT_FALSE(pressed(w.tbEdit1, 12)) << c.position;
        EXPECT_FALSE(pressed(w.tbEdit1, 13)) << c.position;
        EXPECT_EQ(pressed(w.tbEdit1, 14), c.bullets) << c.position;
    }
    // Nothing selected: no cut or copy; nothing done yet: no undo. After an edit: undo.
    caretAt(w, 1);
    EXPECT_FALSE(w.tbEdit1->Buttons().Item(QStringLiteral("Cut"))->Enabled());
    EXPECT_FALSE(w.tbEdit1->Buttons().Item(QStringLiteral("Copy"))->Enabled());
    // Loading a body must not leave an undo step, or the user could undo the letter's own content
    // away.
    EXPECT_FALSE(w.tbEdit1->Buttons().Item(QStringLiteral("Undo"))->Enabled());
    // The cursor is a copy, but it edits the shared document, so the text goes in without being
    // set back and the editor learns of the change from the document.
    w.DHTMLEdit1->textCursor().insertText(QStringLiteral("x"));
    EXPECT_TRUE(w.tbEdit1->Buttons().Item(QStringLiteral("Undo"))->Enabled());
    selectAll(w);
    EXPECT_TRUE(w.tbEdit1->Buttons().Item(QStringLiteral("Cut"))->Enabled());
    EXPECT_TRUE(w.tbEdit1->Buttons().Item(QStringLiteral("Copy"))->Enabled());
    // The refresh never touches the enabled state of the formatting buttons.
    w.tbEdit1->Buttons().Item(QStringLiteral("Indent"))->setEnabled(false);
    // The caret move triggers the refresh. A button switched off by hand must still be off after
    // it.
    caretAt(w, 3);
    EXPECT_FALSE(w.tbEdit1->Buttons().Item(QStringLiteral("Indent"))->Enabled());
}

TEST_F(HtmlEdit, FontListsShowTheSelectionsFontAndApplyOnlyAChoice)
{
    frmLetter w;
    start(w, QStringLiteral("<p><span style=\"font-family:'Courier New'; font-size:18pt\">mono</span>"
                            "<span style=\"font-family:'Serif'; font-size:8pt\">serif</span></p>"));
    // Inside "mono", where the 18pt of the text shows as HTML size 5. The lists show HTML sizes,
    // not points.
    caretAt(w, 2);
    EXPECT_EQ(w.cmbFont->Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.cmbFontSize->Text(), QStringLiteral("5"));
    // Two fonts under the selection: the lists keep their texts.
    selectAll(w);
    // Ninched is the status of a mixed selection. The lists then keep what they showed for the
    // caret before, here Courier New and 5, rather than picking one of the two fonts.
    EXPECT_EQ(w.DHTMLEdit1->QueryStatus(DECMD_GETFONTNAME), DECMDF_NINCHED);
    EXPECT_EQ(w.cmbFont->Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.cmbFontSize->Text(), QStringLiteral("5"));
    // A size that is no HTML size at all shows as an empty text.
    {
        frmLetter p;
        // A font set in pixels has no point size, so no HTML size can be worked out from it. The
        // default font is changed before the body is loaded, so that its text, which names no
        // size, takes it over.
        QFont f = p.DHTMLEdit1->document()->defaultFont();
        f.setPixelSize(15);
        p.DHTMLEdit1->document()->setDefaultFont(f);
        start(p, QStringLiteral("<p>px</p>"));
        caretAt(p, 1);
        EXPECT_EQ(p.cmbFontSize->Text(), QString());
    }
    // Choosing from the lists applies the font, not before the window is set up.
    const QString before = w.DHTMLEdit1->DocumentHTML();
    // With Activated off, a choice in the list must not reach the body. The same signal is sent
    // again with it on, so only the flag makes the difference.
    w.Activated = false;
    w.cmbFontSize->setCurrentIndex(6);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the signal is emitted by hand. The index counts from 0: index 6 is size 7, which is
    // 36pt, and index 0 is size 1, which is 8pt.
    emit w.cmbFontSize->activated(6);
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), before);
    w.Activated = true;
    emit w.cmbFontSize->activated(6);
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("font-size:36pt")));
    // The font name goes in as the box's text, and it is this name that has to reach the body.
    w.cmbFont->setText(QStringLiteral("Monospace"));
    emit w.cmbFont->activated(0);
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("font-family:'Monospace'")));
    // A plain letter's body takes fonts from the lists too.
    frmLetter plain;
    // Type 0 is a plain letter. The font lists still work on its body, while its bold button is
    // off.
    plain.dType = 0;
    plain.Form_Activate();
    plain.DHTMLEdit1->setPlainText(QStringLiteral("plain"));
    selectAll(plain);
    plain.cmbFontSize->setCurrentIndex(0);
    emit plain.cmbFontSize->activated(0);
    EXPECT_TRUE(plain.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("font-size:8pt")));
    EXPECT_FALSE(plain.tbEdit2->Buttons().Item(1)->Enabled());
}

TEST_F(HtmlEdit, ColoursComeFromTheColourDialog)
{
    frmLetter w;
    start(w);
    const QString before = w.DHTMLEdit1->DocumentHTML();
    // A colour is supplied together with the cancelling, so using it by mistake would change the
    // body and show in the comparison.
    chooseColour(255, true);
    for (const char *key : {"ForeColor", "BackColor"})
        w.tbEdit2->ClickButton(QString::fromLatin1(key));
    w.tbEdit1->ClickButton(QStringLiteral("BackGround"));
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), before) << "cancelled";
    EXPECT_TRUE(boxes->messages.isEmpty());

    // Three different colours are used, and the handler is replaced before each click, so each
    // button's result can be told apart. With red in the low byte, 255 becomes ff0000, 0xFF0000
    // becomes 0000ff and 0x00FF00 stays 00FF00.
    chooseColour(255);
    w.tbEdit2->ClickButton(QStringLiteral("ForeColor"));
    chooseColour(0xFF0000);
    w.tbEdit2->ClickButton(QStringLiteral("BackColor"));
    chooseColour(0x00FF00);
    w.tbEdit1->ClickButton(QStringLiteral("BackGround"));
    const QString html = w.DHTMLEdit1->DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ff0000"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("background-color:#0000ff"))) << html.toStdString();
    // The pattern cannot run past the end of the body tag, so a bgcolor on some other element
    // would not satisfy it.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<body[^>]* bgcolor=\"#00FF00\"")))) << html.toStdString();
    EXPECT_TRUE(boxes->messages.isEmpty());
}

TEST_F(HtmlEdit, TableDialogReadsItsCountsAndKeepsTheLastAccepted)
{
    // The last accepted counts are shared by all dialogs and outlive each of them, so they are set
    // here to make the test independent of those run before it.
    frmInsertTable::TableParam() = DEInsertTableParam{2, 2};
    // The text is read as a leading number: "abc" gives 0 and "4x" gives 4. Halves round to the
    // even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Both counts must be above 0. The boxes
    // show the numbers as read, even when the dialog refuses them.
    const struct {
        const char *rows, *cols;
        bool accepted;
        const char *shownRows, *shownCols;
    } cases[] = {
        {"0", "3", false, "0", "3"},
        {"abc", "3", false, "0", "3"},
        {" 3", "2", true, "3", "2"},
        {"2.5", "3.5", true, "2", "4"},
        {"4x", "-1", false, "4", "-1"},
    };
    for (const auto &c : cases) {
        boxes->messages.clear();
        frmInsertTable d;
        d.Show();
        // A copy, taken after opening and before OK is clicked, as accepting overwrites the shared
        // value. The fourth row, for instance, opens with the 3 and 2 accepted in the third.
        const DEInsertTableParam last = frmInsertTable::TableParam();
        EXPECT_EQ(d.txtRows->Text(), QString::number(last.NumRows));
        EXPECT_EQ(d.txtCols->Text(), QString::number(last.NumCols));
        d.txtRows->setText(QString::fromUtf8(c.rows));
        d.txtCols->setText(QString::fromUtf8(c.cols));
        d.cmdOK->click();
        EXPECT_EQ(d.fOK, c.accepted) << c.rows << " " << c.cols;
        // A refusal leaves the dialog open so the counts can be corrected; acceptance hides it.
        EXPECT_EQ(d.isVisible(), !c.accepted) << c.rows;
        EXPECT_EQ(d.txtRows->Text(), QString::fromUtf8(c.shownRows));
        EXPECT_EQ(d.txtCols->Text(), QString::fromUtf8(c.shownCols));
        EXPECT_EQ(boxes->messages, c.accepted ? QStringList() : QStringList{QStringLiteral("Число строк и столбцов должно быть больше нуля!")});
        if (c.accepted) {
            EXPECT_EQ(frmInsertTable::TableParam().NumRows, int(Vb::Val(QString::fromUtf8(c.shownRows))));
            EXPECT_EQ(frmInsertTable::TableParam().NumCols, int(Vb::Val(QString::fromUtf8(c.shownCols))));
        }
        Forms::Unload(&d);
        // Unloading resets the flag, so a caller has to read fOK before it unloads the dialog. The
        // object itself is still there, being on the stack.
        EXPECT_FALSE(d.fOK);
    }
    frmInsertTable d;
    d.Show();
    // Command1 is the way out without a table: it raises fCancel and leaves fOK down. Unloading
    // resets fCancel too.
    d.Command1->click();
    EXPECT_TRUE(d.fCancel);
    EXPECT_FALSE(d.fOK);
    Forms::Unload(&d);
    EXPECT_FALSE(d.fCancel);
}

TEST_F(HtmlEdit, TheTableButtonInsertsWhatTheDialogAccepts)
{
    // Registering the window lets the dialog be opened by name, which the handler below relies on.
    frmInsertTable::registerWindow();
    frmInsertTable::TableParam() = DEInsertTableParam{2, 2};
    // The real dialog, filled in and accepted as a user would.
    boxes->onDialog = [](const QString &name, const QVariantMap &args) {
        // The call that opens the dialog does not return until it is closed, so the filling in has
        // to be queued beforehand. The timer fires once the dialog's own event loop is running,
        // when it is the active modal window.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<frmInsertTable *>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->txtRows->setText(QStringLiteral("3"));
            d->txtCols->setText(QStringLiteral("4"));
            d->cmdOK->click();
        });
        // The result of the real dialog is passed on, so the letter gets its answer just as it
        // would without the handler.
        return Boxes::registeredDialog(name)(args);
    };
    frmLetter w;
    start(w);
    // This drops the selection made by start, so the table goes in at the beginning with nothing
    // selected.
    caretAt(w, 0);
    w.tbEdit1->ClickButton(QStringLiteral("Table"));
    ASSERT_EQ(boxes->dialogs, QStringList{QStringLiteral("frmInsertTable")});
    QTextCursor c(w.DHTMLEdit1->document());
    QTextTable *table = nullptr;
    // Tables are child frames of the root frame. The first one found is kept, and other kinds of
    // frame are passed over by the cast.
    for (QTextFrame *f : w.DHTMLEdit1->document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(frmInsertTable::TableParam().NumRows, 3);
    // Cancelled: nothing is inserted.
    boxes->onDialog = [](const QString &, const QVariantMap &) { return QVariantMap{{QStringLiteral("fOK"), false}}; };
    // The answer now holds only a false fOK and no counts, and the table already in the body must
    // be the only one afterwards.
    const QString before = w.DHTMLEdit1->DocumentHTML();
    w.tbEdit1->ClickButton(QStringLiteral("Table"));
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), before);
}

TEST_F(HtmlEdit, TableMenuFollowsTheCaretAndEditsTheTable)
{
    frmLetter w;
    start(w, QStringLiteral("<p>text</p>"));
    // The caret stands at the end of "text", so the table follows the paragraph and there is still
    // ordinary text to put the caret in.
    caretAt(w, 4);
    w.DHTMLEdit1->ExecCommand(DECMD_INSERTTABLE, OLECMDEXECOPT_DONTPROMPTUSER, QVariant::fromValue(DEInsertTableParam{2, 2}));
    Forms::Button *table = w.tbEdit1->Buttons().Item(QStringLiteral("Table"));
    // Gives the state of the eight entries as a string, entry 1 first: "11011000" means 1, 2, 4
    // and 5 are on. On the way it checks that the owner-drawn menu and the button's own entries
    // agree, so each use below tests both.
    const auto enabled = [&] {
        QString s;
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(w.mnTable->Enabled(i), table->ButtonMenus().Item(i)->Enabled()) << i;
            s += w.mnTable->Enabled(i) ? u'1' : u'0';
        }
        return s;
    };
    // The owner-drawn menu stands in for the button's own entries, with their pictures.
    EXPECT_EQ(w.mnTable->Count(), 8);
    EXPECT_EQ(w.mnTable->Caption(7), QStringLiteral("Разбить ячейку"));
    // IndexOf counts pictures from 1 and ItemIcon from 0, hence the subtraction. An entry without
    // a picture has -1.
    EXPECT_EQ(w.mnTable->ItemIcon(1), w.ImlEdit->IndexOf(QStringLiteral("AddRow")) - 1);
    EXPECT_EQ(w.mnTable->ItemIcon(3), -1);
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(table->ButtonMenus().Item(i)->Visible());

    caretAt(w, 1);
    EXPECT_EQ(enabled(), QStringLiteral("00000000")) << "ordinary text";
    QTextTable *t = w.DHTMLEdit1->textCursor().document()->rootFrame()->childFrames().isEmpty()
                        ? nullptr
                        : qobject_cast<QTextTable *>(w.DHTMLEdit1->document()->rootFrame()->childFrames().first());
    ASSERT_NE(t, nullptr);
    // Inside a single cell rows and columns can be added and removed, but there is nothing to
    // merge or split.
    w.DHTMLEdit1->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    EXPECT_EQ(enabled(), QStringLiteral("11011000")) << "one cell";
    // Two cells selected: merge; the merged cell: split.
    QTextCursor two = t->cellAt(0, 0).firstCursorPosition();
    // The anchor stays in the first cell and the position moves to its neighbour. A selection that
    // crosses a cell border covers whole cells, and this is what switches on entry 8, the merge.
    two.setPosition(t->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    w.DHTMLEdit1->setTextCursor(two);
    EXPECT_EQ(enabled(), QStringLiteral("11011001")) << "two cells";
    w.mnTable_Click(8);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    // The merged cell has a column span of 2, so entry 7, the split, comes on and the merge goes
    // off. Splitting brings the span back to 1, which returns the table to its plain two by two
    // for the edits below.
    w.DHTMLEdit1->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    EXPECT_EQ(enabled(), QStringLiteral("11011010")) << "merged cell";
    w.mnTable_Click(7);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 1);

    // The edits build on each other, starting from two by two: 1 adds a row, 2 adds a column, 4
    // removes a row and 5 a column. Entries 3 and 6 change nothing. The order also keeps the table
    // from losing its last row or column, which would delete it and leave t dangling.
    const struct {
        int item;
        int rows, cols;
    } edits[] = {{1, 3, 2}, {2, 3, 3}, {4, 2, 3}, {5, 2, 2}, {3, 2, 2}, {6, 2, 2}};
    for (const auto &e : edits) {
        // Removing a row or column can take the caret's cell with it, so the caret is put back
        // into the table before each edit.
        w.DHTMLEdit1->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
        w.mnTable_Click(e.item);
        EXPECT_EQ(t->rows(), e.rows) << e.item;
        EXPECT_EQ(t->columns(), e.cols) << e.item;
    }
}

TEST_F(HtmlEdit, TheTableArrowOpensItsMenuUnderTheButton)
{
    frmLetter w;
    w.dType = 1;
    // The window has to be really on screen, with its pending events handled, or the button would
    // have no settled place to compare the menu with.
    w.Show();
    QApplication::processEvents();
    w.Form_Activate();
    w.DHTMLEdit1->setDocumentHTML(QStringLiteral("<p>x</p>"));
    caretAt(w, 1);
    w.DHTMLEdit1->ExecCommand(DECMD_INSERTTABLE, OLECMDEXECOPT_DONTPROMPTUSER, QVariant::fromValue(DEInsertTableParam{1, 2}));
    auto *t = qobject_cast<QTextTable *>(w.DHTMLEdit1->document()->rootFrame()->childFrames().first());
    QTextCursor two = t->cellAt(0, 0).firstCursorPosition();
    two.setPosition(t->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    w.DHTMLEdit1->setTextCursor(two);
    // A merged cell is prepared so that the split entry is enabled. The span is asserted before
    // the menu opens, as otherwise the final check for 1 would prove nothing.
    w.DHTMLEdit1->ExecCommand(DECMD_MERGECELLS);
    w.DHTMLEdit1->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    ASSERT_EQ(t->cellAt(0, 0).columnSpan(), 2);

    QWidget *button = w.tbEdit1->Buttons().Item(QStringLiteral("Table"))->widget();
    QPoint shownAt(-1, -1);
    int menus = 0;
    // The menu runs its own event loop inside the DropDownButton call, so only a timer can reach
    // it. It repeats because the moment the menu appears is not known beforehand.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Return closes the menu, so each menu is met by one tick. If the button's own menu opened
        // as well, the count would come to 2.
        ++menus;
        shownAt = menu->pos();
        // The entry is made active by its text, and Return then triggers it as a user's key would.
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Разбить ячейку"))
                menu->setActiveAction(a);
        keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    w.tbEdit1->DropDownButton(QStringLiteral("Table"));
    poll.stop();
    EXPECT_EQ(menus, 1) << "only the owner-drawn menu";
    // The button's lower left corner in screen coordinates, which is where the menu should open.
    // Two pixels either way are allowed for frames.
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_LE(std::abs(shownAt.x() - under.x()), 2) << shownAt.x() << " " << under.x();
    EXPECT_LE(std::abs(shownAt.y() - under.y()), 2) << shownAt.y() << " " << under.y();
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 1) << "split";
    w.Hide();
}

TEST_F(HtmlEdit, BackgroundColourAndPictureGoOutWithTheLetterAndATypedPathNever)
{
    const QString bg = picture(QStringLiteral("bg.png"));
    const QString secret = picture(QStringLiteral("secret.png"));
    // Kept outside the blocks, because the letter stored in the first is opened again in the
    // second, after the first window is gone.
    qint32 key = 0;
    {
        frmLetter w;
        start(w, QStringLiteral("<p>фон</p>"));
        // Red and green are both full in the low two bytes, so this becomes #FFFF00.
        chooseColour(0x00FFFF);
        w.tbEdit1->ClickButton(QStringLiteral("BackGround"));
        chooseFile(bg);
        w.mnBG_Click(1);
        EXPECT_EQ(w.DHTMLEdit1->bodyBackground(), QUrl::fromLocalFile(bg).toString());
        const QString html = w.DHTMLEdit1->DocumentHTML();
        // The path is escaped because it goes into a pattern, where the dot of the file name would
        // otherwise match any character.
        EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<body[^>]* bgcolor=\"#FFFF00\" background=\"file://") + QRegularExpression::escape(bg))))
            << html.toStdString();
        // Only pictures the user chose are listed here, and it is such pictures that are stored
        // with the letter.
        EXPECT_EQ(w.bodyPictures(), QStringList{bg});
        key = w.storeLetter(frmLetter::cmdSave);
        ASSERT_GT(key, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Files WHERE N=%1 AND filename=\"bg.png\"").arg(key), {"Content-Disposition"}),
                  QStringLiteral("inline"));
        // In the stored HTML the local path has given way to a cid reference to the inline part,
        // so the letter does not depend on a file on this machine.
        const QString stored = rows(QStringLiteral("SELECT Data FROM Files WHERE N=%1 AND subtype=\"html\"").arg(key), {"Data"});
        EXPECT_TRUE(stored.contains(QStringLiteral("background=\"cid:bg.png\""))) << stored.toStdString();
        EXPECT_TRUE(stored.contains(QStringLiteral("bgcolor=\"#FFFF00\""))) << stored.toStdString();
        QStringList sent;
        for (const AttachFile &a : w.outgoingRecord().attFiles)
            sent << a.fname + u';' + a.ContentDisposition;
        EXPECT_TRUE(sent.contains(QStringLiteral("bg.png;inline"))) << sent.join(u' ').toStdString();
    }
    // Opened again, the background shows from the stored part and stays in the letter.
    {
        frmLetter w;
        w.open({{QStringLiteral("Message_key"), QString::number(key)}});
        w.Form_Activate();
        EXPECT_EQ(w.DHTMLEdit1->bgColor(), QStringLiteral("#FFFF00"));
        // On opening, the cid reference is turned back into a local file the editor can show.
        EXPECT_TRUE(w.DHTMLEdit1->bodyBackground().startsWith(QStringLiteral("file:"))) << w.DHTMLEdit1->bodyBackground().toStdString();
        // Saving again must keep the same key and a single row for the picture, neither losing it
        // nor adding a second copy.
        ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N=%1 AND filename=\"bg.png\"").arg(key)), 1);
    }
    // A background path that came in with the HTML is not the user's picture: never sent.
    frmLetter w;
    // The path arrives as part of the HTML and was never chosen in a dialog. The file does exist,
    // so it is not a missing file that keeps it out of the letter.
    start(w, QStringLiteral("<html><body background=\"%1\"><p>x</p></body></html>").arg(QUrl::fromLocalFile(secret).toString()));
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("secret.png")));
    EXPECT_TRUE(w.bodyPictures().isEmpty());
    const qint32 other = w.storeLetter(frmLetter::cmdSave);
    // A single row means no picture part has joined the letter. The file's name must not stand in
    // the stored data either.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N=%1").arg(other)), 1);
    EXPECT_FALSE(rows(QStringLiteral("SELECT Data FROM Files WHERE N=%1").arg(other), {"Data"}).contains(QStringLiteral("secret")));
}

TEST_F(HtmlEdit, InsertedPictureComesFromThePictureChooser)
{
    const QString pic = picture(QStringLiteral("inserted.png"));
    frmLetter w;
    start(w);
    caretAt(w, 0);
    // An answer left at its defaults counts as cancelled, which is why chooseFile has to clear
    // that flag.
    boxes->onFile = [](const Boxes::FileDialogRequest &) { return Boxes::FileDialogAnswer{}; };
    w.tbEdit1->ClickButton(QStringLiteral("InsPicture"));
    EXPECT_TRUE(w.bodyPictures().isEmpty()) << "cancelled";
    chooseFile(pic);
    w.tbEdit1->ClickButton(QStringLiteral("InsPicture"));
    EXPECT_EQ(w.bodyPictures(), QStringList{pic});
}

TEST_F(HtmlEdit, KeysAndClicksOfTheBody)
{
    frmLetter w;
    w.dType = 1;
    w.Show();
    QApplication::processEvents();
    w.Form_Activate();
    // F1 does in the body what it does anywhere in the window, with Shift too, which does
    // nothing elsewhere.
    Forms::Panel *status = w.StatusBar1->Panels().Item(1);
    // The subject field supplies the reference: whatever help text F1 puts there is what the body
    // has to give. The panel is emptied afterwards so that a leftover text cannot pass for a new
    // one.
    keyClick(w.txtSubject, Qt::Key_F1);
    const QString help = status->Text();
    EXPECT_FALSE(help.isEmpty());
    status->setText({});
    keyClick(w.txtSubject, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(status->Text().isEmpty());
    keyClick(w.DHTMLEdit1, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(status->Text(), help);
    // F11 maximises, and again restores.
    ASSERT_EQ(w.WindowState(), Forms::vbNormal);
    keyClick(w.DHTMLEdit1, Qt::Key_F11);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);
    keyClick(w.DHTMLEdit1, Qt::Key_F11);
    EXPECT_EQ(w.WindowState(), Forms::vbNormal);
    // A click in the body counts as leaving the recipients' field: the list follows it.
    {
        // The address book's database is put in order before the click makes the window look at
        // the recipients. The inner block ends the book's life before that.
        cAddressbook book;
        book.CorrectDB(book.GetDatabasename());
    }
    w.txtTO->setText(QStringLiteral("a@x.ru, b@x.ru"));
    // Setting the text from code does not fill the list, so the two entries counted later can only
    // come from the click.
    ASSERT_EQ(w.lvwPhoto->ListItems().Count(), 0);
    const QPoint inside(5, 5);
    // Mouse events of a scrolling editor arrive at its viewport, not at the editor itself, so both
    // are sent there, with the point in the viewport's coordinates. The release names the left
    // button but no button as still held.
    QMouseEvent press(QEvent::MouseButtonPress, inside, w.DHTMLEdit1->viewport()->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.DHTMLEdit1->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, w.DHTMLEdit1->viewport()->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.DHTMLEdit1->viewport(), &release);
    // One entry for each of the two addresses. The status text is printed on failure as a hint to
    // what went wrong.
    EXPECT_EQ(w.lvwPhoto->ListItems().Count(), 2) << w.StatusBar1->Panels().Item(1)->Text().toStdString();
    // Other keys type as ever.
    keyClick(w.DHTMLEdit1, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    keyClick(w.DHTMLEdit1, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(w.DHTMLEdit1->innerText(), QStringLiteral("ab"));
    w.Hide();
}

} // namespace
