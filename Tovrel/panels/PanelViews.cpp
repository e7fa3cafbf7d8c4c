/*
 * Turns a view mode into the list's view number, its texts and keys, and the work needed to switch
 * to it. A mode is a view number plus a large-icon flag: one table maps modes to these values, and
 * markedMode goes back from the stored pair. The functions only compute, so the caller carries out
 * the Step that decide returns and supplies the writer for the settings.
 */
#include "Tovrel/panels/PanelViews.h"

namespace PanelViews {

namespace {

struct ModeInfo {
    int view;
    bool largeOnly;
    const char16_t *status;
    const char *menu;
    const char *pop;
};

const ModeInfo &info(Mode mode)
{
    // Indexed by the mode's numeric value, so the rows must stay in the order of the Mode
    // enumerators.
    static const ModeInfo table[ModeCount] = {
        {0, false, u"LargeIcon", "mnuViewLarge", "mnuPopViewLarge"},
        {1, false, u"SmallIcon", "mnuViewSmall", "mnuPopViewSmall"},
        {2, false, u"Список", "mnuViewList", "mnuPopViewList"},
        {2, true, u"Список 2", "mnuViewList2", "mnuPopViewList2"},
        {3, false, u"Таблица", "mnuViewTable", "mnuPopViewTable"},
        {3, true, u"Таблица 2", "mnuViewTable2", "mnuPopViewTable2"},
    };
    return table[static_cast<int>(mode)];
}

} // namespace

int viewOf(Mode mode) { return info(mode).view; }
bool largeOnlyOf(Mode mode) { return info(mode).largeOnly; }
QString statusText(Mode mode) { return QString::fromUtf16(info(mode).status); }
QString menuName(Mode mode) { return QString::fromLatin1(info(mode).menu); }
QString popKey(Mode mode) { return QString::fromLatin1(info(mode).pop); }

// The flag matters only for views 2 and 3; for another view number the result is false and mode
// keeps its old value.
bool markedMode(int view, int largeIconOnly, Mode &mode)
{
    switch (view) {
    case 0: mode = Mode::LargeIcons; return true;
    case 1: mode = Mode::SmallIcons; return true;
    case 2: mode = largeIconOnly != 0 ? Mode::List2 : Mode::List; return true;
    case 3: mode = largeIconOnly != 0 ? Mode::Table2 : Mode::Table; return true;
    default: return false;
    }
}

Step decide(Mode mode, int view, int largeIconOnly, const std::function<bool(int, int)> &needsListing)
{
    Step s;
    s.view = viewOf(mode);
    s.largeIconOnly = largeIconOnly;
    // An empty callback counts as "no listing needed".
    const auto needs = [&](int to) { return needsListing ? needsListing(view, to) : false; };
    switch (mode) {
    case Mode::LargeIcons:
        if (largeIconOnly == 1) {
            s.largeIconOnly = 0;
            // From a list or table the pictures can be equalized in place; from the icon views the
            // panel is listed anew.
            if (view == 2 || view == 3)
                s.equalize = Equalize::IconsFromSmall;
            else
                s.relist = true;
        } else {
            s.relist = needs(0);
        }
        break;
    case Mode::SmallIcons:
    case Mode::List:
    case Mode::Table:
        s.largeIconOnly = 0;
        // A set flag forces a listing by itself, and the callback is then not asked.
        s.relist = largeIconOnly != 0 || needs(s.view);
        break;
    case Mode::List2:
    case Mode::Table2:
        // With the flag already set only the view changes: going from List2 to Table2 lists
        // nothing and equalizes nothing.
        if (largeIconOnly == 0) {
            s.largeIconOnly = 1;
            if (view != 0)
                s.relist = true;
            else
                s.equalize = Equalize::SmallFromIcons;
        }
        break;
    }
    // Must come after the switch, since it depends on relist. The columns are filled separately
    // only when a table is entered from another view without a listing.
    s.fillInfo = (mode == Mode::Table || mode == Mode::Table2) && !s.relist && view != 3;
    return s;
}

QString widthText(double twips)
{
    // Rounds to single precision and at most seven significant digits, with a dot whatever the
    // locale: 1440.123456 becomes "1440.123" and 1500.0 becomes "1500".
    return QString::number(double(float(twips)), 'g', 7);
}

std::array<std::pair<QString, QString>, 9> keyValues(const Keys &k)
{
    return {{
        {QStringLiteral("View"), QString::number(k.View)},
        {QStringLiteral("LargeIconOnly"), QString::number(k.LargeIconOnly)},
        {QStringLiteral("SortKey"), QString::number(k.SortKey)},
        {QStringLiteral("SortOrder"), QString::number(k.SortOrder)},
        {QStringLiteral("textBackground"), QString::number(k.TextBackground)},
        {QStringLiteral("Width1"), widthText(k.Widths[0])},
        {QStringLiteral("Width2"), widthText(k.Widths[1])},
        {QStringLiteral("Width3"), widthText(k.Widths[2])},
        {QStringLiteral("Width4"), widthText(k.Widths[3])},
    }};
}

// Writes the whole set on each call, in the order of keyValues, without comparing it with what is
// stored.
void writeKeys(const QString &section, const Keys &keys,
               const std::function<void(const QString &, const QString &, const QString &)> &write)
{
    for (const auto &[key, value] : keyValues(keys))
        write(section, key, value);
}

} // namespace PanelViews
