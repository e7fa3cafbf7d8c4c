#pragma once
// frmBrowse: the shell's folder browser "Выбор папки", one instance per program. Callers set
// the caption and the public variables, show it modally, read OKFlag / cFlag, Path (and for a
// panel the filter buttons and txtTemplate), then unload it. The tree is filled lazily: a node
// gets its children when it is opened (double-click, Enter, FindPath).

#include "Platform/Forms/Form.h"
#include "Quenta/panelFiltr.h"
#include "Tovrel/dialogs/NetworkConnections.h"

#include <QHash>
#include <memory>
#include <vector>

class ArcFileTable;
class ArcTreeView;

namespace Forms {
class CommandButton;
class ImageList;
class Label;
class Menu;
class Node;
class PictureBox;
class TextBox;
class Toolbar;
class TreeView;
} // namespace Forms

class QPlainTextEdit;

namespace Dialogs {

class frmBrowse : public Forms::Form {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget *owner = nullptr);
    ~frmBrowse() override;

    // The program's one instance.
    static frmBrowse &instance();

    // Public variables (they keep their values between showings).
    QString lPath;
    bool ShowFiles = false;
    QString Path;
    QString Root;
    bool OKFlag = false;
    bool cFlag = false;
    bool ShowHidden = false;
    bool ShowPrinters = false;
    qint16 panelNumber = 0;
    bool ShowArchives = false;

    // Fills the selected node with the folder's subfolders, relatives and files.
    void Navigate(const QString &folderPath);
    // Opens the tree down to a path in node-path form.
    int FindPath(const QString &path);
    QString GetNodePath(Forms::Node *CurNode);
    static QString strImage(quint32 dwDisplayType, quint32 dwType);
    double Toolbar1_v_width() const;

    // Handlers, public so that the shell's keys and tests can run them.
    void TreeView1_DblClick();
    void showDetails(Forms::Node *node);
    void newFolder();
    void DeleteSelectedObject(int shift);
    void saveComment();
    void Toolbar1_ButtonClick(const QString &key);
    void cmdOK_Click();
    void cmdCancel_Click();
    void sizeToggle();

    const panelFiltr &BrowseFiltr() const { return m_filtr; }
    QString loadedComment() const { return m_loadedComment; }

    Forms::TreeView *TreeView1;
    Forms::ImageList *ImageList1;
    Forms::Label *Label1;
    Forms::TextBox *txtPath;
    Forms::PictureBox *Picture3;
    Forms::Toolbar *Toolbar2;
    Forms::Label *lblComments;
    QPlainTextEdit *txtDirinfo;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;
    Forms::Label *lblFiltr;
    Forms::PictureBox *Picture2;
    Forms::TextBox *txtTemplate;
    Forms::Toolbar *Toolbar1;
    Forms::Menu *mnuPopResize;
    Forms::Menu *mnuPopOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onLoad();
    void onActivate();
    void onResize();
    void onQueryUnload(int &Cancel, int UnloadMode);
    void onKeyDown(int &KeyCode, int Shift);
    void buildTopLevel();
    QString NodePath(Forms::Node *node) const;
    QString fileIconKey(const QString &folder, const QString &name);
    void enumerate(Forms::Node *node, const NetResource &container);
    void addDriveNodes();
    int archiveIndex(const QString &path) const;
    void showButtons();
    void layoutToolbar2(bool two);
    void setDirinfoGeometry(double left, double top, double width, double height);

    panelFiltr m_filtr;
    QString m_loadedComment;
    Forms::Node *m_detailsNode = nullptr;
    QHash<Forms::Node *, NetResource> m_resources;
    std::vector<std::unique_ptr<ArcFileTable>> m_archives;
    std::vector<QString> m_archivePaths;  // the archive file of each object
    std::vector<std::unique_ptr<ArcTreeView>> m_archiveViews;  // one view per archive object
};

} // namespace Dialogs
