#pragma once
// The letter view's logic without windows: the code-page choices of its text and HTML views and
// the three delete buttons of its bottom strip.

#include <QString>

class Perivo;

namespace Dao {
class DataControl;
}

namespace LetterView {

// The code-page choices of both popups: key, caption, code of cQuenta::Recode, the name the
// HTML view's code page takes.
struct CodePageChoice {
    const char *key;
    const char *caption;
    int code;
    const char *name;
};
// "win", "koi", "iso", "dos", "utf-8" in the popups' order.
const CodePageChoice *codePages(int *count);
const CodePageChoice *codePageByKey(const QString &key);

// The popup item checked for the HTML view's code page name (any case; "windiws-1251" counts as
// Windows-1251); "" for a name outside the table.
QString htmlCodePageKey(const QString &HTMLCodePage);

// The HTML document after the code-page command with key target: undone from the code page it
// was decoded from (cur, a code of Recode; 0 or 1 undo nothing), then decoded from target ("win"
// decodes nothing). The name HTMLCodePage takes comes back in newName.
QString recodeHtml(const QString &document, const QString &HTMLCodePage, const QString &target, QString *newName);
// The same for the text view: undone from curCode (a code of Recode, 0 for none) and decoded
// from the target's code.
QString recodeText(const QString &text, int curCode, const QString &target);

// The delete buttons: 1 to the recycle bin (restore there), 2 deleted for good with all its rows
// after the question every delete for good asks, 3 out of the shown pack (the letter keeps its
// place in the pack's project). Data1 is refreshed where the view moves on. False when nothing
// changed (no current letter, the letter is missing, the question was declined).
struct DeleteRequest {
    int index = 0;
    bool inRecycleBin = false;
    qint32 packNumber = 0;   // the shown pack (index 3)
    QString packProject;     // its project ("" for none)
    bool insArc = false;     // the main window's archive flag
};
bool cmdDel(Perivo &perivo, Dao::DataControl &Data1, const DeleteRequest &request);

} // namespace LetterView
