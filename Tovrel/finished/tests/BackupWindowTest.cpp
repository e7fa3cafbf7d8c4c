// Backup copies under a user's hands: the main window as the program loads it, rows clicked in
// the view window, "Проекты" > "Резервное копирование" chosen from the menu bar.

#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using Finished::Direction;

// Puts the real main window on top of the FinishedMove folders and databases. A test writes its
// files, calls load, then pick, then backUp, and checks the disk, the databases or the window. The
// helpers use ASSERT, which only leaves the helper itself, so calls to them are wrapped in
// ASSERT_NO_FATAL_FAILURE to end the test too.
class BackupWindow : public FinishedMove {
protected:
    void TearDown() override
    {
        // The window goes first: the base TearDown ends the shell it was started on and clears the
        // application path.
        form.reset();
        FinishedMove::TearDown();
    }
    // The shell loaded with the view window on folder (the current project).
    void load(const QString &current)
    {
        // An earlier window is closed before the ini is rewritten, so two windows never share one
        // set of settings.
        form.reset();
        ShellWindowFixture::writeIni(roots.projects, current, QStringLiteral("ArcProjects=") + roots.archive + QStringLiteral("\r\n"));
        form = ShellWindowFixture::start(app);
        form->setWidth(12000);
        form->setHeight(8000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The resize handler is run by hand and the events drained, so that later clicks meet rows
        // laid out at the final size.
        form->Form_Resize();
        QApplication::processEvents();
    }
    QAbstractItemView *view() const { return form->ListView1(1)->currentView(); }
    // The rows clicked: the first plainly, the others with Ctrl.
    void pick(const QStringList &texts)
    {
        // The plain click drops an older selection, so pick can be called again in the same
        // window. The last text becomes the current row. A text given twice would be toggled off
        // again by its Ctrl click.
        for (int i = 0; i < texts.size(); ++i) {
            const QModelIndex row = UserInput::rowWithText(view(), texts[i]);
            ASSERT_TRUE(row.isValid()) << texts[i].toStdString();
            UserInput::clickRow(view(), row, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    void backUp()
    {
        // chooseMenu answers with an empty string when the whole menu path could be chosen; any
        // other text is printed by the failed check.
        ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Резервное копирование")}),
                  QString());
    }
    static QStringList names(const QString &folder)
    {
        // Names come in the order read and duplicates are kept, which lets a caller see a Work
        // that was written twice.
        WorkList works;
        Works::Works_read(folder, works);
        QStringList out;
        for (const WorkEntry &w : works)
            out << w.Name;
        return out;
    }
    std::unique_ptr<Form1> form;
};

TEST_F(BackupWindow, AWorkGoesIntoTheMirrorListOrBringsTheWholeListWhereThereIsNoMirrorYet)
{
    // mirror: 0 no mirror folder, 1 an empty mirror folder, 2 a mirror list holding "Первая".
    // Only the Works chosen are backed up, also where the mirror is not there yet.
    struct Case {
        int mirror;
        QStringList selected;
        QStringList backedUp;
    } const cases[] = {
        {0, {"Вторая"}, {"Вторая"}},
        {0, {"Первая", "Третья"}, {"Первая", "Третья"}},
        {1, {"Вторая"}, {"Вторая"}},
        // A line the mirror holds already is written again.
        {2, {"Первая", "Третья"}, {"Первая", "Первая", "Третья"}},
    };
    for (const Case &c : cases) {
        const QString base = prj(QStringLiteral("Alpha"));
        const QString mirror = arc(QStringLiteral("Alpha"));
        // All cases use the same two Alpha folders. Without the removal a mirror list left by one
        // case would be added to by the next, and a case with mirror 0 would find a mirror.
        QDir(native(base)).removeRecursively();
        QDir(native(mirror)).removeRecursively();
        QDir().mkpath(native(base));
        WorkList works;
        for (const char *name : {"Первая", "Вторая", "Третья"}) {
            WorkEntry w;
            w.Name = QString::fromUtf8(name);
            w.Paths = {base};
            // size() is taken before the Work is added, so the templates are *.0, *.1 and *.2 and
            // no two Works are alike.
            w.Template = QStringLiteral("*.") + QString::number(works.size());
            works << w;
        }
        Works::WorksAppend(base, works);
        if (c.mirror >= 1)
            QDir().mkpath(native(mirror));
        // Case 2 passes both conditions: the folder is made above, then its list gets the first
        // Work.
        if (c.mirror == 2)
            Works::WorksAppend(mirror, {works[0]});
        const QString why = QString::number(c.mirror) + u':' + c.selected.join(u',');
        ASSERT_NO_FATAL_FAILURE(load(base));
        ASSERT_NO_FATAL_FAILURE(pick(c.selected));
        ASSERT_NO_FATAL_FAILURE(backUp());
        // With mirror 2 the list starts as "Первая"; backing up "Первая" and "Третья" appends
        // both, giving three lines with "Первая" twice. Nothing is merged by name.
        EXPECT_EQ(names(mirror), c.backedUp) << why.toStdString();
        // The source list must keep its three Works in their order: a backup copies and takes
        // nothing away.
        EXPECT_EQ(names(base), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}))
            << why.toStdString();
        EXPECT_TRUE(Files::GetAttr(Works::fileOf(mirror)) & Files::vbHidden) << why.toStdString();
        // The window stands on the Alpha folder, which the next case deletes, so it is closed
        // first.
        form.reset();
    }
}

TEST_F(BackupWindow, TheWholeProjectsTreeTakesTheLinksOfTheRootItselfAlongOnce)
{
    makeProject(QStringLiteral("Alpha"));
    // Object 7 is linked to the projects root itself: the key is just the root's folder name, with
    // no project after it.
    link(7, roots.projects.section(u'\\', -1), false);
    // The two roots: the user goes up from the archive (".." double-clicked).
    ASSERT_NO_FATAL_FAILURE(load(roots.archive));
    for (int run = 0; run < 2; ++run) {
        // In the second run the view already shows the two roots, so there is no ".." row and the
        // double click is left out.
        const QModelIndex up = UserInput::rowWithText(view(), QStringLiteral(".."));
        if (up.isValid())
            UserInput::doubleClickRow(view(), up);
        ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), roots.archive.section(u'\\', -1)).isValid(); }));
        // A second backup replaces the copies on the user's word.
        for (int file = 0; file < 8; ++file)
            TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("уже содержит файл"));
        ASSERT_NO_FATAL_FAILURE(pick({roots.projects.section(u'\\', -1)}));
        ASSERT_NO_FATAL_FAILURE(backUp());
        // links() also checks that the mail and address databases hold the same rows, so the
        // counts below stand for both.
        const QStringList now = links();
        // Object 7 must end with two rows, the archive root marked A and the projects root still
        // marked P. A count of 1 after the second run shows that a repeated backup adds no second
        // link.
        EXPECT_EQ(now.count(QStringLiteral("7:") + roots.archive.section(u'\\', -1) + QStringLiteral(":A")), 1) << now.join(u' ').toStdString();
        EXPECT_EQ(now.count(QStringLiteral("7:") + roots.projects.section(u'\\', -1) + QStringLiteral(":P")), 1);
        EXPECT_EQ(now.count(QStringLiteral("1:Архив законченных проектов\\Alpha:A")), 1);
        // The two roots are listed again, nothing left selected.
        EXPECT_TRUE(UserInput::rowWithText(view(), roots.projects.section(u'\\', -1)).isValid());
        EXPECT_TRUE(view()->selectionModel()->selectedRows().isEmpty());
    }
}

TEST_F(FinishedMove, EachKindOfRowIsCopiedUnderItsNameOnDisk)
{
    const QString base = prj(QStringLiteral("Alpha"));
    write(base + QStringLiteral("\\readme"), "bare");
    write(base + QStringLiteral("\\Сайт.url"), "ftp");
    write(base + QStringLiteral("\\p1.spkg"), "pkg");
    write(base + QStringLiteral("\\note.txt"), "txt");
    // Builds a panel row without a window. The tag stays an empty QVariant unless given; here only
    // the package row needs one.
    const auto row = [](const char *kind, const QString &text, const QString &type, const QVariant &tag = {}) {
        PanelFileOp::Row r;
        r.kind = QString::fromLatin1(kind);
        r.text = text;
        r.type = type;
        r.tag = tag;
        return r;
    };
    // The name on disk is found differently for each kind: "readme" has a type text that stands
    // for no extension, "Сайт" gets .url, the package takes its file name from the tag and not
    // from its text, and "note" with type txt becomes note.txt. The ".." row must not be reported
    // as refused.
    const QList<PanelFileOp::Row> rows{
        row("Any_File", QStringLiteral("readme"), QStringLiteral(" ?файл без расширения")),
        row("FTP_CloseFold", QStringLiteral("Сайт"), QStringLiteral("FTP")),
        row("Package", QStringLiteral("Пакет"), QStringLiteral("Пакет"), QStringLiteral("p1.spkg")),
        row("Any_File", QStringLiteral("note"), QStringLiteral("txt")),
        row("DirUp", QStringLiteral(".."), QString()),
    };
    NameTable table;
    const Finished::Outcome out = Finished::backup(Finished::plan(rows, base, roots, Direction::Send, table), context(base));
    EXPECT_TRUE(out.refused.isEmpty());
    for (const auto &[name, bytes] : {std::pair{"readme", "bare"}, std::pair{"Сайт.url", "ftp"}, std::pair{"p1.spkg", "pkg"},
                                      std::pair{"note.txt", "txt"}}) {
        EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\") + QString::fromUtf8(name)))), QByteArray(bytes)) << name;
        // The sources must still be there, which tells a backup from a move.
        EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\") + QString::fromUtf8(name)))) << name;
    }
}

// "id:type:key:flag" of every row of a database's Projects table, sorted.
QStringList rowsOf(const QString &file, const QString &id, const QString &type)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    // The brackets are needed because both id columns, "Obj ID" and "Owner ID", have a space in
    // their names.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [%1], %2, Project, InsArcPrj FROM Projects").arg(id, type),
                                         Dao::dbOpenSnapshot);
    QStringList out;
    while (!rs.EOF_()) {
        out << rs.value(id).toString() + u':' + rs.value(type).toString() + u':' + rs.value(QStringLiteral("Project")).toString() +
                   u':' + (rs.value(QStringLiteral("InsArcPrj")).toBool() ? u'A' : u'P');
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    // The sort is by text, not by number, so "10:" comes before "9:". Expected lists have to be
    // written in that order.
    out.sort();
    return out;
}

TEST_F(FinishedMove, LettersPacksAndAddressBookObjectsAreLinkedToTheArchivedProjectOnce)
{
    const QString base = prj(QStringLiteral("Alpha"));
    QDir().mkpath(native(base));
    QList<PanelFileOp::Row> rows;
    // The first three kinds end up in the mail database, the other five in the address book. The
    // ids differ throughout, so each row found can be traced to its kind.
    for (const auto &[kind, id] : {std::pair{"Pack", 21}, std::pair{"Inbox", 22}, std::pair{"Sent", 23}, std::pair{"User", 9},
                                   std::pair{"Org", 10}, std::pair{"SubDiv", 11}, std::pair{"JobTitle", 12},
                                   std::pair{"Employee", 13}}) {
        PanelFileOp::Row r;
        r.kind = QString::fromLatin1(kind);
        r.text = r.kind;
        r.tag = id;
        rows << r;
    }
    NameTable table;
    const Finished::Plan plan = Finished::plan(rows, base, roots, Direction::Send, table);
    const QString key = QStringLiteral("Архив законченных проектов\\Alpha");
    // The same plan is run twice. The second run meets the links of the first and must leave the
    // row counts as they were.
    for (int run = 0; run < 2; ++run) {
        Finished::backup(plan, context(base));
        const QStringList mail = rowsOf(mailFile, QStringLiteral("Obj ID"), QStringLiteral("ObjType"));
        // ASSERT, since the loop below reads mail[0] to mail[2].
        ASSERT_EQ(mail.size(), 3) << mail.join(u' ').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(mail[i].startsWith(QString::number(21 + i) + u':') && mail[i].endsWith(u':' + key + QStringLiteral(":A")))
                << mail[i].toStdString();
        // The second number is the owner type: 0 for User, 1 for both Org and SubDiv, 2 for
        // JobTitle, 4 for Employee. User 9 stands last because of the text sort.
        EXPECT_EQ(rowsOf(bookFile, QStringLiteral("Owner ID"), QStringLiteral("OwnerType")),
                  (QStringList{QStringLiteral("10:1:") + key + QStringLiteral(":A"), QStringLiteral("11:1:") + key + QStringLiteral(":A"),
                               QStringLiteral("12:2:") + key + QStringLiteral(":A"), QStringLiteral("13:4:") + key + QStringLiteral(":A"),
                               QStringLiteral("9:0:") + key + QStringLiteral(":A")}));
    }
    // None of the rows is a file, yet the project's folder must be made in the archive, as the
    // links name it.
    EXPECT_TRUE(QFileInfo(native(arc(QStringLiteral("Alpha")))).isDir());
}

TEST_F(BackupWindow, AfterTheCopyOnlyTheCurrentRowStaysSelected)
{
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        makeProject(QString::fromLatin1(name));
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    // The texts the status bar shows while the command runs, and the pointer over the window.
    QStringList texts;
    bool busy = false;
    // A timer of 0 ms fires whenever the event loop gets a turn, so the lambda looks at the window
    // only while the command lets events through. It is started after pick, which keeps earlier
    // status texts out of the list.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = form->StatusBar1()->Panels().Item(1)->Text();
        if (texts.isEmpty() || texts.last() != now)
            texts << now;
        // busy stays true once the wait cursor has been seen; the check after the run then asks
        // that the cursor has been given back.
        busy |= form->cursor().shape() == Qt::WaitCursor;
    });
    watch.start(0);
    ASSERT_NO_FATAL_FAILURE(backUp());
    watch.stop();
    EXPECT_TRUE(texts.contains(QStringLiteral("Копирование файлов ..."))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(busy);
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Gamma\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(arc(QStringLiteral("Beta"))));
    QStringList selected;
    for (const QModelIndex &i : view()->selectionModel()->selectedRows())
        selected << i.data().toString();
    // Gamma was clicked last and is therefore the current row; Alpha was copied as well but loses
    // its selection.
    EXPECT_EQ(selected, QStringList{QStringLiteral("Gamma")});
    EXPECT_EQ(form->StatusBar1()->Panels().Item(1)->Text(), QStringLiteral("Резервное копирование завершено"));
}

TEST_F(BackupWindow, AWorkThatCannotBeWrittenIsToldInTheCommandsOwnBox)
{
    const QString base = prj(QStringLiteral("Alpha"));
    WorkEntry w;
    w.Name = QStringLiteral("Первая");
    w.Paths = {base};
    w.Template = QStringLiteral("*.*");
    QDir().mkpath(native(base));
    Works::WorksAppend(base, {w});
    // A file stands where the mirror folder would be made.
    write(arc(QStringLiteral("Alpha")), "file");
    ASSERT_NO_FATAL_FAILURE(load(base));
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Первая")}));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле mnuPopRez_click"));
    ASSERT_NO_FATAL_FAILURE(backUp());
    // No answer left means that the box did come up and took it. ASSERT, because back() on the
    // next line needs at least one box shown.
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &box = TestEnv::boxes().shown().back();
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Ошибка в модуле mnuPopRez_click \r\n75 "))) << box.prompt.toStdString();
    EXPECT_EQ(box.style, Boxes::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral("Товрель"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The run's progress leaves the status bar as it found it: "Command" and "Size" get their texts
// back with "Status" naming the end.
TEST_F(BackupWindow, TheProgressGivesCommandAndSizeTheirTextsBack)
{
    for (const char *name : {"Alpha", "Beta"})
        makeProject(QString::fromLatin1(name));
    ASSERT_NO_FATAL_FAILURE(load(roots.projects));
    auto text = [&](const char *key) { return form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); };
    ASSERT_NO_FATAL_FAILURE(pick({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // Both texts are taken after the rows are picked, as the selection may itself change the
    // panels. What must come back is the state just before the command.
    const QString command = text("Command"), size = text("Size");
    ASSERT_NO_FATAL_FAILURE(backUp());
    // Without proof that files were copied, unchanged panel texts would say nothing about the
    // progress display.
    ASSERT_TRUE(there(arc(QStringLiteral("Beta\\Sub\\deep.txt"))));
    EXPECT_EQ(text("Status"), QStringLiteral("Резервное копирование завершено"));
    EXPECT_EQ(text("Command"), command);
    EXPECT_EQ(text("Size"), size);
    EXPECT_FALSE(form->ProgressBar1()->isVisible());
}

TEST_F(BackupWindow, TheArchiveRowIsNoSourceOfABackup)
{
    makeProject(QStringLiteral("Alpha"));
    // "Old" exists only in the archive and Alpha only under the projects root, so each file shows
    // which root was used as a source.
    write(arc(QStringLiteral("Old\\doc.txt")), "old");
    ASSERT_NO_FATAL_FAILURE(load(roots.archive));
    const QModelIndex up = UserInput::rowWithText(view(), QStringLiteral(".."));
    ASSERT_TRUE(up.isValid());
    UserInput::doubleClickRow(view(), up);
    const QString archiveRow = roots.archive.section(u'\\', -1), projectsRow = roots.projects.section(u'\\', -1);
    ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), archiveRow).isValid(); }));
    // The archive row alone, then both rows.
    for (const QStringList &rows : {QStringList{archiveRow}, QStringList{archiveRow, projectsRow}}) {
        ASSERT_NO_FATAL_FAILURE(pick(rows));
        ASSERT_NO_FATAL_FAILURE(backUp());
        // If the archive row were taken as a source, "Old" would turn up among the projects.
        EXPECT_FALSE(there(prj(QStringLiteral("Old")))) << rows.join(u',').toStdString();
        EXPECT_TRUE(there(arc(QStringLiteral("Old\\doc.txt"))));
    }
    // This copy comes from the second pass, where both rows are selected: the archive row is
    // passed over without stopping the projects row beside it.
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
}

} // namespace
