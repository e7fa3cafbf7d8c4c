#pragma once
// Sorting many texts as Vb::TextCompare orders them: each text's key is made once, and plain
// comparison of the keys gives TextCompare's order.

#include <QString>
#include <string>

namespace Vb {

std::u32string TextSortKey(const QString &text);

} // namespace Vb
