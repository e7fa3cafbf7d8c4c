#pragma once
// A typed Internet address checked before a link file or a plan stores it.

#include <QString>

namespace TypedAddress {

// "" when the address can be stored: one line, no control characters, and either a scheme of
// letters, digits, "+", "-" or "." followed by ":" or a path. Otherwise the reason shown to
// the user. An empty address gives "Введите адрес страницы!".
QString problem(const QString &address);

} // namespace TypedAddress
