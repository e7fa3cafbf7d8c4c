#pragma once
// The letter list of the mail client: the letters of a folder newest first, the packs (the packs
// node, the head of the recycle bin) or one pack's letters. A click shows the item in the letter
// view; a double-click or Enter opens it; Shift+Enter lists a pack's letters. Its two context
// menus with pictures file letters and packs into projects and packs.

#include "Platform/Forms/Form.h"

#include <QList>

#include <functional>

namespace Dao {
class DataControl;
}

namespace Forms {
class ImageList;
class ListItem;
class ListView;
class PopupMenu;
}

namespace Email {

class MDIForm1;
class frmFolders;
class frmText;

class frmList : public Forms::Form {
    Q_OBJECT
public:
    frmList(MDIForm1 &main, frmFolders &folders, frmText &text, QWidget *parent);
    ~frmList() override;

    Forms::ListView *ListView1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::ImageList *imlMenu = nullptr;
    Dao::DataControl *Data1 = nullptr;      // Accounts
    Dao::DataControl *Data2 = nullptr;      // the packs of the view
    Dao::DataControl *DataRules = nullptr;  // the sort run's rules
    Forms::PopupMenu *mnPop = nullptr;      // letters
    Forms::PopupMenu *mnPopPack = nullptr;  // packs

    double ColPrjDefwidth = 2500;
    double ColPackDefwidth = 2500;
    qint32 PackNumber = 0;
    QString PackProject;

    // The number of pack items at the head of the list (the list's tag).
    int packItems() const;
    // Empties the list (tag "0").
    void clearList();
    // Appends an item per pack of Data2's records (in the bin only the deleted ones and those
    // holding deleted letters) and writes "Всего пачек: n" to the status bar; the number added.
    qint32 readPacks(bool deletedOnly);
    // Appends one letter item per record of the letter view's data, last record first.
    void RereadData();
    // The key of the letter an item stands for; 0 for a pack.
    qint32 letterKey(const Forms::ListItem *item) const;

    void Form_Load();
    void Form_Activate();
    void ListView1_ItemClick(Forms::ListItem *item);
    void ListView1_DblClick();
    void ListView1_KeyDown(int &KeyCode, int Shift);
    void ListView1_MouseUp(int Button, int Shift, double x, double y);
    // Shows the letter the view's data stands on and starts its read marking.
    void ReloadMsg();
    // Repeats the folder click and selects item Index (the last when fewer remain).
    void LvwRefresh(int Index);

    void mnPop_Click(int number);
    void mnPopPack_Click(int number);
    void mnuPopAVP_Click();
    void mnuPopSelectFolder_Click();
    void mnuPopSelectPack_Click();
    void mnuPopAddAddrBook_Click();
    void mnuPopNoSort_Click();
    void mnuPopNoPack_Click();
    // The letters of the pack listed (Shift+Enter on a pack) anew, the letter at index (or the
    // nearest) selected and shown.
    void relistPack(int index);
    void mnuPopArc_Click();
    void mnuPopPackProp_Click();
    void mnuPopPackArc_Click();
    void mnuPopPackRemove_Click();
    // The selected letter's subject, sender and recipients read in code page code (cQuenta codes).
    void RecodeListTexts(int code);

    // Writes 1..n as text into column ColNumber (1-based) of items 1..n.
    static void RenumLvwItems(Forms::ListView &list, int ColNumber);
    // A letter row's bold type: its text and sub-items but the last one it has (the pack name
    // when written, else the attachment mark), which keeps its own.
    static void SetListItemBold(Forms::ListItem &item, bool bold);

private:
    void BuildLetterMenu();
    void BuildPackMenu();
    int menuPicture(const char *key) const;
    void layoutChildren();
    // The selected item's number, 0 without one.
    int selectedIndex() const;
    // Runs a command on the selected item, database errors to the error box of context; when
    // body returns true the list is shown again at the item's place.
    void command(const char *context, const std::function<bool()> &body);
    // The question of a command, OK and Cancel, Cancel preselected; true for OK.
    static bool confirmed(const QString &question);
    // The folder browser under the projects root, opened on path; empty after Cancel.
    QString browseProject(const QString &path, bool *cancelled);
    MDIForm1 &m_main;
    frmFolders &m_folders;
    frmText &m_text;
    QList<qint32> m_rowKeys;  // the letter items' keys, in list order after the packs
};

} // namespace Email
