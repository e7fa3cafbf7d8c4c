// Field converters, the error box, the long-text window and the SELECT list of a table.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbNull.h"
#include "Platform/Core/VbError.h"

#include <QDateTime>

using namespace PerivoDb;

QVariant Perivo::Empty() { return VbNull::Empty(); }
bool Perivo::isEmpty(const QVariant &v) { return VbNull::isEmpty(v); }
QString Perivo::NullConvStr(const QVariant &String1) const { return VbNull::NullConvStr(String1); }
qint32 Perivo::NullConvLng(const QVariant &dig) const { return VbNull::NullConvLng(dig); }
bool Perivo::NullConvBool(const QVariant &dig) const { return VbNull::NullConvBool(dig); }
QVariant Perivo::strConvNull(const QVariant &String1) const { return VbNull::strConvNull(String1); }
QVariant Perivo::lngConvNull(const QVariant &dig) const { return VbNull::lngConvNull(dig); }
QString Perivo::strBoolean(int v) const { return VbNull::strBoolean(v); }

QString Perivo::QualifiedFieldList(const QString &tbName, const QString &dbPath)
{
    return Dao::DBEngine::QualifiedFieldList(dbPath.isEmpty() ? GetDatabaseName() : dbPath, tbName);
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
