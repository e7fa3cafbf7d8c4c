#pragma once
// The template chooser "Выбор шаблона" / "Создание шаблона": the folders and templates of one
// folder of the templates tree at a time under their display names, a preview of the selected
// template, and the folder and template commands (new folder, rename, recycle bin, delete).
// The window never leaves its root: neither by navigation nor by a typed name. Answers the
// named dialog "frmSelectFile" (arguments Root, Action, FilePath; answer OK, FilePath).

#include "Platform/Forms/Form.h"

#include <QString>

#include <memory>
#include <utility>

class NewNameTable;
class QTextEdit;

namespace Forms {
class CommandButton;
class ImageList;
class ListItem;
class ListView;
class PictureBox;
class TextBox;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

enum SelectFileAction { ActionOpen = 0, ActionSave = 1 };

class frmSelectFile : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelectFile(QWidget *owner = nullptr);
    ~frmSelectFile() override;

    QString Root;            // Windows path of the templates root
    QString rPath;           // the folder on view, relative to Root ("" the root itself)
    int Action = ActionOpen;
    QString FilePath;        // the proposed full path; after OK the chosen one, else ""
    bool OK = false;

    Forms::ListView *ListView1 = nullptr;
    QTextEdit *DHTMLEdit1 = nullptr;  // the preview
    Forms::TextBox *txtName = nullptr;
    Forms::TextBox *txtExt = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::CommandButton *cmdCancel = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;

    // The full path of the folder on view.
    QString GetPath() const;

    void Form_Activate();
    void Form_Resize();
    void Form_KeyUp(int KeyCode, int Shift);
    void ListView1_ItemClick();
    void ListView1_DblClick();
    // True when the key was taken (Home).
    bool ListView1_KeyDown(int KeyCode, int Shift);
    void Toolbar1_ButtonClick(const QString &key);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Registers the named dialog "frmSelectFile".
    static void registerWindow();

private:
    void ShowTemplateFolder();
    qint32 SelectedEntryNumber() const;
    void selectAfterListing(const QString &folderOnDisk);
    void selectIndex(int index);
    // The selected item's index, 0 for none.
    int selectedIndex() const;
    // The selected object's name and extension on disk.
    void selectedOnDisk(QString &name, QString &ext) const;
    void preview(const QString &path);
    bool keepsInsideRoot(const QString &relative) const;

    std::unique_ptr<NewNameTable> m_names;
    qint32 m_pathNumber = 0;
    bool m_activated = false;
    // Listings made so far, and the listing and selected index when the last key went down.
    int m_listings = 0;
    std::pair<int, int> m_keyFrom{-1, 0};
};

} // namespace PerivoWindows
