/*
 * Gives each test a fresh pair of project folders and a path for its address book, then lets it
 * run SQL on that database. SetUp fills in the paths through the shared cQuenta instance and the
 * ini; the database itself comes from create(), which a test calls before using the helpers. Each
 * helper opens its own connection on dbPath and closes it again, so nothing stays open between
 * calls.
 */
#pragma once
// A projects root and an archive root in the test's home, named in Tovrel.ini, and helpers
// to read the address book made there.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/cAddressbook.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace AbFixture {

inline QString winOf(const QString &native) { return WinPath::fromNative(native); }

class Base : public ::testing::Test {
protected:
    void SetUp() override
    {
        projectsNative = TestEnv::makeDir(QStringLiteral("Проекты"));
        archiveNative = TestEnv::makeDir(QStringLiteral("Архив"));
        cQuenta &q = cQuenta::instance();
        q.setAppPath(QString());
        // mkpath needs the native form of the path, while the ini calls below take the Windows
        // form.
        QDir().mkpath(WinPath::toNative(q.GetIniPath()));
        const QString ini = q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini");
        Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("Projects"), winOf(projectsNative), ini);
        Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("ArcProjects"), winOf(archiveNative), ini);
        Lomdex::LibraryAppPath().clear();
        // Taken last, once both roots are in the ini and both application paths are empty.
        dbPath = book.GetDatabasename();
    }

    // Creates the current layout.
    void create() { book.CorrectDB(dbPath); }

    Dao::Database open() { return Dao::DBEngine::OpenDatabase(dbPath); }

    // Rows of a query as "a|b;c|d".
    QString rows(const QString &sql)
    {
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(sql);
        QStringList out;
        while (!rs.eof()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i).Value();
                // QVariant would write a Bool as "true" in lower case, so it is spelled out here.
                // A row of 1, True and Null gives "1|True|<null>"; a query without rows gives an
                // empty string.
                if (v.typeId() == QMetaType::Bool)
                    cells << (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
                else
                    cells << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            out << cells.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        return out.join(u';');
    }

    void exec(const QString &sql)
    {
        Dao::Database db = open();
        db.Execute(sql);
        db.Close();
    }

    // Runs an INSERT and returns the newest key of the table.
    qint32 insert(const QString &sql, const QString &table, const QString &key)
    {
        Dao::Database db = open();
        db.Execute(sql);
        // The highest key counts as the newest, so the table's keys must grow: with 3, 4 and a new
        // 7 the result is 7.
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Max([") + key + QStringLiteral("]) AS m FROM ") + table);
        const qint32 id = rs.field(0).Value().toInt();
        rs.Close();
        db.Close();
        return id;
    }

    cAddressbook book;
    QString projectsNative, archiveNative, dbPath;
};

} // namespace AbFixture
