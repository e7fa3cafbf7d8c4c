// Drag and drop of the panels of a real main window: what a drag carries as text/uri-list, and
// drops injected into the list views as the window system delivers them, between two panels
// and from other programs, through the shell's file operation.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cShell.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

bool isFile(const QString &relative)
{
    return QFileInfo(FileOpFixture::native(relative)).isFile();
}

bool isDir(const QString &relative)
{
    return QFileInfo(FileOpFixture::native(relative)).isDir();
}

// A widget of another program that takes file lists: what it was given.
class UriConsumer : public QWidget {
public:
    UriConsumer() { setAcceptDrops(true); }
    QList<QUrl> urls;

protected:
    void dragEnterEvent(QDragEnterEvent *e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent *e) override
    {
        if (e->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
            urls = e->mimeData()->urls();
        e->acceptProposedAction();
    }
};

class DragWindowTest : public FileOpFixture {
protected:
    void SetUp() override
    {
        FileOpFixture::SetUp();
        // The panels are listed again after a drop: their folders show files and folders.
        m_form->state().Template = m_form->state().Template4 = QStringLiteral("*.*");
        m_form->state().WN = m_form->state().WN4 = QStringLiteral("-1");
        for (int n : {1, 4}) {
            panels().panel[n].filter.ShowFiles = true;
            panels().panel[n].filter.ShowFolders = true;
        }
    }

    // The view window shows a folder of a project, whose application cache panel 3 shows.
    void viewFolder(const QString &folder)
    {
        TestEnv::makeDir(folder);
        m_form->state().Path1 = m_form->state().DirPath = win(folder);
    }

    // The file list a drag out of panel n carries, as another program receives it.
    std::unique_ptr<QMimeData> dragOut(int n, int *allowed = nullptr)
    {
        int effects = 0;
        const Forms::DataObject data = lv(n)->prepareDrag(&effects);
        if (allowed)
            *allowed = effects;
        return std::unique_ptr<QMimeData>(data.toMimeData());
    }

    static std::unique_ptr<QMimeData> uriList(const QStringList &relatives)
    {
        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &r : relatives)
            urls << QUrl::fromLocalFile(native(r));
        mime->setUrls(urls);
        return mime;
    }

    static QWidget *viewport(Forms::ListView *list) { return list->currentView()->viewport(); }

    // A drag entering a widget as the window system hands it over: the action it shows,
    // IgnoreAction for none. A widget that shows none receives no drop.
    static Qt::DropAction enter(QWidget *w, const QMimeData &mime, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, buttons, keys);
        QApplication::sendEvent(w, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }

    // Dragging over panel n: the action shown; the drag then leaves.
    Qt::DropAction over(int n, const QMimeData &mime, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
    {
        const Qt::DropAction shown = enter(viewport(lv(n)), mime, buttons, keys);
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport(lv(n)), &leave);
        return shown;
    }

    // A drop onto panel n after the drag entered it with the left button; the action the drop
    // reports.
    Qt::DropAction drop(int n, const QMimeData &mime, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        if (enter(viewport(lv(n)), mime, Qt::LeftButton, keys) == Qt::IgnoreAction)
            return Qt::IgnoreAction;
        QDropEvent e(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, keys);
        QApplication::sendEvent(viewport(lv(n)), &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }

    void expectNoBoxes()
    {
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
};

TEST_F(DragWindowTest, ADragCarriesTheOnDiskPathsOfTheSelectionAsAUriList)
{
    TestEnv::writeFile(QStringLiteral("src/rep_1.txt"), "r");
    TestEnv::writeFile(QStringLiteral("src/README"), "m");
    TestEnv::writeFile(QStringLiteral("src/site.url"), "[InternetShortcut]\r\nURL=ftp://h/\r\n");
    TestEnv::makeDir(QStringLiteral("src/Docs"));
    TestEnv::makeDir(QStringLiteral("alt1/Docs"));
    TestEnv::makeDir(QStringLiteral("alt1/Only"));
    TestEnv::makeDir(QStringLiteral("alt2"));
    ShellNames::nnAppendRecord(win(QStringLiteral("src")), QStringLiteral("rep_1"), QStringLiteral("txt"), QStringLiteral("Отчёт: май"),
                               QStringLiteral("txt"), 0);
    place(1, QStringLiteral("src"), {QStringLiteral("alt1"), QStringLiteral("alt2")});
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    row(1, QStringLiteral("Отчёт: май"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, recordOf(1, QStringLiteral("rep_1"), QStringLiteral("txt")));
    row(1, QStringLiteral("README"), QStringLiteral("Any_File"), QStringLiteral(" ?файл без расширения"));
    row(1, QStringLiteral("Docs"), QStringLiteral("CloseFold"));
    row(1, QStringLiteral("Only"), QStringLiteral("CloseFold"), {}, 1);
    row(1, QStringLiteral("Сайт"), QStringLiteral("FTP_CloseFold"))->setTag(QStringLiteral("site.url"));
    row(1, QStringLiteral("Работа"), QStringLiteral("Work"));
    row(1, QStringLiteral("unselected.txt"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);

    int allowed = 0;
    const std::unique_ptr<QMimeData> mime = dragOut(1, &allowed);
    EXPECT_EQ(allowed, Forms::vbDropEffectCopy | Forms::vbDropEffectMove);
    QStringList expected;
    for (const char *p : {"src/rep_1.txt", "src/README", "src/Docs", "alt1/Docs", "alt1/Only", "src/site.url"})
        expected << native(QString::fromUtf8(p));
    QStringList got;
    for (const QUrl &u : mime->urls())
        got << u.toLocalFile();
    EXPECT_EQ(got, expected);

    // Another program that takes file lists receives the same paths.
    UriConsumer consumer;
    ASSERT_NE(enter(&consumer, *mime, Qt::LeftButton, Qt::NoModifier), Qt::IgnoreAction);
    QDropEvent e(QPointF(1, 1), Qt::CopyAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&consumer, &e);
    EXPECT_EQ(consumer.urls, mime->urls());

    // A selection of rows that are no objects carries no data; panels that show no folder
    // offer no drag at all.
    for (Forms::ListItem *item : lv(1)->ListItems())
        item->setSelected(item->Icon() == QLatin1String("Work") || item->Text() == QLatin1String(".."));
    EXPECT_FALSE(dragOut(1)->hasUrls());
    PanelState &ps = panels().panel[1];
    ps.packNumber = 3;
    dragOut(1, &allowed);
    EXPECT_EQ(allowed, 0);
    ps.packNumber = 0;
    m_form->state().Path1.clear();
    dragOut(1, &allowed);
    EXPECT_EQ(allowed, 0);
}

TEST_F(DragWindowTest, ADropBetweenPanelsCopiesMovesWithShiftAndTakesTheDisplayNamesAlong)
{
    TestEnv::writeFile(QStringLiteral("src/a_1.txt"), "a");
    TestEnv::writeFile(QStringLiteral("src/b.txt"), "b");
    ShellNames::nnAppendRecord(win(QStringLiteral("src")), QStringLiteral("a_1"), QStringLiteral("txt"), QStringLiteral("a?"),
                               QStringLiteral("txt"), 0);
    place(1, QStringLiteral("src"));
    place(4, QStringLiteral("dst"));
    row(1, QStringLiteral("a?"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, recordOf(1, QStringLiteral("a_1"), QStringLiteral("txt")));

    // No key: a copy, the display name carried into the target's table.
    EXPECT_EQ(drop(4, *dragOut(1)), Qt::CopyAction);
    EXPECT_TRUE(isFile(QStringLiteral("dst/a_1.txt")));
    EXPECT_TRUE(isFile(QStringLiteral("src/a_1.txt")));
    EXPECT_EQ(displayName(QStringLiteral("dst"), QStringLiteral("a_1"), QStringLiteral("txt")), QStringLiteral("a?"));
    // The target panel is listed again from its folder.
    EXPECT_TRUE(texts(4).contains(QStringLiteral("a?"))) << texts(4).join(u',').toStdString();

    // Shift: a move; the source, told so, lists its folder again.
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    const std::unique_ptr<QMimeData> mime = dragOut(1);
    EXPECT_EQ(drop(4, *mime, Qt::ShiftModifier), Qt::MoveAction);
    lv(1)->completeDrag(Forms::vbDropEffectMove);
    EXPECT_TRUE(isFile(QStringLiteral("dst/b.txt")));
    EXPECT_FALSE(isFile(QStringLiteral("src/b.txt")));
    EXPECT_FALSE(texts(1).contains(QStringLiteral("b"))) << texts(1).join(u',').toStdString();
    EXPECT_TRUE(texts(1).contains(QStringLiteral("a?"))) << texts(1).join(u',').toStdString();
    expectNoBoxes();
}

TEST_F(DragWindowTest, APanelWhoseFolderIsGoneTakesTheDropIntoItsFirstExistingAlternativeFolder)
{
    TestEnv::writeFile(QStringLiteral("src/n_1.txt"), "n");
    ShellNames::nnAppendRecord(win(QStringLiteral("src")), QStringLiteral("n_1"), QStringLiteral("txt"), QStringLiteral("n*"),
                               QStringLiteral("txt"), 0);
    TestEnv::makeDir(QStringLiteral("alt2"));
    place(4, QStringLiteral("gone"), {QStringLiteral("alt1"), QStringLiteral("alt2")});
    QDir(native(QStringLiteral("gone"))).removeRecursively();
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("src/n_1.txt")})), Qt::CopyAction);
    EXPECT_FALSE(isFile(QStringLiteral("gone/n_1.txt")));
    EXPECT_FALSE(isFile(QStringLiteral("alt1/n_1.txt")));
    EXPECT_TRUE(isFile(QStringLiteral("alt2/n_1.txt")));
    // The display name went along into that folder's table, and the panel shows the file once.
    EXPECT_EQ(displayName(QStringLiteral("alt2"), QStringLiteral("n_1"), QStringLiteral("txt")), QStringLiteral("n*"));
    EXPECT_EQ(texts(4).count(QStringLiteral("n*")), 1) << texts(4).join(u',').toStdString();
    expectNoBoxes();
}

TEST_F(DragWindowTest, ADropFromAnotherProgramCopiesAndKeysDecideWhatIsShown)
{
    TestEnv::writeFile(QStringLiteral("outside/photo.jpg"), "jpg");
    TestEnv::makeDir(QStringLiteral("outside/Album"));
    TestEnv::writeFile(QStringLiteral("outside/Album/1.jpg"), "1");
    place(4, QStringLiteral("dst"));
    const std::unique_ptr<QMimeData> mime = uriList({QStringLiteral("outside/photo.jpg"), QStringLiteral("outside/Album")});

    struct Over { Qt::MouseButtons buttons; Qt::KeyboardModifiers keys; Qt::DropAction shown; };
    for (const Over &o : {Over{Qt::LeftButton, Qt::NoModifier, Qt::CopyAction}, Over{Qt::LeftButton, Qt::ShiftModifier, Qt::MoveAction},
                          Over{Qt::LeftButton, Qt::ControlModifier, Qt::CopyAction},
                          Over{Qt::LeftButton, Qt::AltModifier, Qt::IgnoreAction},
                          Over{Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Qt::IgnoreAction},
                          Over{Qt::RightButton, Qt::NoModifier, Qt::IgnoreAction}})
        EXPECT_EQ(over(4, *mime, o.buttons, o.keys), o.shown) << int(o.buttons) << " " << int(o.keys);

    // Alt drops nothing; no key copies the files and the folders with their content.
    EXPECT_EQ(drop(4, *mime, Qt::AltModifier), Qt::IgnoreAction);
    EXPECT_FALSE(isFile(QStringLiteral("dst/photo.jpg")));
    EXPECT_EQ(drop(4, *mime), Qt::CopyAction);
    EXPECT_TRUE(isFile(QStringLiteral("dst/photo.jpg")));
    EXPECT_TRUE(isFile(QStringLiteral("dst/Album/1.jpg")));
    EXPECT_TRUE(isFile(QStringLiteral("outside/photo.jpg")));
    // Text without a file list drops nothing.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_EQ(drop(4, text), Qt::IgnoreAction);
    expectNoBoxes();
}

TEST_F(DragWindowTest, TheSamePlaceIsFoundAsWindowsPathsResolveNames)
{
    TestEnv::writeFile(QStringLiteral("src/a.txt"), "a");
    // The panel shows the source folder under another letter case: the same place.
    place(4, QStringLiteral("src"));
    m_form->state().Path4 = win(QStringLiteral("src")).toUpper();
    const std::unique_ptr<QMimeData> a = uriList({QStringLiteral("src/a.txt")});
    EXPECT_EQ(drop(4, *a), Qt::IgnoreAction);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("src/a.txt"))), QByteArray("a"));

    // Two real folders whose names differ only in case are two places.
    TestEnv::writeFile(QStringLiteral("Case/Dir/f.txt"), "f");
    TestEnv::makeDir(QStringLiteral("Case/dir"));
    place(4, QStringLiteral("Case/dir"));
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("Case/Dir/f.txt")})), Qt::CopyAction);
    EXPECT_TRUE(isFile(QStringLiteral("Case/dir/f.txt")));
    EXPECT_TRUE(isFile(QStringLiteral("Case/Dir/f.txt")));

    // An object in one of the panel's alternative folders is already shown: nothing happens.
    TestEnv::writeFile(QStringLiteral("alt/c.txt"), "c");
    place(4, QStringLiteral("other"), {QStringLiteral("alt")});
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("alt/c.txt")})), Qt::IgnoreAction);
    EXPECT_FALSE(isFile(QStringLiteral("other/c.txt")));
    expectNoBoxes();
}

TEST_F(DragWindowTest, AMoveByDragLeavesWhatItDidNotTakeWhereItIs)
{
    TestEnv::writeFile(QStringLiteral("A/Sub/x"), "new");
    TestEnv::writeFile(QStringLiteral("A/Sub/y"), "y");
    TestEnv::writeFile(QStringLiteral("B/Sub/x"), "old");
    place(4, QStringLiteral("B"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже содержит файл"));
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("A/Sub")}), Qt::ShiftModifier), Qt::MoveAction);
    EXPECT_TRUE(isFile(QStringLiteral("B/Sub/y")));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("B/Sub/x"))), QByteArray("old"));
    // The skipped file and its folder stay, nothing of them in the Trash.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("A/Sub/x"))), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(Trash::homeTrash() + QStringLiteral("/files/Sub")));
    expectNoBoxes();

    // A folder merged whole leaves only an empty shell, which goes.
    TestEnv::writeFile(QStringLiteral("C/Sub/z"), "z");
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("C/Sub")}), Qt::ShiftModifier), Qt::MoveAction);
    EXPECT_TRUE(isFile(QStringLiteral("B/Sub/z")));
    EXPECT_FALSE(isDir(QStringLiteral("C/Sub")));
}

TEST_F(DragWindowTest, ARefusedDropChangesNothing)
{
    TestEnv::writeFile(QStringLiteral("src/a.txt"), "a");
    TestEnv::makeDir(QStringLiteral("src/Folder"));
    place(4, QStringLiteral("dst"));
    viewFolder(QStringLiteral("proj"));
    // One dropped path is gone: the whole drop is refused before anything is copied.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл - источник "));
    const QString gone = native(QStringLiteral("src/gone.txt"));
    auto mime = uriList({QStringLiteral("src/a.txt")});
    mime->setUrls(mime->urls() << QUrl::fromLocalFile(gone));
    EXPECT_EQ(drop(4, *mime), Qt::IgnoreAction);
    EXPECT_FALSE(isFile(QStringLiteral("dst/a.txt")));
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt,
              QStringLiteral("Файл - источник ") + WinPath::fromNative(gone) + QStringLiteral("не найден "));

    // Folders never go into the Quick Launch or the application cache, not even as shortcuts.
    struct Side { int panel; const char *message; };
    for (const Side &s : {Side{2, "Создание папок в Панели Быстрого Запуска не поддерживается Товрель!"},
                          Side{3, "Создание папок в Кэше Приложений недопустимо!"}}) {
        for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            TestEnv::boxes().answerMsg(Boxes::vbOK, QString::fromUtf8(s.message));
            EXPECT_EQ(drop(s.panel, *uriList({QStringLiteral("src/a.txt"), QStringLiteral("src/Folder")}), keys), Qt::IgnoreAction);
        }
    }
    EXPECT_FALSE(isDir(QStringLiteral("proj/Cache")));
    expectNoBoxes();
}

TEST_F(DragWindowTest, CtrlMakesShortcutsAndTheCacheFolderIsMadeHidden)
{
    TestEnv::writeFile(QStringLiteral("src/tool.sh"), "#!/bin/sh\n");
    TestEnv::makeDir(QStringLiteral("src/Folder"));
    place(4, QStringLiteral("dst"));
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("src/tool.sh"), QStringLiteral("src/Folder")}), Qt::ControlModifier), Qt::CopyAction);
    for (const auto &[lnk, target] : {std::pair{"dst/tool.lnk", "src/tool.sh"}, std::pair{"dst/Folder.lnk", "src/Folder"}}) {
        QString exe, dir, args, icon;
        qint32 iconIdx = -1, show = 0;
        ASSERT_EQ(cShell().GetShellLinkInfo(win(QString::fromUtf8(lnk)), exe, dir, args, icon, iconIdx, show), -1) << lnk;
        EXPECT_TRUE(WinPath::samePath(exe, win(QString::fromUtf8(target)))) << exe.toStdString();
    }

    // The display name of an object a shortcut was made to goes into the target's table too.
    TestEnv::writeFile(QStringLiteral("src/a_1.txt"), "a");
    ShellNames::nnAppendRecord(win(QStringLiteral("src")), QStringLiteral("a_1"), QStringLiteral("txt"), QStringLiteral("a?"),
                               QStringLiteral("txt"), 0);
    EXPECT_EQ(drop(4, *uriList({QStringLiteral("src/a_1.txt")}), Qt::ControlModifier), Qt::CopyAction);
    EXPECT_TRUE(isFile(QStringLiteral("dst/a_1.lnk")));
    EXPECT_EQ(displayName(QStringLiteral("dst"), QStringLiteral("a_1"), QStringLiteral("txt")), QStringLiteral("a?"));

    // The application cache of the view window's folder is made on the first drop, hidden.
    viewFolder(QStringLiteral("proj"));
    EXPECT_EQ(drop(3, *uriList({QStringLiteral("src/tool.sh")})), Qt::CopyAction);
    EXPECT_TRUE(isFile(QStringLiteral("proj/Cache/tool.sh")));
    EXPECT_TRUE(Files::GetAttr(win(QStringLiteral("proj/Cache"))) & Files::vbHidden);
    expectNoBoxes();
}

} // namespace
