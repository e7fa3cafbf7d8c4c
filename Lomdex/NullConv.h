#pragma once
// Null-safe reads and writes of field values, the error box and the sender-text helpers the
// address book takes from the mail library: the mail library's own when it is linked, else
// equivalents of the same rules.

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <QString>
#include <QVariant>

#ifdef LOMDEX_HAS_PERIVO
#include "Perivo/Perivo.h"
#else
#include "Platform/Core/Boxes.h"
#endif

namespace NullConv {

#ifdef LOMDEX_HAS_PERIVO
// The library's one mail-library object, made on first use.
inline Perivo &mail()
{
    static Perivo p;
    return p;
}
inline QString NullConvStr(const QVariant &v) { return mail().NullConvStr(v); }
inline qint32 NullConvLng(const QVariant &v) { return mail().NullConvLng(v); }
inline QVariant strConvNull(const QString &v) { return mail().strConvNull(v); }
inline QVariant lngConvNull(qint32 v) { return mail().lngConvNull(v); }
inline QString strBoolean(bool v) { return mail().strBoolean(v); }
inline void msgError(const Vb::VbError &e, const QString &context) { mail().msgError(e, context); }
#else

// "" for Null, else the value's text.
inline QString NullConvStr(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// 0 for Null, else the value as a 32-bit integer (CLng rules; error 13 or 6 otherwise).
inline qint32 NullConvLng(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        Vb::raise(Vb::errTypeMismatch);
    return Vb::CLng(d);
}

// Null for an empty text, else the value.
inline QVariant strConvNull(const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); }
// Null for 0, else the value.
inline QVariant lngConvNull(qint32 v) { return v == 0 ? QVariant() : QVariant(v); }
// "True"/"False".
inline QString strBoolean(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
// "Ошибка № n в пп context" + line break + description.
inline void msgError(const Vb::VbError &e, const QString &context)
{
    Boxes::msgError(e.number(), context, e.description());
}
#endif

// The name part of a sender text: before the first "<", double quotes removed, trimmed;
// empty without "<".
inline QString GetName(const QString &text)
{
    const int lt = text.indexOf(u'<');
    if (lt < 0)
        return {};
    QString s = text.left(lt);
    s.remove(u'"');
    return s.trimmed();
}

// The address of a sender text: between the first "<" and the last ">", else the whole text.
inline QString GetEmail(const QString &text)
{
    const QString t = text.trimmed();
    const int lt = t.indexOf(u'<');
    const int gt = t.lastIndexOf(u'>');
    if (lt >= 0 && gt > lt)
        return t.mid(lt + 1, gt - lt - 1).trimmed();
    return t;
}

} // namespace NullConv
