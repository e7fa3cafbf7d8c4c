#pragma once
// Key rules of the common controls' collections (ListItems, ListImages, Nodes, Buttons, Panels...):
// a key is any text that is not number-like; keys are unique and compared exactly; an item is
// reached by its 1-based index or by its key.

#include <QString>
#include <QVariant>

namespace Forms {

enum CollectionError : int {
    errIndexOutOfBounds = 35600,
    errElementNotFound = 35601,
    errKeyNotUnique = 35602,
    errInvalidKey = 35603,
};

// True for a text that VB reads as a number (IsNumeric): blanks, a sign, digits with one "."
// or ",", an exponent, or "&H"/"&O" forms.
bool isNumberLike(const QString &text);
// Raises 35603 for a number-like key (an empty key means "no key" and passes).
void checkKey(const QString &key, const char *source);
[[noreturn]] void raiseCollection(int number, const char *source);

} // namespace Forms
