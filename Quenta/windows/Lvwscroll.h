#pragma once
// Lvwscroll: column widths fitted to the texts of a list view, and the search that selects and
// shows an item by its text, icon key and tag. Members in the order of their interface slots.
// Callers use one process-wide instance (Lvwscroll::instance()).

#include <QVariant>

namespace Forms {
class ListView;
}

class Lvwscroll {
public:
    static Lvwscroll &instance();

    // MaxSubItemWidth(ListView1, 0).
    qint32 MaxItemWidth(Forms::ListView *ListView1);
    // List and report views: column 0 fitted to the item texts. Plain texts are summed from
    // their characters (Forms::TextWidths), the widest of them and every other text shaped once
    // for each list view; later calls look again only after a change of the rows (added,
    // removed, edited), so calling it on every scroll costs nothing while the rows stay as they are.
    void SetMaxColWidth(Forms::ListView *ListView1);
    // The number of item texts SetMaxColWidth has shaped so far (all list views).
    static qint64 textsMeasured();
    // Selects and shows the first item with that text (the list's own find) whose icon key is
    // strIcon and, when tag is given, whose tag equals it; its index, 0 when none.
    qint32 FindListitem(Forms::ListView *ListView1, const QString &strIcon, const QString &f_item,
                        const QVariant *tag = nullptr);
    // Widest text of the column (header included) in pixels + 48; a sub-item number beyond the
    // columns raises to the caller.
    qint32 MaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber);
    void SetMaxColWidthAll(Forms::ListView *ListView1);
    void SetMaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber);
};
