/*
 * Decides which texts may serve as keys and raises the collections' errors. checkKey asks
 * isNumberLike about a key and passes a refusal to raiseCollection, which pairs the number with
 * its text and throws through Vb::raise.
 */
#include "Platform/Forms/CollectionKeys.h"

#include "Platform/Core/VbError.h"

namespace Forms {

// Scans once from the left and accepts only if the scan reaches the end: "1,5e3" passes, while
// "12a" stops at index 2 of 3 and fails.
bool isNumberLike(const QString &raw)
{
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const bool hex = t.at(1).toUpper() == QLatin1Char('H');
        // A bare prefix has no digits, so "&H" is an ordinary text and a valid key.
        if (t.size() == 2)
            return false;
        for (i = 2; i < t.size(); ++i) {
            const QChar c = t.at(i);
            const bool ok = hex ? (c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c)) : (c >= u'0' && c <= u'7');
            if (!ok)
                return false;
        }
        return true;
    }
    if (t.at(i) == u'+' || t.at(i) == u'-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if ((c == u'.' || c == u',') && !point)
            point = true;
        else
            break;
    }
    // Rejects texts such as "-", "." or "e5", which have no digit before any exponent.
    if (digits == 0)
        return false;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E' || t.at(i) == u'd' || t.at(i) == u'D')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        int exp = 0;
        for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i)
            ++exp;
        // An exponent mark needs digits after it: "1e+" is no number.
        if (exp == 0)
            return false;
    }
    return i == t.size();
}

// A number outside the enum is still raised, with an empty text.
void raiseCollection(int number, const char *source)
{
    const char *text = "";
    switch (number) {
    case errIndexOutOfBounds: text = "Index out of bounds"; break;
    case errElementNotFound: text = "Element not found"; break;
    case errKeyNotUnique: text = "Key is not unique in collection"; break;
    case errInvalidKey: text = "Invalid key"; break;
    default: break;
    }
    Vb::raise(number, QString::fromLatin1(text), QString::fromLatin1(source));
}

void checkKey(const QString &key, const char *source)
{
    if (!key.isEmpty() && isNumberLike(key))
        raiseCollection(errInvalidKey, source);
}

} // namespace Forms
