// The template chooser over a templates tree in the test's settings folder: what one folder
// lists, navigation and the names it answers in both modes, the toolbar commands behind their
// keys, and that neither a typed name nor a linked folder leads out of the tree; the window
// shown and driven with real keys and clicks: its first item, the preview, its look.

#include "Perivo/LetterTemplates.h"
#include "Perivo/windows/frmTemplates.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/CodePage.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using PerivoWindows::frmSelectFile;

namespace {

constexpr int kF7 = Forms::vbKeyF1 + 6;

class TemplateChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = LetterTemplates::Root();
        native = WinPath::toNative(root);
    }

    void put(const QString &relative, const QByteArray &bytes = "<p>t</p>") const
    {
        const QString path = native + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void open(frmSelectFile &w, int action, const QString &proposed = {}) const
    {
        w.runLoad();
        w.Root = root;
        w.Action = action;
        w.FilePath = proposed.isEmpty() ? QString() : root + u'\\' + proposed;
        w.Form_Activate();
    }

    // Shown and activated as the opener shows it: the first activation lists the root.
    void show(frmSelectFile &w, int action) const
    {
        w.runLoad();
        w.Root = root;
        w.Action = action;
        w.Show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    static QAbstractItemView *view(frmSelectFile &w) { return w.ListView1->currentView(); }

    // The items as "text|second", the selected one marked "*".
    static QString shown(frmSelectFile &w)
    {
        QStringList out;
        for (Forms::ListItem *item : w.ListView1->ListItems())
            out << (item->Selected() ? QStringLiteral("*") : QString()) + item->Text() + u'|' + item->SubItems(1);
        return out.join(u' ');
    }

    static void select(frmSelectFile &w, const QString &text)
    {
        for (Forms::ListItem *item : w.ListView1->ListItems())
            if (item->Text() == text) {
                w.ListView1->setSelectedItem(item);
                w.ListView1_ItemClick();
                return;
            }
        FAIL() << text.toStdString();
    }

    QString root, native;
};

} // namespace

TEST_F(TemplateChooser, ListsOneFolderAndNavigatesInOpenMode)
{
    put(QStringLiteral("Sub/x.htm"), CodePage::toAnsi(QStringLiteral("<p>икс</p>")));
    put(QStringLiteral("Letter.files/p.png"));
    put(QStringLiteral("X.FILES.old/y.htm"));
    put(QStringLiteral("page.HTML"));
    put(QStringLiteral("c.htm"));
    put(QStringLiteral("a.mht"), "MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\nplain words\r\n");
    put(QStringLiteral("a.txt"));
    put(QStringLiteral("b.eml"));
    const QString outside = TestEnv::makeDir(QStringLiteral("outside"));
    QFile::link(outside, native + QStringLiteral("/out"));

    frmSelectFile w;
    open(w, PerivoWindows::ActionOpen);
    EXPECT_EQ(w.Caption(), QStringLiteral("Выбор шаблона"));
    EXPECT_EQ(shown(w).remove(u'*'), QStringLiteral("Sub| папка c|htm page|HTML a|mht"));

    select(w, QStringLiteral("a"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("a"));
    EXPECT_EQ(w.txtExt->Text(), QStringLiteral("mht"));
    EXPECT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("plain words")));

    // A folder previews its first template and names it in the boxes.
    select(w, QStringLiteral("Sub"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("Sub\\x"));
    EXPECT_EQ(w.txtExt->Text(), QStringLiteral("htm"));
    EXPECT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("икс")));

    w.ListView1_KeyDown(Forms::vbKeyReturn, 0);
    EXPECT_EQ(w.rPath, QStringLiteral("Sub"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Выбор шаблона [Sub]"));
    EXPECT_EQ(shown(w), QStringLiteral(".| ..| вверх *x|htm"));
    EXPECT_TRUE(w.ListView1_KeyDown(Forms::vbKeyHome, 0));
    EXPECT_EQ(shown(w), QStringLiteral(".| *..| вверх x|htm"));
    EXPECT_TRUE(w.txtName->Text().isEmpty());
    w.ListView1_DblClick();
    EXPECT_EQ(w.rPath, QString());
    EXPECT_TRUE(shown(w).startsWith(QStringLiteral("*Sub| папка"))) << shown(w).toStdString();

    // Home where there is no ".." keeps the selection.
    EXPECT_TRUE(w.ListView1_KeyDown(Forms::vbKeyHome, 0));
    EXPECT_TRUE(shown(w).startsWith(QStringLiteral("*Sub| папка")));

    w.ListView1_DblClick();
    w.ListView1_DblClick();  // x: a template is chosen as by OK
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.FilePath, root + QStringLiteral("\\Sub\\x.htm"));
}

TEST_F(TemplateChooser, SaveModeAnswersTheNameInItsBoxes)
{
    put(QStringLiteral("c.htm"));
    frmSelectFile w;
    open(w, PerivoWindows::ActionSave, LetterTemplates::ProposedName(QString()));
    EXPECT_EQ(w.Caption(), QStringLiteral("Создание шаблона"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("Noname"));
    EXPECT_EQ(w.txtExt->Text(), QStringLiteral("htm"));
    select(w, QStringLiteral("c"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("Noname"));
    w.ListView1_DblClick();
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.FilePath, root + QStringLiteral("\\Noname.htm"));

    frmSelectFile empty;
    open(empty, PerivoWindows::ActionSave);
    empty.cmdOK_Click();
    EXPECT_FALSE(empty.OK);
}

TEST_F(TemplateChooser, TypedNamesStayInsideTheTree)
{
    put(QStringLiteral("Sub/x.htm"));
    for (const QString &typed : {QStringLiteral("..\\..\\escape"), QStringLiteral("Sub\\..\\..\\e"),
                                 QStringLiteral("C:\\Windows\\e"), QStringLiteral("\\e"), QStringLiteral("a//b"),
                                 QStringLiteral("../e")}) {
        frmSelectFile w;
        open(w, PerivoWindows::ActionSave, QStringLiteral("n.htm"));
        w.txtName->setText(typed);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("папке шаблонов"));
        w.cmdOK_Click();
        EXPECT_FALSE(w.OK) << typed.toStdString();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << typed.toStdString();
    }
    frmSelectFile w;
    open(w, PerivoWindows::ActionSave, QStringLiteral("Sub\\new.htm"));
    w.cmdOK_Click();
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.FilePath, root + QStringLiteral("\\Sub\\new.htm"));
}

TEST_F(TemplateChooser, DeleteForGoodAsksNothing)
{
    put(QStringLiteral("a.htm"));
    put(QStringLiteral("b.htm"));
    put(QStringLiteral("b.files/p.png"));
    put(QStringLiteral("c.htm"));
    frmSelectFile w;
    open(w, PerivoWindows::ActionOpen);
    select(w, QStringLiteral("b"));

    // Keys with other modifiers do nothing.
    w.ListView1_KeyDown(Forms::vbKeyDelete, Forms::vbCtrlMask);
    w.ListView1_KeyDown(kF7, Forms::vbAltMask);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // Shift+Delete and Shift+F8 delete at once; the item in the deleted one's place, or the new
    // last item, is selected.
    w.ListView1_KeyDown(Forms::vbKeyDelete, Forms::vbShiftMask);
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/b.htm")));
    EXPECT_EQ(shown(w), QStringLiteral("a|htm *c|htm"));
    w.ListView1_KeyDown(Forms::vbKeyF1 + 7, Forms::vbShiftMask);
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/c.htm")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // The picture folder of a deleted template stays.
    EXPECT_TRUE(QFileInfo::exists(native + QStringLiteral("/b.files/p.png")));
    EXPECT_EQ(shown(w), QStringLiteral("*a|htm"));
}

TEST_F(TemplateChooser, NewFolderIsMadeAndSelected)
{
    put(QStringLiteral("a.htm"));
    frmSelectFile w;
    open(w, PerivoWindows::ActionOpen);
    TestEnv::boxes().answerInput(QStringLiteral("Поздравления"), QStringLiteral("Введите имя новой папки"));
    w.ListView1_KeyDown(kF7, 0);
    EXPECT_TRUE(QFileInfo(native + QStringLiteral("/Поздравления")).isDir());
    EXPECT_EQ(shown(w), QStringLiteral("*Поздравления| папка a|htm"));
}

TEST_F(TemplateChooser, OpenerPassesTheRootAndTheProposedName)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectFile"),
                                  {{QStringLiteral("OK"), true}, {QStringLiteral("FilePath"), QStringLiteral("X")}});
    EXPECT_EQ(LetterTemplates::SelectFile(PerivoWindows::ActionSave, QStringLiteral("Привет.htm")), QStringLiteral("X"));
    const auto &box = TestEnv::boxes().shown().back();
    EXPECT_EQ(box.arguments.value(QStringLiteral("Root")).toString(), root);
    EXPECT_EQ(box.arguments.value(QStringLiteral("FilePath")).toString(), root + QStringLiteral("\\Привет.htm"));
    EXPECT_EQ(box.arguments.value(QStringLiteral("Action")).toInt(), 1);

    // The window itself: closing it is a cancel.
    frmSelectFile::registerWindow();
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmSelectFile *>(top); w && w->isVisible())
                w->close();
    });
    const QVariantMap answer = Boxes::registeredDialog(QStringLiteral("frmSelectFile"))(
        {{QStringLiteral("Root"), root}, {QStringLiteral("Action"), 0}});
    EXPECT_FALSE(answer.value(QStringLiteral("OK")).toBool());
}

TEST_F(TemplateChooser, DisplayNamesShowAndARenamedTemplateIsSelectedUnderItsNewName)
{
    put(QStringLiteral("_a.htm"));
    put(QStringLiteral("z.txt"));
    QDir().mkpath(native + QStringLiteral("/f"));
    {
        NewNameTable t;
        const qint32 n = t.AddPath(root, true);
        // One running look-up for the listing: folders' entries come before files' entries.
        t.AddItem(QStringLiteral("f"), {}, QStringLiteral("Папка: новая"), {}, 1, n);
        t.AddItem(QStringLiteral("z"), QStringLiteral("txt"), QStringLiteral("скрытый"), QStringLiteral("txt"), 0, n);
        t.AddItem(QStringLiteral("_a"), QStringLiteral("htm"), QStringLiteral("Привет?"), QStringLiteral("htm"), 0, n);
        t.Save(n);
    }
    frmSelectFile w;
    open(w, PerivoWindows::ActionOpen);
    // A display name of a file that is not listed changes no item.
    EXPECT_EQ(shown(w).remove(u'*'), QStringLiteral("Папка: новая| папка Привет?|htm"));

    select(w, QStringLiteral("Привет?"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("_a"));
    w.cmdOK_Click();
    EXPECT_EQ(w.FilePath, root + QStringLiteral("\\_a.htm"));

    TestEnv::boxes().answerDialog(QStringLiteral("frmInputFileName"),
                                  {{QStringLiteral("OKFlag"), true},
                                   {QStringLiteral("FileName"), QStringLiteral("Письмо")},
                                   {QStringLiteral("FileExtension"), QStringLiteral("htm")}});
    w.ListView1_KeyDown(Forms::vbKeyF1 + 5, Forms::vbShiftMask);
    EXPECT_TRUE(QFileInfo::exists(native + QStringLiteral("/Письмо.htm")));
    EXPECT_EQ(shown(w), QStringLiteral("Папка: новая| папка *Письмо|htm"));
}

TEST_F(TemplateChooser, OpensWithItsFirstItemPreviewedAndTheListTakesTheKeys)
{
    put(QStringLiteral("Sub/x.htm"), "<p>first of Sub</p>");
    put(QStringLiteral("c.htm"));
    frmSelectFile w;
    show(w, PerivoWindows::ActionOpen);
    // The list just filled has its first item selected: the folder, previewed by its template.
    EXPECT_EQ(shown(w), QStringLiteral("*Sub| папка c|htm"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("Sub\\x"));
    EXPECT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("first of Sub")));
    EXPECT_EQ(QApplication::focusWidget(), view(w));

    UserInput::key(Qt::Key_Return);
    EXPECT_EQ(w.Caption(), QStringLiteral("Выбор шаблона [Sub]"));
    EXPECT_EQ(shown(w), QStringLiteral(".| ..| вверх *x|htm"));
    UserInput::key(Qt::Key_Home);
    EXPECT_EQ(shown(w), QStringLiteral(".| *..| вверх x|htm"));
    EXPECT_TRUE(w.txtName->Text().isEmpty());
    UserInput::doubleClickRow(view(w), UserInput::rowWithText(view(w), QStringLiteral("..")));
    EXPECT_EQ(shown(w), QStringLiteral("*Sub| папка c|htm"));

    // F11 maximises and restores; Escape is the window's Cancel.
    UserInput::key(Qt::Key_F11);
    EXPECT_TRUE(UserInput::waitUntil([&] { return w.isMaximized(); }));
    UserInput::key(Qt::Key_F11);
    EXPECT_TRUE(UserInput::waitUntil([&] { return !w.isMaximized(); }));
    UserInput::key(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(w.FilePath.isEmpty());
}

TEST_F(TemplateChooser, APreviewShowsTheTemplatesOwnPictures)
{
    QImage red(24, 24, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(native + QStringLiteral("/Письмо.files"));
    ASSERT_TRUE(red.save(native + QStringLiteral("/Письмо.files/p.png")));
    // As a template is written: its picture folder named with a backslash.
    put(QStringLiteral("Письмо.htm"), CodePage::toAnsi(QStringLiteral(
                                          "<html><body><p>Поздравляем</p><img src=\"Письмо.files\\p.png\"></body></html>")));
    frmSelectFile w;
    show(w, PerivoWindows::ActionOpen);
    UserInput::clickRow(view(w), UserInput::rowWithText(view(w), QStringLiteral("Письмо")));
    ASSERT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("Поздравляем")));
    const QImage seen = w.DHTMLEdit1->viewport()->grab().toImage();
    int reds = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            reds += seen.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GE(reds, 24 * 24 / 2);
}

TEST_F(TemplateChooser, ASizableDialogWithoutAMinimiseButtonCentredOnItsOpener)
{
    frmSelectFile::registerWindow();
    QWidget opener;
    opener.setGeometry(30, 40, 900, 600);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    QRect got;
    Qt::WindowFlags flags;
    QStringList tips;
    int border = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmSelectFile *>(top); w && w->isVisible()) {
                got = w->frameGeometry();
                flags = w->windowFlags();
                border = w->Picture1->BorderStyle();
                for (int i = 1; i <= w->Toolbar1->Buttons().Count(); ++i)
                    tips << w->Toolbar1->Buttons().Item(i)->widget()->toolTip();
                UserInput::press(w->cmdCancel);
            }
    });
    Boxes::registeredDialog(QStringLiteral("frmSelectFile"))({{QStringLiteral("Root"), root}, {QStringLiteral("Action"), 0}});
    EXPECT_LE((got.center() - opener.frameGeometry().center()).manhattanLength(), 2)
        << got.x() << ',' << got.y() << ' ' << got.width() << 'x' << got.height();
    // The title buttons as named: without the customising hint a window manager draws them all.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(border, 0);  // the toolbar's box
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Новая папка F7"), QStringLiteral("Переименовать Shift+F6"),
                                 QStringLiteral("Отправить в Корзину F8"), QStringLiteral("Удалить Shift+F8")}));
}

TEST_F(TemplateChooser, TheToolbarsButtonsAndKeysRunTheirCommands)
{
    put(QStringLiteral("a.htm"));
    put(QStringLiteral("b.htm"));
    put(QStringLiteral("c.htm"));
    frmSelectFile w;
    show(w, PerivoWindows::ActionOpen);
    auto button = [&](const char *key) { return w.Toolbar1->Buttons().Item(QString::fromUtf8(key))->widget(); };

    TestEnv::boxes().answerInput(QStringLiteral("Новая"), QStringLiteral("Введите имя новой папки"));
    UserInput::press(button("NewDir"));
    EXPECT_EQ(shown(w), QStringLiteral("*Новая| папка a|htm b|htm c|htm"));

    UserInput::clickRow(view(w), UserInput::rowWithText(view(w), QStringLiteral("a")));
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputFileName"),
                                  {{QStringLiteral("OKFlag"), true},
                                   {QStringLiteral("FileName"), QStringLiteral("d")},
                                   {QStringLiteral("FileExtension"), QStringLiteral("htm")}});
    UserInput::press(button("Ren"));
    EXPECT_EQ(shown(w), QStringLiteral("Новая| папка b|htm c|htm *d|htm"));

    // The recycle bin asks first; deleting for good does not.
    const auto recycle = [] { TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("в корзину")); };
    recycle();
    UserInput::press(button("RecycleBin"));
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/d.htm")));
    EXPECT_EQ(shown(w), QStringLiteral("Новая| папка b|htm *c|htm"));
    EXPECT_EQ(QApplication::focusWidget(), view(w));

    UserInput::press(button("Del"));
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/c.htm")));
    EXPECT_EQ(shown(w), QStringLiteral("Новая| папка *b|htm"));

    recycle();
    UserInput::key(Qt::Key_Delete);
    EXPECT_EQ(shown(w), QStringLiteral("*Новая| папка"));
    recycle();
    UserInput::key(Qt::Key_F8);
    EXPECT_EQ(shown(w), QString());
    EXPECT_EQ(QApplication::focusWidget(), view(w));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(TemplateChooser, AnItemTheArrowKeysMoveToIsPreviewedAndChosenByEnter)
{
    put(QStringLiteral("a.htm"), "<p>page a</p>");
    put(QStringLiteral("b.htm"), "<p>page b</p>");
    put(QStringLiteral("c.htm"), "<p>page c</p>");
    frmSelectFile w;
    show(w, PerivoWindows::ActionOpen);
    EXPECT_EQ(shown(w), QStringLiteral("*a|htm b|htm c|htm"));
    UserInput::key(Qt::Key_Down);
    EXPECT_EQ(shown(w), QStringLiteral("a|htm *b|htm c|htm"));
    EXPECT_EQ(w.txtName->Text(), QStringLiteral("b"));
    EXPECT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("page b")));
    UserInput::key(Qt::Key_End);
    EXPECT_TRUE(w.DHTMLEdit1->toPlainText().contains(QStringLiteral("page c")));
    UserInput::key(Qt::Key_Up);
    UserInput::key(Qt::Key_Return);
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.FilePath, root + QStringLiteral("\\b.htm"));
}

TEST_F(TemplateChooser, ItemsStandInTheListsOwnOrder)
{
    // "ё" right after "е", as the list compares text; folders ahead of the templates.
    for (const char *name : {"Яблоко.htm", "Ёлка.htm", "ель.htm", "Ель.mht", "Ёж/a.htm", "Еда/a.htm"})
        put(QString::fromUtf8(name));
    frmSelectFile w;
    open(w, PerivoWindows::ActionOpen);
    EXPECT_EQ(shown(w).remove(u'*'), QStringLiteral("Еда| папка Ёж| папка ель|htm Ёлка|htm Яблоко|htm Ель|mht"));
}
