#pragma once
// Small helpers shared by the Perivo sources.

#include "Platform/Core/Vb.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"

#include <QString>

namespace PerivoDb {

inline QString num(qint64 n) { return QString::number(n); }
inline QString lit(const QString &text) { return JetSql::quote(text); }
// Blank: empty or only spaces.
inline bool blank(const QString &text) { return Vb::Trim(text).isEmpty(); }

// Rows of a recordset: 0 without rows, else the count after a move to the last row.
inline qint64 countRows(Dao::Recordset &rs)
{
    if (rs.eof() && rs.bof())
        return 0;
    rs.MoveLast();
    return rs.RecordCount();
}

// Deletes every row of a recordset, from the last to the first.
inline void deleteAll(Dao::Recordset &rs)
{
    qint64 n = countRows(rs);
    for (qint64 i = 1; i <= n; ++i) {
        rs.Delete();
        if (i < n)
            rs.MovePrevious();
    }
}

// Rolls a transaction back unless it was committed.
using Dao::Transaction;

// Closes a database on every way out, ignoring a failure of the close.
class DbCloser {
public:
    explicit DbCloser(Dao::Database &db) : m_db(db) {}
    ~DbCloser()
    {
        try {
            if (m_db.isOpen())
                m_db.Close();
        } catch (...) {
        }
    }

private:
    Dao::Database &m_db;
};

} // namespace PerivoDb
