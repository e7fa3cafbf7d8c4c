/*
 * Implements the field, index and table definition objects as thin handles over shared data
 * blocks, so copies of a handle see the same definition. A definition is first built in memory;
 * once it belongs to a stored table, the same calls go to the connection and change the database.
 * For a field the switch is whether its data holds a connection, for a table its stored flag.
 * Lookups on a stored table read the schema through the connection and return detached copies,
 * while an unstored table hands out the very objects it holds.
 */
#include "Platform/Jet/Dao.h"

#include "Platform/Core/Vb.h"
#include "Platform/Jet/JetConnection.h"
#include "Platform/Jet/JetSql.h"

namespace Dao {

namespace {

// A Jet default value text as an SQLite expression ("" for none).
QString defaultToSql(const QString &jet)
{
    // Empty text and an empty literal in either quote style count as no default, so they come back
    // as an empty string. A leading equals sign is dropped before translation, so =5 and 5 give
    // the same result.
    const QString t = jet.trimmed();
    if (t.isEmpty() || t == u"\"\"" || t == u"''")
        return {};
    return JetSql::translate(t.startsWith(u'=') ? t.mid(1) : t);
}

QString defaultToJet(const QString &sql)
{
    // Only a quoted literal is converted back; numbers and other expressions pass through
    // unchanged. The doubled quotes are undone before requoting: 'it''s' becomes it's, which is
    // then quoted the Jet way. The size check keeps a lone quote character from being taken for
    // both ends of a literal.
    if (sql.size() >= 2 && sql.startsWith(u'\'') && sql.endsWith(u'\''))
        return JetSql::quote(sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    return sql;
}

// Applies a change to a field: on a stored table at once, otherwise to the definition.
void change(FieldData &d, const std::function<void(ColumnSchema &)> &f)
{
    // The database is altered first and the local copy second, so if alterColumn throws, the copy
    // still matches the table. The callback runs on d.col after the call too, so d.col.name is
    // still the old name when the column is looked up. Callbacks must therefore give the same
    // result when run more than once.
    if (d.conn) {
        d.conn->alterColumn(d.table, d.col.name, f);
        f(d.col);
        return;
    }
    f(d.col);
}

} // namespace

// --- FieldDef ------------------------------------------------------------------------------

FieldDef::FieldDef() : m_d(std::make_shared<FieldData>()) {}
FieldDef::FieldDef(std::shared_ptr<FieldData> d) : m_d(std::move(d)) {}

QString FieldDef::Name() const { return m_d->col.name; }
void FieldDef::setName(const QString &name)
{
    change(*m_d, [&](ColumnSchema &c) { c.name = name; });
}
int FieldDef::Type() const { return m_d->col.type; }
int FieldDef::Size() const
{
    // Only dbText uses the size kept in the column; for other types it is derived from the type,
    // whatever setSize stored.
    return m_d->col.type == dbText ? m_d->col.size : fixedTypeSize(m_d->col.type);
}
void FieldDef::setSize(int size)
{
    // Size and attributes can be set only while the field has no connection; on a stored field
    // they raise instead of altering the table.
    if (m_d->conn)
        Dao::raise(errInvalidOperation);
    m_d->col.size = size;
}
int FieldDef::Attributes() const { return m_d->col.attributes; }
void FieldDef::setAttributes(int attributes)
{
    if (m_d->conn)
        Dao::raise(errInvalidOperation);
    m_d->col.attributes = attributes;
    // The AutoNumber attribute forces the type to Long, replacing the one given at creation.
    // Clearing the attribute later does not bring the earlier type back.
    if (attributes & dbAutoIncrField)
        m_d->col.type = dbLong;
}
QString FieldDef::DefaultValue() const { return defaultToJet(m_d->col.defaultSql); }
void FieldDef::setDefaultValue(const QString &value)
{
    const QString sql = defaultToSql(value);
    change(*m_d, [&](ColumnSchema &c) { c.defaultSql = sql; });
}
void FieldDef::setDefaultValue(const QVariant &value)
{
    // An invalid or null variant takes the path of an empty text, which clears the default.
    if (!value.isValid() || value.isNull())
        return setDefaultValue(QString());
    // Booleans need their own branch because QVariant renders them as lowercase true and false,
    // not as the Jet words.
    if (value.typeId() == QMetaType::Bool)
        return setDefaultValue(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    if (value.typeId() == QMetaType::QString)
        return setDefaultValue(value.toString());
    return setDefaultValue(value.toString());
}
bool FieldDef::Required() const { return m_d->col.required; }
void FieldDef::setRequired(bool required)
{
    change(*m_d, [&](ColumnSchema &c) {
        // An AutoNumber column silently ignores the request and keeps its current flag.
        if (!c.autoIncrement())
            c.required = required;
    });
}
bool FieldDef::AllowZeroLength() const { return m_d->col.allowZeroLength; }
void FieldDef::setAllowZeroLength(bool allow)
{
    // On a type other than text or memo, switching the option off is accepted and does nothing;
    // only switching it on raises.
    if (m_d->col.type != dbText && m_d->col.type != dbMemo) {
        if (allow)
            Dao::raise(errInvalidOperation);
        return;
    }
    change(*m_d, [&](ColumnSchema &c) { c.allowZeroLength = allow; });
}
int FieldDef::OrdinalPosition() const
{
    if (!m_d->conn)
        return 0;
    // The zero-based position is looked up by name on each call, so it follows changes to the
    // table's layout.
    return m_d->conn->loadSchema(m_d->table).columnIndex(m_d->col.name);
}

// --- IndexDef ------------------------------------------------------------------------------

IndexDef::IndexDef() : m_d(std::make_shared<IndexData>()) {}
IndexDef::IndexDef(std::shared_ptr<IndexData> d) : m_d(std::move(d)) {}
QString IndexDef::Name() const { return m_d->idx.name; }
bool IndexDef::Primary() const { return m_d->idx.primary; }
void IndexDef::setPrimary(bool primary)
{
    m_d->idx.primary = primary;
    // A primary index is made unique as well; clearing primary leaves unique as it is.
    if (primary)
        m_d->idx.unique = true;
}
bool IndexDef::Unique() const { return m_d->idx.unique; }
void IndexDef::setUnique(bool unique) { m_d->idx.unique = unique; }
FieldDef IndexDef::CreateField(const QString &name)
{
    // Only the name matters here, since appending to an index records the field's name and nothing
    // else.
    auto f = std::make_shared<FieldData>();
    f->col.name = name;
    return FieldDef(f);
}
QStringList IndexDef::fieldNames() const { return m_d->idx.fields; }
void IndexDef::Fields_::Append(const FieldDef &field)
{
    if (m_d->idx.fields.contains(field.Name(), Qt::CaseInsensitive))
        Dao::raise(errObjectExists);
    m_d->idx.fields << field.Name();
}
int IndexDef::Fields_::Count() const { return int(m_d->idx.fields.size()); }

// --- TableDef ------------------------------------------------------------------------------

TableDef::TableDef() : m_d(std::make_shared<TableData>()) {}
TableDef::TableDef(std::shared_ptr<TableData> d) : m_d(std::move(d)) {}

QString TableDef::Name() const { return m_d->name; }
void TableDef::setName(const QString &name)
{
    if (m_d->stored) {
        m_d->conn->finishPending();
        m_d->conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(m_d->name), quoteId(name)), Op::Ddl);
    }
    m_d->name = name;
}
bool TableDef::isStored() const { return m_d->stored; }

FieldDef TableDef::CreateField(const QString &name, int type, int size)
{
    auto f = std::make_shared<FieldData>();
    f->col.name = name;
    f->col.type = type;
    // A text field with no positive size gets 255, so both 0 and -1 give 255 while 50 stays 50.
    // Other types store 0. The field joins the table only when it is appended.
    f->col.size = type == dbText ? (size > 0 ? size : 255) : 0;
    f->col.allowZeroLength = false;
    return FieldDef(f);
}

IndexDef TableDef::CreateIndex(const QString &name)
{
    auto i = std::make_shared<IndexData>();
    i->idx.name = name;
    return IndexDef(i);
}

qint64 TableDef::RecordCount() const
{
    if (!m_d->stored)
        return 0;
    return m_d->conn->scalar(QStringLiteral("SELECT count(*) FROM ") + quoteId(m_d->name)).toLongLong();
}

namespace {

FieldDef storedField(TableData &t, const ColumnSchema &c)
{
    // The connection and table name set here are what make later setters on this field alter the
    // database. The column itself is a copy, so two handles fetched for one stored field do not
    // see each other's changes.
    auto f = std::make_shared<FieldData>();
    f->col = c;
    f->conn = t.conn;
    f->table = t.name;
    return FieldDef(f);
}

} // namespace

int TableDef::Fields_::Count() const
{
    TableData &t = *m_t->m_d;
    return t.stored ? int(t.conn->loadSchema(t.name).columns.size()) : int(t.fields.size());
}

FieldDef TableDef::Fields_::Item(int index) const
{
    TableData &t = *m_t->m_d;
    if (t.stored) {
        const TableSchema s = t.conn->loadSchema(t.name);
        if (index < 0 || index >= s.columns.size())
            Dao::raise(errItemNotFound);
        return storedField(t, s.columns[index]);
    }
    if (index < 0 || index >= t.fields.size())
        Dao::raise(errItemNotFound);
    // Shares the data held by the table, so changes through the returned handle change the
    // definition.
    return FieldDef(t.fields[index]);
}

QStringList TableDef::Fields_::Names() const
{
    TableData &t = *m_t->m_d;
    QStringList names;
    if (t.stored) {
        for (const ColumnSchema &c : t.conn->loadSchema(t.name).columns)
            names << c.name;
        return names;
    }
    for (const auto &f : t.fields)
        names << f->col.name;
    return names;
}

FieldDef TableDef::Fields_::Item(const QString &name) const
{
    TableData &t = *m_t->m_d;
    if (t.stored) {
        const TableSchema s = t.conn->loadSchema(t.name);
        const int i = s.columnIndex(name);
        if (i < 0)
            Dao::raise(errItemNotFound);
        return storedField(t, s.columns[i]);
    }
    for (const auto &f : t.fields)
        if (Vb::TextEquals(f->col.name, name))
            return FieldDef(f);
    Dao::raise(errItemNotFound);
}

bool TableDef::Fields_::contains(const QString &name) const
{
    TableData &t = *m_t->m_d;
    if (t.stored)
        return t.conn->loadSchema(t.name).columnIndex(name) >= 0;
    for (const auto &f : t.fields)
        if (Vb::TextEquals(f->col.name, name))
            return true;
    return false;
}

void TableDef::Fields_::Append(FieldDef field)
{
    TableData &t = *m_t->m_d;
    // A connection means the field already belongs to a stored table, so it cannot be appended
    // again, here or to another table.
    if (field.m_d->conn)
        Dao::raise(errObjectExists);
    if (t.stored) {
        const TableSchema s = t.conn->loadSchema(t.name);
        if (const int i = s.columnIndex(field.Name()); i >= 0) {
            // The stored field stays as it is; the object now stands for it.
            field.m_d->col = s.columns[i];
            field.m_d->conn = t.conn;
            field.m_d->table = t.name;
            Dao::raise(errFieldExists, field.Name());
        }
        // The field is attached only after the column has been added; if that throws, it remains
        // an unattached definition.
        t.conn->addColumn(t.name, field.m_d->col);
        field.m_d->conn = t.conn;
        field.m_d->table = t.name;
        return;
    }
    if (contains(field.Name()))
        Dao::raise(errFieldExists, field.Name());
    // The pointer is shared, so the caller's handle can go on shaping the field after the append.
    t.fields << field.m_d;
}

void TableDef::Fields_::Delete(const QString &name)
{
    TableData &t = *m_t->m_d;
    if (t.stored) {
        t.conn->dropColumn(t.name, name);
        return;
    }
    for (int i = 0; i < t.fields.size(); ++i)
        if (Vb::TextEquals(t.fields[i]->col.name, name)) {
            t.fields.removeAt(i);
            return;
        }
    Dao::raise(errItemNotFound);
}

int TableDef::Indexes_::Count() const
{
    TableData &t = *m_t->m_d;
    return t.stored ? int(t.conn->loadSchema(t.name).indexes.size()) : int(t.indexes.size());
}

IndexDef TableDef::Indexes_::Item(const QString &name) const
{
    TableData &t = *m_t->m_d;
    if (t.stored) {
        for (const auto &i : t.conn->loadSchema(t.name).indexes)
            if (Vb::TextEquals(i.name, name)) {
                // The index is copied without a connection, so setters on the returned object
                // change that copy and leave the stored index alone.
                auto d = std::make_shared<IndexData>();
                d->idx = i;
                return IndexDef(d);
            }
        Dao::raise(errItemNotFound);
    }
    for (const auto &i : t.indexes)
        if (Vb::TextEquals(i->idx.name, name))
            return IndexDef(i);
    Dao::raise(errItemNotFound);
}

void TableDef::Indexes_::Append(IndexDef index)
{
    TableData &t = *m_t->m_d;
    if (t.stored) {
        // A stored table hands the index straight to the connection; the checks below cover only a
        // table still being defined.
        t.conn->addIndex(t.name, index.m_d->idx);
        return;
    }
    for (const auto &i : t.indexes) {
        if (Vb::TextEquals(i->idx.name, index.Name()))
            Dao::raise(errObjectExists);
        // A table has at most one primary index, whatever the names.
        if (i->idx.primary && index.Primary())
            Dao::raise(errPrimaryKeyExists);
    }
    if (index.m_d->idx.fields.isEmpty())
        Dao::raise(errNoFields);
    t.indexes << index.m_d;
}

} // namespace Dao
