// The archive commands under a user's hands: the main window as the program loads it, rows
// clicked in the view window, "Проекты" > "Отправить в архив" and "Резервное копирование"
// chosen from the menu bar, the questions answered through the box layer. A full archive disk
// is a small file system mounted over the archive root.

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/Menu.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAction>

#include <QAbstractItemView>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <optional>

namespace {

class ArchiveWindow : public FinishedMove {
protected:
    void TearDown() override
    {
        form.reset();
        FinishedMove::TearDown();
    }
    // The shell loaded with the view window on folder (the current project); extra: further
    // settings lines.
    void load(const QString &current, const QString &extra = {})
    {
        form.reset();
        ShellWindowFixture::writeIni(roots.projects, current, QStringLiteral("ArcProjects=") + roots.archive + QStringLiteral("\r\n") + extra);
        form = ShellWindowFixture::start(app);
        form->setWidth(12000);
        form->setHeight(8000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Resize();
        QApplication::processEvents();
    }
    QAbstractItemView *view() const { return form->ListView1(1)->currentView(); }
    // The rows clicked: the first plainly, the others with Ctrl.
    void pick(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            const QModelIndex row = UserInput::rowWithText(view(), texts[i]);
            ASSERT_TRUE(row.isValid()) << texts[i].toStdString();
            UserInput::clickRow(view(), row, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    // The archive item reads as the view window's tree says ("Отправить в Архив", "Восстановить
    // из Архива", or both while no project is current): it is chosen as it reads.
    QString archiveItem() const
    {
        return UserInput::plainCaption(form->Menus(QStringLiteral("mnuProjSendRepostry"))->action()->text());
    }
    // The menu opened first: the archive item takes its caption as the menu shows.
    QString chooseIn(const QString &item)
    {
        const QString opened = UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты")});
        if (!opened.isEmpty())
            return opened;
        return UserInput::chooseInPopup({item == QStringLiteral("Отправить в архив") ? archiveItem() : item});
    }
    void choose(const QString &item)
    {
        ASSERT_EQ(chooseIn(item), QString());
    }
    // The boxes shown since the last call whose prompt holds text.
    static QStringList boxesWith(const QString &text)
    {
        QStringList out;
        for (const Boxes::ScriptedBoxes::Shown &s : TestEnv::boxes().shown())
            if (s.prompt.contains(text))
                out << s.prompt;
        return out;
    }
    // The message boxes shown so far.
    static QStringList messages()
    {
        QStringList out;
        for (const Boxes::ScriptedBoxes::Shown &s : TestEnv::boxes().shown())
            if (s.kind == Boxes::ScriptedBoxes::Kind::Msg)
                out << s.prompt;
        return out;
    }
    static QByteArray bytes(int n, char c) { return QByteArray(n, c); }
    // A project of files of the given size, linked in both databases.
    void bigProject(const QString &name, int files, int size)
    {
        for (int i = 0; i < files; ++i)
            write(prj(name + QStringLiteral("\\f%1.bin").arg(i)), bytes(size, char('a' + i)));
        link(1, QStringLiteral("Проекты\\") + name, false);
    }
    // Every file below a native folder, relative, with its bytes' size.
    static QStringList tree(const QString &native)
    {
        QStringList out;
        QDirIterator it(native, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            out << QDir(native).relativeFilePath(it.filePath()) + u':' + QString::number(it.fileInfo().size());
        }
        out.sort();
        return out;
    }
    // Every file of every Trash folder on the test's places, by content; info files give the
    // "Path=" line of what was trashed.
    QStringList trashed() const
    {
        QStringList out;
        for (const QString &top : {QDir::homePath(), native(roots.archive), native(roots.projects)}) {
            QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (!file.contains(QStringLiteral("/Trash/")) && !file.contains(QStringLiteral("/.Trash-")))
                    continue;
                const QString text = QString::fromUtf8(TestEnv::readFile(file));
                if (file.contains(QStringLiteral("/files/")))
                    out << text;
                else if (file.endsWith(QStringLiteral(".trashinfo")))
                    out << text.section(u'\n', 1, 1);
            }
        }
        return out;
    }
    // "Отправить в архив" chosen, Escape pressed once seen() holds while the run goes on (its
    // box of what stayed answered); whether Escape was pressed.
    bool sendPressingEscapeWhen(const std::function<bool()> &seen)
    {
        bool pressed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!pressed && seen()) {
                pressed = true;
                UserInput::key(Qt::Key_Escape);
            }
        });
        watch.start(0);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не отправлены в Архив"));
        const QString why = chooseIn(QStringLiteral("Отправить в архив"));
        EXPECT_EQ(why.toStdString(), std::string());
        return pressed;
    }
    std::unique_ptr<Form1> form;
};

TEST_F(ArchiveWindow, OnAFullArchiveDiskEachProjectArrivesWholeOrStaysWholeAndTheUserIsTold)
{
    SmallDisk disk(native(roots.archive), 400);
    if (!disk.available())
        GTEST_SKIP() << "no small file system (needs root)";
    const QStringList names{"P1", "P2", "P3", "P4", "P5", "P6"};
    for (const QString &n : names)
        bigProject(n, 4, 40 * 1024);
    QMap<QString, QStringList> before;
    for (const QString &n : names)
        before[n] = tree(native(prj(n)));
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick(names));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не отправлены в Архив"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));

    QStringList arrived, stayed;
    for (const QString &n : names) {
        const QStringList inArchive = tree(native(arc(n)));
        const QStringList inProjects = tree(native(prj(n)));
        if (inProjects.isEmpty()) {
            EXPECT_EQ(inArchive, before[n]) << n.toStdString();
            arrived << n;
        } else {
            EXPECT_EQ(inProjects, before[n]) << n.toStdString();
            EXPECT_FALSE(QFileInfo::exists(native(arc(n)))) << n.toStdString();
            stayed << n;
        }
    }
    EXPECT_FALSE(arrived.isEmpty());
    ASSERT_FALSE(stayed.isEmpty());
    // Nothing half-copied is left in the archive.
    for (const QString &entry : QDir(native(roots.archive)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(names.contains(entry) || entry == QLatin1String(".filler")) << entry.toStdString();
    // The links follow exactly the projects that moved.
    const QStringList now = links();
    for (const QString &n : arrived)
        EXPECT_TRUE(now.contains(QStringLiteral("1:Архив законченных проектов\\") + n + QStringLiteral(":A"))) << n.toStdString();
    for (const QString &n : stayed)
        EXPECT_TRUE(now.contains(QStringLiteral("1:Проекты\\") + n + QStringLiteral(":P"))) << n.toStdString();
    // The user is told which did not move and why.
    const QStringList told = boxesWith(QStringLiteral("Не отправлены в Архив"));
    ASSERT_EQ(told.size(), 1);
    for (const QString &n : stayed)
        EXPECT_TRUE(told[0].contains(n + QStringLiteral(": "))) << told[0].toStdString();
    for (const QString &n : arrived)
        EXPECT_FALSE(told[0].contains(n + QStringLiteral(": "))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("недостаточно места на диске"))) << told[0].toStdString();
    // Every object is in one place: the next start has nothing to finish.
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile()));
    EXPECT_EQ(Finished::repairPending(app), 0);
    EXPECT_EQ(links(), now);
}

TEST_F(ArchiveWindow, ABackupOnAFullDiskKeepsNoPartialCopyAndTwinsNoLinkOfIt)
{
    SmallDisk disk(native(roots.archive), 400);
    if (!disk.available())
        GTEST_SKIP() << "no small file system (needs root)";
    const QStringList names{"P1", "P2", "P3", "P4"};
    for (const QString &n : names)
        bigProject(n, 5, 30 * 1024);
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick(names));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не скопированы в Архив"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Резервное копирование")));

    const QStringList now = links();
    int copied = 0;
    for (const QString &n : names) {
        const QStringList original = tree(native(prj(n)));
        EXPECT_EQ(original.size(), 5) << n.toStdString();
        const bool twin = now.contains(QStringLiteral("1:Архив законченных проектов\\") + n + QStringLiteral(":A"));
        if (QFileInfo::exists(native(arc(n)))) {
            EXPECT_EQ(tree(native(arc(n))), original) << n.toStdString();
            EXPECT_TRUE(twin) << n.toStdString();
            ++copied;
        } else {
            EXPECT_FALSE(twin) << n.toStdString();
        }
    }
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, names.size());
    EXPECT_EQ(boxesWith(QStringLiteral("Не скопированы в Архив")).size(), 1);
    EXPECT_EQ(form->StatusBar1()->Panels().Item(1)->Text(), QStringLiteral("Резервное копирование не завершено"));
}

TEST_F(ArchiveWindow, TheSelectedWorkIsTheOneSentToTheArchive)
{
    // Rows are the Works by their names; each case selects some and sends them.
    struct Case {
        QStringList selected;
        QStringList left;
    } const cases[] = {
        {{"Первая"}, {"Вторая", "Третья"}},
        {{"Третья"}, {"Первая", "Вторая"}},
        {{"Первая", "Третья"}, {"Вторая"}},
    };
    for (const Case &c : cases) {
        const QString base = prj(QStringLiteral("Alpha"));
        QDir(native(base)).removeRecursively();
        QDir(native(arc(QStringLiteral("Alpha")))).removeRecursively();
        QDir().mkpath(native(base));
        WorkList works;
        for (const char *name : {"Первая", "Вторая", "Третья"}) {
            WorkEntry w;
            w.Name = QString::fromUtf8(name);
            w.Paths = {base};
            w.Template = QStringLiteral("*.") + QString::number(works.size());
            works << w;
        }
        Works::WorksAppend(base, works);
        ASSERT_NO_FATAL_FAILURE(load(base));
        ASSERT_NO_FATAL_FAILURE(pick(c.selected));
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
        WorkList left, sent;
        Works::Works_read(base, left);
        Works::Works_read(arc(QStringLiteral("Alpha")), sent);
        QStringList leftNames, sentNames;
        for (const WorkEntry &w : left)
            leftNames << w.Name;
        for (const WorkEntry &w : sent)
            sentNames << w.Name;
        EXPECT_EQ(leftNames, c.left) << c.selected.join(u',').toStdString();
        EXPECT_EQ(sentNames, c.selected) << c.selected.join(u',').toStdString();
        form.reset();
    }
}

TEST_F(ArchiveWindow, WhatAMergeReplacesGoesToTheTrashAndSoDoesTheEmptiedFolder)
{
    makeProject(QStringLiteral("Alpha"));
    write(prj(QStringLiteral("Alpha\\subprj.dat")), "new plan");
    // An earlier archived Alpha with its own plan and a file the project lacks.
    write(arc(QStringLiteral("Alpha\\subprj.dat")), "old plan");
    write(arc(QStringLiteral("Alpha\\old.txt")), "old");
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha")}));
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("subprj.dat"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\subprj.dat")))), QByteArray("new plan"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\old.txt")))), QByteArray("old"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
    const QStringList trash = trashed();
    EXPECT_TRUE(trash.contains(QStringLiteral("old plan"))) << trash.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(native(prj(QStringLiteral("Alpha")))));
    // The emptied source folder is in the Trash too.
    EXPECT_TRUE(std::any_of(trash.begin(), trash.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Path=")) && t.endsWith(QStringLiteral("/Alpha"));
    })) << trash.join(u'|').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();

    // Declining one replacement moves every other file; only the declined one stays behind.
    makeProject(QStringLiteral("Beta"));
    write(arc(QStringLiteral("Beta\\doc.txt")), "older");
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Beta")}));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("doc.txt"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(tree(native(prj(QStringLiteral("Beta")))), QStringList{QStringLiteral("doc.txt:3")});
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\doc.txt")))), QByteArray("older"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\Sub\\deep.txt")))), QByteArray("deep"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The folder that stayed with the declined file is still listed, as a new listing shows it.
    EXPECT_TRUE(UserInput::rowWithText(view(), QStringLiteral("Beta")).isValid());
}

// Inside a project (its ".." row selected, as the listing leaves it) the command has nothing to
// send: it says nothing, lists the panel again and selects "..".
TEST_F(ArchiveWindow, WithNothingThatCanGoThePanelIsListedAgainWithItsTwoDotsSelected)
{
    makeProject(QStringLiteral("Alpha"));
    ASSERT_NO_FATAL_FAILURE(load(prj(QStringLiteral("Alpha"))));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("..")}));
    write(prj(QStringLiteral("Alpha\\new.txt")), "new");
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_FALSE(there(arc(QStringLiteral("Alpha"))));
    EXPECT_TRUE(UserInput::rowWithText(view(), QStringLiteral("new")).isValid());
    Forms::ListItem *current = form->ListView1(1)->SelectedItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Text(), QStringLiteral(".."));
    QStringList selected;
    for (Forms::ListItem *item : form->ListView1(1)->ListItems())
        if (item->Selected())
            selected << item->Text();
    EXPECT_EQ(selected, QStringList{QStringLiteral("..")});
}

// The first column fits the rows that stay, also when only the moved rows were dropped.
TEST_F(ArchiveWindow, TheFirstColumnFitsTheRowsThatStay)
{
    const QString longName = QStringLiteral("Проект с очень длинным именем для проверки ширины столбца");
    for (const QString &n : {QStringLiteral("Alpha"), QStringLiteral("Beta"), longName})
        makeProject(n);
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    Forms::ListView *lv = form->ListView1(1);
    Lvwscroll::instance().SetMaxColWidth(lv);
    const int wide = lv->ColumnWidthPixels(0);
    ASSERT_NO_FATAL_FAILURE(pick({longName}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    ASSERT_TRUE(there(arc(longName + QStringLiteral("\\doc.txt"))));
    const int after = lv->ColumnWidthPixels(0);
    EXPECT_LT(after, wide);
    Lvwscroll::instance().SetMaxColWidth(lv);
    EXPECT_EQ(after, lv->ColumnWidthPixels(0));
}

TEST_F(ArchiveWindow, APlanSentOverOneOfTheSameNameLeavesTheOldOneInTheTrash)
{
    const QString base = prj(QStringLiteral("Alpha"));
    QDir().mkpath(native(base));
    writePlan(base + QStringLiteral("\\subprj.dat"), {base + QStringLiteral("\\x.txt")});
    write(arc(QStringLiteral("Alpha\\subprj.dat")), "old plan");
    ASSERT_NO_FATAL_FAILURE(load(base));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("План")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_FALSE(there(base + QStringLiteral("\\subprj.dat")));
    EXPECT_EQ(planTargets(arc(QStringLiteral("Alpha\\subprj.dat"))), QStringList{base + QStringLiteral("\\x.txt")});
    EXPECT_TRUE(trashed().contains(QStringLiteral("old plan")));
}

// The command lists only the panel it acted on: the right panel keeps its rows.
TEST_F(ArchiveWindow, TheRightPanelKeepsItsListing)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    // The right panel shows the projects root too.
    ASSERT_NO_FATAL_FAILURE(load(roots.projects, QStringLiteral("Work=") + roots.projects + QStringLiteral("\r\n[View]\r\nWork=1\r\n")));
    const auto rightRows = [this] {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(4)->ListItems())
            out << item->Text();
        return out;
    };
    ASSERT_TRUE(rightRows().contains(QStringLiteral("Alpha"))) << rightRows().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    ASSERT_TRUE(there(arc(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_TRUE(rightRows().contains(QStringLiteral("Alpha"))) << rightRows().join(u'|').toStdString();
    EXPECT_TRUE(rightRows().contains(QStringLiteral("Beta"))) << rightRows().join(u'|').toStdString();
}

TEST_F(ArchiveWindow, AfterAMoveTheViewWindowShowsWhatTheFolderListedAnewShows)
{
    // The rows (text and kind, in order) and the counts of the status bar's tip.
    const auto shown = [this] {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(1)->ListItems())
            out << item->Text() + u'|' + item->Key();
        out << form->panels().panel[1].statusToolTip;
        return out;
    };
    struct Case {
        const char *what;
        QStringList picked;
        bool worksInside;  // the root's Works list names a place inside the first project
        bool restore;      // sent by the logic first, then restored from the archive root's view
        // The progress bar shown during the command (a lone folder renamed is in its place before
        // it could be, unless its journal took longer than a glance); none when the panel listed
        // again may show its own.
        std::optional<bool> onItsWay;
    } const cases[] = {
        {"one project among others", {"Alpha"}, false, false, false},
        {"two projects", {"Alpha", "Gamma"}, false, false, true},
        {"the root's Works name the project", {"Alpha"}, true, false, std::nullopt},
        {"restored", {"Alpha"}, false, true, false},
    };
    // Whether the progress bar was shown, and how long after the menu item was released.
    struct Shows : QObject {
        QWidget *bar = nullptr;
        QElapsedTimer sinceChosen;
        bool seen = false;
        qint64 after = -1;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QMenu *>(o))
                sinceChosen.start();
            if (o == bar && e->type() == QEvent::Show && !seen) {
                seen = true;
                after = sinceChosen.isValid() ? sinceChosen.elapsed() : -1;
            }
            return false;
        }
    };
    for (const Case &c : cases) {
        // Both roots as new, their databases kept.
        for (const QString &root : {roots.projects, roots.archive})
            for (const QFileInfo &e : QDir(native(root)).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                if (e.isDir())
                    QDir(e.filePath()).removeRecursively();
                else if (!e.fileName().contains(QStringLiteral(".mdb"), Qt::CaseInsensitive))
                    QFile::remove(e.filePath());
        for (const char *name : {"Alpha", "Beta", "Gamma"})
            makeProject(QString::fromUtf8(name));
        write(prj(QStringLiteral("note.txt")), "n");
        ShellNames::nnAppendRecord(roots.projects, QStringLiteral("Beta"), QString(), QStringLiteral("Бета"), QString(), 1);
        if (c.worksInside) {
            WorkEntry w;
            w.Name = QStringLiteral("Чертежи");
            w.Paths = {prj(QStringLiteral("Alpha"))};
            w.Template = QStringLiteral("*.*");
            Works::WorksAppend(roots.projects, {w});
        }
        QString from = roots.projects;
        if (c.restore) {
            for (const QString &name : c.picked)
                ASSERT_EQ(run({folderRow(name)}, roots.projects, Finished::Direction::Send).moved.size(), 1);
            from = roots.archive;
        }
        ASSERT_NO_FATAL_FAILURE(load(from));
        ASSERT_NO_FATAL_FAILURE(pick(c.picked));
        Shows progress;
        progress.bar = form->ProgressBar1();
        qApp->installEventFilter(&progress);
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
        qApp->removeEventFilter(&progress);
        if (c.onItsWay && *c.onItsWay)
            EXPECT_TRUE(progress.seen) << c.what;
        else if (c.onItsWay)
            EXPECT_TRUE(!progress.seen || progress.after >= 50) << c.what << ", shown after " << progress.after << " ms";
        for (const QString &name : c.picked)
            ASSERT_TRUE(there((c.restore ? prj(name) : arc(name)) + QStringLiteral("\\doc.txt"))) << c.what;
        const QStringList after = shown();
        ASSERT_NO_FATAL_FAILURE(load(from));
        EXPECT_EQ(after, shown()) << c.what;
        for (const QString &name : c.picked)
            EXPECT_FALSE(after.join(u'\n').contains(name)) << c.what;
        form.reset();
    }
}

TEST_F(ArchiveWindow, AMergeOntoAnotherDeviceIsStagedThereAndADeclinedFileStaysBehind)
{
    SmallDisk disk(native(roots.archive), 2048);
    if (!disk.available())
        GTEST_SKIP() << "no small file system (needs root)";
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    write(prj(QStringLiteral("Alpha\\subprj.dat")), "new plan");
    write(arc(QStringLiteral("Alpha\\subprj.dat")), "old plan");
    write(arc(QStringLiteral("Beta\\doc.txt")), "older");
    write(arc(QStringLiteral("Beta\\Sub\\mine.txt")), "mine");
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    TestEnv::boxes()
        .answerMsg(Boxes::vbYes, QStringLiteral("subprj.dat"))
        .answerMsg(Boxes::vbNo, QStringLiteral("doc.txt"));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\subprj.dat")))), QByteArray("new plan"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha"))));
    EXPECT_TRUE(trashed().contains(QStringLiteral("old plan")));
    // Beta: one file declined, so only it stays behind; the rest arrived; no staged copy is left.
    EXPECT_EQ(tree(native(prj(QStringLiteral("Beta")))), QStringList{QStringLiteral("doc.txt:3")});
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\doc.txt")))), QByteArray("older"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\Sub\\mine.txt")))), QByteArray("mine"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\Sub\\deep.txt")))), QByteArray("deep"));
    for (const QString &entry : QDir(native(roots.archive)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(entry.endsWith(u'~')) << entry.toStdString();
    const QStringList now = links();
    EXPECT_TRUE(now.contains(QStringLiteral("1:Архив законченных проектов\\Alpha:A")));
    EXPECT_TRUE(now.contains(QStringLiteral("1:Архив законченных проектов\\Beta:A")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ArchiveWindow, PlansAndWorksDeepInsideAMovedTreeNameTheNewPlaceAndACopysTheOriginal)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        write(prj(name + QStringLiteral("\\Sub\\Deeper\\x.txt")), "x");
        writePlan(prj(name + QStringLiteral("\\Sub\\Deeper\\subprj.dat")), {prj(name + QStringLiteral("\\Sub\\Deeper\\x.txt"))});
        WorkEntry w;
        w.Name = QStringLiteral("Глубоко");
        w.Paths = {prj(name + QStringLiteral("\\Sub\\Deeper"))};
        w.Template = QStringLiteral("*.*");
        Works::WorksAppend(prj(name + QStringLiteral("\\Sub")), {w});
    }
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(planTargets(arc(QStringLiteral("Alpha\\Sub\\Deeper\\subprj.dat"))), QStringList{arc(QStringLiteral("Alpha\\Sub\\Deeper\\x.txt"))});
    WorkList works;
    Works::Works_read(arc(QStringLiteral("Alpha\\Sub")), works);
    EXPECT_EQ(works.value(0).Path(), arc(QStringLiteral("Alpha\\Sub\\Deeper")));

    // A backup copy is a copy of the files as they stand: its lists name the original's places.
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Beta")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Резервное копирование")));
    EXPECT_EQ(planTargets(arc(QStringLiteral("Beta\\Sub\\Deeper\\subprj.dat"))), QStringList{prj(QStringLiteral("Beta\\Sub\\Deeper\\x.txt"))});
    EXPECT_EQ(planTargets(prj(QStringLiteral("Beta\\Sub\\Deeper\\subprj.dat"))), QStringList{prj(QStringLiteral("Beta\\Sub\\Deeper\\x.txt"))});
    Works::Works_read(arc(QStringLiteral("Beta\\Sub")), works);
    EXPECT_EQ(works.value(0).Path(), prj(QStringLiteral("Beta\\Sub\\Deeper")));
    Works::Works_read(prj(QStringLiteral("Beta\\Sub")), works);
    EXPECT_EQ(works.value(0).Path(), prj(QStringLiteral("Beta\\Sub\\Deeper")));
    // The row chosen before the backup is chosen again.
    ASSERT_TRUE(form->ListView1(1)->SelectedItem());
    EXPECT_EQ(form->ListView1(1)->SelectedItem()->Text(), QStringLiteral("Beta"));
}

TEST_F(ArchiveWindow, WithBothRootsSelectedTheUserChoosesOneWholeTreeAndTheOpenDatabasesStay)
{
    makeProject(QStringLiteral("Alpha"));
    write(arc(QStringLiteral("Old\\a.txt")), "a");
    // The mail database open and written: its log and shared memory are beside it.
    Dao::Database open = Dao::DBEngine::OpenDatabase(mailFile);
    open.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (9, 1, 'Проекты', False)"));
    const QString mdb = native(mailFile);
    ASSERT_TRUE(QFileInfo::exists(mdb + QStringLiteral("-wal")));
    const QStringList rows{roots.projects.section(u'\\', -1), roots.archive.section(u'\\', -1)};

    ASSERT_NO_FATAL_FAILURE(load(QString()));
    ASSERT_NO_FATAL_FAILURE(pick(rows));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"), {{QStringLiteral("Cancel"), true}});
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Old\\a.txt"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Old"))));

    // "Отправить в Архив" (the second option): the projects tree goes, the archive stays.
    ASSERT_NO_FATAL_FAILURE(pick(rows));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), 2}});
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Old\\a.txt"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Old"))));
    for (const QString &file : {mdb, mdb + QStringLiteral("-wal"), mdb + QStringLiteral("-shm")}) {
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(native(arc(WinPath::fromNative(file).section(u'\\', -1))))) << file.toStdString();
    }
    open.Close();
}

TEST_F(ArchiveWindow, ABackupOfTheWholeProjectsTreeFromTheTwoRootsCopiesAllButTheDatabases)
{
    makeProject(QStringLiteral("Alpha"));
    // The user goes from the archive to the two roots (".." double-clicked): the folder
    // control keeps its last folder, one in the archive.
    ASSERT_NO_FATAL_FAILURE(load(roots.archive));
    const QModelIndex up = UserInput::rowWithText(view(), QStringLiteral(".."));
    ASSERT_TRUE(up.isValid());
    UserInput::doubleClickRow(view(), up);
    ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), roots.archive.section(u'\\', -1)).isValid(); }));
    ASSERT_NO_FATAL_FAILURE(pick({roots.projects.section(u'\\', -1)}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Резервное копирование")));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(arc(WinPath::fromNative(QFileInfo(native(mailFile)).fileName()))));
    EXPECT_TRUE(links().contains(QStringLiteral("1:Архив законченных проектов\\Alpha:A")));
}

TEST_F(ArchiveWindow, ADisplayNameGoesWithItsFolderAndStaysWithTheOriginalOfABackupCopy)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    ShellNames::nnAppendRecord(roots.projects, QStringLiteral("Alpha"), QString(), QStringLiteral("Альфа: итог"), QString(), 1);
    ShellNames::nnAppendRecord(roots.projects, QStringLiteral("Beta"), QString(), QStringLiteral("Бета?"), QString(), 1);
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Альфа: итог")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    ASSERT_TRUE(there(arc(QStringLiteral("Alpha\\doc.txt"))));
    QString shown, extension;
    qint32 icon = 0;
    EXPECT_TRUE(ShellNames::nnLookupInFolder(roots.archive, QStringLiteral("Alpha"), QString(), shown, extension, icon));
    EXPECT_EQ(shown, QStringLiteral("Альфа: итог"));
    EXPECT_FALSE(ShellNames::nnLookupInFolder(roots.projects, QStringLiteral("Alpha"), QString(), shown, extension, icon));
    // The other project keeps its name where it is.
    EXPECT_TRUE(ShellNames::nnLookupInFolder(roots.projects, QStringLiteral("Beta"), QString(), shown, extension, icon));
    EXPECT_EQ(shown, QStringLiteral("Бета?"));

    // A backup copy arrives under its name on disk; the original keeps its name.
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Бета?")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Резервное копирование")));
    ASSERT_TRUE(there(arc(QStringLiteral("Beta\\doc.txt"))));
    EXPECT_FALSE(ShellNames::nnLookupInFolder(roots.archive, QStringLiteral("Beta"), QString(), shown, extension, icon));
    EXPECT_TRUE(ShellNames::nnLookupInFolder(roots.projects, QStringLiteral("Beta"), QString(), shown, extension, icon));
}

TEST_F(ArchiveWindow, EscapeStopsTheMoveBeforeTheNextProjectAndEachStaysWholeInOnePlace)
{
    const QStringList names{"P1", "P2", "P3", "P4", "P5", "P6"};
    for (const QString &n : names)
        bigProject(n, 3, 4096);
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick(names));
    // Escape once the status bar shows the third project's turn (or a later one).
    ASSERT_TRUE(sendPressingEscapeWhen([this] {
        const QString now = form->panels().StatusPanel(QStringLiteral("Status"))->Text();
        return QRegularExpression(QStringLiteral("^P[3-6]$")).match(now).hasMatch();
    }));
    const QStringList now = links();
    for (const QString &n : names) {
        const bool sent = QFileInfo::exists(native(arc(n)));
        EXPECT_NE(sent, QFileInfo::exists(native(prj(n)))) << n.toStdString();
        EXPECT_EQ(tree(native(sent ? arc(n) : prj(n))).size(), 3) << n.toStdString();
        EXPECT_TRUE(now.contains(sent ? QStringLiteral("1:Архив законченных проектов\\") + n + QStringLiteral(":A")
                                      : QStringLiteral("1:Проекты\\") + n + QStringLiteral(":P")))
            << n.toStdString();
    }
    EXPECT_TRUE(there(arc(QStringLiteral("P1"))));
    EXPECT_TRUE(there(arc(QStringLiteral("P2"))));
    EXPECT_TRUE(there(prj(QStringLiteral("P6"))));
    const QStringList told = boxesWith(QStringLiteral("Не отправлены в Архив"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("P6: отменено"))) << told[0].toStdString();
    EXPECT_FALSE(form->ProgressBar1()->isVisible());
}

TEST_F(ArchiveWindow, EscapeDuringTheCopyOfALargeProjectTakesItBackWhole)
{
    SmallDisk disk(native(roots.archive), 8192);
    if (!disk.available())
        GTEST_SKIP() << "no small file system (needs root)";
    bigProject(QStringLiteral("P1"), 50, 4096);
    bigProject(QStringLiteral("P2"), 2, 4096);
    const QStringList before = tree(native(prj(QStringLiteral("P1"))));
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("P1"), QStringLiteral("P2")}));
    // Escape once the copy of P1 has begun in the archive.
    const QString part = TreeCopy::partOf(native(arc(QStringLiteral("P1"))));
    ASSERT_TRUE(sendPressingEscapeWhen([&] { return QFileInfo::exists(part); }));
    EXPECT_EQ(tree(native(prj(QStringLiteral("P1")))), before);
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_FALSE(there(arc(QStringLiteral("P1"))));
    EXPECT_TRUE(there(prj(QStringLiteral("P2"))));
    EXPECT_TRUE(links().contains(QStringLiteral("1:Проекты\\P1:P")));
    const QStringList told = boxesWith(QStringLiteral("Не отправлены в Архив"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("P1: отменено"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("P2: отменено"))) << told[0].toStdString();
}

} // namespace

// The archive item of "Проекты" reads as the view window's tree says when the folder changes, and
// as the folder the view window lists says after the command ran.
TEST_F(ArchiveWindow, TheArchiveItemOfTheMenuFollowsTheTreeAndTheListedFolder)
{
    makeProject(QStringLiteral("Alpha"));
    // No current project: the start shows the top level and the item keeps the menu's caption.
    ASSERT_NO_FATAL_FAILURE(load(QString()));
    EXPECT_EQ(archiveItem(), QStringLiteral("Отправить в архив"));
    ASSERT_NO_FATAL_FAILURE(load(roots.archive));
    EXPECT_EQ(archiveItem(), QStringLiteral("Восстановить из Архива"));
    // Up to the two roots: the folder control keeps the archive, the view lists no folder.
    UserInput::doubleClickRow(view(), UserInput::rowWithText(view(), QStringLiteral("..")));
    ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), roots.projects.section(u'\\', -1)).isValid(); }));
    EXPECT_EQ(archiveItem(), QStringLiteral("Восстановить из Архива"));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral(". ..")}));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Отправить в архив")));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_EQ(archiveItem(), QStringLiteral("Отправить в Архив"));
}
