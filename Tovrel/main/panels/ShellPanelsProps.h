#pragma once
// The renames and the properties of the panels' objects, and the context menu's states: what
// the commands "Переименовать", "Свойства" and "О Проекте" do to the focused row of a panel by
// its kind. The panels hold one (ShellPanels::props); it acts on their rows and state.

#include <QString>

class Form1;
class ShellPanels;

namespace Forms {
class ListItem;
}

class ShellPanelsProps {
public:
    ShellPanelsProps(ShellPanels &panels, Form1 &form) : m_panels(panels), m_form(form) {}
    ShellPanelsProps(const ShellPanelsProps &) = delete;
    ShellPanelsProps &operator=(const ShellPanelsProps &) = delete;

    // The commands of the context menu and of "Проекты" put into the panels' command tables.
    void connectProps();
    void mnuPopProp_Click();
    // The rename command of the context menu, the toolbar and "Проекты" (Shift+F6): RenamePrj of
    // the active panel.
    void mnuPopRename_Click();
    // Renames the selected row of panel 1..4 by its kind: files, folders, the project roots and
    // FTP works on disk (under a display name where the disk cannot carry the typed one), works,
    // relatives, plans, packages, packs and address-book objects where they keep their names.
    // Links follow a moved folder only after the move succeeded.
    void RenamePrj(int index);
    // Just before the context menu shows: the object items enabled by the focused row, the
    // archive items' captions in both menus and the backup item by the view window's root.
    void EnablePopItems();
    // "О Проекте": the project information window on the comment of the focused row of the view
    // window (a project, relative, package, shortcut or URL file).
    void mnuPopAboutSelPrj_Click();
    // After a folder of panel index moved on disk: the relatives' links and the databases'
    // project keys follow it (the view window under its normal root only).
    void followRenamedFolder(int index, const QString &kind, const QString &oldPath, const QString &newPath);
    // The windows of a file's or folder's properties ("frmFileProp"), of a relative link
    // ("frmRelativeProp"), of a project's comment ("frmAboutPrj") and the file picker of the
    // work properties window ("frmSelectWorkFiles"), registered once.
    static void registerObjectPropertiesWindow();

private:
    // One rename on disk, step by step (ShellPanelsProps.cpp).
    struct DiskRename;
    void renameDiskObject(int index, Forms::ListItem *item, const QString &kind);
    void renameOwnObject(int index, Forms::ListItem *item, const QString &kind);
    void renamePack(Forms::ListItem *item);
    void renameAddressBookObject(Forms::ListItem *item, const QString &kind);
    void propsWork(int index, Forms::ListItem *item);
    void propsRelative(Forms::ListItem *item);
    void propsPack(int index, Forms::ListItem *item);
    void propsAddressBook(int index, Forms::ListItem *item, const QString &kind);
    void propsFile(int index, Forms::ListItem *item, const QString &folder);
    void showObjectProperties(const QString &path);

    ShellPanels &m_panels;
    Form1 &m_form;
};
