#pragma once
// Small pieces the address book's windows share.

#include "Platform/Forms/Picture.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class Mirvane;

class AbList;
namespace Dao {
class DataControl;
}
namespace Forms {
class CommandButton;
class Form;
class ImageList;
class ListView;
}

namespace AbWindow {

// A picture of the icon theme (the first of the blank-separated names it has), else a framed
// square with the first letter of fallback.
Forms::Picture picture(const char *names, const QString &fallback, int size = 16);

// Puts the items of a filled list into a list view (its items cleared first): texts, picture
// keys, tags, sub-items and the selection; with items and none selected by the filler, the
// first is selected. Thumbnails the filler made (keys missing from images) are added to
// images under their keys.
void show(AbList &list, Forms::ListView *view, Forms::ImageList *images = nullptr);

// The items a list view shows, as a filler's list: texts, picture keys, tags and the selection
// (for the library's routines that work on the items the user sees).
void take(Forms::ListView *view, AbList &list);

// Whether the control's recordset holds a row, wherever it stands now (also at its end).
bool anyRow(Dao::DataControl &c);
// Moves to the first row and finds the criterion; whether a row matched.
bool findRow(Dao::DataControl &data, const QString &criteria);

// F11 turns a normal window maximised and back (a minimised one stays); when the window
// unloads, the item painter's hook on it is released.
void connectFrame(Forms::Form *form, std::unique_ptr<Mirvane> &painter);

// The OK and "Отмена" buttons of a window ("Отмена" also on Esc) at their places (twips: left,
// top, width, height). With cancelled given, each click sets it (OK false, "Отмена" true) and
// hides the window; without it the window connects the clicks itself.
void okCancel(Forms::Form *form, Forms::CommandButton *&ok, Forms::CommandButton *&cancel, const QRectF &okPlace,
              const QRectF &cancelPlace, bool *cancelled = nullptr);

// Runs a command of a window; a database error goes to the library's error box with context.
void guarded(const QString &context, const std::function<void()> &command);

} // namespace AbWindow
