#pragma once
// Null-safe reads and writes of field values, as the libraries over the database share them.
// Field values are QVariant: Null is an invalid (or null) QVariant, Empty is VbNull::Empty().
// No error trap: an impossible conversion raises error 13 to the caller.

#include <QMetaType>
#include <QString>
#include <QVariant>

// The value VB calls Empty (an unset variant), distinct from Null.
struct VbEmpty {
    bool operator==(const VbEmpty &) const { return true; }
};
Q_DECLARE_METATYPE(VbEmpty)

namespace VbNull {

QVariant Empty();
bool isEmpty(const QVariant &v);
// Null or Empty.
bool isNullOrEmpty(const QVariant &v);

// "" for Null, else the value's text (True/False, CStr of a number).
QString NullConvStr(const QVariant &String1);
// 0 for Null, else the value as a 32-bit integer (CLng rules).
qint32 NullConvLng(const QVariant &dig);
// False for Null, else the value as VB's CBool takes it ("True"/"False" or a number).
bool NullConvBool(const QVariant &dig);
// Null for Null, Empty or an empty text, else the value.
QVariant strConvNull(const QVariant &String1);
// Null for Null, Empty or 0, else the value.
QVariant lngConvNull(const QVariant &dig);
// "True" for -1, "False" for 0, "" for any other value.
QString strBoolean(int v);

} // namespace VbNull
