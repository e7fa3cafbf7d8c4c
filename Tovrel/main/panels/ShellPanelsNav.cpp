/*
 * Ties the four panel list views to the rest of the window. connectPanelEvents binds each signal
 * to its handler together with the panel number, 1 to 4. Gaining the focus also runs the click
 * handler, so both ways into a panel refresh the status line and menus by one path. The handlers
 * share m_form.Ind_listview, the number of the active panel, and the panel array, which is indexed
 * by that number without a shift. A list view that does not exist is skipped.
 */
#include "Tovrel/main/panels/ShellPanels.h"

// The panels' own events: focus, click, item click and key release keep the active panel, the
// status line, the menus and the name column in step with what the user works in.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/main/Form1.h"

#include <functional>

// The icon key tells what kind of row this is. It is read from the picture the current view uses:
// Icon in the lvwIcon view, SmallIcon in the others. A null row or list gives an empty string.
QString ShellPanels::GetItemIcon(const Forms::ListItem *item, const Forms::ListView *lv)
{
    if (!item || !lv)
        return {};
    return lv->View() == Forms::ListView::lvwIcon ? item->Icon() : item->SmallIcon();
}

void ShellPanels::ListView1_GotFocus(int index)
{
    if (!list(index))
        return;
    // The old number must be read before it is overwritten: quick search is rebound only on a real
    // change of panel, so 1 to 4 rebinds and 1 to 1 does not.
    const int previous = m_form.Ind_listview;
    m_form.Ind_listview = index;
    if (previous != index)
        QuickSearchRebind(index);
    // Each step that fails shows its box, and the next one runs.
    auto step = [](const std::function<void()> &what) {
        try {
            what();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Form1.ListView1_GotFocus ") + QStringLiteral("\r\n") +
                              QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                          Boxes::vbCritical);
        }
    };
    step([&] { ListView1_Click(index); });
    // Panel 4 has a toolbar set-up of its own; panels 1, 2 and 3 share set-up 1.
    step([&] { Toolbar2_init(index == 4 ? 4 : 1); });
    step([&] { m_form.Form_Resize(); });
}

void ShellPanels::ListView1_Click(int index)
{
    // The range test comes first because index goes straight into panel[] below. An archive flag
    // of -1 leaves the status line and menus as they are.
    if (index < 1 || index > 4 || GetArcFlag(index) == -1)
        return;
    const PanelState &ps = panel[size_t(index)];
    if (Forms::Panel *status = StatusPanel(QStringLiteral("Status"))) {
        status->setText(ps.statusText);
        status->setToolTipText(ps.statusToolTip);
    }
    if (ps.ieCache)
        return;
    try {
        if (PopMenu2) {
            if (const int i = PopMenu2->IndexForKey(QStringLiteral("mnuPopCopyCacheApp"))) {
                // The menu entry follows the active panel, not index: hidden for panel 1,
                // captioned for the right panel's list in 3, and for the cache in 2 and 4.
                const int active = m_form.Ind_listview;
                PopMenu2->setVisible(i, active >= 2 && active <= 4);
                if (active == 3)
                    PopMenu2->setCaption(i, QStringLiteral("Добавить в Список Правой панели"));
                else if (active == 2 || active == 4)
                    PopMenu2->setCaption(i, QStringLiteral("Добавить в Кэш"));
            }
        }
    } catch (const Vb::VbError &) {
    }
    try {
        markMenu(QStringLiteral("mnuViewGridlines"), QStringLiteral("mnuPopViewGridlines"), list(index)->GridLines(), false);
    } catch (const Vb::VbError &) {
    }
    // Kept in a try of its own, so a failure in marking the gridlines entry does not stop the view
    // marks.
    try {
        Chk_mnuView(index);
    } catch (const Vb::VbError &) {
    }
}

void ShellPanels::ListView1_ItemClick(int index, Forms::ListItem *Item)
{
    Forms::ListView *lv = list(index);
    if (!lv || !Item)
        return;
    m_form.Ind_listview = index;
    static const QStringList letters{QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                     QStringLiteral("Rough copies")};
    // Heading 5 is written next, so a list with fewer columns stops here, with the active panel
    // already updated.
    if (lv->ColumnHeaders().Count() < 5)
        return;
    lv->ColumnHeaders().Item(5)->setText(letters.contains(GetItemIcon(Item, lv)) ? QStringLiteral("Отправитель")
                                                                                  : QStringLiteral("Атрибуты"));
}

void ShellPanels::ListView1_KeyUp(int index, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    Forms::ListView *lv = list(index);
    if (!lv || index == 2 || index == 3)
        return;
    const PanelState &ps = panel[size_t(index)];
    try {
        if (ps.ieCache || GetArcFlag(index) != 0 || ps.ftpShown)
            return;
        switch (KeyCode) {
        case Forms::vbKeyEnd:
        case Forms::vbKeyRight:
        case Forms::vbKeyDown:
        case Forms::vbKeyPageDown:
            // Any scroll gives the rows now visible their icons.
            lv->ScrollBy(0, 0);
            // Keys that move down or right end here; the others go on to the column width step
            // after the switch.
            return;
        case Forms::vbKeyHome:
        case Forms::vbKeyLeft:
        case Forms::vbKeyUp:
        case Forms::vbKeyPageUp:
            if (Forms::ListItem *item = lv->SelectedItem())
                item->EnsureVisible();
            break;
        default:
            break;
        }
        Lvwscroll::instance().SetMaxColWidth(lv);
    } catch (const Vb::VbError &) {
    }
}

// Call this once. Lambda connections are not merged, so a second call would run each handler twice
// per event.
void ShellPanels::connectPanelEvents()
{
    // While the window is destroyed its controls go one by one and the focus moves between
    // the panels left: those events are no user's (the window's own part is gone by then).
    QObject *window = &m_form;
    // metaObject() is virtual: once the Form1 destructor has finished, it answers for the base
    // class and inherits() turns false.
    auto live = [window] { return window->metaObject()->inherits(&Form1::staticMetaObject); };
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *lv = list(n);
        if (!lv)
            continue;
        connect(lv, &Forms::ListView::GotFocus, this, [this, n, live] {
            if (live())
                ListView1_GotFocus(n);
        });
        connect(lv, &Forms::ListView::Click, this, [this, n, live] {
            if (live())
                ListView1_Click(n);
        });
        connect(lv, &Forms::ListView::ItemClick, this, [this, n](Forms::ListItem *item) { ListView1_ItemClick(n, item); });
        connect(lv, &Forms::ListView::KeyUp, this, [this, n](int &KeyCode, int Shift) { ListView1_KeyUp(n, KeyCode, Shift); });
    }
}
