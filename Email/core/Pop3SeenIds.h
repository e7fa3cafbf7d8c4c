#pragma once
// The server ids (UIDL) of the letters already received from one account, kept in the mail
// database's table ReceivedIds beside the account's address. A letter whose id is known is not
// stored again while it stays on the server; the id is forgotten once the letter is gone from it.

#include "Platform/Jet/Dao.h"

#include <QByteArray>
#include <QSet>
#include <QString>

class Perivo;

class Pop3SeenIds {
public:
    explicit Pop3SeenIds(Perivo &perivo) : m_perivo(perivo) {}

    // The form an id the server gives is kept in: as it came when it fits the table's column of
    // 255, else a digest of it longer than the 70 the protocol allows, so no conforming id equals it.
    static QByteArray key(QByteArrayView uid);

    // Reads the ids of the account. A database without the table (or none at all) knows none.
    void load(const QString &account);
    bool contains(const QByteArray &uid) const { return !uid.isEmpty() && m_ids.contains(uid); }
    // Writes the id of a letter being stored into db, inside the transaction that stores the
    // letter, so that the letter and its id are kept together. A failure raises.
    void write(Dao::Database &db, const QByteArray &uid) const;
    // The letter with this id has been stored (its transaction committed).
    void stored(const QByteArray &uid)
    {
        if (uid.isEmpty())
            return;
        m_ids.insert(uid);
        m_listed.insert(uid);
    }

    // An id the server lists in this session.
    void listed(const QByteArray &uid)
    {
        if (m_ids.contains(uid))
            m_listed.insert(uid);
    }
    // The server's whole id listing has arrived: a known id it did not list is gone from it.
    void setListingComplete() { m_complete = true; }
    // Forgets the ids the server no longer holds: known ids a complete listing left out, and
    // those given (letters deleted at a QUIT the server accepted). A failure only leaves them.
    void prune(const QSet<QByteArray> &deleted);

private:
    Perivo &m_perivo;
    QString m_account;
    QSet<QByteArray> m_ids;
    QSet<QByteArray> m_listed;  // known ids the server listed, and ids stored in this session
    bool m_complete = false;
    Dao::Database m_db;
};
