#pragma once
// The text of a mail link's field (its subject): "%" and two hexadecimal digits give a byte, a
// "%" without them stays as written. The bytes are UTF-8 where the whole field is (as the desktop
// and other programs write links), else each escaped byte is a character of the Windows code page
// (as older programs write them) and the written characters stay as they are.

#include <QString>

namespace MailtoText {

QString decoded(const QString &field);

} // namespace MailtoText
