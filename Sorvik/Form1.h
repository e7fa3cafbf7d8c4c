#pragma once
// A panel of the letter manager: one place of the mail database (the list of roots with the
// letters of no project, a project folder, or an open pack) in a list under a title strip. The
// list's items are told apart by their icon key: "CloseFold" a root (tag 1 or 2) or a folder
// (tag: its display-name entry, when it has one), "Root" ".", "PTree" ". ..", "DirUp" "..",
// "Relative" (tag: the link's number), "Pack"/"PackDel" (tag: the pack's number), "ReturnFolder"
// ".." inside a pack, and the letters by their mail folder (tag: the letter's key).

#include "Platform/Forms/Form.h"
#include "Sorvik/SorvikPlaces.h"

#include <memory>

class NewNameTable;
class Relatives;
namespace Dao {
class DataControl;
}
namespace Forms {
class Label;
class ListItem;
class ListView;
class Image;
}

namespace Sorvik {

class MDIForm1;

class Form1 : public Forms::Form {
    Q_OBJECT
public:
    Form1(MDIForm1 &main, int side, QWidget *parent);
    ~Form1() override;

    // The place: side 0 left, 1 right; the root it lies under; the project key of its folder
    // (empty at the list of roots); the open pack (0 none).
    int mySide = 0;
    int tRoot = InsRoot;
    QString rProject;
    qint32 PackNumber = 0;
    // Set by the other panel just before it changes this one's size.
    bool fNoResize = false;

    // Lists the place again under the shared filter, shows the selected item on the preview
    // and sets the captions.
    void Navigate();
    void SetCaption();
    // Selects the item with this icon key and text alone and brings it into view (no
    // selection event follows).
    void SelectItem(const QString &iconKey, const QString &text);
    // The item selection: the preview shows the item and this panel becomes the active one.
    void ListView1_ItemClick(Forms::ListItem *item);
    // Opens the selected item: a root, a folder, a project chosen in the folder browser, a
    // relative, a pack, or the way back out of one.
    void ListView1_DblClick();
    // Enter, Ctrl+F6, Shift+F7, F11, Tab, Esc, Home, F5, F6, F8/Delete (shift as a whole value).
    void ListView1_KeyDown(int &KeyCode, int &Shift);
    // The item under the pointer described in the main window's status bar.
    void ListView1_MouseMove(int Button, int Shift, double x, double y);
    void ListView1_GotFocus();
    // The on-disk name of a folder item (its display-name entry's, when its tag names one).
    QString GetWinNamefromListitem(const Forms::ListItem *item);
    // The operations toolbar's button pressed while this panel is active: "Move", "Copy",
    // "Recycle", "Del", "UnDelete", "Redistr", "NewPack", "NewDir".
    void Toolbar1_ButtonClick(const QString &key);
    // Deletes one composite project folder of the place and tells the mail database, only once
    // the folder is gone; false when it was not deleted.
    bool DeleteFolderItem(const Forms::ListItem *item, int shift);
    // Restores the selected recycled letters and deleted packs.
    void RestoreSelectedLetters();

    Forms::ListView *ListView1 = nullptr;
    Forms::Image *Image1 = nullptr;
    Forms::Label *lblTitle = nullptr;
    Dao::DataControl *DataLetters = nullptr;
    Dao::DataControl *DataPacks = nullptr;
    Dao::DataControl *DataAttach = nullptr;
    Dao::DataControl *DataRules = nullptr;
    // The relative-project links of the place's folder (one object per side for the program).
    Relatives &relatives();
    NewNameTable &names();

    MDIForm1 &main() const { return m_main; }

protected:
    // Tab and Shift+Tab on the list are keys of the panel, not a move of the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resizePanel();
    // The left panel resized by the user: the right panel and the preview follow.
    void resizedByUser(QSize size);
    // Navigate, then the item of that kind and text selected alone.
    void relist(const QString &iconKey, const QString &text);
    // After a double-click: the preview cleared for an empty list, else showing the selection.
    void showSelection();
    void clearPreview();
    // The operations on the selected items (copy and move into the other panel's place).
    void copySelected();
    void moveSelected();
    void deleteSelected(int shift);
    void disbandSelected();
    void newPack();
    void newDir();
    QList<Forms::ListItem *> selectedItems() const;
    // This panel listed again with ".." of that kind selected; the other one too after copy
    // and move.
    void relistUp(const QString &iconKey = QStringLiteral("DirUp"));
    MDIForm1 &m_main;
    std::unique_ptr<NewNameTable> m_names;
    QWidget *m_rightEdge = nullptr;
    QWidget *m_bottomEdge = nullptr;
};

// The list builders of a panel's place, under the main window's filter.
void ListRoot(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1);
void ListRelatives(Relatives &relatives, const QString &rProject, int tRoot, Forms::ListView *ListView1);
void ListPacks(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1,
               Dao::DataControl &data);
void ListLetters(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1,
                 Dao::DataControl &data, qint32 packNumber);
// Positions the record set on the letter or pack; false (after saying so, for a record set that
// has rows) when it is not there.
bool FindLetter(Dao::DataControl &data, qint32 key);
bool FindPack(Dao::DataControl &data, qint32 packNumber);

} // namespace Sorvik
