#pragma once
// The code-page popups of the letter windows' text and HTML views (Email's letter view, the
// viewer, Sorvik's preview): building a popup with its checked item, reading a choice, showing a
// view again under the chosen code page, the HTML source window. They act on what a view shows;
// nothing of the stored letter changes.

#include <QPoint>
#include <QString>

class Perivo;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace Forms {
class ImageList;
class PopupMenu;
} // namespace Forms

namespace Html {
class HtmlView;
}

namespace PerivoWindows::CodePageMenus {

struct MenuShape {
    Forms::ImageList *images = nullptr;
    int cpPicture = -1;        // picture of "Кодировка" in images, -1 none
    bool htmlSource = false;   // the separator and "Просмотр HTML кода" (key "HTMLcode")
    bool checkWin = false;     // "Windows-1251" checked when the popup is made
};

// A popup owned by parent and shown over owner: "Кодировка" (key "CP"), the HTML source item
// when asked, then the five code pages of LetterCodePages under "Кодировка".
Forms::PopupMenu *create(QObject *parent, QWidget *owner, const MenuShape &shape);

// The code-page key of the chosen item; "" for "Кодировка", the separator and any other item.
QString chosenCodePage(const Forms::PopupMenu &menu, int ItemNumber);
// Removes the marks of the five code-page items.
void clearChecks(Forms::PopupMenu &menu);
// Marks the code-page item key alone ("" or a key outside the table: none is marked).
void checkOnly(Forms::PopupMenu &menu, const QString &key);
// The code (of cQuenta::Recode) of the marked code-page item, 0 when none is marked.
int checkedCode(const Forms::PopupMenu &menu);
// The key of a code 1..5, "" for any other.
QString keyOfCode(int code);

// The text view shown again under key: what it shows is encoded back into curCode (0: left
// as it stands), then decoded under key. False, nothing changed, for a key outside the table.
bool recodeTextView(QPlainTextEdit &view, int curCode, const QString &key);
// The same for a text view whose code page is the menu's marked item: the mark moves to key.
void pickTextCodePage(Forms::PopupMenu &menu, QPlainTextEdit &view, const QString &key);
// The HTML view's document the same way from the code-page name codePage, which takes the new
// name; waits (bounded) for the view. False, nothing changed, while the view is loading or for
// a key outside the table.
bool recodeHtmlView(Html::HtmlView &view, QString &codePage, const QString &key);

// "Просмотр HTML кода": the view's document in the library's long-text window, editable; the
// text it hands back, edited or not, is what the view shows then.
void showHtmlSource(Perivo &perivo, Html::HtmlView &view);

// Pops menu up for a context-menu event of view at pos (pixels of the view): the point reduced
// modulo the view's size, placed from the view's corner in the menu's owner.
void popupOverView(Forms::PopupMenu &menu, const Html::HtmlView &view, QPoint pos);

} // namespace PerivoWindows::CodePageMenus
