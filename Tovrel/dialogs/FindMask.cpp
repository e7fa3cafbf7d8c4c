/*
 * Tests a name against a wildcard mask in one pass from left to right, without going back.
 * IsMask() cuts the mask into stars, question marks and runs of plain characters, and findRun()
 * places each run in the name.
 */
#include "Tovrel/dialogs/FindMask.h"

#include "Platform/Core/Vb.h"

namespace Dialogs {

namespace {

bool sameChar(QChar a, QChar b)
{
    return Vb::FoldCase(QString(a)) == Vb::FoldCase(QString(b));
}

// Position of run in name from `from` on, case ignored; -1 when absent.
int findRun(const QString &name, const QString &run, int from)
{
    for (int i = from; i + run.size() <= name.size(); ++i) {
        int k = 0;
        while (k < run.size() && sameChar(name.at(i + k), run.at(k)))
            ++k;
        if (k == run.size())
            return i;
    }
    return -1;
}

} // namespace

bool IsMask(const QString &nameIn, const QString &maskIn)
{
    const QString name = nameIn.trimmed();
    const QString mask = maskIn.trimmed();
    int n = 0;
    int m = 0;
    bool afterStar = false;
    while (m < mask.size()) {
        const QChar c = mask.at(m);
        if (c == u'*') {
            afterStar = true;
            ++m;
            if (m == mask.size())
                return true;  // the rest of the name is taken at once
            continue;
        }
        if (c == u'?') {
            if (n >= name.size())
                return false;
            ++n;
            ++m;
            afterStar = false;
            continue;
        }
        int end = m;
        while (end < mask.size() && mask.at(end) != u'*' && mask.at(end) != u'?')
            ++end;
        const QString run = mask.mid(m, end - m);
        if (afterStar) {
            const int at = findRun(name, run, n);
            if (at < 0)
                return false;
            n = at + int(run.size());
        } else {
            // The name is cut right after the run, so n is the one place where it can be found. A
            // name that is too short gives -1, which also differs from n.
            if (findRun(name.left(n + run.size()), run, n) != n)
                return false;
            n += int(run.size());
        }
        m = end;
        afterStar = false;
    }
    // "*ab" fails on "abab": the run is taken at 0, n becomes 2, and the name has 4 characters. An
    // empty mask fits only an empty name.
    return n == name.size();
}

} // namespace Dialogs
