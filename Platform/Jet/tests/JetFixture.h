/*
 * Builds a small database through the Dao layer and turns query results into text that a test can
 * compare with one string. create() makes the file, has table() define the tables, then runs its
 * INSERT statements; table() calls autoField() for counter columns. The rows depend on those
 * counters starting at 1, because PackItems, Employees and JobTitles refer to other rows by
 * number. render() reads a recordset to its end, so a recordset that was already moved yields just
 * the remaining rows.
 */
#pragma once
// A small mail and address database made through the layer, for the dialect and DAO tests.

#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"

#include "tests/support/TestEnv.h"

#include <QStringList>

namespace JetFixture {

inline QString path(const QString &name = QStringLiteral("Email.mdb"))
{
    return WinPath::fromNative(TestEnv::home() + u'/' + name);
}

// Returns a counter field that is not yet part of the table; the caller must append it to
// td.Fields().
inline Dao::FieldDef autoField(Dao::TableDef &td, const QString &name)
{
    Dao::FieldDef f = td.CreateField(name, Dao::dbLong);
    f.setAttributes(Dao::dbAutoIncrField);
    return f;
}

// One column for table(). A negative type asks for a counter column, and then size and zeroLength
// are ignored. zeroLength matters just for dbText and dbMemo.
struct Col {
    const char *name;
    int type;
    int size = 0;
    bool zeroLength = true;
};

// Defines a table with its columns in the order given, which is also the order of fieldNames(). A
// non-empty primary must name one of the columns; a key over several columns cannot be expressed.
inline void table(Dao::Database &db, const QString &name, std::initializer_list<Col> cols,
                  const QString &primary = {})
{
    Dao::TableDef td = db.CreateTableDef(name);
    for (const Col &c : cols) {
        if (c.type < 0) {
            td.Fields().Append(autoField(td, QString::fromUtf8(c.name)));
            continue;
        }
        Dao::FieldDef f = td.CreateField(QString::fromUtf8(c.name), c.type, c.size);
        // Zero-length permission is a text property, so numeric, date and Boolean columns skip it.
        if (c.type == Dao::dbText || c.type == Dao::dbMemo)
            f.setAllowZeroLength(c.zeroLength);
        td.Fields().Append(f);
    }
    if (!primary.isEmpty()) {
        // The index takes the name of its single column, so "N" on Packs gives index N over field
        // N.
        Dao::IndexDef idx = td.CreateIndex(primary);
        idx.Fields().Append(idx.CreateField(primary));
        idx.setPrimary(true);
        td.Indexes().Append(idx);
    }
    // Appending the definition is what creates the table, so its fields and index have to be in
    // place first.
    db.TableDefs().Append(td);
}

// Negative so that it cannot equal a DAO type constant, which are positive.
constexpr int kAuto = -1;

// Packs, Projects, Letters, PackItems and four address-book tables with a few rows.
inline Dao::Database create(const QString &file = path())
{
    using namespace Dao;
    Database db = DBEngine::CreateDatabase(file, dbLangGeneral, dbVersion30 | dbEncrypt);
    table(db, "Packs", {{"N", kAuto}, {"Name", dbText, 255, false}, {"Deleted", dbBoolean}, {"Comments", dbText, 255}}, "N");
    // Without a primary key, because Obj ID 1 occurs twice, once with ObjType 1 and once with
    // ObjType 0.
    table(db, "Projects", {{"Obj ID", dbLong}, {"ObjType", dbLong}, {"Project", dbText, 255}, {"InsArcPrj", dbBoolean}});
    table(db, "Letters",
          {{"key", kAuto}, {"Subject", dbText, 255, false}, {"From", dbText, 255, false},
           {"DateReceived", dbDate}, {"DateWrote", dbDate}, {"To", dbText, 255, false},
           {"MailFolder", dbText, 255, false}, {"Message", dbMemo, 0, false}, {"Read", dbBoolean},
           {"Size", dbLong}},
          "key");
    table(db, "PackItems", {{"Pack_N", dbLong}, {"Msg_N", dbLong}});
    table(db, "PersonalData", {{"Personal ID", kAuto}, {"FullName", dbText, 255}});
    table(db, "Employees", {{"Employee ID", kAuto}, {"Personal ID", dbLong}, {"Job ID", dbLong}});
    table(db, "JobTitles", {{"Job ID", kAuto}, {"Organization ID", dbLong}, {"JobTitle", dbText, 255}});
    table(db, "Organizations", {{"Organization ID", kAuto}, {"Organization", dbText, 255}, {"Parent ID", dbLong}});

    // Order matters, since rows get their counters as they are inserted: "Free" becomes pack 3,
    // and PackItems (3, 3) ties it to the letter in Recycle. "Inbox" and "inbox" differ in case on
    // purpose for the comparison and grouping tests. Columns left out of a statement stay Null.
    const QStringList rows = {
        R"(INSERT INTO Packs (Name, Deleted, Comments) VALUES ("Отчёты", False, ""))",
        R"(INSERT INTO Packs (Name, Deleted) VALUES ("Archive", True))",
        R"(INSERT INTO Packs (Name, Deleted) VALUES ("Free", False))",
        R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "C:\Проекты\А", False))",
        R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 0, "C:\Проекты\А\Sub", False))",
        R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 0, "C:\Projects2", False))",
        R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (3, 0, "C:\Proj", True))",
        R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (9, 0, "c:\alpha", False))",
        R"(INSERT INTO Letters (Subject, [From], DateWrote, [To], MailFolder, Message, [Read], [Size]) VALUES ("Привет", "ivan@x.ru", #3/15/2020 10:30:00#, "petr@y.ru", "Inbox", "Текст", True, 100))",
        R"(INSERT INTO Letters (Subject, [From], DateReceived, MailFolder, [Read], [Size]) VALUES ("Hello", "ann@z.org", #1/2/2021#, "inbox", False, 200))",
        R"(INSERT INTO Letters (Subject, MailFolder, [Read]) VALUES ("Quote ""x""", "Recycle", False))",
        R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
        R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
        R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (3, 3))",
        R"(INSERT INTO PersonalData (FullName) VALUES ("Иванов"))",
        R"(INSERT INTO PersonalData (FullName) VALUES ("Петров"))",
        R"(INSERT INTO Organizations (Organization, [Parent ID]) VALUES ("Рога", 0))",
        R"(INSERT INTO JobTitles ([Organization ID], JobTitle) VALUES (1, "Директор"))",
        R"(INSERT INTO Employees ([Personal ID], [Job ID]) VALUES (1, 1))",
    };
    for (const QString &sql : rows)
        db.Execute(sql);
    return db;
}

// The rows of a recordset as "a|b;c|d" over the named fields (all fields when none are named).
inline QString render(Dao::Recordset rs, QStringList fields = {})
{
    if (fields.isEmpty())
        fields = rs.fieldNames();
    QStringList rows;
    while (!rs.eof()) {
        QStringList cells;
        for (const QString &f : fields) {
            // Null comes back as an invalid QVariant and gives an empty cell, so the text cannot
            // tell Null from a zero-length string.
            const QVariant v = rs.field(f).Value();
            if (!v.isValid())
                cells << QString();
            else if (v.typeId() == QMetaType::Bool)
                cells << (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            else if (v.typeId() == QMetaType::QDateTime)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
            else
                cells << v.toString();
        }
        // Separators inside values are not escaped, so test data should hold no "|" or ";".
        rows << cells.join(u'|');
        rs.MoveNext();
    }
    // No rows give an empty string, the same text as one row with a single empty cell.
    return rows.join(u';');
}

} // namespace JetFixture
