/*
 * Converts the letter text between code pages and carries out the three delete commands, with no
 * window of its own. Both recode functions look the target up in one fixed table and work in two
 * steps: the shown text is turned back into the code page it was decoded from, then decoded again
 * from the chosen one, with code 1 (Windows-1251) as the meeting point. cmdDel checks that the
 * current letter still exists in the database, then either passes the work to Perivo or edits the
 * pack and project rows itself in a transaction.
 */
#include "Mail/Email/LetterView.h"

#include "Mail/MailDll/Perivo.h"
#include "Mail/MailDll/formats/PerivoMime.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/cQuenta.h"

namespace LetterView {

namespace {

// The order is that of the popups, while code is the number given to Recode, so the two differ:
// "dos" stands fourth but has code 2.
const CodePageChoice kChoices[] = {
    {"win", "Windows-1251", 1, "Windows-1251"},
    {"koi", "КОИ-8", 3, "KOI8-r"},
    {"iso", "ISO-8859-5", 4, "ISO-8859-5"},
    {"dos", "DOS-866", 2, "DOS-866"},
    {"utf-8", "UTF-8", 5, "UTF-8"},
};

QString recode(const QString &s, int src, int dest)
{
    // The numbers are cast straight to Code, so those in kChoices have to agree with the values
    // Recode expects.
    return cQuenta::instance().Recode(s, Code(src), Code(dest));
}

} // namespace

// Hands out the static table itself, so the caller must not free it; count is written without a
// check and must not be null.
const CodePageChoice *codePages(int *count)
{
    *count = int(std::size(kChoices));
    return kChoices;
}

// The match is exact and case-sensitive; an unknown or empty key gives nullptr, which callers have
// to test.
const CodePageChoice *codePageByKey(const QString &key)
{
    for (const auto &c : kChoices)
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

QString htmlCodePageKey(const QString &HTMLCodePage)
{
    // Lower-casing first lets the table's own name "KOI8-r" meet the literal "koi8-r" below.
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
    // Set before any conversion, so the name comes back even when the document is returned
    // unchanged; an unknown target leaves it untouched.
    if (newName)
        *newName = QString::fromLatin1(t->name);
    if (t->code == 1) {
        // Shown undecoded: only a known decoded page is undone.
        const QString key = htmlCodePageKey(HTMLCodePage);
        const CodePageChoice *cur = codePageByKey(key);
        if (!cur || cur->code == 1)
            return document;
        // Going to Windows-1251 needs just the undo step: with "UTF-8" on view this is
        // recode(document, 1, 5).
        return recode(document, 1, cur->code);
    }
    const int cur = PerivoMime::GetCPfromStr(HTMLCodePage);
    QString doc = document;
    // Codes 0 and 1 mean that no decoding was applied, so there is nothing to undo.
    if (cur > 1)
        doc = recode(doc, 1, cur);
    return recode(doc, t->code, 1);
}

// With curCode 5 and target "koi" the text goes 1 to 5, restoring the undecoded form, then 3 to 1.
// With curCode 3 and target "win" just the first step, 1 to 3, runs. An unknown target returns the
// text as it came.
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

// Database errors raised as VbError inside the outer try are reported through msgError and turned
// into false; other exceptions pass on to the caller.
bool cmdDel(Perivo &perivo, Dao::DataControl &Data1, const DeleteRequest &request)
{
    Dao::Recordset &cur = Data1.recordset();
    if (!cur.isValid() || !cur.isOpen() || cur.eof() || cur.bof())
        return false;
    const qint32 key = perivo.NullConvLng(cur.value(QStringLiteral("key")));
    const QString num = QString::number(key);
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName());
        Dao::Recordset letter = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num,
                                                 Dao::dbOpenDynaset);
        // A DAO recordset is empty when eof and bof are both true, so the letter may be gone
        // although Data1 still stands on it.
        const bool found = !(letter.eof() && letter.bof());
        letter.Close();
        if (!found) {
            db.Close();
            Boxes::MsgBox(QStringLiteral("Письмо №") + num + QStringLiteral(" не найдено в базе!"), Boxes::vbCritical);
            return false;
        }
        switch (request.index) {
        case 1:
            // The database opened for the existence check is closed before Perivo works on the
            // letter.
            db.Close();
            if (request.inRecycleBin)
                perivo.RestoreLetter2(key);
            else
                perivo.DeleteLetter2(key, {}, false, 0, 0);
            Data1.Refresh();
            return true;
        case 2:
            db.Close();
            // The second button, Cancel, is the default, so a hasty Enter declines and nothing is
            // deleted.
            if (Boxes::MsgBox(QStringLiteral("Удалить без возможности восстановления?"),
                              Boxes::vbOKCancel | Boxes::vbExclamation | Boxes::vbDefaultButton2) != Boxes::vbOK)
                return false;
            // Files, project links and pack items go with the letter, in one transaction.
            perivo.DeleteLetter(Data1, nullptr, 1);
            return true;
        case 3: {
            // Removing the letter from the pack and adding its project link succeed or fail
            // together; otherwise a failed insert could leave the letter out of both.
            db.BeginTrans();
            try {
                db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Pack_N=") + QString::number(request.packNumber)
                           + QStringLiteral(" AND Msg_N=") + num);
                bool added = false;
                if (!request.packProject.isEmpty()) {
                    const QString where = QStringLiteral("[Obj ID]=") + num + QStringLiteral(" AND ObjType=0 AND Project=")
                                          + JetSql::quote(request.packProject) + QStringLiteral(" AND InsArcPrj=")
                                          + perivo.strBoolean(request.insArc);
                    Dao::Recordset links = db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE ") + where,
                                                            Dao::dbOpenDynaset);
                    // The link is inserted only when no row has the same letter, project and
                    // archive flag, which avoids duplicates.
                    if (links.eof() && links.bof()) {
                        links.Close();
                        db.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (")
                                   + num + QStringLiteral(", 0, ") + JetSql::quote(request.packProject) + QStringLiteral(", ")
                                   + perivo.strBoolean(request.insArc) + u')');
                        added = true;
                    }
                }
                db.CommitTrans();
                db.Close();
                // When the project link already existed, Data1 is not refreshed, yet the result is
                // still true.
                if (request.packProject.isEmpty() || added)
                    Data1.Refresh();
            } catch (...) {
                // Undoes both statements and closes the database before the error travels to the
                // outer handler.
                db.Rollback();
                db.Close();
                throw;
            }
            return true;
        }
        default:
            db.Close();
            return false;
        }
    } catch (const Vb::VbError &e) {
        perivo.msgError(e, QStringLiteral("frmText.cmdDel_Click"));
        return false;
    }
}

} // namespace LetterView
