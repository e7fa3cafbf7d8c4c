#pragma once
// The server ids (UIDL) of the letters already received from one account, kept in the mail
// database's table ReceivedIds beside the account's address. A letter whose id is known is not
// stored again while it stays on the server.

#include "Platform/Jet/Dao.h"

#include <QByteArray>
#include <QSet>
#include <QString>

class Perivo;

class Pop3SeenIds {
public:
    explicit Pop3SeenIds(Perivo &perivo) : m_perivo(perivo) {}

    // Reads the ids of the account. A database without the table (or none at all) knows none.
    void load(const QString &account);
    bool contains(const QByteArray &uid) const { return !uid.isEmpty() && m_ids.contains(uid); }
    // Records the id of a letter just stored. A failure raises.
    void add(const QByteArray &uid);

private:
    Perivo &m_perivo;
    QString m_account;
    QSet<QByteArray> m_ids;
    Dao::Database m_db;
};
