// Field converters, the error box, the long-text window and the SELECT list of a table.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

#include <QDateTime>

using namespace PerivoDb;

namespace {

[[noreturn]] void typeMismatch()
{
    Vb::raise(13);
}

double numberOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        const double d = Vb::Trim(v.toString()).toDouble(&ok);
        if (!ok)
            typeMismatch();
        return d;
    }
    case QMetaType::QDateTime:
        return Vb::ToVbDate(v.toDateTime());
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            typeMismatch();
        return d;
    }
    }
}

} // namespace

QVariant Perivo::Empty()
{
    return QVariant::fromValue(PerivoEmpty{});
}

bool Perivo::isEmpty(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<PerivoEmpty>();
}

QString Perivo::NullConvStr(const QVariant &String1) const
{
    if (!String1.isValid() || String1.isNull() || isEmpty(String1))
        return {};
    switch (String1.typeId()) {
    case QMetaType::Bool:
        return String1.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return Vb::CStr(String1.toDouble());
    case QMetaType::QByteArray:
        return QString::fromLatin1(String1.toByteArray());
    default:
        return String1.toString();
    }
}

qint32 Perivo::NullConvLng(const QVariant &dig) const
{
    if (!dig.isValid() || dig.isNull() || isEmpty(dig))
        return 0;
    return Vb::CLng(numberOf(dig));
}

bool Perivo::NullConvBool(const QVariant &dig) const
{
    if (!dig.isValid() || dig.isNull() || isEmpty(dig))
        return false;
    if (dig.typeId() == QMetaType::Bool)
        return dig.toBool();
    if (dig.typeId() == QMetaType::QString) {
        const QString t = Vb::Trim(dig.toString());
        if (Vb::TextEquals(t, QStringLiteral("True")))
            return true;
        if (Vb::TextEquals(t, QStringLiteral("False")))
            return false;
    }
    return numberOf(dig) != 0;
}

QVariant Perivo::strConvNull(const QVariant &String1) const
{
    if (isEmpty(String1))
        return QVariant();
    if (!String1.isValid() || String1.isNull())
        return QVariant();
    if (String1.typeId() == QMetaType::QString && String1.toString().isEmpty())
        return QVariant();
    return String1;
}

QVariant Perivo::lngConvNull(const QVariant &dig) const
{
    if (isEmpty(dig))
        return QVariant();
    if (!dig.isValid() || dig.isNull())
        return QVariant();
    if (numberOf(dig) == 0)
        return QVariant();
    return dig;
}

QString Perivo::strBoolean(int v) const
{
    if (v == -1)
        return QStringLiteral("True");
    if (v == 0)
        return QStringLiteral("False");
    return {};
}

QString Perivo::QualifiedFieldList(const QString &tbName, const QString &dbPath)
{
    Dao::Database db = dbPath.isEmpty() ? openDb() : Dao::DBEngine::OpenDatabase(dbPath);
    DbCloser closer(db);
    Dao::TableDef td = db.TableDefs().Item(tbName);
    const int n = td.Fields().Count();
    QString out;
    for (int i = 0; i < n; ++i) {
        out += u'[' + tbName + QStringLiteral("].[") + td.Fields().Item(i).Name() + u']';
        out += i + 1 < n ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return out;
}

QString Perivo::EnumRecordsetFields(const QString &tbName)
{
    return QStringLiteral("SELECT ") + QualifiedFieldList(tbName) + QStringLiteral("from ") + tbName
        + QStringLiteral(" ");
}

QVariant Perivo::msgError(const Vb::VbError &err, const QString &modName) const
{
    return msgError(err.number(), err.description(), modName);
}

QVariant Perivo::msgError(int number, const QString &description, const QString &modName) const
{
    Boxes::msgError(number, modName, description);
    return Empty();
}

void Perivo::msgbox1(QString &Msg, bool EditMsg, const QString &Title)
{
    QVariantMap args;
    args.insert(QStringLiteral("Msg"), Msg);
    args.insert(QStringLiteral("Title"), Title.isEmpty() ? QStringLiteral("Msgbox") : Title);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmMsg"), args);
    if (EditMsg && answer.value(QStringLiteral("OK")).toBool())
        Msg = answer.value(QStringLiteral("Msg")).toString();
}
