/*
 * Records the places the panels show and brings a panel back to a recorded one. GoBack and
 * GoForward both lead to moveStep, which checks the limits, changes the step number and calls
 * ExecuteHistory. ExecuteHistory takes no step of its own but reads the current one, so the number
 * must be set before the call. It leaves an FTP site or archive first, then restores the folder
 * state and lists the panel from it.
 */
#include "Tovrel/main/panels/ShellHistory.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/services/NavigationHistory.h"
#include "Tovrel/services/ShellState.h"

#include <optional>

ShellHistory::ShellHistory(ShellPanels &panels) : m_panels(panels), m_steps(panels.state().history) {}

// ---- The steps ------------------------------------------------------------------------------

void ShellHistory::HistoryRecord(int p, const QString &path, const QString &tmpl, int work,
                                 const ShellHelpers::PathCollection &altFolders)
{
    const ShellState &st = m_panels.state();
    NavigationHistory::Place place;
    place.path = path;
    place.tmpl = tmpl;
    place.work = work;
    place.altFolders = altFolders.value_or(QStringList());
    // Only panels 1 and 4 have a parent and a root folder of their own; the other panels record
    // empty strings.
    place.parDir = p == 1 ? st.Par_dir : p == 4 ? st.Par_dir4 : QString();
    place.rootDir = p == 1 ? st.Root_dir : p == 4 ? st.Root_dir4 : QString();
    place.viewRoot = st.DirRoot;
    // Works are numbered from 1 here: work 3 is Works.at(2). With 0 or a number past the list the
    // step is recorded without a work name.
    if (work > 0 && work <= m_panels.Works.size())
        place.workName = m_panels.Works.at(work - 1).Name;
    m_steps.Record(p, place);
}

void ShellHistory::History_clear(int start, int index)
{
    m_steps.Clear(start, index);
}

// ---- Going back -----------------------------------------------------------------------------

void ShellHistory::ExecuteHistory(int index)
{
    if (index < 1 || index > 4)
        return;
    ShellState &st = m_panels.state();
    Form1 &form = m_panels.form();
    NavigationHistory &h = m_steps;
    PanelState &ps = m_panels.panel[index];
    // Leaving an FTP site or an archive view: the views leave by themselves; nothing is deleted
    // here (each archive view removes its own scratch folder).
    if (ps.ftpConnected || ps.ftpShown)
        m_panels.leaveSource(index);
    if (ps.arcMode || m_panels.GetArcFlag(index) != 0) {
        form.StatusBar1()->Panels().Item(1)->setText(QStringLiteral("Очистка памяти"));
        form.setMousePointer(11);
        m_panels.LeaveArchive(index, true);
        ps.arcMode = false;
        form.setMousePointer(0);
    }
    Lvwscroll &lvs = Lvwscroll::instance();
    // A copy: the listing reads the works anew.
    auto workFilter = [this](int p, int w) -> std::optional<WorkEntry> {
        if (w < 1 || w > m_panels.Works.size())
            return std::nullopt;
        const WorkEntry W = m_panels.Works.at(w - 1);
        panelFiltr &f = m_panels.panel[p].filter;
        f.ShowFiles = true;
        f.UseTemplateForSubfolders = W.TemplateInSubFolders;
        // A transparent work hides its folders whatever ShowSubFolders says.
        f.ShowFolders = W.Transparent ? false : W.ShowSubFolders;
        return W;
    };
    if (index == 1) {
        const HistoryEntry E = h.Entry(1, h.HistoryStep(1));
        if (!E.occupied())
            return;
        m_panels.dirSetRoot(E.ViewRoot);
        // A recorded parent folder marks a step made inside a work; without one the step is a
        // project folder or the unsorted root.
        if (!E.ParDir.isEmpty()) {
            m_panels.dirSetPath(E.ParDir);
            // Par_dir takes the path as the state holds it after the change, so dirSetPath must
            // come first.
            st.Par_dir = st.DirPath;
            st.Root_dir = E.RootDir;
            st.Template = E.Template;
            st.WN = QString::number(E.WorkNumber);
            ps.altFolders = E.AltFolders;
            // The entry counts works from 0 and the listing from 1: 2 becomes work 3, and -1
            // becomes 0, which means no work and no filter change.
            const int w = E.WorkNumber + 1;
            const std::optional<WorkEntry> W = w > 0 ? workFilter(1, w) : std::nullopt;
            m_panels.Navigate(E.Path, st.Template, 1, w, QString(), ps.altFolders);
            lvs.SetMaxColWidth(m_panels.list(1));
            // The additional panel opens after panel 1 is listed, using the copy of the work taken
            // before the listing.
            if (W) {
                m_panels.openWorkAdditionalPanel(*W);
                lvs.SetMaxColWidth(m_panels.list(4));
            }
        } else {
            st.Root_dir.clear();
            st.Template.clear();
            if (E.Kind == HistoryEntry::Unsorted) {
                m_panels.Navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
            } else if (!cQuenta::instance().GetCurrentProjectFolder().isEmpty()) {
                // The folder model raises no change for the folder it holds already, as after a
                // step to the unsorted root: then the step is listed through the change itself.
                if (!m_panels.dirSetPath(E.Path) && WinPath::samePath(E.Path, st.DirPath) && st.Par_dir.isEmpty())
                    form.Dir1_Change();
            } else {
                form.Dir1_Change();
            }
            // Par_dir is cleared before the change is raised, so this listing runs without the
            // parent folder of an earlier work.
            if (!st.Par_dir.isEmpty()) {
                st.Par_dir.clear();
                form.Dir1_Change();
            }
            lvs.SetMaxColWidth(m_panels.list(1));
        }
    } else if (index == 4) {
        const HistoryEntry E = h.Entry(4, h.HistoryStep(4));
        m_panels.dirSetRoot(E.ViewRoot);
        m_panels.dirSetPath(E.ParDir);
        lvs.SetMaxColWidth(m_panels.list(1));
        st.WN4 = QString::number(E.WorkNumber);
        st.Par_dir4 = E.ParDir;
        st.Root_dir4 = E.RootDir;
        st.Template4 = E.Template;
        ps.altFolders = E.AltFolders;
        const int w = E.WorkNumber + 1;
        if (w > 0)
            workFilter(4, w);
        m_panels.Navigate(E.Path, st.Template4, 4, w, QString(), ps.altFolders);
        lvs.SetMaxColWidth(m_panels.list(4));
    }
    lvs.FindListitem(m_panels.list(index), QStringLiteral("DirUp"), QStringLiteral(".."));
}

bool ShellHistory::CanGoBack(int p) const
{
    // Steps count from 1, so step 1 has nothing before it.
    return p >= 1 && p <= 4 && m_steps.HistoryStep(p) > 1;
}

bool ShellHistory::CanGoForward(int p) const
{
    if (p < 1 || p > 4)
        return false;
    const int s = m_steps.HistoryStep(p);
    // The limit is tested first, so no entry past the last step is read. With three steps
    // recorded, step 2 can go forward, but step 3 cannot because entry 4 is not occupied.
    return s < m_steps.Steps() && m_steps.Entry(p, s + 1).occupied();
}

void ShellHistory::GoBack(int p)
{
    moveStep(p, -1);
}

void ShellHistory::GoForward(int p)
{
    moveStep(p, 1);
}

// Back (-1) or Forward (1) in panel p's history (0: the active panel); nothing while the view
// window shows the cache or at the end of the history.
void ShellHistory::moveStep(int p, int by)
{
    // Panel 1 showing the cache blocks the history of all four panels, not just its own.
    if (m_panels.panel[1].ieCache)
        return;
    Form1 &form = m_panels.form();
    if (p == 0) {
        // With no active panel, panel 1 becomes the active one, and the form keeps that choice.
        if (form.Ind_listview == 0)
            form.Ind_listview = 1;
        p = form.Ind_listview;
    }
    if (by < 0 ? !CanGoBack(p) : !CanGoForward(p))
        return;
    // The limits were checked above, so the new number always points at a step within the history.
    m_steps.setHistoryStep(p, m_steps.HistoryStep(p) + by);
    ExecuteHistory(p);
}
