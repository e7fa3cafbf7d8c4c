#pragma once
// The popup menu of a letter window's part list: "Сохранить", "Удалить", "Проверить на вирусы"
// and "Просмотр HTML кода" (keys Save, Delete, AVP, HTML), shown on the list's right click with
// the HTML item enabled only for an HTML page.

#include <QObject>

namespace Forms {
class ImageList;
class ListView;
class PopupMenu;
} // namespace Forms

namespace PerivoWindows {

// The menu owned by parent over list; images (may be null) gives the pictures "Save", "Del"
// and "AVP" where it holds them.
Forms::PopupMenu *createPartMenu(QObject *parent, Forms::ListView *list, Forms::ImageList *images = nullptr);
// The list's mouse-up: the right button with no Shift, Ctrl or Alt over a list that is not
// empty shows the menu at x, y (twips).
void popUpPartMenu(Forms::PopupMenu &menu, Forms::ListView &list, int Button, int Shift, double x, double y);

} // namespace PerivoWindows
