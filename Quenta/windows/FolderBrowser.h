#pragma once
// FolderBrowser: the folder browser's tree and what opening a node, a click on it, a new
// folder, a delete and the comments box do, shared by the common library's window behind
// OpenFolderDlg (Quenta::frmBrowse) and the shell's (Dialogs::frmBrowse). A window derives,
// builds its controls and hands them over with bindControls() together with its profile: which
// roots are project trees, where display names come from, how a listing error and a loaded
// comment read, what goes with a delete.
//
// The tree is filled lazily: a node gets its children the first time it is opened (double
// click, Enter, FindPath) and is never listed again. It shows the drives and the whole network
// (NetworkConnections, connected through LAN), or one root folder; archive files open like
// folders through the installed archive reader (BrowseArchives.h).

#include "Platform/Forms/Form.h"
#include "Quenta/BrowseArchives.h"
#include "Quenta/NetworkConnections.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/panelFiltr.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;

namespace Forms {
class CommandButton;
class ImageList;
class ImageList;
class Label;
class Menu;
class Node;
class TextBox;
class Toolbar;
class TreeView;
} // namespace Forms

namespace Quenta {

// One button of the filter toolbar: key, picture key, tooltip and the panelFiltr field it
// shows (none for "ApplyFiltr"); the mail and address-book buttons are the shell's only.
struct FilterButton {
    const char *key;
    const char *picture;
    const char *tip;
    bool panelFiltr::*field;
    bool shellOnly;
};
// In toolbar order.
const std::vector<FilterButton> &filterButtons();
// The pictures of the filter buttons and of the browsers' folder buttons ("NewFolder",
// "RecycleBin") by picture key, from the icon theme.
Forms::ImageList *filterPictures(QObject *owner);
// Inverts the flag of a toggle key ("ApplyFiltr" and unknown keys change nothing).
void toggleFilter(panelFiltr &filter, const QString &key);
// Presses each toggle button of the toolbar whose flag is True and releases the others.
void showFilter(Forms::Toolbar *toolbar, const panelFiltr &filter);

// The comments box: a multi-line text box in the shell, a text box in the common library.
class CommentBox {
public:
    virtual ~CommentBox() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual bool locked() const = 0;
    virtual void setLocked(bool locked) = 0;
    static std::unique_ptr<CommentBox> of(QPlainTextEdit *box);
    static std::unique_ptr<CommentBox> of(Forms::TextBox *box);
};

class FolderBrowser : public Forms::Form {
    Q_OBJECT
public:
    struct Profile {
        // Root is a tree of projects: its folders list their relative-project links and their
        // comments read "О проекте:".
        std::function<bool(const QString &root)> projectTree;
        // Display-name tables (empty: makeNameTable()).
        NameTableFactory nameTables;
        // The folder handed to Relatives (empty: its own default).
        std::function<QString()> appPath;
        // A loaded comment keeps the line break its file ends with (else it is dropped and
        // written again on saving).
        bool keepCommentBreak = false;
        // A saved comment counts as shown: leaving the box again without an edit writes nothing.
        bool rememberSavedComment = false;
        // A listing error reads "Ошибка № n в пп Navigate" + the description; otherwise the
        // description under the title "Ошибка в пп Navigate".
        bool numberedNavigateError = false;
        // A file's icon key carries the hidden mark before the image list is asked for it.
        bool hiddenMarkFirst = false;
        // An archive whose reading failed is read again when its node is opened again.
        bool retryUnreadArchive = false;
        // A new folder's name left empty (or cancelled) still gives the tree the focus; otherwise
        // the command ends at once.
        bool focusAfterNoName = false;
        // Before a delete, with the parent folder of the object.
        std::function<void(const QString &parentFolder)> deleting;
        // After an object was deleted, with its path.
        std::function<void(const QString &objectPath, bool folder, int shift)> deleted;
    };

    FolderBrowser(const QString &name, QWidget *owner);
    ~FolderBrowser() override;

    QString Root;
    bool ShowFiles = false;
    bool ShowHidden = false;
    bool ShowPrinters = false;
    bool ShowArchives = false;
    // The path of the node last opened.
    QString lPath;

    // The node-opening handler: fills the empty tree or lists the selected node.
    void TreeView1_DblClick();
    // Lists a folder into the selected node.
    void Navigate(const QString &folderPath);
    // Opens the tree down to a path in the form of the path box and selects its node.
    void FindPath(const QString &path);
    // The absolute path of the folder or file a node stands for.
    QString GetNodePath(Forms::Node *node) const;
    // The node's texts up to the top joined by "\", disk names standing in for display names.
    QString GetNodeTreePath(Forms::Node *node) const;
    static QString strImage(quint32 dwDisplayType, quint32 dwType);
    // The node-click handler: path box, comments, folder buttons, OK.
    void TreeView1_NodeClick(Forms::Node *node);
    void CreateFolderInSelected();
    // Shift: 1 Shift, 2 Ctrl, 4 Alt; Shift alone deletes without the recycle bin.
    void DeleteSelectedNode(int shift);
    // Writes the comments box when the user changed it.
    void saveComments();
    // The text the last node click put into the comments box.
    QString shownComment() const { return m_shownComment; }
    // F11 and "Развернуть": maximised and back; a minimised window stays as it is.
    void toggleSize(Forms::Menu *resizeItem);

protected:
    struct Controls {
        Forms::TreeView *tree = nullptr;
        Forms::ImageList *images = nullptr;
        Forms::TextBox *path = nullptr;
        Forms::Label *commentsLabel = nullptr;
        Forms::Toolbar *folderButtons = nullptr;  // "NewFolder" and "Delete"
        Forms::CommandButton *ok = nullptr;
        std::unique_ptr<CommentBox> comments;
    };
    // Takes the controls, wires the tree's events and fills the image list's predefined keys.
    void bindControls(Controls controls, Profile profile);
    // The window closes: archive readers, network records and nodes go.
    void releaseTree();

private:
    void fillEmptyTree();
    void addDriveNodes();
    void openFolderNode(Forms::Node *node, bool drive);
    void enumerate(Forms::Node *node, const NetResource &container);
    void openArchive(Forms::Node *node);
    int archiveIndex(const QString &path) const;
    bool splitArchivePath(const QString &path, QString &arcFile, QString &inner) const;
    QString fileIconKey(const QString &folder, const QString &name, bool hidden);
    void layoutFolderButtons(bool two);
    std::unique_ptr<QuentaNameTable> nameTable() const;
    bool systemFolder(const QString &path) const;

    Forms::TreeView *m_tree = nullptr;
    Forms::ImageList *m_images = nullptr;
    Forms::TextBox *m_path = nullptr;
    Forms::Label *m_commentsLabel = nullptr;
    Forms::Toolbar *m_folderButtons = nullptr;
    double m_folderButtonsFrame = 0;  // left edge of the frame the folder buttons sit in, in twips
    Forms::CommandButton *m_ok = nullptr;
    std::unique_ptr<CommentBox> m_comments;
    Profile m_profile;
    QString m_shownComment;
    Forms::Node *m_detailsNode = nullptr;
    QHash<Forms::Node *, NetResource> m_resources;
    struct OpenArchive {
        QString path;  // the archive file as the tree names it
        std::unique_ptr<BrowseArchive> reader;
    };
    std::vector<OpenArchive> m_archives;
};

} // namespace Quenta
