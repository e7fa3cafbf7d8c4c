#pragma once
// The code pages a letter window offers for its text and HTML views: the popups' choices and
// the recoding of a shown text or HTML document from one choice to another.

#include <QString>

namespace LetterCodePages {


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

} // namespace LetterCodePages
