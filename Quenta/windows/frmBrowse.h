#pragma once
// The folder browser window "Выбор папки" behind OpenFolderDlg: the folder browser's tree
// (FolderBrowser: drives and the network or one root folder, archives opened as folders,
// making and deleting folders, comments), the path box and the panel filter buttons.

#include "Platform/Forms/MultiLineText.h"
#include "Quenta/windows/FolderBrowser.h"
#include "Quenta/panelFiltr.h"

namespace Forms {
class CommandButton;
class ImageList;
class Label;
class Menu;
class TextBox;
class Toolbar;
class TreeView;
} // namespace Forms

namespace Quenta {

class frmBrowse : public FolderBrowser {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget *owner = nullptr);
    ~frmBrowse() override;

    // The box-layer answer of "OpenFolderDlg": shows the window modally and reads it.
    static QVariantMap run(const QVariantMap &arguments);
    // The window run() is showing (tests drive it), nullptr when none.
    static frmBrowse *current();

    // Fields Show sets before the window opens (Root and the Show flags are the tree's).
    QString Path, AppPath;
    bool ShowPanelFiltr = false;
    bool OKFlag = false, cFlag = false;
    panelFiltr BrowseFilter;

    // Once after the window is first shown: fills the tree, opens it down to Path.
    void activate();
    void RefreshFilterButtons();
    void filterButtonClick(const QString &key);
    void ok();
    void cancel();
    void toggleSize();

    Forms::TreeView *TreeView1() const { return m_tree; }
    Forms::TextBox *txtPath() const { return m_txtPath; }
    Forms::MultiLineText *txtDirinfo() const { return m_txtDirinfo; }
    Forms::Label *lblComments() const { return m_lblComments; }
    Forms::TextBox *txtTemplate() const { return m_txtTemplate; }
    Forms::Toolbar *Toolbar1() const { return m_toolbar1; }
    Forms::Toolbar *Toolbar2() const { return m_toolbar2; }
    Forms::CommandButton *cmdOK() const { return m_cmdOK; }
    Forms::CommandButton *cmdCancel() const { return m_cmdCancel; }

private:
    void layout();
    bool isProjectsRoot(const QString &root, bool exact);
    void readRoots();

    QString m_projectsRoot, m_archiveRoot;
    bool m_activated = false;
    Forms::TreeView *m_tree = nullptr;
    Forms::ImageList *m_images = nullptr;
    Forms::Label *m_label1 = nullptr;
    Forms::TextBox *m_txtPath = nullptr;
    Forms::Label *m_lblComments = nullptr;
    Forms::MultiLineText *m_txtDirinfo = nullptr;
    Forms::CommandButton *m_cmdOK = nullptr;
    Forms::CommandButton *m_cmdCancel = nullptr;
    Forms::Label *m_lblFiltr = nullptr;
    Forms::TextBox *m_txtTemplate = nullptr;
    Forms::Toolbar *m_toolbar1 = nullptr;
    Forms::Toolbar *m_toolbar2 = nullptr;
    Forms::Menu *m_mnuPop = nullptr;
    Forms::Menu *m_mnuPopResize = nullptr;
};

} // namespace Quenta
