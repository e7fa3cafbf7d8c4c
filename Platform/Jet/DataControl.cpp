/*
 * Keeps one database and one recordset open for a form and passes the recordset's moves on as a
 * signal. The setters mostly store values that Refresh later uses to open both.
 */
#include "Platform/Jet/DataControl.h"

#include "Platform/Core/WinPath.h"

namespace Dao {

DataControl::DataControl(QObject *parent) : QObject(parent) {}

DataControl::~DataControl()
{
    close();
}

void DataControl::setDatabaseName(const QString &path)
{
    // An empty path always goes on to close, even when the stored name is empty too.
    if (WinPath::samePath(path, m_databaseName) && !path.isEmpty())
        return;
    close();
    m_databaseName = path;
}

void DataControl::close()
{
    if (m_recordset.isValid()) {
        // The handler goes first, so closing emits no reposition.
        m_recordset.setRepositionHandler({});
        m_recordset.Close();
        m_recordset = Recordset();
    }
    if (m_database.isOpen())
        m_database.Close();
    m_database = Database();
}

void DataControl::Refresh()
{
    if (m_databaseName.trimmed().isEmpty()) {
        close();
        return;
    }
    // An open database is reused, so a changed exclusive or connect setting waits until it is
    // closed.
    if (!m_database.isOpen())
        m_database = DBEngine::OpenDatabase(m_databaseName, m_exclusive, m_readOnly, m_connect);
    if (m_recordset.isValid()) {
        m_recordset.setRepositionHandler({});
        m_recordset.Close();
        m_recordset = Recordset();
    }
    if (m_recordSource.trimmed().isEmpty())
        return;
    int type = m_recordsetType;
    // SQL text names no table, so a table-type request for it becomes a dynaset, and then a
    // snapshot if read-only.
    if (type == dbOpenTable && !m_database.TableDefs().contains(m_recordSource.trimmed()))
        type = dbOpenDynaset;
    if (m_readOnly && type == dbOpenDynaset)
        type = dbOpenSnapshot;
    m_recordset = m_database.OpenRecordset(m_recordSource, type);
    hook();
    emit reposition();
}

void DataControl::setRecordset(const Recordset &rs)
{
    if (m_recordset.isValid())
        m_recordset.setRepositionHandler({});
    m_recordset = rs;
    if (m_recordset.isValid()) {
        hook();
        emit reposition();
    }
}

void DataControl::hook()
{
    m_recordset.setRepositionHandler([this] { emit reposition(); });
}

} // namespace Dao
