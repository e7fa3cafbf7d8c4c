#include "Druve/ArcSortKey.h"

#include <algorithm>

namespace ArcSortKey {

namespace {
// Separators sort before every character of a name, so a folder's members follow it.
constexpr char16_t kSeparator = 1;
} // namespace

QString make(const QString &path)
{
    QString out(path.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const QChar *s = path.constData();
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80)
            d[i] = QChar(u == u'/' || u == u'\\' ? kSeparator : (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u);
        else
            d[i] = s[i].toCaseFolded();
    }
    return out;
}

namespace {
inline quint32 weight(char16_t u)
{
    if (u == u'ё')
        return (quint32(u'е') << 1) | 1;
    return quint32(u) << 1;
}
} // namespace

int compare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = x[i].unicode(), v = y[i].unicode();
        if (u != v) {
            const quint32 wu = weight(u), wv = weight(v);
            if (wu != wv)
                return wu < wv ? -1 : 1;
        }
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace ArcSortKey
