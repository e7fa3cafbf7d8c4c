#pragma once
// The Jet SQL dialect, translated in one place to SQLite SQL, and the Jet functions and text
// collation registered on every connection.
//
// Handled: [T].[f] and [T]![f], bracketed names (blanks, hyphens, @), keyword column names,
// double-quoted literals, True/False (-1/0), #m/d/yyyy [h:n:s]# dates (days since 1899-12-30),
// "&" concatenation with Null as "", IIf, IsNull, CDate, StrComp, Left/Right/Mid, InStr, Len,
// UCase/LCase, Trim, Nz, Val, CStr/CLng/CInt/CDbl/CBool, Year/Month/Day, Now, Date, Like with
// Jet wildcards, DISTINCTROW, TOP n, DELETE * FROM, UNION with ORDER BY in its first member.
// Jet DDL (ALTER TABLE ADD/DROP COLUMN, CREATE/DROP TABLE, CREATE INDEX) is run by the database
// itself, since it changes the field settings the layer keeps.

#include <QDateTime>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace JetSql {

// Name of the text collation every text column carries.
inline constexpr const char *kTextCollation = "JETTEXT";

// Jet SQL (or a criteria expression) -> SQLite SQL. Raises VbError 3075 on an unterminated
// literal or bracket.
QString translate(const QString &jetSql);

// A criteria expression, with each field reference ([f], [T].[f]) offered to resolve(table,
// field); a non-empty answer replaces the reference as SQL text.
QString translateExpression(const QString &jetExpr,
                            const std::function<QString(const QString &table, const QString &field)> &resolve);

// One translated SELECT with what a dynaset needs to write back: the tables of its FROM clause
// and whether rows can be updated (no UNION, DISTINCT, GROUP BY or aggregate).
struct SelectInfo {
    QString sql;                 // translated text
    QStringList tables;          // real table names, in FROM order
    QStringList aliases;         // the name each table is referred to by (alias or table)
    bool updatable = false;
    QList<bool> hasRowid;        // per table
    // Items of the (first) select list are placed by column: counted from 0, or, behind a star,
    // from the end (1 the last column).
    // Items that are IIf(…) giving only True, False, Null or fields (table or alias as written,
    // field): Boolean when every such field is.
    struct BooleanItem {
        int column = 0;
        bool fromEnd = false;
        QList<QPair<QString, QString>> fields;
    };
    QList<BooleanItem> booleanItems;
    // Items that are one literal, with the DAO type Jet gives them: a whole number Long (Double
    // beyond its range), another number Double, True or False Boolean, a text Text, a #date# Date.
    struct LiteralItem {
        int column = 0;
        bool fromEnd = false;
        int type = 0;
    };
    QList<LiteralItem> literalItems;
};
// Translates a SELECT and, when it is updatable, adds "<alias>".rowid AS "__rowid<i>" for each
// table of the FROM clause behind the select list.
// Tables named in noRowid (lower case) cannot give their rowid (inside a parenthesised join on
// the right of an outer join): they get Null and their fields stay read-only.
SelectInfo translateSelect(const QString &jetSql, const QStringList &noRowid = {});

// Registers the Jet functions, Like and the text collation on a connection.
void registerFunctions(sqlite3 *db);

// --- Safe values for SQL and criteria texts ------------------------------------------------

// A text as a Jet literal: in double quotes, a double quote inside doubled.
QString quote(const QString &value);
// A text for the inside of a Like pattern: * ? # [ taken literally (bracketed); not quoted.
QString escapeLike(const QString &value);
// A Like pattern literal that finds the text anywhere ("*" + escaped + "*"), quoted.
QString quoteLikeContains(const QString &value);
// A date as a Jet literal (#m/d/yyyy hh:nn:ss#).
QString quoteDate(const QDateTime &value);
// A Boolean as Jet SQL text ("True"/"False").
inline QString quoteBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
// A name in brackets for a table or field; a "]" in it is doubled, as the dialect reads it.
QString bracket(const QString &name);

// A date text as CDate reads it ("m/d/yyyy", "d.m.yyyy", ISO, with an optional time);
// returns false when it is not a date.
bool parseDate(const QString &text, double &vbDate);

} // namespace JetSql
