// The main window and its panels as the shell's areas reach them: each area's commands work
// through PanelCommandHost, which this window implements over its own members.
#include "Tovrel/main/Form1.h"

#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Tovrel/panels/PanelCommandHost.h"

namespace {

// Apart from the reference to the form it holds no state: each call is passed on at once, so areas
// always see the current values. The form must outlive this object.
class Form1CommandHost final : public PanelCommandHost {
public:
    explicit Form1CommandHost(Form1 &form) : f(form) {}

    PanelSource *sourceFor(const QString &address) const override { return p().sourceFor(address); }

    Forms::Form *window() const override { return &f; }
    QString appPath() const override { return f.appPath(); }
    ShellState &state() const override { return f.state(); }
    int activePanel() const override { return f.Ind_listview; }
    void setActivePanel(int panel) override { f.Ind_listview = panel; }
    // isVisibleTo asks whether the frame would show if the main window did, so the answer stays
    // true while the main window itself is hidden; isVisible would then say false.
    bool rightPanelShown() const override { return f.Frame2() && f.Frame2()->isVisibleTo(&f); }
    QString panelStatusText(int panel) const override
    {
        // Panels are numbered 1 to 4 and the number is the index itself, without a shift by one. A
        // number outside that range gives an empty text.
        return panel >= 1 && panel <= 4 ? p().panel[size_t(panel)].statusText : QString();
    }
    void setToolbarValue(const QString &key, bool pressed) override { f.setToolbarValue(key, pressed); }
    void appProp(int tab) override { f.AppProp(tab); }
    void createUserMenu() override { p().CreateUserMenu(); }

    void setMenuCommand(const QString &key, std::function<void()> command) override
    {
        p().MenuCommands.insert(key, std::move(command));
    }
    // A key that was never set gives an empty function, and calling that throws, so the caller has
    // to test the result first.
    std::function<void()> menuCommand(const QString &key) const override { return p().MenuCommands.value(key); }
    void setItemCommand(const QString &key, std::function<void()> command) override
    {
        p().PopMenu2Commands.insert(key, std::move(command));
    }
    // There is one history command and no key: setting another replaces the one before.
    void setHistoryCommand(std::function<void()> command) override { f.mnuSrvHistory_Click = std::move(command); }
    void setMenuCaption(const QString &key, const QString &caption) override
    {
        // A menu that does not exist, or one without this key, is passed over silently, so areas
        // may set captions without asking first.
        if (Forms::PopMenu *menu = p().popMenu1(); menu && menu->ItemExists(key))
            menu->setCaption(key, caption);
    }
    void setItemCaption(const QString &key, const QString &caption) override
    {
        if (Forms::PopupMenu *menu = p().popMenu2())
            if (const int i = menu->IndexForKey(key))
                menu->setCaption(i, caption);
    }

    // Gives the panel's own record, not a copy, so what the caller writes takes effect at once.
    // The number is used as an index without a check and must be a valid panel, unlike in
    // panelStatusText.
    PanelState &panelState(int panel) override { return p().panel[size_t(panel)]; }
    Forms::ListView *list(int panel) const override { return p().list(panel); }
    qint16 arcFlag(int panel) const override { return p().GetArcFlag(panel); }
    QString path(int panel) const override { return p().Get_Path(panel); }
    WorkList &works() override { return p().Works; }
    int navigate(const QString &path, const QString &tmpl, int panel, int work, const QString &altPath,
                 const ShellHelpers::PathCollection &altFolders) override
    {
        return p().Navigate(path, tmpl, panel, work, altPath, altFolders);
    }
    int navigateCache(const QString &path) override { return p().Navigate3(path, QString()); }
    void selectNavigate(int panel) override { p().SelectNavigate(panel); }
    void findTwoDots(int panel) override { p().FindTwoDots(panel); }
    bool leaveSource(int panel) override { return p().leaveSource(panel); }
    void refreshActive() override { p().mnuPopRefresh_Click(); }
    void executeHistory(int panel) override { p().history().ExecuteHistory(panel); }
    // This and the next two call the handlers of the list's own events, so a command that imitates
    // the user runs the same code as a real click, double click or key press.
    void panelClick(int panel) override { p().ListView1_Click(panel); }
    void panelDblClick(int panel) override { p().ListView1_DblClick(panel); }
    // keyCode and shift go on by reference, so a change the handler makes to them reaches the
    // caller.
    void panelKeyDown(int panel, int &keyCode, int &shift) override { p().ListView1_KeyDown(panel, keyCode, shift); }
    // Works on the list view it is given rather than on a panel number, so the list need not
    // belong to the active panel.
    int selectItemByNameAndType(Forms::ListView *lv, const QString &name, const QString &type,
                                qint32 tableIndex) const override
    {
        return ShellPanels::SelectItemByNameAndType(lv, name, type, tableIndex);
    }

    Forms::StatusBar *statusBar() const override { return f.StatusBar1(); }
    Forms::Panel *statusPanel(const QString &key) const override { return p().StatusPanel(key); }
    void setStatusText(const QString &key, const QString &text) override { p().SetStatusText(key, text); }
    Forms::ProgressBar *progressBar() const override { return f.ProgressBar1(); }
    void showProgress(const QString &step, double value, double max) override { p().ShowProgress(step, value, max); }
    void hideProgress() override { p().HideProgress(true); }

    Forms::ImageList *smallImages(int panel) const override { return p().SmallImages(panel); }
    Forms::ImageList *largeImages(int panel) const override { return p().LargeImages(panel); }
    // These lists take no panel number, unlike the two above: the size alone decides which one is
    // returned.
    Forms::ImageList *extensionImages(bool large) const override { return large ? p().ImageList10() : p().ImageList9(); }
    // The answer comes back in large and small; there is no return value to test.
    void iconSize(int panel, bool &large, bool &small) const override { p().GetPanelIconSize(panel, large, small); }
    void updateIcons(int panel, bool showSmall, bool showLarge, int start) override
    {
        p().UpdateIcons2(panel, showSmall, showLarge, start);
    }
    void removeFileImages(int panel) override { p().RemoveFileImages(panel); }
    bool themed() const override { return f.themed; }
    void dropFolderLook(int panel) override { p().dropFolderLook(panel); }
    void setPanelImageLists(int panel) override { p().SetPanelImageLists(panel); }

    qint32 nnCount(int panel) const override { return p().nnCount(panel); }
    QString nnWinName(int panel, qint32 i) const override { return p().nnWinName(panel, i); }
    QString nnWinExtension(int panel, qint32 i) const override { return p().nnWinExtension(panel, i); }
    bool nnFindNewName(int panel, const QString &winName, const QString &winExtension, qint32 pathNumber, qint32 iconType,
                       QString &newName, QString &newExtension, qint32 &index) const override
    {
        return p().nnFindNewName(panel, winName, winExtension, pathNumber, iconType, newName, newExtension, index);
    }

private:
    // The panels are fetched from the form at each call and never kept here. It can be const and
    // still give a changeable object because f is a reference: the constness of the host does not
    // extend to the form.
    ShellPanels &p() const { return f.panels(); }
    Form1 &f;
};

} // namespace

// The host is made at the first call and kept by the form, so later calls return the same object.
// The reference stays good only as long as the form keeps it; callers must not delete it.
PanelCommandHost &Form1::commandHost()
{
    if (!m_commandHost)
        m_commandHost = std::make_unique<Form1CommandHost>(*this);
    return *m_commandHost;
}
