#include "Tovrel/main/ShellStartupWorksEditor.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWork.h"

#include <QPointer>

namespace {

// What the editor asks of the main window: opening a work in the right panel, the new-work
// dialogs, the work properties window, the Works menu and the view window after a change.
frmWork::Host hostOver(ShellPanels &panels)
{
    ShellState &st = panels.state();
    frmWork::Host host;
    host.open = [&panels](int k) {
        panels.Works_mnu();
        panels.mnuWorksList_Click(k - 1);
    };
    host.add = [&panels] { return panels.NewWork(); };
    host.properties = [](WorkEntry &w) {
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmWorkProp"), PanelProps::workDialog(w));
        WorkEntry changed = w;
        if (!PanelProps::applyWorkDialog(answer, changed))
            return false;
        const QString bad = Works::UnwritableField(changed);
        if (!bad.isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Рабочий каталог не сохранён: в списке Рабочих каталогов нельзя записать ") + bad,
                          Boxes::vbCritical);
            return false;
        }
        w = changed;
        return true;
    };
    host.changed = [&panels] { panels.Works_mnu(); };
    host.moved = [&panels, &st](int what) {
        // The view window lists its folder again: the works' rows follow the file. A move keeps
        // the left panel's further folders; a sort lists without them.
        bool ok = false;
        const int wn = st.WN.toInt(&ok);
        const bool reorder = what >= 0;
        panels.Navigate(st.Path1, st.Template, 1, reorder && ok && wn >= 0 ? wn + 1 : 0, QString(),
                 what == 0 ? panels.panel[1].altFolders : ShellHelpers::PathCollection());
        panels.FindTwoDots(1);
    };
    host.renamed = [&panels, &st](int k, const QString &old, const QString &name) {
        // The work's row of the view window takes the new name in place; the view is not listed
        // again. Renamed in the list, the row is the one of that number, and only a plain folder
        // the view window lists itself holds it; the selection stays where it was.
        Forms::ListView *view = panels.list(1);
        if (!view)
            return;
        if (k == 0) {
            if (const int found = Lvwscroll::instance().FindListitem(view, QStringLiteral("Work"), old))
                view->ListItems().Item(found)->setText(name);
            return;
        }
        const PanelState &ps = panels.panel[1];
        if (panels.GetArcFlag(1) != 0 || ps.ieCache || ps.ftpShown || !st.Par_dir.isEmpty())
            return;
        Forms::ListItem *selected = view->SelectedItem();
        const QVariant tag(k);
        if (const int found = Lvwscroll::instance().FindListitem(view, QStringLiteral("Work"), old, &tag)) {
            Forms::ListItem *item = view->ListItems().Item(found);
            item->setText(name);
            item->setSelected(false);
        }
        if (Forms::ListItem *now = view->SelectedItem(); now && now != selected)
            now->setSelected(false);
        if (selected) {
            selected->setSelected(true);
            view->setSelectedItem(selected);
        }
    };
    // "Закрыть" empties the right panel's folder and unchecks "Рабочий Каталог"; the close box
    // leaves both.
    host.closed = [&panels, &st] {
        st.Path4.clear();
        if (Forms::Menu *viewWork = panels.form().Menus(QStringLiteral("mnuViewWork")))
            viewWork->setChecked(false);
    };
    // The list's last work deleted: the right panel's folder is emptied, so "Рабочий Каталог"
    // lists nothing of it; its further folders and its work number go too: the main window's
    // list still holds the deleted work (it is not emptied when work.lst goes), and they would
    // list that work's folders again under the caption the frame had last.
    host.emptied = [&panels, &st] {
        st.Path4.clear();
        st.WN4 = QStringLiteral("-1");
        panels.panel[4].altPath.clear();
        ShellHelpers::ClearCollection(panels.panel[4].altFolders);
    };
    host.wn = &st.WN;
    host.wn4 = &st.WN4;
    return host;
}

} // namespace

namespace ShellStartup {

void registerWorksEditor(Form1 &form)
{
    QPointer<Form1> window(&form);
    Boxes::registerDialog(QStringLiteral("frmWork"), [window](const QVariantMap &arguments) {
        if (!window)
            return QVariantMap();
        frmWork editor(arguments.value(QStringLiteral("Path")).toString(), hostOver(window->panels()), window);
        // A folder without work.lst gets the new-work dialogs in place of the editor.
        if (editor.prepare())
            editor.exec();
        return QVariantMap();
    });
}

} // namespace ShellStartup
