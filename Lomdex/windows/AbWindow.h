#pragma once
// Small pieces the address book's windows share.

#include "Platform/Forms/Picture.h"

#include <QString>

namespace AbWindow {

// A picture of the icon theme (the first of the blank-separated names it has), else a framed
// square with the first letter of fallback.
Forms::Picture picture(const char *names, const QString &fallback, int size = 16);

} // namespace AbWindow
