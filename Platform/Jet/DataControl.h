#pragma once
// The data control of the forms, without a window: a database name, a record source (a table
// name or Jet SQL), Refresh, the Recordset, and a reposition signal after every change of the
// current record. Windows bind their controls to it.

#include "Platform/Jet/Dao.h"

#include <QObject>

namespace Dao {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);
    ~DataControl() override;

    QString DatabaseName() const { return m_databaseName; }
    // A new name closes the database; the next Refresh opens it.
    void setDatabaseName(const QString &path);
    QString Connect() const { return m_connect; }
    void setConnect(const QString &connect) { m_connect = connect; }
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source) { m_recordSource = source; }
    // dbOpenTable, dbOpenDynaset (the default) or dbOpenSnapshot.
    int RecordsetType() const { return m_recordsetType; }
    void setRecordsetType(int type) { m_recordsetType = type; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Exclusive() const { return m_exclusive; }
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }

    // Opens the database when needed and the record source anew; emits reposition. With an empty
    // database name it closes everything. Errors go to the caller.
    void Refresh();
    // The open recordset (an invalid handle before the first Refresh).
    Recordset &recordset() { return m_recordset; }
    void setRecordset(const Recordset &rs);
    Database database() const { return m_database; }
    // Closes the recordset and the database.
    void close();

signals:
    // The current record changed (a move, a find, a refresh).
    void reposition();

private:
    void hook();
    QString m_databaseName;
    QString m_connect;
    QString m_recordSource;
    int m_recordsetType = dbOpenDynaset;
    bool m_readOnly = false;
    bool m_exclusive = false;
    Database m_database;
    Recordset m_recordset;
};

} // namespace Dao
