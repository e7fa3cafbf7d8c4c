/*
 * Gives the plan window its way back into the shell and opens that window on a plan file. A host
 * object answers the window's calls by reading the shell state and driving the panels, so the
 * window holds no copy of the current folder or rows. The host and the window are both made on
 * first use; the host is then kept, while the window is forgotten when it is destroyed and made
 * anew at the next opening. The menu command looks at the plan files in the current folder, lets
 * the navigator choose when there is a further one, and ends in the same opening routine.
 */
#include "Tovrel/main/panels/ShellPanels.h"

// A plan row of the view window opens in the plan window, which works with the shell through
// its host: the view window's folder and rows, the launchers and the package windows.

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelFollow.h"

#include <QDir>
#ifdef TOVREL_HAS_PLANS
#include "Tovrel/projects/plans/PlanHost.h"
#include "Tovrel/projects/plans/frmSprj.h"
#include "Tovrel/projects/plans/SubPrj.h"
#endif
#ifdef TOVREL_HAS_PACKAGES
#include "Tovrel/projects/windows/PackageWindows.h"
#endif

#ifdef TOVREL_HAS_PLANS
namespace {

// Holds a plain reference to the panels and reads their state at each call, so the panels must
// outlive it. Row numbers taken and returned here start at 1, and 0 stands for no row.
class ShellPlanHost : public PlanHost {
public:
    explicit ShellPlanHost(ShellPanels &panels) : p(panels) {}

    QString Dir1Path() override { return p.state().DirPath; }
    void setDir1Path(const QString &path) override
    {
        // A path that differs from the current folder only in letter case counts as the same
        // folder, and the form is not asked to change.
        if (path.compare(p.state().DirPath, Qt::CaseInsensitive) != 0)
            p.form().setDir1Path(path);
    }
    QString prj() override { return p.state().prj; }
    QString ArcPrj() override { return p.state().ArcPrj; }
    QString Par_dir() override { return p.state().Par_dir; }
    void setPar_dir(const QString &v) override { p.state().Par_dir = v; }
    void setRoot_dir(const QString &v) override { p.state().Root_dir = v; }
    void setTemplate(const QString &v) override { p.state().Template = v; }
    void setWN(const QString &v) override { p.state().WN = v; }
    void Navigate(const QString &path, const QString &templ, int panel, int work) override
    {
        p.Navigate(path, templ, panel, work, QString(), std::nullopt);
    }
    int FindPanelItem(const QString &text, int start, QString &iconKey) override
    {
        Forms::ListView *lv = p.list(1);
        // A start of 0 or below begins at row 1, and a missing list ends the loop before its first
        // pass. The icon key is set only together with a row number above 0.
        for (int i = std::max(1, start); lv && i <= lv->ListItems().Count(); ++i) {
            Forms::ListItem *it = lv->ListItems().Item(i);
            if (it->Text() == text) {
                iconKey = it->Icon();
                return i;
            }
        }
        return 0;
    }
    int PanelItemCount() override { return p.list(1) ? p.list(1)->ListItems().Count() : 0; }
    void SelectPanelItem(int index) override
    {
        Forms::ListView *lv = p.list(1);
        // Numbers outside the list are ignored, so the 0 that FindPanelItem returns for a missing
        // row can be passed in as it is.
        if (!lv || index < 1 || index > lv->ListItems().Count())
            return;
        if (lv->ListItems().Count() > 0)
            lv->ListItems().Item(1)->setSelected(false);
        lv->setSelectedItem(lv->ListItems().Item(index));
        lv->ListItems().Item(index)->EnsureVisible();
    }
    void ListView1_DblClick(int panel) override { p.ListView1_DblClick(panel); }
    void FocusMainWindow() override { p.form().activateWindow(); }
    bool ExecuteEx(const QString &filePath, int windowState, int panel) override
    {
        return p.ExecuteEx(filePath, windowState, panel);
    }
    void RunPackage(const QString &folder, const QString &fileName) override
    {
#ifdef TOVREL_HAS_PACKAGES
        Pkg::PackageWindows::runPlanTask(folder, fileName, &p.form());
#else
        Q_UNUSED(folder);
        Q_UNUSED(fileName);
#endif
    }
    // A web link opens in the shell's own browser window.
    void OpenInBrowser(const QString &address) override { ShellLaunchers::OpenInShellBrowser(address); }
    void SetStatusCommand(const QString &text) override { p.SetStatusText(QStringLiteral("Command"), text); }
    void AddPlanItem(const QString &, const QString &fileName) override
    {
        // The listing comes first: a row for a file that was only just added can be found only
        // after the panel has read the folder again.
        p.SelectNavigate(1);
        SelectPlanItem(fileName);
    }
    void SelectPlanItem(const QString &fileName) override
    {
        Forms::ListView *lv = p.list(1);
        for (int i = 1; lv && i <= lv->ListItems().Count(); ++i) {
            Forms::ListItem *it = lv->ListItems().Item(i);
            // The row's tag holds the plan's file name while its text is the title, so the search
            // goes by tag. The icon test keeps rows of other kinds with an equal tag out.
            if (it->Icon() == QLatin1String("Plans") && it->Tag().toString().compare(fileName, Qt::CaseInsensitive) == 0) {
                SelectPanelItem(i);
                return;
            }
        }
    }
    // The project navigator, a named dialog the shell's start-up registers.
    bool SelectProject(ProjectChoice &c) override
    {
        const ShellState &s = p.state();
        const QVariantMap a = {{QStringLiteral("Action"), c.Action}, {QStringLiteral("Path"), c.Path},
                               {QStringLiteral("sFile"), c.sFile},   {QStringLiteral("prj"), s.prj},
                               {QStringLiteral("ArcPrj"), s.ArcPrj}, {QStringLiteral("Dir1Path"), s.DirPath},
                               {QStringLiteral("Dir1Root"), s.DirRoot}, {QStringLiteral("AppPath"), p.form().appPath()}};
        const QVariantMap r = Boxes::Dialog(QStringLiteral("frmSelectPrj"), a);
        // The changes are followed before the answer is looked at, because the user may rename or
        // delete something in the navigator and then cancel it.
        followChanges(PanelFollow::Changes::fromMap(r));
        if (!r.value(QStringLiteral("ok")).toBool())
            return false;
        // Only the path falls back to its former value when the answer lacks it. The other fields
        // become empty or 0, so nothing of an earlier choice is left in them.
        c.Path = r.value(QStringLiteral("Path"), c.Path).toString();
        c.FName = r.value(QStringLiteral("FName")).toString();
        c.ExtFile = r.value(QStringLiteral("ExtFile")).toString();
        c.prjType = qint16(r.value(QStringLiteral("prjType")).toInt());
        c.sTitle = r.value(QStringLiteral("sTitle")).toString();
        c.sFile = r.value(QStringLiteral("sFile")).toString();
        return true;
    }
    QString InputUrl(const QString &initial) override
    {
        // The address dialog with the task's address (or none) preset, its save tab hidden.
        const QVariantMap a = Boxes::Dialog(QStringLiteral("frmInputURL"),
                                            {{QStringLiteral("mode"), QStringLiteral("address")}, {QStringLiteral("URL"), initial}});
        // An answer without an address gives an empty string.
        return a.value(QStringLiteral("URL")).toString();
    }
    QString AppPath() override { return p.form().appPath(); }
    int StatusBarTop() override
    {
        Forms::StatusBar *bar = p.form().StatusBar1();
        // The top edge is in screen coordinates; -1 tells the caller that there is no visible bar
        // to keep clear of.
        return bar && bar->isVisible() ? bar->mapToGlobal(QPoint(0, 0)).y() : -1;
    }

private:
    // The panels that show what the navigator renamed or deleted, or a folder whose content it
    // changed, are listed again; a panel inside a renamed folder follows it to its new name,
    // one inside a deleted folder goes to the nearest folder left.
    void followChanges(const PanelFollow::Changes &c)
    {
        if (c.empty())
            return;
        ShellState &s = p.state();
        // Both followed paths are worked out before anything is changed, since setting the folder
        // below may alter the state that s refers to.
        const QString dir = c.follow(s.DirPath);
        const bool moved = !dir.isEmpty() && dir.compare(s.DirPath, Qt::CaseInsensitive) != 0;
        const QString path4 = c.follow(s.Path4);
        const bool moved4 = !path4.isEmpty() && path4.compare(s.Path4, Qt::CaseInsensitive) != 0;
        // Stored before panel 4 is listed again below, so that the listing can start from the new
        // path.
        if (moved4)
            s.Path4 = path4;
        // A moved folder is set through the form; listing panel 1 again is the lesser step, for a
        // folder that stayed where it was but whose content changed.
        if (moved)
            p.form().setDir1Path(dir);
        else if (c.affects(s.Path1) || c.affects(s.DirPath))
            p.SelectNavigate(1);
        if (Forms::ListView *right = p.list(4); right && right->isVisibleTo(&p.form()) && (moved4 || c.affects(s.Path4)))
            p.SelectNavigate(4);
        // The cache is refreshed separately only if the view window stayed in its folder.
        if (!moved && c.affects(s.DirPath + QStringLiteral("\\Cache")))
            p.Refresh_Cache();
    }

    ShellPanels &p;
};

} // namespace
#endif

// An empty file name shows the window with whatever it holds or loads by default; any other name
// is opened from the view window's current folder. A window that already exists is used again and
// keeps its position.
void ShellPanels::openPlan(const QString &fileName, const QString &title)
{
#ifdef TOVREL_HAS_PLANS
    // The window is handed a reference to the host, so the host must exist first and must not be
    // replaced while a window is open.
    if (!m_planHost)
        m_planHost = std::make_shared<ShellPlanHost>(*this);
    auto *w = qobject_cast<frmSprj *>(m_planWindow);
    const bool fresh = !w;
    if (!w) {
        // A window of its own, without an owner (not kept over the main window); gone when it
        // unloads or with the main window.
        w = new frmSprj(*m_planHost, nullptr);
        w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint);
        w->setAttribute(Qt::WA_DeleteOnClose);
        m_planWindow = w;
        // Clearing the pointer makes the next call build a new window instead of using a destroyed
        // one.
        connect(w, &QObject::destroyed, this, [this] { m_planWindow = nullptr; });
        // The window is also the context of this connection, which therefore ends with it: if the
        // window closes first, the delete is not run a second time.
        connect(&m_form, &QObject::destroyed, w, [w] { delete w; });
    }
    // A new window comes up centred over the main window.
    auto place = [this, w, fresh] {
        // Called after the window has been shown, because the size of its frame is not known
        // earlier. A window that did not come up is left alone.
        if (!fresh || !w->isVisible())
            return;
        QRect r = w->frameGeometry();
        // For a main window of 1000 by 800 at (100, 100) the centre is (599, 499), and a plan
        // window of 600 by 400 gets its corner at (300, 300).
        r.moveCenter(m_form.frameGeometry().center());
        w->move(r.topLeft());
    };
    // The hourglass while the window comes up.
    const Forms::Hourglass busy(m_form);
    if (fileName.isEmpty()) {
        // Shown as it stands: a first load reads the default plan of the view window's folder.
        w->Show();
        place();
        return;
    }
    ProjectChoice choice;
    choice.Action = 1;
    choice.Path = state().DirPath;
    choice.sFile = fileName;
    choice.sTitle = title;
    w->OpenPlan(choice);
    place();
#else
    Q_UNUSED(fileName);
    Q_UNUSED(title);
#endif
}

void ShellPanels::mnuSrvSubprj_Click()
{
#ifdef TOVREL_HAS_PLANS
    const ShellState &s = state();
    QString other;
    // The pattern ignores letter case, and hidden files count too. The order is not sorted, so
    // with several further plan files the first one the folder yields is taken.
    const QDir dir(WinPath::toNative(s.DirPath), QStringLiteral("subprj*.dat"), QDir::Unsorted,
                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : dir.entryList()) {
        // With SubPrj.dat and subprj2.dat in the folder the first is passed over and other becomes
        // subprj2.dat; with SubPrj.dat alone other stays empty and that file is opened directly.
        if (name.toLower() != QLatin1String("subprj.dat")) {
            other = WinPath::nameFromNative(name);
            break;
        }
    }
    if (other.isEmpty()) {
        openPlan(QStringLiteral("SubPrj.dat"), QString());
        return;
    }
    // The further file only has the name of a plan, so the navigator is not needed and the window
    // opens on its default.
    if (!SubPrj::IsPlanFile(s.DirPath + u'\\' + other)) {
        openPlan(QString(), QString());
        return;
    }
    ProjectChoice c;
    c.Action = 1;
    c.Path = s.DirPath;
    if (!m_planHost)
        m_planHost = std::make_shared<ShellPlanHost>(*this);
    // The navigator may itself have moved the current folder through followChanges. Since s is a
    // reference, the comparison below sees the folder as it is now.
    if (!m_planHost->SelectProject(c) || c.sFile.isEmpty())
        return;
    // The folder must be changed before the plan is opened, because openPlan takes the path from
    // the state and is given only the file name.
    if (c.Path.compare(s.DirPath, Qt::CaseInsensitive) != 0)
        m_form.setDir1Path(c.Path);
    openPlan(c.sFile, c.sTitle);
#endif
}
