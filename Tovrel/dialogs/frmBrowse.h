#pragma once
// frmBrowse: the shell's folder browser "Выбор папки", one instance per program. Callers set
// the caption and the public variables, show it modally, read OKFlag / cFlag, Path (and for a
// panel the filter buttons and txtTemplate), then unload it. The tree is the common library's
// folder browser (Quenta::FolderBrowser) in the shell's profile: project trees are those of
// Form1.prj, display names come from NewNameTable, archives open through Druve.

#include "Quenta/windows/FolderBrowser.h"
#include "Quenta/panelFiltr.h"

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

class frmBrowse : public Quenta::FolderBrowser {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget *owner = nullptr);
    ~frmBrowse() override;

    // The program's one instance.
    static frmBrowse &instance();

    // Public variables (they keep their values between showings); Root, ShowFiles,
    // ShowHidden, ShowPrinters, ShowArchives and lPath are the tree's.
    QString Path;
    bool OKFlag = false;
    bool cFlag = false;
    qint16 panelNumber = 0;

    double Toolbar1_v_width() const;

    // Handlers, public so that the shell's keys and tests can run them.
    void showDetails(Forms::Node *node) { TreeView1_NodeClick(node); }
    void newFolder() { CreateFolderInSelected(); }
    // Path becomes the parent folder of the object.
    void DeleteSelectedObject(int shift) { DeleteSelectedNode(shift); }
    void saveComment() { saveComments(); }
    void Toolbar1_ButtonClick(const QString &key);
    void cmdOK_Click();
    void cmdCancel_Click();
    void sizeToggle() { toggleSize(mnuPopResize); }

    const panelFiltr &BrowseFiltr() const { return m_filtr; }
    QString loadedComment() const { return shownComment(); }

    Forms::TreeView *TreeView1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::Label *Label1 = nullptr;
    Forms::TextBox *txtPath = nullptr;
    Forms::PictureBox *Picture3 = nullptr;
    Forms::Toolbar *Toolbar2 = nullptr;
    Forms::Label *lblComments = nullptr;
    QPlainTextEdit *txtDirinfo = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::CommandButton *cmdCancel = nullptr;
    Forms::Label *lblFiltr = nullptr;
    Forms::PictureBox *Picture2 = nullptr;
    Forms::TextBox *txtTemplate = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::Menu *mnuPopResize = nullptr;
    Forms::Menu *mnuPopOK = nullptr;

private:
    void onLoad();
    void onActivate();
    void onResize();
    void onQueryUnload(int &Cancel, int UnloadMode);
    void onKeyDown(int &KeyCode, int Shift);
    void setDirinfoGeometry(double left, double top, double width, double height);

    static constexpr double kDesignWidth = 7515, kDesignHeight = 4680;
    panelFiltr m_filtr;
    bool m_activated = false;  // the activation steps ran in this showing
};

} // namespace Dialogs
