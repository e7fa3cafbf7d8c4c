#include "Tovrel/services/NameMask.h"

namespace NameMask {

namespace {

// Blanks cut from both ends (blanks only, as the text functions of the system cut them).
QStringView withoutBlanks(QStringView s)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// The match over a trimmed name of N characters whose folded characters fold(i) gives, and a
// trimmed, folded mask, read from left to right as the shell reads it.
template <class Fold>
bool matchFolded(qsizetype N, Fold fold, const std::u16string &mask)
{
    const qsizetype M = qsizetype(mask.size());
    // True when the run mask[m, end) lies in the name at i.
    auto runAt = [&](qsizetype i, qsizetype m, qsizetype end) {
        if (i + (end - m) > N)
            return false;
        for (qsizetype k = 0; k < end - m; ++k)
            if (fold(i + k) != mask[size_t(m + k)])
                return false;
        return true;
    };
    qsizetype n = 0;  // the place in the name (past its end when n >= N)
    qsizetype m = 0;  // the place in the mask
    if (M == 0)
        return false;  // an empty run at the start stands nowhere in the name's end
    do {
        const char16_t c = mask[size_t(m)];
        if (c == u'*') {
            if (++m == M)
                return true;  // the rest of the name is taken at once
            continue;
        }
        if (c == u'?') {
            // Only the mask's last "?" wants a character; another one steps past the end too.
            if (m == M - 1 && n >= N)
                return false;
            ++m;
            ++n;
            if (m >= M && n >= N)
                return true;
            continue;
        }
        qsizetype end = m;
        while (end < M && mask[size_t(end)] != u'*' && mask[size_t(end)] != u'?')
            ++end;
        if (n >= N)
            return false;  // no run stands past the end of the name
        if (m > 0 && mask[size_t(m - 1)] == u'*') {
            // Its first occurrence from here on, and no later one.
            qsizetype at = n;
            while (at + (end - m) <= N && !runAt(at, m, end))
                ++at;
            if (at + (end - m) > N)
                return false;
            n = at;
        } else if (!runAt(n, m, end)) {
            return false;  // at the start of the mask or after "?" it stands at the place itself
        }
        n += end - m;
        m = end;
        if (m >= M && n >= N)
            return true;
    } while (m < M);
    return n >= N;
}

} // namespace

Mask::Mask(const QString &mask)
{
    const QStringView t = withoutBlanks(mask);
    m_mask.reserve(size_t(t.size()));
    for (QChar c : t)
        m_mask.push_back(c.toCaseFolded().unicode());
}

bool Mask::matches(QStringView name) const
{
    const QStringView t = withoutBlanks(name);
    return matchFolded(t.size(), [&](qsizetype i) { return t[i].toCaseFolded().unicode(); }, m_mask);
}

bool Mask::matchesAscii(const char *name, size_t length) const
{
    while (length > 0 && *name == ' ') {
        ++name;
        --length;
    }
    while (length > 0 && name[length - 1] == ' ')
        --length;
    return matchFolded(qsizetype(length), [&](qsizetype i) {
        const char c = name[i];
        return char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }, m_mask);
}

bool IsMask(const QString &name, const QString &mask)
{
    return Mask(mask).matches(name);
}

} // namespace NameMask
