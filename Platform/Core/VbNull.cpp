#include "Platform/Core/VbNull.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <QDateTime>

namespace VbNull {

namespace {

double numberOf(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::QString: d = Vb::Trim(v.toString()).toDouble(&ok); break;
    case QMetaType::QDateTime: return Vb::ToVbDate(v.toDateTime());
    default: d = v.toDouble(&ok); break;
    }
    if (!ok)
        Vb::raise(Vb::errTypeMismatch);
    return d;
}

} // namespace

QVariant Empty()
{
    return QVariant::fromValue(VbEmpty{});
}

bool isEmpty(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<VbEmpty>();
}

bool isNullOrEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || isEmpty(v);
}

QString NullConvStr(const QVariant &String1)
{
    if (isNullOrEmpty(String1))
        return {};
    switch (String1.typeId()) {
    case QMetaType::Bool: return String1.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return Vb::CStr(String1.toDouble());
    case QMetaType::QByteArray: return QString::fromLatin1(String1.toByteArray());
    default: return String1.toString();
    }
}

qint32 NullConvLng(const QVariant &dig)
{
    return isNullOrEmpty(dig) ? 0 : Vb::CLng(numberOf(dig));
}

bool NullConvBool(const QVariant &dig)
{
    if (isNullOrEmpty(dig))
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

QVariant strConvNull(const QVariant &String1)
{
    if (isNullOrEmpty(String1))
        return QVariant();
    if (String1.typeId() == QMetaType::QString && String1.toString().isEmpty())
        return QVariant();
    return String1;
}

QVariant lngConvNull(const QVariant &dig)
{
    if (isNullOrEmpty(dig) || numberOf(dig) == 0)
        return QVariant();
    return dig;
}

QString strBoolean(int v)
{
    if (v == -1)
        return QStringLiteral("True");
    if (v == 0)
        return QStringLiteral("False");
    return {};
}

} // namespace VbNull
