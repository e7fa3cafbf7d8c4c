#pragma once
// The folder browser window "Выбор папки" behind OpenFolderDlg: a tree of the drives or of one
// root folder, filled lazily (sub-folders under their display names, relative-project links,
// files when asked for), the path box, the comments box (a folder's "dirinfo", a drive's
// label), making and deleting folders, and the panel filter buttons.

#include "Platform/Forms/Form.h"
#include "Quenta/panelFiltr.h"

#include <memory>

class QuentaNameTable;

namespace Forms {
class CommandButton;
class ImageList;
class Label;
class Menu;
class Node;
class TextBox;
class Toolbar;
class TreeView;
}

namespace Quenta {

class frmBrowse : public Forms::Form {
public:
    explicit frmBrowse(QWidget *owner = nullptr);
    ~frmBrowse() override;

    // The box-layer answer of "OpenFolderDlg": shows the window modally and reads it.
    static QVariantMap run(const QVariantMap &arguments);
    // The window run() is showing (tests drive it), nullptr when none.
    static frmBrowse *current();

    // Fields Show sets before the window opens.
    QString Root, Path, AppPath;
    bool ShowFiles = false, ShowHidden = false, ShowPrinters = false, ShowArchives = false,
         ShowPanelFiltr = false;
    bool OKFlag = false, cFlag = false;
    panelFiltr BrowseFilter;
    QString ShownComment;

    // Once after the window is first shown: fills the tree, opens it down to Path.
    void activate();
    // The node-opening handler: fills the empty tree or lists the selected node.
    void TreeView1_DblClick();
    // Lists a folder into the selected node.
    void Navigate(const QString &path);
    // Opens the tree down to a path of the form of the path box and selects its node.
    void FindPath(const QString &path);
    QString GetNodePath(Forms::Node *node) const;
    QString GetNodeTreePath(Forms::Node *node) const;
    // The node-click handler: path box, comments, folder buttons, OK.
    void TreeView1_NodeClick(Forms::Node *node);
    void CreateFolderInSelected();
    void DeleteSelectedNode(int shift);
    // Writes the comments box when the user changed it.
    void saveComments();
    void RefreshFilterButtons();
    void filterButtonClick(const QString &key);
    void ok();
    void cancel();
    // F11 and "Развернуть": maximised and back; a minimised window stays as it is.
    void toggleSize();

    Forms::TreeView *TreeView1() const { return m_tree; }
    Forms::TextBox *txtPath() const { return m_txtPath; }
    Forms::TextBox *txtDirinfo() const { return m_txtDirinfo; }
    Forms::Label *lblComments() const { return m_lblComments; }
    Forms::TextBox *txtTemplate() const { return m_txtTemplate; }
    Forms::Toolbar *Toolbar1() const { return m_toolbar1; }
    Forms::Toolbar *Toolbar2() const { return m_toolbar2; }
    Forms::CommandButton *cmdOK() const { return m_cmdOK; }
    Forms::CommandButton *cmdCancel() const { return m_cmdCancel; }

private:
    void fillEmptyTree();
    void openFolderNode(Forms::Node *node, bool drive);
    void layout();
    QString fileIconKey(const QString &nativePath, const QString &name, bool hidden);
    bool isProjectsRoot(const QString &root, bool exact) const;
    void readRoots();

    QString m_projectsRoot, m_archiveRoot;
    bool m_activated = false;
    bool m_locked = false;
    Forms::TreeView *m_tree;
    Forms::ImageList *m_images;
    Forms::Label *m_label1;
    Forms::TextBox *m_txtPath;
    Forms::Label *m_lblComments;
    Forms::TextBox *m_txtDirinfo;
    Forms::CommandButton *m_cmdOK;
    Forms::CommandButton *m_cmdCancel;
    Forms::Label *m_lblFiltr;
    Forms::TextBox *m_txtTemplate;
    Forms::Toolbar *m_toolbar1;
    Forms::Toolbar *m_toolbar2;
    Forms::Menu *m_mnuPop;
    Forms::Menu *m_mnuPopResize;
};

} // namespace Quenta
