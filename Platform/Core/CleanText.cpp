/*
 * Strips characters that display nothing or reorder text, testing each code point by its Unicode
 * category and copying the rest unchanged.
 */
#include "Platform/Core/CleanText.h"

namespace CleanText {

bool isHidden(char32_t c)
{
    if (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

QString withoutHidden(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The pair is judged as one code point; taken alone, either half has category
        // Other_Surrogate and would be dropped.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!isHidden(QChar::surrogateToUcs4(text[i], text[i + 1])))
                out += text.mid(i, 2);
            ++i;
        } else if (!isHidden(text[i].unicode())) {
            out += text[i];
        }
    }
    return out;
}

} // namespace CleanText
