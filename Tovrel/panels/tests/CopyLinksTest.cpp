// The links a copied project folder takes along into real mail and address-book databases: the
// copy's key may hold the apostrophes of a cleaned name, and "_" of a key is no wildcard.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelCopy.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include "Tovrel/main/tests/StartedShell.h"

#include <gtest/gtest.h>

namespace {

// Returns the rows as "id:project" strings, sorted so that the order in which the database stores
// them doesn't matter. The id column is a parameter because the two databases name it differently.
QStringList projectsOf(const QString &file, const QString &idColumn)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [%1], Project FROM Projects").arg(idColumn),
                                         Dao::dbOpenSnapshot);
    QStringList out;
    while (!rs.EOF_()) {
        out << rs.value(idColumn).toString() + u':' + rs.value(QStringLiteral("Project")).toString();
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    out.sort();
    return out;
}

// Both databases are prepared with the same three rows, then one call copies the links in both.
// The folders must exist before CorrectDB is called on the files in them.
TEST(CopyLinks, TheCopysKeyReachesBothDatabasesAsItStands)
{
    const StartedShell shell;
    Perivo mail;
    const QString mailFile = mail.GetDatabaseName();
    QDir().mkpath(QFileInfo(WinPath::toNative(mailFile)).absolutePath());
    mail.CorrectDB(mailFile);
    cAddressbook &book = cAddressbook::instance();
    book.setAppPath(QString());
    const QString bookFile = book.GetDatabasename();
    QDir().mkpath(QFileInfo(WinPath::toNative(bookFile)).absolutePath());
    book.CorrectDB(bookFile);
    struct Db {
        QString file, insert, id;
    };
    const Db dbs[] = {
        {mailFile, QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 1, \"%2\", False)"),
         QStringLiteral("Obj ID")},
        {bookFile, QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, \"%2\", False)"),
         QStringLiteral("Owner ID")},
    };
    for (const Db &d : dbs) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(d.file);
        // Row 1 holds the folder's own key and row 2 a key below it; both have to be copied. Row 3
        // differs only where the underscore stands and must be left alone.
        db.Execute(d.insert.arg(1).arg(QStringLiteral("Проекты\\a_b")));
        db.Execute(d.insert.arg(2).arg(QStringLiteral("Проекты\\a_b\\sub")));
        // "_" matches this one only as a wildcard.
        db.Execute(d.insert.arg(3).arg(QStringLiteral("Проекты\\aXb")));
        db.Close();
    }
    // The doubled apostrophes are part of the key. If SQL quoting collapsed them or doubled them
    // again, the stored text would differ from copyKey.
    const QString copyKey = QStringLiteral("Проекты\\say ''hi''");
    // The folder paths lead nowhere, so the rows can only be found through the keys.
    PanelCopy::copyProjectLinks(QString(), QStringLiteral("C:\\nowhere\\a_b"), QStringLiteral("C:\\nowhere\\say ''hi''"),
                                QStringLiteral("Проекты\\a_b"), copyKey, false, false);
    // Three original rows plus two copies make five. The copy of row 2 keeps its tail: a_b\sub
    // becomes the new key followed by \sub.
    for (const Db &d : dbs)
        EXPECT_EQ(projectsOf(d.file, d.id),
                  (QStringList{QStringLiteral("1:Проекты\\a_b"), QStringLiteral("1:") + copyKey, QStringLiteral("2:Проекты\\a_b\\sub"),
                               QStringLiteral("2:") + copyKey + QStringLiteral("\\sub"), QStringLiteral("3:Проекты\\aXb")}))
            << d.file.toStdString();
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

} // namespace
