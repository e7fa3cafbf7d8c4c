/*
 * Keeps four separate step lists, each with its own current step. Record appends right after the
 * current step and refuses while the step after it is occupied, so a caller that goes on from an
 * earlier step has to call Clear for the later ones first. Clear and Resize adjust the current
 * step together with the entries. Steps and panels count from 1 while the vectors count from 0, so
 * step s is found at index s - 1.
 */
#include "Tovrel/services/NavigationHistory.h"

#include <algorithm>

namespace {

bool isBareDrive(const QString &path)
{
    return path.size() == 2 && path.at(1) == QLatin1Char(':');
}

bool sameText(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

void NavigationHistory::Create(int steps)
{
    m_steps = std::max(1, steps);
    for (int p = 1; p <= 4; ++p) {
        m_entries[p] = QVector<HistoryEntry>(m_steps);
        m_step[p] = 0;
    }
}

void NavigationHistory::Resize(int L)
{
    const int U = m_steps;
    if (L <= 0) {
        // A store made anew holds nothing, so no panel stands on a step.
        Create(1);
        return;
    }
    if (L >= U) {
        m_steps = L;
        for (int p = 1; p <= 4; ++p)
            m_entries[p].resize(L);
        return;
    }
    // F is the last step at which a window of L steps can begin. With U = 10 and L = 4, F is 7: a
    // panel on step 9 keeps steps 7..10 and then stands on 3, one on step 3 keeps 3..6 and then
    // stands on 1.
    const int F = U - L + 1;
    for (int p = 1; p <= 4; ++p) {
        const int s = m_step[p];
        if (s > 0) {
            const int first = s < F ? s : F;
            std::move(m_entries[p].begin() + (first - 1), m_entries[p].begin() + (first - 1 + L), m_entries[p].begin());
            m_step[p] = qint16(s - first + 1);
        }
        m_entries[p].resize(L);
    }
    m_steps = L;
}

// The reference points into the store, so it must not be held across Create, Resize or Record.
const HistoryEntry &NavigationHistory::Entry(int panel, int step) const
{
    static const HistoryEntry empty;
    if (!valid(panel) || step < 1 || step > m_steps)
        return empty;
    return m_entries[panel][step - 1];
}

void NavigationHistory::setEntry(int panel, int step, const HistoryEntry &entry)
{
    if (!valid(panel) || step < 1 || step > m_steps)
        return;
    m_entries[panel][step - 1] = entry;
}

int NavigationHistory::Occupied(int panel) const
{
    if (!valid(panel))
        return 0;
    int k = 0;
    while (k < m_steps && m_entries[panel][k].occupied())
        ++k;
    return k;
}

qint16 NavigationHistory::HistoryStep(int panel) const
{
    return valid(panel) ? m_step[panel] : qint16(0);
}

void NavigationHistory::setHistoryStep(int panel, int step)
{
    if (valid(panel))
        m_step[panel] = qint16(std::clamp(step, 0, m_steps));
}

bool NavigationHistory::Record(int panel, const Place &place)
{
    if (!valid(panel) || m_steps < 1)
        return false;
    const int L = m_steps;
    int s = m_step[panel];
    if (s >= 1) {
        const HistoryEntry &e = m_entries[panel][std::min(s, L) - 1];
        // The path alone decides whether the place is the same. Drives are stored with a
        // backslash, so "c:" has to be tried as "c:\" too, or a repeated drive listing would be
        // recorded twice.
        if (e.occupied() && (sameText(e.Path, place.path) || (isBareDrive(place.path) && sameText(e.Path, place.path + QLatin1Char('\\')))))
            return false;
    }
    QVector<HistoryEntry> &entries = m_entries[panel];
    if (s < L) {
        // Index s is step s + 1, the slot about to be filled.
        if (entries[s].occupied())
            return false;  // later steps stay until History_clear removes them
        ++s;
    } else {
        s = L;
        // The oldest entry is overwritten as the others move down one, and the last slot is filled
        // below. With a single step nothing moves.
        std::move(entries.begin() + 1, entries.end(), entries.begin());
    }
    m_step[panel] = qint16(s);
    HistoryEntry e;
    e.ParDir = place.parDir;
    e.Path = isBareDrive(place.path) ? place.path + QLatin1Char('\\') : place.path;
    e.AltFolders = place.altFolders;
    e.RootDir = place.rootDir;
    e.Template = place.tmpl;
    // Work 1 is stored as 0, and no work (0) becomes -1.
    e.WorkNumber = qint16(place.work - 1);
    if (place.work > 0) {
        e.Kind = HistoryEntry::Work;
        e.WorkName = place.workName;
    } else {
        // An empty path means the unsorted root in panel 1 alone; other panels record it as a
        // folder.
        e.Kind = place.path.isEmpty() && panel == 1 ? HistoryEntry::Unsorted : HistoryEntry::Folder;
    }
    e.ViewRoot = place.viewRoot;
    entries[s - 1] = std::move(e);
    return true;
}

void NavigationHistory::Clear(int start, int panel)
{
    if (!valid(panel))
        return;
    const int from = std::max(1, start);
    for (int s = from; s <= m_steps; ++s) {
        HistoryEntry &e = m_entries[panel][s - 1];
        // Path and AltFolders stay as they are; Kind alone marks the slot empty.
        e.ParDir.clear();
        e.RootDir.clear();
        e.Template.clear();
        e.ViewRoot.clear();
        e.WorkName.clear();
        e.WorkNumber = -1;
        e.Kind = HistoryEntry::Empty;
    }
    // Clear from step 3 moves a panel on step 5 back to 2 and leaves one on step 2 alone; from
    // step 1 it gives 0.
    if (from <= m_steps && m_step[panel] >= from)
        m_step[panel] = qint16(from - 1);
}
