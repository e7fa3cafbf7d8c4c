/*
 * Checks a typed address in three steps, emptiness, control characters and scheme, and returns the
 * message of the first step that fails.
 */
#include "Quenta/TypedAddress.h"

namespace TypedAddress {

QString problem(const QString &address)
{
    if (address.trimmed().isEmpty())
        return QStringLiteral("Введите адрес страницы!");
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("Адрес не может содержать переводы строк и управляющие символы");
    const int colon = address.indexOf(QLatin1Char(':'));
    if (colon > 1) {
        const QString scheme = address.left(colon);
        bool plain = scheme.at(0).isLetter();
        for (const QChar c : scheme)
            plain = plain && c.unicode() < 0x80 &&
                    (c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'));
        if (!plain)
            return QStringLiteral("Недопустимый адрес: ") + address;
    }
    return {};
}

} // namespace TypedAddress
