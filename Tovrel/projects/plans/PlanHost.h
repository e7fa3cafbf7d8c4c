#pragma once
// PlanHost: what the plans need of the shell's main window, its panels, the package window,
// the browser and the shell's choosers. The shell installs its own host; until then the
// plans run on a StandaloneHost that keeps the main window's fields itself.

#include <QString>
#include <QStringList>

// The project chooser's answer (frmSelectPrj).
struct ProjectChoice {
    int Action = 0;   // 0 launch target, 1 open a plan, 4 save as
    QString Path;     // in: the folder; out (1, 4): the chosen folder
    QString sFile;    // 1: the plan file
    QString sTitle;   // 1, 4: the title
    QString FName;    // 0: the target name
    QString ExtFile;  // 0: the second part of the target
    qint16 prjType = 0;
};

class PlanHost {
public:
    virtual ~PlanHost() = default;

    // Form1.Dir1.Path: reading gives the view window's folder, setting it moves there.
    virtual QString Dir1Path() = 0;
    virtual void setDir1Path(const QString &path) = 0;
    virtual QString prj() = 0;       // projects root
    virtual QString ArcPrj() = 0;    // archive of finished projects
    virtual QString Par_dir() = 0;
    virtual void setPar_dir(const QString &v) = 0;
    virtual void setRoot_dir(const QString &v) = 0;
    virtual void setTemplate(const QString &v) = 0;
    virtual void setWN(const QString &v) = 0;
    virtual void Navigate(const QString &path, const QString &templ, int panel, int work) = 0;
    // Panel 1 items: the index of the next item from start whose text is text (0: none) and
    // its icon key; the item count; selecting an item (the first deselected, scrolled into view).
    virtual int FindPanelItem(const QString &text, int start, QString &iconKey) = 0;
    virtual int PanelItemCount() = 0;
    virtual void SelectPanelItem(int index) = 0;
    virtual void ListView1_DblClick(int panel) = 0;
    virtual void FocusMainWindow() = 0;
    // Form1.ExecuteEx; the default starts the file through the platform (links through cShell).
    virtual bool ExecuteEx(const QString &filePath, int windowState, int panel);
    // Runs a package of the folder minimised from its first step and waits for the run.
    virtual void RunPackage(const QString &folder, const QString &fileName) = 0;
    // Opens an address in the built-in browser.
    virtual void OpenInBrowser(const QString &address) = 0;
    virtual void SetStatusCommand(const QString &text) = 0;
    // A new plan file written into the folder the view window lists.
    virtual void AddPlanItem(const QString &title, const QString &fileName) = 0;
    virtual void SelectPlanItem(const QString &fileName) = 0;
    // frmSelectPrj, modal: true when the user confirmed.
    virtual bool SelectProject(ProjectChoice &choice) = 0;
    // frmInputURL, modal: the address typed, "" after Cancel.
    virtual QString InputUrl(const QString &initial) = 0;
    // The program folder (help file, icon libraries).
    virtual QString AppPath() = 0;
    // The screen row (global y) where the main window's status bar begins; -1 without one.
    virtual int StatusBarTop() { return -1; }
};

// Starts a file as the shell's launcher does for the plans: links through their target,
// programs with their arguments, everything else through the desktop opener.
bool LaunchFile(const QString &filePath);

// A host that keeps the main window's fields itself (for a plan window without the shell).
class StandaloneHost : public PlanHost {
public:
    QString dir1, root, arc, parDir, rootDir, templ = QStringLiteral("*.*"), wn = QStringLiteral("-1"), status, appPath;
    QStringList panelTexts, panelKeys;  // panel 1 items, 1-based through index - 1
    int selected = 0;
    QStringList log;                    // what the host was asked to do
    ProjectChoice nextChoice;
    bool choiceConfirmed = false;
    QString nextUrl;

    QString Dir1Path() override { return dir1; }
    void setDir1Path(const QString &path) override { dir1 = path; log << "Dir1:" + path; }
    QString prj() override { return root; }
    QString ArcPrj() override { return arc; }
    QString Par_dir() override { return parDir; }
    void setPar_dir(const QString &v) override { parDir = v; }
    void setRoot_dir(const QString &v) override { rootDir = v; }
    void setTemplate(const QString &v) override { templ = v; }
    void setWN(const QString &v) override { wn = v; }
    void Navigate(const QString &path, const QString &t, int panel, int work) override;
    int FindPanelItem(const QString &text, int start, QString &iconKey) override;
    int PanelItemCount() override { return int(panelTexts.size()); }
    void SelectPanelItem(int index) override { selected = index; }
    void ListView1_DblClick(int panel) override { log << QStringLiteral("DblClick:%1:%2").arg(panel).arg(selected); }
    void FocusMainWindow() override {}
    void RunPackage(const QString &folder, const QString &fileName) override { log << "Package:" + folder + "|" + fileName; }
    void OpenInBrowser(const QString &address) override { log << "Browser:" + address; }
    void SetStatusCommand(const QString &text) override { status = text; }
    void AddPlanItem(const QString &title, const QString &fileName) override { log << "AddPlan:" + title + "|" + fileName; }
    void SelectPlanItem(const QString &fileName) override { log << "SelectPlan:" + fileName; }
    bool SelectProject(ProjectChoice &choice) override;
    QString InputUrl(const QString &initial) override { log << "Url:" + initial; return nextUrl; }
    QString AppPath() override { return appPath; }
};
