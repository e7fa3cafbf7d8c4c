#pragma once
// Null-safe reads and writes of field values and the error box, as the address book uses them,
// and the sender-text helpers.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/VbNull.h"

#include <QString>
#include <QVariant>

namespace NullConv {

using VbNull::lngConvNull;
using VbNull::NullConvLng;
using VbNull::NullConvStr;
using VbNull::strConvNull;
inline QString strBoolean(bool v) { return VbNull::strBoolean(v ? -1 : 0); }
// "Ошибка № n в пп context" + line break + description.
inline void msgError(const Vb::VbError &e, const QString &context)
{
    Boxes::msgError(e.number(), context, e.description());
}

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
