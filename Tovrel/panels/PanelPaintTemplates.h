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

namespace Forms {
class ImageList;
class ListView;
} // namespace Forms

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

} // namespace WorkProp
