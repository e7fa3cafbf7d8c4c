// The panels' item events: opening and leaving roots, folders, relatives and packs with the item
// left selected; the preview a selected letter or pack fills (text, HTML body by its virus
// mark, parts, projects and packs); the keys; the hover texts.

#include "Sorvik/tests/SorvikFixture.h"
#include "Sorvik/frmView.h"

#include "Glimra/GlimraDraw.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QAbstractItemView>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

namespace {

class EventsTest : public SorvikDb {
protected:
    Sorvik::Form1 &left() { return *m_form->frmLeft; }
    QString selected(Sorvik::Form1 &p)
    {
        const Forms::ListItem *item = p.ListView1->SelectedItem();
        return item ? item->SmallIcon() + u':' + item->Text() : QString();
    }
    // Selects the item with this text and opens it.
    void openItem(Sorvik::Form1 &p, const QString &text)
    {
        Forms::ListItemCollection &list = p.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Item(i)->Text() == text) {
                p.ListView1->setSelectedItem(list.Item(i));
                p.ListView1_DblClick();
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
    void select(Sorvik::Form1 &p, const QString &text)
    {
        Forms::ListItemCollection &list = p.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Item(i)->Text() == text) {
                p.ListView1->setSelectedItem(list.Item(i));
                p.ListView1_ItemClick(list.Item(i));
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
    QString mFiles() const { return QDir(WinPath::toNative(cQuenta::instance().GetIniPath())).filePath(QStringLiteral("mFiles")); }
};

TEST_F(EventsTest, OpeningAndLeavingPlacesSelectsTheItemLeft)
{
    Sorvik::Form1 &p = go(Sorvik::InsRoot, QString());
    openItem(p, QStringLiteral("Проекты"));
    EXPECT_EQ(p.tRoot, Sorvik::InsPrj);
    EXPECT_EQ(p.rProject, QStringLiteral("Проекты"));
    EXPECT_EQ(selected(p), QStringLiteral("DirUp:.."));

    openItem(p, QStringLiteral("Клиент"));
    openItem(p, QStringLiteral("Смета"));  // a display name: the folder on disk is "a1"
    EXPECT_EQ(p.rProject, QStringLiteral("Проекты\\Клиент\\a1"));
    openItem(p, QStringLiteral(".."));
    EXPECT_EQ(p.rProject, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(selected(p), QStringLiteral("CloseFold:Смета"));

    openItem(p, QStringLiteral("Поставщик"));
    EXPECT_EQ(p.rProject, QStringLiteral("Проекты\\Поставщик"));
    openItem(p, QStringLiteral("."));
    EXPECT_EQ(p.tRoot, Sorvik::InsRoot);
    EXPECT_EQ(selected(p), QStringLiteral("CloseFold:Проекты"));

    // ".." at the top of a root goes to the list of roots with that root selected.
    go(Sorvik::InsPrj, QStringLiteral("Проекты"));
    openItem(p, QStringLiteral(".."));
    EXPECT_EQ(p.tRoot, Sorvik::InsRoot);
    EXPECT_EQ(selected(p), QStringLiteral("CloseFold:Проекты"));
}

TEST_F(EventsTest, LeavingAPackSelectsThePackNotALetterOfTheSameNumber)
{
    // Letter 2 and pack 2 share a number; the deleted pack shows after "Del" is applied.
    m_form->Toolbar2->ClickButton(QStringLiteral("Del"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Filtr"));
    Sorvik::Form1 &p = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    openItem(p, QStringLiteral("Старая"));
    EXPECT_EQ(p.PackNumber, 2);
    EXPECT_EQ(selected(p), QStringLiteral("ReturnFolder:.."));
    openItem(p, QStringLiteral(".."));
    EXPECT_EQ(p.PackNumber, 0);
    EXPECT_EQ(selected(p), QStringLiteral("PackDel:Старая"));
}

TEST_F(EventsTest, ALetterFillsThePreviewByItsHtmlBodysVirusMark)
{
    const QString html = QStringLiteral("<html><body><p>Тело</p><img src=\"cid:pic@x\"></body></html>");
    exec({R"(UPDATE Letters SET Message = "Текст письма" WHERE key = 1)",
          R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "text", "html", "", "x", 1))",
          R"(INSERT INTO Files (N, type, subtype, filename, [Content-ID], Data, AVPchecked) VALUES (1, "image", "png", "pic.png", "<pic@x>", "PNG", 1))",
          R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "application", "octet-stream", "a:b/c?.bin", "12345", 1))",
          R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "application", "x-msdownload", "virus.exe", "MZ", 2))",
          R"(INSERT INTO Files (N, type, subtype, filename, Data) VALUES (2, "text", "html", "", "<p>b</p>"))"});
    {
        // The body's bytes as stored.
        Dao::Database db = MailDb::open();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE N = 1 AND filename = \"\""), Dao::dbOpenDynaset);
        rs.Edit();
        rs.setValue(QStringLiteral("Data"), MailCodePage::toAnsi(html));
        rs.Update();
        rs.Close();
        db.Close();
    }
    Sorvik::frmView &v = *m_form->View;
    Sorvik::Form1 &p = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));

    select(p, QStringLiteral("s1"));
    EXPECT_EQ(m_form->CurFrm, &p);
    EXPECT_EQ(v.Text1->toPlainText(), QStringLiteral("Текст письма"));
    EXPECT_EQ(v.SSTab1->Tab(), 1);
    EXPECT_TRUE(v.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Тело")));
    EXPECT_TRUE(v.SSTab1->TabVisible(2));
    // The parts under safe names, the body neither listed nor written, the infected part listed
    // but never put on the disk.
    QStringList listed;
    for (int i = 1; i <= v.lvwAttach->ListItems().Count(); ++i)
        listed << v.lvwAttach->ListItems().Item(i)->Text() + u'=' + v.lvwAttach->ListItems().Item(i)->SubItems(1);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a b c&.bin=5", "pic.png=3", "virus.exe=2"}));
    EXPECT_TRUE(QFile::exists(QDir(mFiles()).filePath(QStringLiteral("pic.png"))));
    EXPECT_TRUE(QFile::exists(QDir(mFiles()).filePath(QStringLiteral("a b c&.bin"))));
    EXPECT_FALSE(QFile::exists(QDir(mFiles()).filePath(QStringLiteral("virus.exe"))));
    // The view serves this letter's parts only, not another letter's file in the shared folder.
    {
        QFile other(QDir(mFiles()).filePath(QStringLiteral("other.png")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("PNG");
    }
    EXPECT_TRUE(v.DHTMLEdit1->servesPart(QStringLiteral("pic@x")));
    EXPECT_TRUE(v.DHTMLEdit1->servesPart(QStringLiteral("pic.png")));
    EXPECT_FALSE(v.DHTMLEdit1->servesPart(QStringLiteral("other.png")));
    EXPECT_FALSE(v.DHTMLEdit1->servesPart(QStringLiteral("virus.exe")));
    // The picture the body refers to points at its part file (written as numeric references).
    QString page = v.DHTMLEdit1->DocumentHTML();
    static const QRegularExpression ref(QStringLiteral("&#(\\d+);"));
    for (auto m = ref.match(page); m.hasMatch(); m = ref.match(page))
        page.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    EXPECT_TRUE(page.contains(QStringLiteral("file://") + QDir(mFiles()).filePath(QStringLiteral("pic.png")))) << page.toStdString();
    EXPECT_EQ(v.Projects->LvwPrj->ListItems().Count(), 1);

    // Not scanned (Null): the body is not shown, the text stands.
    select(p, QStringLiteral("s2"));
    EXPECT_EQ(v.SSTab1->Tab(), 0);
    EXPECT_TRUE(v.DHTMLEdit1->DocumentHTML().isEmpty());
    EXPECT_EQ(v.Text1->toPlainText(), QStringLiteral("Письмо не проверено на на наличие вирусов"));
    EXPECT_FALSE(v.SSTab1->TabVisible(2));

    // A pack: no letter on view, the pack's panel current.
    select(p, QStringLiteral("Пачка"));
    EXPECT_EQ(m_form->CurFrm, &p);
    EXPECT_TRUE(v.Text1->toPlainText().isEmpty());
    EXPECT_EQ(p.ListView1->ColumnHeaders().Item(1)->Text(), QStringLiteral("Имя пачки"));
    select(p, QStringLiteral("Договор"));
    EXPECT_EQ(m_form->CurFrm, nullptr);
    EXPECT_EQ(p.ListView1->ColumnHeaders().Item(1)->Text(), QStringLiteral("Папка"));
}

// Parts without a name, other than the HTML body, are listed and written as "noname"; two of
// them keep apart.
TEST_F(EventsTest, UnnamedPartsAreListedAndWrittenAsNoname)
{
    exec({R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "text", "plain", "", "one", 1))",
          R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "image", "gif", Null, "two", 1))",
          R"(INSERT INTO Files (N, type, subtype, filename, Data, AVPchecked) VALUES (1, "text", "html", "", "<p>b</p>", 1))"});
    Sorvik::frmView &v = *m_form->View;
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("s1")));
    QStringList listed;
    for (int i = 1; i <= v.lvwAttach->ListItems().Count(); ++i)
        listed << v.lvwAttach->ListItems().Item(i)->Text();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"noname", "noname (2)"}));
    QStringList contents;
    for (const QString &name : listed)
        contents << QString::fromLatin1(TestEnv::readFile(QDir(mFiles()).filePath(name)));
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"one", "two"}));
}

TEST_F(EventsTest, KeysMoveBetweenPanelsAndHoverDescribesLettersAndPacks)
{
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Sorvik::Form1 &r = *m_form->frmRight;
    r.Navigate();  // the list of roots
    select(l, QStringLiteral("s1"));
    EXPECT_EQ(m_form->activeSide(), 0);
    int key = 9, shift = 0;
    l.ListView1_KeyDown(key, shift);
    EXPECT_EQ(m_form->activeSide(), 1);

    // Home selects "..", Enter opens it.
    key = 36;
    l.ListView1_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(selected(l), QStringLiteral("DirUp:.."));
    key = 13;
    l.ListView1_KeyDown(key, shift);
    EXPECT_EQ(l.rProject, QStringLiteral("Проекты"));

    // Hover texts, by the item under the pointer.
    go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Del"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Filtr"));
    auto hover = [&](const QString &text) {
        Forms::ListItemCollection &list = l.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Item(i)->Text() == text) {
                const QRect rect = l.ListView1->ItemRect(list.Item(i));
                l.ListView1_MouseMove(0, 0, Forms::Twips::fromPixelsX(rect.center().x()), Forms::Twips::fromPixelsY(rect.center().y()));
                return m_form->statusText();
            }
        return QStringLiteral("no item");
    };
    EXPECT_EQ(hover(QStringLiteral("Старая")), QStringLiteral("Пачка удалённая \"Старая\""));
    EXPECT_EQ(hover(QStringLiteral("Пачка")), QStringLiteral("Пачка \"Пачка\""));
    EXPECT_TRUE(hover(QStringLiteral("s2")).startsWith(QStringLiteral("Входящее  (Дата написания не указана) [Отправитель: ")));
    EXPECT_EQ(hover(QStringLiteral(". ..")), QStringLiteral("Выбор Составного проекта"));
}

// A second, slow click on the selected letter opens no editor over its name: nothing would store
// a name typed there.
TEST_F(EventsTest, ASecondClickOnTheSelectedItemEditsNothing)
{
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    const QModelIndex row = UserInput::rowWithText(view, QStringLiteral("s1"));
    UserInput::clickRow(view, row);
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    UserInput::clickRow(view, row);
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    const QLineEdit *editor = view->findChild<QLineEdit *>();
    EXPECT_FALSE(editor && editor->isVisible());
}

// The same keys pressed on the focused list as a user does.
TEST_F(EventsTest, TabHomeAndEnterPressedOnTheListActAsTheirCommands)
{
    exec({R"(UPDATE Letters SET Message = "Без проекта" WHERE key = 4)"});
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Sorvik::Form1 &r = *m_form->frmRight;
    r.Navigate();  // the list of roots with the letter of no project
    Sorvik::frmView &v = *m_form->View;
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("s1")));
    ASSERT_EQ(m_form->activeSide(), 0);

    // Tab: the other panel's selected item on view, that panel active; again, back.
    r.ListView1->setSelectedItem(r.ListView1->ListItems().Item(r.ListView1->ListItems().Count()));
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        UserInput::key(Qt::Key_Tab, mods);
        EXPECT_EQ(m_form->activeSide(), 1);
        EXPECT_EQ(v.Text1->toPlainText(), QStringLiteral("Без проекта"));
        EXPECT_EQ(m_form->CurFrm, &r);
        r.ListView1->setFocus();
        UserInput::key(Qt::Key_Tab, mods);
        EXPECT_EQ(m_form->activeSide(), 0);
        EXPECT_EQ(m_form->CurFrm, &l);
        l.ListView1->setFocus();
    }
    // Tab towards an empty list clears the preview.
    r.ListView1->ListItems().Clear();
    UserInput::key(Qt::Key_Tab);
    EXPECT_TRUE(v.Text1->toPlainText().isEmpty());

    // Home selects "..", Enter opens it.
    l.ListView1->setFocus();
    UserInput::key(Qt::Key_Home);
    EXPECT_EQ(selected(l), QStringLiteral("DirUp:.."));
    UserInput::key(Qt::Key_Return);
    EXPECT_EQ(l.rProject, QStringLiteral("Проекты"));
}

TEST_F(EventsTest, EachLetterIsPreviewedUnderWindows1251AloneMarked)
{
    Sorvik::frmView &v = *m_form->View;
    Sorvik::Form1 &p = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    const auto marked = [&v] {
        QStringList out;
        for (const char *key : {"win", "koi", "iso", "dos", "utf-8"})
            if (v.mnuPopText->Checked(v.mnuPopText->IndexForKey(QString::fromLatin1(key))))
                out << QString::fromLatin1(key);
        return out.join(u',');
    };
    select(p, QStringLiteral("s1"));
    EXPECT_EQ(marked(), QStringLiteral("win"));
    v.textCodePage(QStringLiteral("koi"));
    EXPECT_EQ(marked(), QStringLiteral("koi"));
    select(p, QStringLiteral("s2"));
    EXPECT_EQ(v.CP, QStringLiteral("Windows-1251"));
    EXPECT_EQ(marked(), QStringLiteral("win"));
}

TEST_F(EventsTest, TheTextsCodePageIsUndoneBeforeTheNextOne)
{
    Sorvik::frmView &v = *m_form->View;
    const QString text = QStringLiteral("Привет, world");
    v.Text1->setPlainText(text);
    v.UncheckTextCP();
    v.textCodePage(QStringLiteral("win"));
    v.textCodePage(QStringLiteral("koi"));
    EXPECT_NE(v.Text1->toPlainText(), text);
    v.textCodePage(QStringLiteral("win"));
    EXPECT_EQ(v.Text1->toPlainText(), text);
    // UTF-8 bytes shown as Windows-1251: UTF-8 decodes them, again leaves them, "win" undoes it.
    const QString shown = MailCodePage::fromAnsi(text.toUtf8());
    v.Text1->setPlainText(shown);
    v.textCodePage(QStringLiteral("utf-8"));
    EXPECT_EQ(v.Text1->toPlainText(), text);
    v.textCodePage(QStringLiteral("utf-8"));
    EXPECT_EQ(v.Text1->toPlainText(), text);
    v.textCodePage(QStringLiteral("win"));
    EXPECT_EQ(v.Text1->toPlainText(), shown);
}

// A text letter without parts hides the HTML and parts tabs; the preview's other tabs then
// follow each other as wide as their captions, and a click where a tab is drawn brings it in
// front, as the arrow keys do over the hidden ones.
TEST_F(EventsTest, ThePreviewsTabsAreClickedWhereTheyAreDrawn)
{
    if (!MakeGlimra::themeActive())
        GTEST_SKIP() << "no visual style";
    exec({R"(UPDATE Letters SET Message = "Текст письма")"});
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Sorvik::frmView &v = *m_form->View;
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("s1")));
    Forms::SSTab *tabs = v.SSTab1;
    ASSERT_FALSE(tabs->TabVisible(1));
    ASSERT_TRUE(tabs->TabVisible(0));

    // The first tab's caption begins 12 pixels in and its tab ends 5 pixels after it; each
    // next tab begins one pixel further, its caption 10 pixels in.
    const QFontMetrics fm(tabs->font());
    const auto width = [&](int tab) { return fm.size(Qt::TextShowMnemonic, tabs->TabCaption(tab)).width(); };
    int left = 12 + width(0) + 6;
    for (int tab = 1; tab < 4; ++tab)
        if (tabs->TabVisible(tab))
            left += 10 + width(tab) + 6;
    const int y = tabs->tabBar()->geometry().center().y();
    EXPECT_EQ(tabs->grab().toImage().pixelColor(left, y), GlimraDraw::Look::tabBorder);
    UserInput::click(tabs, QPoint(left + 3, y));
    EXPECT_EQ(tabs->Tab(), 4);
    UserInput::click(tabs, QPoint(left - 3, y));
    EXPECT_EQ(tabs->Tab(), 3);
    tabs->tabBar()->setFocus();
    UserInput::key(Qt::Key_Left);  // over the hidden tabs
    EXPECT_EQ(tabs->Tab(), 0);
    tabs->tabBar()->setFocus();  // the text page takes the focus when it comes in front
    UserInput::key(Qt::Key_Right);
    EXPECT_EQ(tabs->Tab(), 3);
}

// "Add" of the preview's project toolbar through the mail library: the browser titled "Выбор
// Составного проекта" on the shell's current project, and the letter's rows rewritten from the
// list after every click, a cancelled one too.
TEST_F(EventsTest, ThePreviewsProjectToolbarRewritesTheLettersRowsFromItsList)
{
    const QString current = TestEnv::makeDir(QStringLiteral("Проекты/Клиент/Договор"));
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), WinPath::fromNative(current));
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, ""))"});
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Sorvik::frmView &v = *m_form->View;
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("s1")));
    Forms::SSTab *tabs = v.SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 3).center());
    ASSERT_EQ(tabs->Tab(), 3);
    PerivoWindows::LetterProjects &prj = *v.Projects;
    ASSERT_EQ(prj.LvwPrj->ListItems().Count(), 1);
    QWidget *add = prj.tbPrj->Buttons().Item(QStringLiteral("Add"))->widget();
    const QString links = QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=1 AND ObjType=0 ORDER BY Project");

    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), true}});
    UserInput::press(add);
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("OpenFolderDlg"));
    EXPECT_EQ(asked.value(QStringLiteral("Title")).toString(), QStringLiteral("Выбор Составного проекта"));
    EXPECT_EQ(asked.value(QStringLiteral("Root")).toString(), WinPath::fromNative(m_projects));
    EXPECT_EQ(asked.value(QStringLiteral("Path")).toString(), QStringLiteral("Проекты\\Клиент\\Договор"));
    // The link without a path, which the list does not show, is gone.
    EXPECT_EQ(rows(links, {"Project", "InsArcPrj"}), QStringLiteral("Проекты\\Клиент|F"));

    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Клиент\\Договор")}});
    UserInput::press(add);
    EXPECT_EQ(rows(links, {"Project", "InsArcPrj"}), QStringLiteral("Проекты\\Клиент|F;Проекты\\Клиент\\Договор|F"));
    EXPECT_EQ(prj.LvwPrj->ListItems().Count(), 2);
    // The toolbar stands at the right of its list, inside the tab.
    EXPECT_LT(prj.LvwPrj->Left() + prj.LvwPrj->Width(), prj.tbPrj->Left());
    EXPECT_LE(prj.tbPrj->Left() + prj.tbPrj->Width(), tabs->Width());
}

// The project and pack toolbars act on the letter selected in the panel: after a folder or a
// pack is selected they do nothing to the letter shown before.
TEST_F(EventsTest, ThePreviewsToolbarsActOnlyOnASelectedLetter)
{
    const QString current = TestEnv::makeDir(QStringLiteral("Проекты/Клиент/Договор"));
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), WinPath::fromNative(current));
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Sorvik::frmView &v = *m_form->View;
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = l.ListView1->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("s1")));
    Forms::SSTab *tabs = v.SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 3).center());
    ASSERT_EQ(tabs->Tab(), 3);
    PerivoWindows::LetterProjects &prj = *v.Projects;
    const QString links = QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=1 AND ObjType=0 ORDER BY Project");
    const QString before = rows(links, {"Project", "InsArcPrj"});
    for (const char *other : {"Договор", "Пачка"}) {
        SCOPED_TRACE(other);
        const QModelIndex row = UserInput::rowWithText(view, QString::fromUtf8(other));
        ASSERT_TRUE(row.isValid());
        UserInput::clickRow(view, row);
        UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 3).center());
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                      {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Клиент\\Договор")}});
        UserInput::press(prj.tbPrj->Buttons().Item(QStringLiteral("Add"))->widget());
        EXPECT_TRUE(TestEnv::shownDialog(QStringLiteral("OpenFolderDlg")).isEmpty());
        EXPECT_EQ(rows(links, {"Project", "InsArcPrj"}), before);
        TestEnv::boxes().clear();
    }
}

} // namespace
