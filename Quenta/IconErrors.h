#pragma once
// How the icon members of cQuenta report an error, shared by those that paint into picture
// boxes (windows/cQuenta_Pictures.cpp).

#include <QString>

namespace QuentaIcons {

// Errors the icon members pass over in silence: a missing control array element, an unloaded
// object, an automatic-redraw image that cannot be made.
bool silentError(int number);
// The box "ошибка в модуле <member>" with the error's number and description.
void iconError(const char *member, int number, const QString &description);

} // namespace QuentaIcons
