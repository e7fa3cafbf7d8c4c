/*
 * Switches a shown letter between code pages without going back to its stored bytes. Text decoded
 * from page X was made by recode(X, 1), so recode(1, X) undoes it and recode(Y, 1) then decodes it
 * as Y. Code 1, Windows-1251, is the undecoded state and needs neither step. kChoices ties the
 * popup keys to these codes.
 */
#include "Perivo/LetterCodePages.h"

#include "Perivo/formats/PerivoMime.h"
#include "Quenta/cQuenta.h"

#include <iterator>

namespace LetterCodePages {


namespace {

const CodePageChoice kChoices[] = {
    {"win", "Windows-1251", 1, "Windows-1251"},
    {"koi", "КОИ-8", 3, "KOI8-r"},
    {"iso", "ISO-8859-5", 4, "ISO-8859-5"},
    {"dos", "DOS-866", 2, "DOS-866"},
    {"utf-8", "UTF-8", 5, "UTF-8"},
};

QString recode(const QString &s, int src, int dest)
{
    return cQuenta::instance().Recode(s, Code(src), Code(dest));
}

} // namespace

const CodePageChoice *codePages(int *count)
{
    *count = int(std::size(kChoices));
    return kChoices;
}

const CodePageChoice *codePageByKey(const QString &key)
{
    for (const auto &c : kChoices)
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

QString htmlCodePageKey(const QString &HTMLCodePage)
{
    const QString n = HTMLCodePage.toLower();
    if (n == u"koi8-r")
        return QStringLiteral("koi");
    if (n == u"iso-8859-5")
        return QStringLiteral("iso");
    if (n == u"dos-866")
        return QStringLiteral("dos");
    if (n == u"windows-1251" || n == u"windiws-1251")
        return QStringLiteral("win");
    if (n == u"utf-8")
        return QStringLiteral("utf-8");
    return {};
}

QString recodeHtml(const QString &document, const QString &HTMLCodePage, const QString &target, QString *newName)
{
    const CodePageChoice *t = codePageByKey(target);
    if (!t)
        return document;
    // Set before the early returns below, so the name changes even when the text does not. An
    // unknown target leaves newName untouched.
    if (newName)
        *newName = QString::fromLatin1(t->name);
    if (t->code == 1) {
        // Shown undecoded: only a known decoded page is undone.
        const QString key = htmlCodePageKey(HTMLCodePage);
        const CodePageChoice *cur = codePageByKey(key);
        // A name outside the table gives key "" and no entry, so the document is returned
        // unchanged.
        if (!cur || cur->code == 1)
            return document;
        return recode(document, 1, cur->code);
    }
    const int cur = PerivoMime::GetCPfromStr(HTMLCodePage);
    QString doc = document;
    if (cur > 1)
        doc = recode(doc, 1, cur);
    // From ISO-8859-5 to KOI8-r this makes recode(1, 4) above, then recode(3, 1) here.
    return recode(doc, t->code, 1);
}

QString recodeText(const QString &text, int curCode, const QString &target)
{
    const CodePageChoice *t = codePageByKey(target);
    if (!t)
        return text;
    QString s = text;
    if (curCode > 1)
        s = recode(s, 1, curCode);
    if (t->code != 1)
        s = recode(s, t->code, 1);
    return s;
}

} // namespace LetterCodePages
