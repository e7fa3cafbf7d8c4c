/*
 * Gives each test an application folder with both roots and both databases in place, and helpers
 * to fill it, run a move and read the result back. SetUp points the settings and shared instances
 * at that folder first, so that the roots and database paths come from the program's own lookup.
 * Tests speak in backslash paths, which native() turns into host paths wherever Qt touches the
 * disk. Links are written to both databases side by side and compared on reading, so a test
 * handles one list.
 */
#pragma once
// Project trees under the projects root and the archive with links in real Email.mdb and
// AddressBook.mdb, for the tests of the archive of finished projects.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/main/tests/StartedShell.h"
#include "Tovrel/panels/PanelOpen.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

// A project row of both databases for the object id.
inline void linkProject(const QString &mailFile, const QString &bookFile, int id, const QString &key, bool arcFlag)
{
    // The tables differ in their column names and in the type written, 1 for mail and 0 for the
    // address book. Id 7 with the flag set gives VALUES (7, 1, "key", True) in the first and (7,
    // 0, "key", True) in the second.
    for (const auto &[file, insert] :
         {std::pair{mailFile, QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 1, %2, %3)")},
          std::pair{bookFile,
                    QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, %2, %3)")}}) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        QString quoted = key;
        // A quote inside the key is doubled, or it would end the SQL string early.
        quoted.replace(u'"', QStringLiteral("\"\""));
        db.Execute(insert.arg(id).arg(u'"' + quoted + u'"').arg(arcFlag ? QStringLiteral("True") : QStringLiteral("False")));
        db.Close();
    }
}

// "id:key:archive flag" of every project row of both databases, sorted; the two must agree.
inline QStringList projectLinks(const QString &mailFile, const QString &bookFile)
{
    QStringList both[2];
    int k = 0;
    for (const auto &[file, id] : {std::pair{mailFile, QStringLiteral("Obj ID")}, std::pair{bookFile, QStringLiteral("Owner ID")}}) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        Dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT [%1], Project, InsArcPrj FROM Projects").arg(id), Dao::dbOpenSnapshot);
        while (!rs.EOF_()) {
            both[k] << rs.value(id).toString() + u':' + rs.value(QStringLiteral("Project")).toString() + u':' +
                           (rs.value(QStringLiteral("InsArcPrj")).toBool() ? u'A' : u'P');
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        both[k++].sort();
    }
    // EXPECT and not ASSERT, which gtest allows only in functions returning void. On a mismatch
    // the test fails but goes on with the mail rows.
    EXPECT_EQ(both[0], both[1]);
    return both[0];
}

// Where the relative links of a folder lead, in their order; "-" for one that leads nowhere.
inline QStringList relativeTargets(const QString &folder, const Finished::Roots &roots)
{
    Relatives r;
    r.Read(folder);
    QStringList out;
    for (int i = 1; i <= r.ListCount(); ++i) {
        const std::optional<QString> t = PanelOpen::relativeTarget(roots.projects, roots.archive, r.Listitems(i).Path);
        // A link that resolves still reads "-" when no directory stands at its target, so one to a
        // deleted folder or to a file counts as leading nowhere.
        out << (t && QFileInfo(WinPath::toNative(*t)).isDir() ? *t : QStringLiteral("-"));
    }
    return out;
}

class FinishedMove : public testing::Test {
protected:
    void SetUp() override
    {
        app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        cQuenta &q = cQuenta::instance();
        q.setAppPath(app);
        // Read only after both setAppPath calls, since the roots are looked up from the
        // application path.
        roots = {q.GetProjectsRoot(), q.GetArchiveProjectsRoot()};
        // The shell is optional because it can be built only once app is known.
        shell.emplace(app);
        QDir().mkpath(native(roots.projects));
        QDir().mkpath(native(roots.archive));
        Perivo mail;
        mail.setAppPath(app);
        mailFile = mail.GetDatabaseName();
        QDir().mkpath(QFileInfo(native(mailFile)).absolutePath());
        mail.CorrectDB(mailFile);
        cAddressbook &book = cAddressbook::instance();
        // mail is a local object and only its file is used later; the address book is the shared
        // instance, pointed at the new folder by each SetUp.
        book.setAppPath(app);
        bookFile = book.GetDatabasename();
        book.CorrectDB(bookFile);
    }
    void TearDown() override
    {
        // The shell ends while its application path is still set; clearing the path then keeps it
        // from reaching the next test.
        shell.reset();
        QuentaSettings::setAppPath(QString());
    }

    static QString native(const QString &win) { return WinPath::toNative(win); }
    // rel goes without a leading backslash: "Alpha\Sub" gives the projects root, one backslash,
    // then Alpha\Sub.
    QString prj(const QString &rel) const { return roots.projects + u'\\' + rel; }
    QString arc(const QString &rel) const { return roots.archive + u'\\' + rel; }
    // True for a file and for a folder alike.
    static bool there(const QString &win) { return QFileInfo::exists(native(win)); }
    static void write(const QString &win, const QByteArray &bytes)
    {
        // Missing parent folders are made and an old file is overwritten. A failed open marks the
        // test as failed but only leaves this helper.
        QDir().mkpath(QFileInfo(native(win)).absolutePath());
        QFile f(native(win));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A project with its lists and a sub-project, linked in both databases.
    void makeProject(const QString &name)
    {
        const QString root = prj(name);
        write(root + QStringLiteral("\\doc.txt"), "doc");
        write(root + QStringLiteral("\\Sub\\deep.txt"), "deep");
        write(root + QStringLiteral("\\Newname.dat"), "names");
        write(root + QStringLiteral("\\Relatives.dat"), "rel");
        WorkEntry w;
        w.Name = QStringLiteral("Тексты");
        w.Paths = {root + QStringLiteral("\\Sub")};
        w.Template = QStringLiteral("*.txt");
        Works::WorksAppend(root, {w});
        // Keys begin with the root's folder name, not with a full path. Objects 1 and 2 belong to
        // this project and its sub-project, 3 to a project "Other" that gets no folder here, so a
        // test can see whether foreign links are left alone.
        const QString key = QStringLiteral("Проекты\\") + name;
        link(1, key, false);
        link(2, key + QStringLiteral("\\Sub"), false);
        link(3, QStringLiteral("Проекты\\Other"), false);
    }
    void link(int id, const QString &key, bool arcFlag) { linkProject(mailFile, bookFile, id, key, arcFlag); }
    // "id:key:archive flag" of every row of both databases, sorted; the two must agree.
    QStringList links() const { return projectLinks(mailFile, bookFile); }
    static PanelFileOp::Row folderRow(const QString &name)
    {
        PanelFileOp::Row r;
        r.kind = QStringLiteral("CloseFold");
        r.text = name;
        return r;
    }
    Finished::Context context(const QString &base) const
    {
        Finished::Context c;
        c.roots = roots;
        c.base = base;
        c.appPath = app;
        // The Works are read from disk at this moment, so a test has to write them before it asks
        // for the context.
        Works::Works_read(base, c.works);
        return c;
    }
    Finished::Outcome run(const QList<PanelFileOp::Row> &rows, const QString &base, Finished::Direction d)
    {
        NameTable table;
        // plan and move must get the same direction. The Works of base are read before move
        // starts, as arguments are evaluated first.
        return Finished::move(Finished::plan(rows, base, roots, d, table), context(base), d);
    }

    QString app, mailFile, bookFile;
    Finished::Roots roots;
    // The databases answer as the program's start-up wires them.
    std::optional<StartedShell> shell;
};

// Targets of plans (column tcTarget) as written, and as read back.
inline void writePlan(const QString &file, const QStringList &targets)
{
    PlanModel m;
    // Row 0 holds no target: two targets make three rows, and targets[0] goes into row 1.
    m.grid().setRows(int(targets.size()) + 1);
    m.redimTags(Plan::kStandardCols, int(targets.size()));
    for (int r = 1; r <= targets.size(); ++r) {
        m.grid().setTextMatrix(r, Plan::colName, QStringLiteral("Задача %1").arg(r));
        m.grid().setTextMatrix(r, Plan::colTarget, targets[r - 1]);
        // The target is stored twice, as the cell's text and as its tag.
        m.setTag(Plan::colTarget, r, targets[r - 1]);
        m.setTag(Plan::colKind, r, int(Plan::kindWeb));
    }
    PlanFile::write(file, m, QStringLiteral("План"));
}
inline QStringList planTargets(const QString &file)
{
    PlanModel m;
    PlanFile::read(file, m);
    QStringList out;
    // Starts at 1 to match writePlan and reads the cell text, not the tag; a plan with no row past
    // 0 gives an empty list.
    for (int r = 1; r < m.grid().Rows(); ++r)
        out << m.grid().TextMatrix(r, Plan::colTarget);
    return out;
}
