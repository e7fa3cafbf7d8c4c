/*
 * Switches the view window, panel 1, between the current project and its folder list, keeping the
 * two toolbar buttons in opposite states. ShowCurrentProject leaves the source the panel shows,
 * picks a path, navigates there and renews status text and caption; unless the panel was on ftp,
 * it also resets work, template and filter. ShowCurrentFolder navigates nowhere and just brings
 * the list forward.
 */
#include "Tovrel/main/Form1WebModes.h"

#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"

namespace Form1WebModes {

namespace {

void press(Form1 &form, const char *key, bool on)
{
    if (Forms::Button *b = form.Toolbar1()->Buttons().Item(QLatin1String(key)))
        b->setValue(on ? 1 : 0);
}

void listUpFront(Form1 &form)
{
    if (Forms::ListView *lv = form.ListView1(1)) {
        lv->setVisible(true);
        lv->SetFocus();
    }
    form.panels().AntiThreeDots(1);
}

// The right panel stops showing the additional folders of the work the view window showed.
void closeAdditionalPanel(Form1 &form, const QString &work)
{
    // The work number comes as text, so an empty one (none is noted on the ftp path) or "-1" ends
    // here, as does a hidden Frame2.
    ShellPanels &p = form.panels();
    bool ok = false;
    const int wn = work.toInt(&ok);
    if (!ok || wn < 0 || wn >= p.Works.size() || !form.Frame2() || !form.Frame2()->isVisibleTo(&form))
        return;
    const QStringList added = p.Works.at(wn).AddPaths;
    // Panel 4 counts as showing this work's folders when its first folder begins with the work's
    // first added path, letter case ignored: "c:\docs\a" matches "C:\Docs".
    const QStringList shown = p.panel[4].altFolders.value_or(QStringList());
    if (added.isEmpty() || shown.isEmpty() || !shown.first().startsWith(added.first(), Qt::CaseInsensitive))
        return;
    if (const auto close = p.MenuCommands.value(QStringLiteral("mnuWorksClose")))
        close();
}

} // namespace

void ShowCurrentProject(Form1 &form)
{
    ShellState &st = form.state();
    ShellPanels &p = form.panels();
    press(form, "HTML_PRJ", true);
    press(form, "Path1Visible", false);
    form.Toolbar1()->update();
    QString oldWork;
    if (p.panel[1].ftpShown || p.panel[1].ftpConnected) {
        // The site's session ends; its work number stays as it is.
        p.leaveSource(1);
    } else {
        if (p.panel[1].ieCache) {
            p.leaveSource(1);
            p.SelectNavigate(1);
            p.FindTwoDots(1);
        }
        if (Forms::ListView *lv = form.ListView1(1))
            lv->setVisible(true);
        if (form.ProgressBar1())
            form.ProgressBar1()->setVisible(false);
        // The old number is noted before the reset because closeAdditionalPanel needs it to find
        // the work.
        oldWork = st.WN;
        st.WN = QStringLiteral("-1");
        st.Template = QStringLiteral("*.*");
        panelFiltr &f = p.panel[1].filter;
        f.ShowFolders = true;
        f.ShowFiles = true;
        f.ShowHidden = false;
        f.Template = QStringLiteral("*.*");
        p.Toolbar2_init(1);
        // Already at the project's folder with arc flag 0, there is nothing to list again, so the
        // caption is renewed and the rest skipped.
        if (st.Path1 == st.DirPath && p.GetArcFlag(1) == 0) {
            p.Me_Caption(st.Path1);
            return;
        }
    }
    p.SetArcFlag(1, 0);
    closeAdditionalPanel(form, oldWork);
    cQuenta &q = cQuenta::instance();
    const bool current = !q.GetCurrentProjectFolder().isEmpty();
    const bool returning = !st.Par_dir.isEmpty();
    // A kept Par_dir wins over DirPath and is then cleared, so it serves one return: with Par_dir
    // "C:\A" and DirPath "C:\P" the window goes to C:\A. Without a current project the path is
    // empty either way.
    if (!returning) {
        st.Path1 = current ? st.DirPath : QString();
    } else {
        st.Path1 = current ? st.Par_dir : QString();
        st.Par_dir.clear();
        st.Template = QStringLiteral("*.*");
    }
    p.Navigate(st.Path1, st.Template, 1, 0, {}, {});
    p.FindTwoDots(1);
    const QString status = q.Rel_Path(st.Path1, st.prj);
    // Back from a folder shown in place of the project: the kind of place is the project's too.
    if (returning)
        p.panel[1].rootStatusText = status;
    p.panel[1].statusText = status;
    if (Forms::Panel *panel = form.StatusBar1()->Panels().Item(QStringLiteral("Status")))
        panel->setText(status);
    p.Me_Caption(st.Path1);
    listUpFront(form);
}

void ShowCurrentFolder(Form1 &form)
{
    ShellPanels &p = form.panels();
    if (form.ProgressBar1())
        form.ProgressBar1()->setVisible(false);
    if (!p.panel[1].ieCache)
        p.Me_Caption(form.state().Path1);
    press(form, "HTML_PRJ", false);
    press(form, "Path1Visible", true);
    form.Toolbar1()->update();
    listUpFront(form);
}

} // namespace Form1WebModes
