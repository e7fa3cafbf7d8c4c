#include "Email/core/Pop3SeenIds.h"

#include "Perivo/Perivo.h"
#include "Platform/Jet/JetSql.h"

namespace {
const QString kTable = QStringLiteral("ReceivedIds");
}

void Pop3SeenIds::load(const QString &account)
{
    m_account = account;
    m_ids.clear();
    m_listed.clear();
    m_complete = false;
    try {
        if (!m_db.isOpen())
            m_db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        if (!m_db.TableDefs().contains(kTable))
            return;
        Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT UID FROM ReceivedIds WHERE Account=")
                                                   + JetSql::quote(account),
                                               Dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.MoveNext())
            m_ids.insert(rs.value(QStringLiteral("UID")).toString().toLatin1());
        rs.Close();
    } catch (const std::exception &) {
        m_ids.clear();  // no database yet: every letter is new
    }
}

void Pop3SeenIds::add(const QByteArray &uid)
{
    if (uid.isEmpty() || m_ids.contains(uid))
        return;
    if (!m_db.isOpen())
        m_db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    m_db.Execute(QStringLiteral("INSERT INTO ReceivedIds (Account, UID) VALUES (") + JetSql::quote(m_account)
                 + QStringLiteral(", ") + JetSql::quote(QString::fromLatin1(uid)) + QStringLiteral(")"));
    m_ids.insert(uid);
    m_listed.insert(uid);
}

void Pop3SeenIds::prune(const QSet<QByteArray> &deleted)
{
    QList<QByteArray> gone;
    for (const QByteArray &uid : std::as_const(m_ids))
        if ((m_complete && !m_listed.contains(uid)) || deleted.contains(uid))
            gone << uid;
    if (gone.isEmpty())
        return;
    try {
        if (!m_db.isOpen())
            m_db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        m_db.BeginTrans();
        try {
            for (const QByteArray &uid : std::as_const(gone))
                m_db.Execute(QStringLiteral("DELETE FROM ReceivedIds WHERE Account=") + JetSql::quote(m_account)
                             + QStringLiteral(" AND UID=") + JetSql::quote(QString::fromLatin1(uid)));
            m_db.CommitTrans();
        } catch (...) {
            m_db.Rollback();
            throw;
        }
        for (const QByteArray &uid : std::as_const(gone))
            m_ids.remove(uid);
    } catch (const std::exception &) {
        // Kept: a stale id only takes room, and the next session tries again.
    }
}
