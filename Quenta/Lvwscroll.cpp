/*
 * Fits list view columns to their widest text and finds and selects an item by text, icon and tag.
 * The Set methods choose by view: a list has the single width of column 0, a report has one for
 * each column, and other views are left alone. Widths come from MaxSubItemWidth, which measures
 * the header and then the items.
 */
#include "Quenta/Lvwscroll.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"

#include <algorithm>

namespace {
// Pixels added to the widest text.
constexpr int kPadding = 48;
}

Lvwscroll &Lvwscroll::instance()
{
    static Lvwscroll one;
    return one;
}

qint32 Lvwscroll::MaxItemWidth(Forms::ListView *ListView1)
{
    return MaxSubItemWidth(ListView1, 0);
}

qint32 Lvwscroll::MaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber)
{
    int w = 0;
    try {
        // Columns count from 0 here but headers from 1, so column 0 is measured by header 1. A
        // column without a header starts at width 0.
        if (SubItemNumber + 1 >= 1 && SubItemNumber + 1 <= ListView1->ColumnHeaders().Count())
            w = ListView1->StringWidth(ListView1->ColumnHeaders().Item(SubItemNumber + 1)->Text());
    } catch (const Vb::VbError &) {
        w = 0;
    }
    auto &items = ListView1->ListItems();
    const int n = items.Count();
    for (int i = 1; i <= n; ++i) {
        const Forms::ListItem *item = items.Item(i);
        // Column 0 is the item's own text; SubItems holds the columns from 1 on.
        const QString text = SubItemNumber == 0 ? item->Text() : item->SubItems(SubItemNumber);
        w = std::max(w, ListView1->StringWidth(text));
    }
    return w + kPadding;
}

void Lvwscroll::SetMaxColWidth(Forms::ListView *ListView1)
{
    const int view = ListView1->View();
    if (view == Forms::ListView::lvwList || view == Forms::ListView::lvwReport)
        ListView1->SetColumnWidthPixels(0, MaxItemWidth(ListView1));
}

void Lvwscroll::SetMaxColWidthAll(Forms::ListView *ListView1)
{
    const int view = ListView1->View();
    if (view == Forms::ListView::lvwList) {
        ListView1->SetColumnWidthPixels(0, MaxItemWidth(ListView1));
    } else if (view == Forms::ListView::lvwReport) {
        const int columns = ListView1->ColumnHeaders().Count();
        for (int i = 0; i < columns; ++i)
            ListView1->SetColumnWidthPixels(i, MaxSubItemWidth(ListView1, i));
    }
}

void Lvwscroll::SetMaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber)
{
    const int view = ListView1->View();
    if (view == Forms::ListView::lvwList)
        ListView1->SetColumnWidthPixels(0, MaxItemWidth(ListView1));
    else if (view == Forms::ListView::lvwReport)
        ListView1->SetColumnWidthPixels(SubItemNumber, MaxSubItemWidth(ListView1, SubItemNumber));
}

// Returns the number of the item it selected, or 0. A null tag means that the tag is not compared.
qint32 Lvwscroll::FindListitem(Forms::ListView *ListView1, const QString &strIcon, const QString &f_item,
                               const QVariant *tag)
{
    auto &items = ListView1->ListItems();
    const int count = items.Count();
    if (count == 0)
        return 0;
    int start = 1;
    for (;;) {
        Forms::ListItem *item = ListView1->FindItem(f_item, Forms::ListView::lvwText, start);
        if (!item)
            return 0;
        if (item->Icon() != strIcon || (tag && item->Tag() != *tag)) {
            // The text fits but the icon or tag does not, so the search goes on behind this item.
            // With 5 items and a mismatch at 5, start becomes 6 and the result is 0.
            start = item->Index() + 1;
            if (start > count)
                return 0;
            continue;
        }
        // The old selection is cleared first, so that it does not stay marked beside the new item.
        if (Forms::ListItem *old = ListView1->SelectedItem())
            old->setSelected(false);
        item->setSelected(true);
        ListView1->setSelectedItem(item);
        item->EnsureVisible();
        return item->Index();
    }
}
