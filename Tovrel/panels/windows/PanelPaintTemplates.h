#pragma once
// Template lists with file icons (module WorkProp): lists of file-name templates ("*.doc") or
// file names whose items get the icon of their file type or, for programs, icons, program
// shortcuts and shortcuts, of the file itself, lazily and once per list. Every item keeps the
// icon key "Any_File" (the generic picture, first of the list's small pictures); the icon it
// shows is set as its displayed picture, and the list's small pictures are its icon cache:
// "." + extension for a type, the lower-case name for one file. The text routines are plain;
// the list routines work on a list view whose SmallIcons begins with "Any_File".

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace Forms {
class ImageList;
class ListView;
class PictureBox;
} // namespace Forms

class QCheckBox;
class QListWidget;
class QPixmap;
class QPushButton;
class QTabWidget;
class QWidget;

namespace WorkProp {

// Semicolons become blanks, double quotes go, and the text is trimmed.
QString CleanTemplateText(const QString &text);
// The items a template text gives: cut at every ",", pieces untrimmed, empty ones kept; the
// empty (or blank) text gives "*.*".
QStringList TemplatePieces(const QString &templates);
// The templates a typed text adds: cut at every ",", trimmed, empty pieces left out.
QStringList TypedPieces(const QString &typed);
// The cache key of an item's icon: "." + the lower-case extension ("." alone without one), or
// the lower-case name for "exe", "ico", "pif" and "lnk"; ownFile tells which of the two.
QString IconKeyOf(const QString &itemText, bool *ownFile = nullptr);

// True when the picture list holds a picture under the key.
bool ImageListHasKey(const QString &key, const Forms::ImageList *list);
// Gives item n (from 1) its file icon, the file taken from the folder; nothing for an empty
// folder, a template with wildcards, a program on a drive that is no fixed disk, or a file
// without icon.
void SetItemFileIcon(int n, const QString &folder, Forms::ListView *list);
// SetItemFileIcon for every item, with the hourglass pointer meanwhile.
void RefreshTemplateIcons(const QString &folder, Forms::ListView *list);
// The items from start + 1 on that still show the generic picture get their icons, up to the
// first item whose left edge lies beyond the list's width (start then becomes the item before
// it); yields to the events once.
void IconsForVisibleItems(int &start, const QString &folder, Forms::ListView *list);
// Replaces the items by the template text's pieces; the icon cache is emptied.
void FillTemplateList(const QString &templates, Forms::ListView *list);
// The item texts joined by ",".
QString JoinListItems(Forms::ListView *list);
// Adds templates after the selected item (at the top without one): the pieces of the preset
// text, or of the typed answer of "Добавление шаблона" when it is empty; the last one added is
// selected and shown, and the list gets the focus.
void AddTemplateItem(const QString &folder, Forms::ListView *list, const QString &preset);
// Removes the selected item; the item that takes its place is selected and shown.
void DeleteSelectedListItem(Forms::ListView *list);

// The pictures of the work windows by image key ("CloseFold", "NoFolders", "NoTemplate",
// "UseTemplateforSubFolders", "TransparentFolder", "MyDoc", "Any_File", "Properties", "Copy",
// "Paste", "Help", and the works list editor's "Work", "GoUp", "GoDown", "lt", "Open", "New",
// "Close"): the theme's, or a lettered square where the theme has none; each made once.
QPixmap Picture(const QString &key);

// The flags chkChild, chkInChild and chkTransp with a picture of their state over the blanks
// that open their caption. A click on the picture toggles the flag (a grey one stays grey).
Forms::PictureBox *AddFlagPicture(QCheckBox *flag, const QString &pictureName);
// The picture of the flag's state ("CloseFold"/"NoFolders", "UseTemplateforSubFolders"/
// "NoTemplate", "TransparentFolder"/"MyDoc"), also as the flag's own picture when themed.
void ShowFlagPicture(QCheckBox *flag, Forms::PictureBox *picture, bool themed);

// A button of the work windows, of the kind the themed drawing takes.
QPushButton *Button(QWidget *parent, const char *name, const QString &text, const QString &tip);
// Hands the buttons and the tabs to the themed drawing, and the flags as buttons that draw the
// picture of their picture box, now hidden; each step on its own, a failure leaving the plain
// control.
void MakeThemed(std::initializer_list<QWidget *> buttons, QTabWidget *tabs,
                std::initializer_list<std::pair<QCheckBox *, Forms::PictureBox *>> flags);

// Path lists: one folder an item with the picture "CloseFold", several selectable, edited in
// place (commas dropped; an edit that leaves nothing is taken back).
void MakePathList(QListWidget *list);
void AddPathItem(QListWidget *list, const QString &path, int row);
// Inserts the folder after the current item (at the top of an empty list) as the only
// selected one.
void InsertPathAfterCurrent(QListWidget *list, const QString &path);
// Removes the selected folders from the last on while more than minimum remain; the current
// one is then selected. The list gets the focus.
void DeleteSelectedPaths(QListWidget *list, int minimum);
// Exchanges the current folder with the one step (-1, 1) away, which becomes current; nothing
// at the ends. The list gets the focus.
void MoveCurrentPath(QListWidget *list, int step);
QStringList PathTexts(const QListWidget *list);
// The selected folder, else the first; "" for an empty list.
QString SelectedPath(const QListWidget *list);
// The selected folders, in list order, as the clipboard's file list (the clipboard only
// emptied when none is selected). False, after the message, when the clipboard refused them.
bool CopySelectedPaths(const QListWidget *list);
// Appends the existing folders of the clipboard's file list; files and missing folders are
// skipped.
void PasteFolders(QListWidget *list);

} // namespace WorkProp
