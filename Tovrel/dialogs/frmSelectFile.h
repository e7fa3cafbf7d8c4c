#pragma once
// frmSelectFile: the file picker "Выбор файлов" of the work properties. The caller sets Path (an
// existing folder without a trailing backslash), shows the picker modally and, unless Cancel,
// reads the names of ListView2 (bare file names, in list order).

#include "Platform/Forms/Form.h"
#include "Tovrel/panels/PanelNav.h"

namespace Forms {
class CommandButton;
class ImageList;
class ListView;
class Node;
class Toolbar;
class TreeView;
} // namespace Forms

namespace Dialogs {

class frmSelectFile : public Forms::Form {
    Q_OBJECT
public:
    // images: the template image list of the work properties ("Any_File" and the icons fetched
    // so far); null gives the picker a list of its own.
    explicit frmSelectFile(Forms::ImageList *images = nullptr, QWidget *owner = nullptr);

    QString Path;
    bool Cancel = true;
    qint32 stIndex = 0;

    // The folder whose files are listed (Dir1.Path, under the picker's folder); a new folder
    // refills the list, a missing one is reported and the list kept.
    QString Dir1Path() const { return m_dir1Path; }
    void setDir1Path(const QString &path);
    void Dir1_Change();
    void TreeView1_NodeClick(Forms::Node *node);
    void moveRight();
    void moveLeft();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Gives the items now visible (from stIndex on) their file icons.
    void IconsForVisibleItems();
    // The full list's first item selected and current, the visible items' icons, the column
    // fitted (after every filling and on activation).
    void FileListToTop();
    // The names chosen, in list order.
    QStringList chosen() const;
    QString nodeFolder(Forms::Node *node) const;

    Forms::TreeView *TreeView1;
    Forms::ListView *ListView1;
    Forms::ListView *ListView2;
    Forms::Toolbar *Toolbar1;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;
    Forms::ImageList *ImageList1;

private:
    void onLoad();
    void onResize();
    QString iconKeyOf(const QString &name) const;

    Forms::ImageList *m_images;
    QString m_dir1Root, m_dir1Path;
    PanelNav::FolderModel m_dir1{m_dir1Root, m_dir1Path, [this] { Dir1_Change(); }};
};

} // namespace Dialogs
