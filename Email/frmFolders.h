#pragma once
// The folder tree of the mail client: five mail folders and the packs node. A node click is the
// one refresh of what is on show: it fills the letter list for the folder, points the letter
// view at its letters and sets the main window's buttons.

#include "Platform/Forms/Form.h"

namespace Forms {
class ImageList;
class Node;
class TreeView;
}

namespace Email {

class MDIForm1;

class frmFolders : public Forms::Form {
    Q_OBJECT
public:
    explicit frmFolders(MDIForm1 &main, QWidget *parent);

    Forms::TreeView *TreeView1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;

    // The folder on show: the image key of the selected node ("" without one).
    QString folderKind() const;
    // Rebuilds the list and the view for node (callers pass the selected node). Errors go to
    // the error box.
    void TreeView1_NodeClick(Forms::Node *node);
    // The sort result panel, while it is loaded, covers this window: its place and size.
    void placeSortReview();

private:
    void nodeClick(Forms::Node *node);
    void mailFolderClick(const QString &image);
    void packsClick(int rememberedPack);
    MDIForm1 &m_main;
};

} // namespace Email
