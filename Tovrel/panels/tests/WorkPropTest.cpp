// The work properties window as the shell's start-up registers it: a stored work loaded with
// its folders, masks (their icons from the selected folder) and flags; the folder and mask
// commands of the current tab; OK with the cleaned name and the joined fields, Cancel and the
// close box; the Works list editor's row refreshed on OK when asked.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWork.h"
#include "Tovrel/works/frmWorkProp.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class WorkPropWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_form = std::make_unique<Form1>();
        m_form->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        ShellStartup::install(*m_form);
        // An extension with an icon of its own.
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(0xFFFF0000);
        const QString ico = TestEnv::writeFile(QStringLiteral("icons/tvl.ico"), IconExtract::writeIco({red}));
        Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral(".tvl"), QString(), QStringLiteral("tvl.File"));
        Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("tvl.File\\DefaultIcon"), QString(),
                            WinPath::fromNative(ico) + QStringLiteral(",0"));
        a = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Первая")));
        b = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Вторая")));
    }

    // The registered window shown once through the box layer, driven by drive.
    QVariantMap run(const QVariantMap &arguments, const std::function<void(frmWorkProp &)> &drive)
    {
        const TestEnv::RealWindow real(QStringLiteral("frmWorkProp"), [&drive](QWidget &w) {
            auto *d = qobject_cast<frmWorkProp *>(&w);
            ASSERT_NE(d, nullptr);
            drive(*d);
            if (d->isVisible())
                d->cmdOK->click();
        });
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmWorkProp"), arguments);
        EXPECT_EQ(real.shown(), 1);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        return answer;
    }

    std::unique_ptr<Form1> m_form;
    QString a, b;
};

QStringList texts(const QListWidget *list)
{
    return WorkProp::PathTexts(list);
}

QStringList selectedTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

// The icon keys the masks show, "" for the generic picture.
QStringList shownIcons(Forms::ListView *list)
{
    QStringList out;
    for (const Forms::ListItem *item : list->ListItems()) {
        const int at = item->DisplayedImage();
        out << (at > 0 ? list->SmallIcons()->Item(at)->Key() : QString());
    }
    return out;
}

void select(Forms::ListView *list, int n)
{
    Forms::ListItem *item = list->ListItems().Item(n);
    item->setSelected(true);
    list->setSelectedItem(item);
}

// Types text into the open in-place editor of the view and commits it, as Enter does.
void typeIntoEditor(QAbstractItemView *view, const QString &text)
{
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    emit view->itemDelegate()->commitData(editor);
    emit view->itemDelegate()->closeEditor(editor);
}

void editPath(QListWidget *list, int row, const QString &text)
{
    list->editItem(list->item(row));
    typeIntoEditor(list, text);
}

void editMask(Forms::ListView *list, int n, const QString &text)
{
    select(list, n);
    list->StartLabelEdit();
    typeIntoEditor(list->reportView(), text);
}

} // namespace

// A stored work with two folders: both path lists with the folder picture, the masks with the
// icons of the selected folder (the additional panel's the main ones when it has none), the
// flags with their pictures, the sort number hidden; the folder properties of the selected
// folder, no help file named. The close box is Cancel and gives the caller nothing to store.
TEST_F(WorkPropWindow, AStoredWorkIsLoadedAndTheCloseBoxCancels)
{
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {a, b};
    w.AddPaths = {b};
    w.Template = QStringLiteral("*.TVL,*.*,план.tvl");
    w.ShowSubFolders = true;
    w.Transparent = true;
    w.Sort = 7;
    const WorkEntry stored = w;
    QStringList seen;
    const QVariantMap answer = run(PanelProps::workDialog(w), [&](frmWorkProp &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства Рабочего каталога"));
        EXPECT_EQ(d.txtName->text(), QStringLiteral("Сметы"));
        EXPECT_EQ(texts(d.LvwPath[0]), (QStringList{a, b}));
        EXPECT_EQ(texts(d.LvwPath[1]), QStringList{b});
        EXPECT_FALSE(d.LvwPath[0]->item(1)->icon().isNull());
        EXPECT_EQ(d.SSTab1->tabText(0), QStringLiteral("Основная панель"));
        EXPECT_EQ(d.SSTab1->tabText(1), QStringLiteral("Дополнительная панель"));
        for (Forms::ListView *t : d.LvwTemplates) {
            EXPECT_EQ(WorkProp::JoinListItems(t), w.Template);
            EXPECT_EQ(shownIcons(t), (QStringList{".tvl", "", ".tvl"}));
        }
        seen << d.Picture2->property("pictureKey").toString() << d.Picture3->property("pictureKey").toString()
             << d.Picture4->property("pictureKey").toString();
        EXPECT_TRUE(d.cmbSort->isHidden());
        EXPECT_FALSE(d.cmbSort->isEnabled());
        EXPECT_TRUE(d.cmdOK->isDefault());
        EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Отмена"));
        // The properties sheet of the selected folder; the help file is not there.
        d.LvwPath[0]->setCurrentRow(1);
        TestEnv::boxes().answerDialog(QStringLiteral("frmFileProp"), {});
        d.cmdSys->click();
        EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmFileProp")).value(QStringLiteral("Path")).toString(), b);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
        d.cmdHelp->click();
        // Esc is not Cancel.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.txtName->setText(QStringLiteral("Другое"));
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(seen, (QStringList{"CloseFold", "NoTemplate", "TransparentFolder"}));
    EXPECT_TRUE(answer.value(QStringLiteral("cFlag")).toBool());
    EXPECT_FALSE(answer.value(QStringLiteral("oFlag")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("cmbSort")).toString(), QStringLiteral("7"));
    EXPECT_FALSE(PanelProps::applyWorkDialog(answer, w));
    EXPECT_EQ(w.Name, stored.Name);
    EXPECT_EQ(w.Paths, stored.Paths);
}

// A fixed dialog; each time it becomes active again the main folders have the focus.
TEST_F(WorkPropWindow, AFixedDialogThatGivesTheMainFoldersTheFocusOnEachActivation)
{
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {a};
    w.Template = QStringLiteral("*.*");
    run(PanelProps::workDialog(w), [&](frmWorkProp &d) {
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(d.LvwPath[0]->hasFocus());
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            QTest::mouseClick(d.txtName, Qt::LeftButton);
            ASSERT_TRUE(d.txtName->hasFocus());
            {
                QWidget other;
                other.show();
                other.activateWindow();
                (void)QTest::qWaitForWindowActive(&other);
            }
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_TRUE(d.LvwPath[0]->hasFocus());
        }
    });
}

// The folder commands work on the tab shown: "+" (and "," typed in the list) puts the chosen
// folder after the current one, "X" removes the selected folders but keeps one on the main
// tab, the arrows exchange the current folder with its neighbour, an edit in place loses its
// commas and one that leaves nothing is refused.
TEST_F(WorkPropWindow, FolderCommandsOfTheCurrentTab)
{
    const QString c = QStringLiteral("C:\\Сметы\\третья"), n = QStringLiteral("C:\\Новая");
    enum Act { Delete, Up, Down, Add, Comma, Edit };
    struct Case {
        const char *what;
        int tab;
        QStringList paths;
        QList<int> selected;
        int current;
        Act act;
        QString answer;  // the chosen folder ("" cancelled), or the edited text
        QStringList expected, selectedAfter;
    };
    const Case cases[] = {
        {"deleting all the main folders keeps the first", 0, {a, b, c}, {0, 1, 2}, 2, Delete, {}, {a}, {a}},
        {"deleting all the additional folders empties the list", 1, {a, b}, {0, 1}, 1, Delete, {}, {}, {}},
        {"two of three selected", 0, {a, b, c}, {0, 2}, 0, Delete, {}, {b}, {b}},
        {"nothing selected deletes nothing", 0, {a, b}, {}, 1, Delete, {}, {a, b}, {b}},
        {"up", 0, {a, b, c}, {2}, 2, Up, {}, {a, c, b}, {c}},
        {"up at the top", 0, {a, b}, {0}, 0, Up, {}, {a, b}, {a}},
        {"down", 1, {a, b, c}, {0}, 0, Down, {}, {b, a, c}, {a}},
        {"down at the end", 0, {a, b}, {1}, 1, Down, {}, {a, b}, {b}},
        {"a chosen folder goes after the current one", 0, {a, b}, {0, 1}, 0, Add, n, {a, n, b}, {n}},
        {"into an empty additional list", 1, {}, {}, -1, Add, n, {n}, {n}},
        {"a cancelled chooser adds nothing", 0, {a}, {0}, 0, Add, {}, {a}, {a}},
        {"\",\" typed in the list chooses a folder", 1, {a}, {0}, 0, Comma, n, {a, n}, {n}},
        {"an edit loses its commas", 0, {a, b}, {1}, 1, Edit, QStringLiteral("C:\\x,y,"), {a, QStringLiteral("C:\\xy")}, {}},
        {"an edit to commas only is refused", 0, {a, b}, {1}, 1, Edit, QStringLiteral(",,"), {a, b}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.act == Add || k.act == Comma)
            TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                          {{QStringLiteral("OKFlag"), !k.answer.isEmpty()}, {QStringLiteral("Path"), k.answer}});
        QStringList after, selectedAfter;
        bool focused = false;
        const QVariantMap answer =
            run({{QStringLiteral("LvwPath1"), k.tab == 0 ? k.paths : QStringList{a}},
                 {QStringLiteral("LvwPath2"), k.tab == 1 ? k.paths : QStringList{}}},
                [&](frmWorkProp &d) {
                    d.SSTab1->setCurrentIndex(k.tab);
                    QListWidget *list = d.LvwPath[k.tab];
                    if (k.current >= 0)
                        list->setCurrentRow(k.current);
                    list->clearSelection();
                    for (int row : k.selected)
                        list->item(row)->setSelected(true);
                    switch (k.act) {
                    case Delete: d.cmdDel->click(); break;
                    case Up: d.cmdUp->click(); break;
                    case Down: d.cmdDown->click(); break;
                    case Add: d.cmdAdd->click(); break;
                    case Comma: QTest::keyClick(list, Qt::Key_Comma); break;
                    case Edit: editPath(list, k.current, k.answer); break;
                    }
                    after = texts(list);
                    selectedAfter = selectedTexts(list);
                    focused = d.focusWidget() == list;
                });
        EXPECT_EQ(after, k.expected);
        if (k.act != Edit) {
            EXPECT_EQ(selectedAfter, k.selectedAfter);
            EXPECT_TRUE(focused);
        }
        EXPECT_EQ(answer.value(k.tab == 0 ? QStringLiteral("LvwPath1") : QStringLiteral("LvwPath2")).toStringList(), k.expected);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        TestEnv::boxes().clear();
    }
}

// Ctrl+V and "Вставить" append the folders of the clipboard's file list to the tab shown
// (files and missing folders passed over, the same folders again a second time); Ctrl+C and
// the copy button put the selected folders there, nothing selected only empties it.
TEST_F(WorkPropWindow, FoldersPassThroughTheClipboard)
{
    const QString file = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Первая/смета.tvl"), "x"));
    Forms::FileClipboard::SetFiles({a, file, a + QStringLiteral("\\нет"), b});
    QStringList pasted, pastedAgain, copied, copiedByButton;
    bool emptied = false;
    run({{QStringLiteral("LvwPath1"), QStringList{a}}, {QStringLiteral("LvwPath2"), QStringList{b}}}, [&](frmWorkProp &d) {
        d.SSTab1->setCurrentIndex(1);
        QListWidget *list = d.LvwPath[1];
        list->setFocus();
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        pasted = texts(list);
        d.cmdPaste->click();
        pastedAgain = texts(list);
        list->clearSelection();
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        copied = Forms::FileClipboard::GetFiles();
        list->clearSelection();
        list->item(1)->setSelected(true);
        d.cmdCopy->click();
        copiedByButton = Forms::FileClipboard::GetFiles();
        list->clearSelection();
        d.cmdCopy->click();
        emptied = !Forms::FileClipboard::HasFiles();
        EXPECT_TRUE(texts(d.LvwPath[0]) == QStringList{a});
    });
    EXPECT_EQ(pasted, (QStringList{b, a, b}));
    EXPECT_EQ(pastedAgain, (QStringList{b, a, b, a, b}));
    EXPECT_EQ(copied, (QStringList{b, b}));
    EXPECT_EQ(copiedByButton, QStringList{a});
    EXPECT_TRUE(emptied);
}

// The mask commands of the tab shown: "+" and "," ask for masks and insert the non-empty
// trimmed pieces after the selected one, each with its icon from the selected folder; "X"
// removes the selected mask; an edit in place is cleaned, and one that leaves nothing is
// refused. Without a folder in the tab's path list nothing is asked.
TEST_F(WorkPropWindow, MaskCommandsOfTheCurrentTab)
{
    enum Act { Plus, Comma, Remove, Edit };
    struct Case {
        const char *what;
        int tab;
        QStringList paths;
        QString masks;
        int selected;  // 0 none
        Act act;
        QString typed;  // the answer to the question, or the edited text
        QString expected, selectedAfter;
    };
    const Case cases[] = {
        {"three typed masks after the selected one", 0, {a}, "*.doc,*.xls", 1, Plus, " *.a , ,*.b,отчёт.tvl",
         "*.doc,*.a,*.b,отчёт.tvl,*.xls", "отчёт.tvl"},
        {"\",\" typed in the list asks too", 1, {b}, "*.doc", 1, Comma, "*.txt", "*.doc,*.txt", "*.txt"},
        {"an empty answer adds nothing", 0, {a}, "*.doc", 1, Plus, "  ", "*.doc", "*.doc"},
        {"no folder on the tab: nothing asked", 1, {}, "*.doc", 1, Plus, {}, "*.doc", "*.doc"},
        {"the selected mask removed, the next one selected", 0, {a}, "*.doc,*.xls,*.txt", 2, Remove, {}, "*.doc,*.txt", "*.txt"},
        {"the last mask removed", 0, {a}, "*.doc", 1, Remove, {}, "", ""},
        {"an edit is cleaned", 0, {a}, "*.doc,*.xls", 2, Edit, " \"a;b\" ", "*.doc,a b", "a b"},
        {"an edit to nothing is refused", 0, {a}, "*.doc,*.xls", 2, Edit, " ;\" ", "*.doc,*.xls", "*.xls"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if ((k.act == Plus || k.act == Comma) && !k.paths.isEmpty())
            TestEnv::boxes().answerInput(k.typed, QStringLiteral("Введите шаблон или имя файла:"));
        QString after, selectedAfter;
        QStringList icons;
        const QVariantMap answer = run({{QStringLiteral("LvwPath1"), k.tab == 0 ? k.paths : QStringList{a}},
                                        {QStringLiteral("LvwPath2"), k.tab == 1 ? k.paths : QStringList{}},
                                        {QStringLiteral("LvwTemplates1"), k.tab == 0 ? k.masks : QStringLiteral("*.*")},
                                        {QStringLiteral("LvwTemplates2"), k.tab == 1 ? k.masks : QStringLiteral("*.*")}},
                                       [&](frmWorkProp &d) {
                                           d.SSTab1->setCurrentIndex(k.tab);
                                           Forms::ListView *list = d.LvwTemplates[k.tab];
                                           if (k.selected > 0)
                                               select(list, k.selected);
                                           switch (k.act) {
                                           case Plus: d.cmdAddTemplate->click(); break;
                                           case Comma:
                                               list->setFocus();
                                               QTest::keyClick(list->reportView(), Qt::Key_Comma);
                                               break;
                                           case Remove: d.cmdDeleteTemplate->click(); break;
                                           case Edit: editMask(list, k.selected, k.typed); break;
                                           }
                                           after = WorkProp::JoinListItems(list);
                                           const Forms::ListItem *s = list->SelectedItem();
                                           selectedAfter = s ? s->Text() : QString();
                                           icons = shownIcons(list);
                                       });
        EXPECT_EQ(after, k.expected);
        EXPECT_EQ(selectedAfter, k.selectedAfter);
        EXPECT_EQ(answer.value(k.tab == 0 ? QStringLiteral("LvwTemplates1") : QStringLiteral("LvwTemplates2")).toString(),
                  k.expected);
        // A file name added on a tab with a folder shows the icon of its type.
        const int added = QString(k.expected).split(u',').indexOf(QStringLiteral("отчёт.tvl"));
        if (added >= 0)
            EXPECT_EQ(icons.value(added), QStringLiteral(".tvl"));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        TestEnv::boxes().clear();
    }
}

// OK gives back the name with blanks for commas and semicolons and two apostrophes for a double
// quote, untrimmed, the folders and the joined masks of both tabs and the flags. Asked to
// (eFlag false), it also refreshes the selected row of the open Works list editor; otherwise,
// or with no row selected, the editor stays as it was.
TEST_F(WorkPropWindow, OkGivesBackTheFieldsAndRefreshesTheEditorRowWhenAsked)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проект")));
    WorkEntry stored;
    stored.Name = QStringLiteral("Старая");
    stored.Paths = {a};
    stored.Template = QStringLiteral("*.doc");
    Works::WorksAppend(folder, {stored});
    struct Case {
        bool eFlag;
        bool rowSelected;
        QStringList row;
    };
    const QStringList unchanged{"Старая", a, "*.doc", "0", "False", "False", "False"};
    const QStringList refreshed{"Сметы  ''итоги'' ", a + " , " + b, "*.doc,*.tvl", "3", "True", "False", "True"};
    const Case cases[] = {{true, true, unchanged}, {false, true, refreshed}, {false, false, unchanged}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.eFlag ? "eFlag" : k.rowSelected ? "row selected" : "no row selected");
        frmWork editor(folder, {});
        ASSERT_TRUE(editor.prepare());
        editor.selectRow(k.rowSelected ? 1 : 0);
        const QVariantMap answer = run({{QStringLiteral("eFlag"), k.eFlag},
                                        {QStringLiteral("txtName"), QStringLiteral("Старая")},
                                        {QStringLiteral("LvwPath"), QStringList{a}},
                                        {QStringLiteral("Template"), QStringLiteral("*.doc")},
                                        {QStringLiteral("LvwPath2"), QStringList{b}},
                                        {QStringLiteral("LvwTemplates2"), QStringLiteral("*.xls")},
                                        {QStringLiteral("chkTransp"), true},
                                        {QStringLiteral("cmbSort"), QStringLiteral("3")}},
                                       [&](frmWorkProp &d) {
                                           d.txtName->setText(QStringLiteral("Сметы, \"итоги\";"));
                                           TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                                                         {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), b}});
                                           d.cmdAdd->click();
                                           select(d.LvwTemplates[0], 1);
                                           TestEnv::boxes().answerInput(QStringLiteral("*.tvl"));
                                           d.cmdAddTemplate->click();
                                           d.chkChild->click();
                                           d.cmdOK->click();
                                       });
        EXPECT_TRUE(answer.value(QStringLiteral("oFlag")).toBool());
        EXPECT_FALSE(answer.value(QStringLiteral("cFlag")).toBool());
        WorkEntry w = stored;
        ASSERT_TRUE(PanelProps::applyWorkDialog(answer, w));
        EXPECT_EQ(w.Name, QStringLiteral("Сметы  ''итоги'' "));
        EXPECT_EQ(w.Paths, (QStringList{a, b}));
        EXPECT_EQ(w.AddPaths, QStringList{b});
        EXPECT_EQ(w.Template, QStringLiteral("*.doc,*.tvl"));
        EXPECT_EQ(w.AddTemplate, QStringLiteral("*.xls"));
        EXPECT_TRUE(w.ShowSubFolders);
        EXPECT_FALSE(w.TemplateInSubFolders);
        EXPECT_TRUE(w.Transparent);
        EXPECT_EQ(w.Sort, 3);
        QStringList row;
        for (int c = 0; c < 7; ++c)
            row << editor.ListView1->topLevelItem(0)->text(c);
        EXPECT_EQ(row, k.row);
    }
}
