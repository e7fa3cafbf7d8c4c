/*
 * Remembers which server ids of an account have already been stored, as rows of one table mirrored
 * by an in-memory set. load fills the set, write adds a row within the caller's transaction, and
 * the caller then reports the commit through stored, so the set does not run ahead of the table.
 * prune works from both marks gathered during the session, the ids listed and the ids deleted, and
 * removes rows first and memory second.
 */
#include "Email/core/Pop3SeenIds.h"

#include "Perivo/Perivo.h"
#include "Platform/Core/Vb.h"

#include <QCryptographicHash>

// The ids come from the server: they reach the table only as bound values, never as SQL text.

namespace {

const QString kTable = QStringLiteral("ReceivedIds");
const QString kAccount = QStringLiteral("Account");
const QString kUid = QStringLiteral("UID");

QString uidText(const QByteArray &uid)
{
    return QString::fromLatin1(uid);
}

} // namespace

QByteArray Pop3SeenIds::key(QByteArrayView uid)
{
    // An id of 255 bytes is kept as it is; one of 256 becomes the 12-character prefix plus 64 hex
    // digits, 76 characters in all.
    if (uid.size() <= 255)
        return uid.toByteArray();
    return "uidl-sha256:" + QCryptographicHash::hash(uid, QCryptographicHash::Sha256).toHex();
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
        Dao::Recordset rs = m_db.OpenRecordset(kTable, Dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.MoveNext())
            if (Vb::TextEquals(rs.value(kAccount).toString(), account))
                m_ids.insert(rs.value(kUid).toString().toLatin1());
        rs.Close();
    } catch (const std::exception &) {
        m_ids.clear();  // no database yet: every letter is new
    }
}

void Pop3SeenIds::write(Dao::Database &db, const QByteArray &uid) const
{
    // An id already in the set has its row, so a second one is not added; a letter without an id
    // leaves no trace here.
    if (uid.isEmpty() || m_ids.contains(uid))
        return;
    Dao::Recordset rs = db.OpenRecordset(kTable, Dao::dbOpenTable);
    rs.AddNew();
    rs.setValue(kAccount, m_account);
    rs.setValue(kUid, uidText(uid));
    rs.Update();
    rs.Close();
}

void Pop3SeenIds::prune(const QSet<QByteArray> &deleted)
{
    QList<QByteArray> gone;
    // With A, B and C known, a complete listing of A and B, and B deleted, both B and C go.
    // Without a complete listing an unlisted id proves nothing, so C would stay.
    for (const QByteArray &uid : std::as_const(m_ids))
        if ((m_complete && !m_listed.contains(uid)) || deleted.contains(uid))
            gone << uid;
    if (gone.isEmpty())
        return;
    try {
        if (!m_db.isOpen())
            m_db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        QSet<QString> goneText;
        for (const QByteArray &uid : std::as_const(gone))
            goneText.insert(uidText(uid));
        {
            Dao::Transaction transaction(m_db);
            Dao::Recordset rs = m_db.OpenRecordset(kTable, Dao::dbOpenTable);
            for (; !rs.eof(); rs.MoveNext())
                if (Vb::TextEquals(rs.value(kAccount).toString(), m_account) && goneText.contains(rs.value(kUid).toString()))
                    rs.Delete();
            rs.Close();
            transaction.commit();
        }
        // Reached only after the commit: if the transaction raises, the set still matches the
        // table.
        for (const QByteArray &uid : std::as_const(gone))
            m_ids.remove(uid);
    } catch (const std::exception &) {
        // Kept: a stale id only takes room, and the next session tries again.
    }
}
