// The recycle bin of letters and packs, removing a letter from one holder or for good, and
// disbanding a pack. A letter that leaves the database takes its Files, Projects and
// PackItems rows with it, in one transaction.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"

#include <vector>

using namespace PerivoDb;

namespace {

// Moves letters to the Recycle folder and back, removes them for good, and restores or disbands
// packs. Binning stores the old folder in OldMailFolder, and restoring reads it back from there.
// The lower-case helpers work on a database handed to them and leave the transaction to the
// caller, while the public methods open the database and report or pass on errors. Full removal in
// deleteLetter2 depends on a count of the project rows and pack links that still hold the letter.
// Restoring and disbanding run in several separate steps, so an early exit keeps what was already
// done.
const QString kRecycle = QStringLiteral("Recycle");

// An unknown key gives an empty recordset, so callers test both ends before they read a field.
Dao::Recordset letterRow(Dao::Database &db, qint32 key)
{
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num(key), Dao::dbOpenDynaset);
}

void letterMissing(qint32 key)
{
    Boxes::MsgBox(QStringLiteral("Письмо №") + num(key) + QStringLiteral(" не найдено в базе!"), Boxes::vbCritical, QStringLiteral("Perivo"));
}

void packMissing(qint32 n)
{
    Boxes::MsgBox(QStringLiteral("Пачка №") + num(n) + QStringLiteral(" не найдена в базе!"), Boxes::vbCritical, QStringLiteral("Perivo"));
}

qint64 countWhere(Dao::Database &db, const QString &sql)
{
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
    return countRows(rs);
}

} // namespace

// Must run inside the caller's transaction: the four deletes are separate statements, and an error
// between them would otherwise leave a letter without its attachments or links. It does not check
// whether a pack or project still holds the letter.
void Perivo::purgeLetter(Dao::Database &db, qint32 key)
{
    db.Execute(QStringLiteral("DELETE FROM Files WHERE N=") + num(key));
    // Letters and packs share the Obj ID column. Without ObjType=0, deleting letter 7 would also
    // take the project rows of pack 7.
    db.Execute(QStringLiteral("DELETE FROM Projects WHERE [Obj ID]=") + num(key) + QStringLiteral(" AND ObjType=0"));
    db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Msg_N=") + num(key));
    db.Execute(QStringLiteral("DELETE FROM Letters WHERE [key]=") + num(key));
}

// Deletes at most one link and returns how many remain for the object. With two rows the result is
// 1 after a match, and 2 when the path is blank or not found.
qint32 Perivo::deleteProjectRow(Dao::Database &db, qint32 objId, int objType, const QString &path, bool InsArcPrj)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=") + num(objId)
                                             + QStringLiteral(" AND ObjType=") + num(objType),
                                         Dao::dbOpenDynaset);
    qint64 n = countRows(rs);
    if (n == 0)
        return 0;
    if (blank(path))
        return qint32(n);
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("Project=") + lit(path) + QStringLiteral(" and InsArcPrj=") + strBoolean(InsArcPrj));
    if (!rs.NoMatch()) {
        rs.Delete();
        --n;
    }
    return qint32(n);
}

// With Shift 0 the letter goes to the bin; otherwise one holder lets go of it, and it is purged
// when none is left. The result is the number of remaining holders, so 0 covers a binned, an
// already binned, a missing and a purged letter alike.
qint32 Perivo::deleteLetter2(Dao::Database &db, qint32 Msg_N, const QString &rProject, bool InsArcPrj, qint32 Pack_N,
                             qint16 Shift)
{
    Dao::Recordset rs = letterRow(db, Msg_N);
    if (rs.eof() && rs.bof()) {
        letterMissing(Msg_N);
        return 0;
    }
    if (Shift == 0) {
        const QString old = NullConvStr(rs.value(QStringLiteral("MailFolder")));
        // A letter already in the bin keeps the folder it came from.
        if (Vb::TextEquals(old, kRecycle))
            return 0;
        rs.Edit();
        rs.setValue(QStringLiteral("MailFolder"), kRecycle);
        rs.setValue(QStringLiteral("OldMailFolder"), strConvNull(old));
        rs.Update();
        return 0;
    }
    // The recordset on this letter is closed first, since purgeLetter may delete the same row
    // further down.
    rs.Close();
    qint64 left = 0;
    // A pack number means leaving that pack, and rProject is then ignored. Example: a letter in
    // packs 3 and 5 with one project row leaves pack 3; left is 1 project row plus 1 remaining
    // link, 2 in all, so the letter stays.
    if (Pack_N != 0) {
        left = countWhere(db, QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=") + num(Msg_N)
                                  + QStringLiteral(" AND ObjType=0"));
        Dao::Recordset pi = db.OpenRecordset(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=") + num(Msg_N),
                                             Dao::dbOpenDynaset);
        qint64 n = countRows(pi);
        if (n > 0) {
            pi.MoveFirst();
            pi.FindFirst(QStringLiteral("Pack_N=") + num(Pack_N) + QStringLiteral(" and Msg_N=") + num(Msg_N));
            if (!pi.NoMatch()) {
                pi.Delete();
                --n;
            }
        }
        left += n;
    } else {
        // Without a pack number the project link is dropped instead, and the pack links are only
        // counted. A blank rProject removes no link, so a letter with any holder stays, while one
        // with none is purged below.
        left = countWhere(db, QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=") + num(Msg_N))
            + deleteProjectRow(db, Msg_N, objLetter, rProject, InsArcPrj);
    }
    if (left > 0)
        return qint32(left);
    purgeLetter(db, Msg_N);
    return 0;
}

// Wraps deleteLetter2 in a transaction. An error skips the commit, is shown to the user and also
// gives 0, so the result alone does not tell a purge from a failure.
qint32 Perivo::DeleteLetter2(qint32 Msg_N, const QString &rProject, bool InsArcPrj, qint32 Pack_N, qint16 Shift)
{
    try {
        Dao::Database db = openDb();
        DbCloser closer(db);
        Transaction t(db);
        const qint32 left = deleteLetter2(db, Msg_N, rProject, InsArcPrj, Pack_N, Shift);
        t.commit();
        return left;
    } catch (const Vb::VbError &e) {
        msgError(e, QStringLiteral("perivo\\DeleteLetter2"));
        return 0;
    }
}

// Acts on the current letter of the list. A Shift other than 0 purges it at once, whatever packs
// or projects hold it, where deleteLetter2 would remove just one holder.
void Perivo::DeleteLetter(Dao::DataControl &DataLetters, Dao::DataControl * /*dataAttach*/, qint16 Shift)
{
    try {
        Dao::Recordset &cur = DataLetters.recordset();
        if (!cur.isValid() || (cur.eof() && cur.bof()))
            return;
        const qint32 key = NullConvLng(cur.value(QStringLiteral("key")));
        {
            Dao::Database db = openDb();
            DbCloser closer(db);
            Transaction t(db);
            if (Shift == 0) {
                // The empty project and zero pack are never used, because Shift 0 returns before
                // the holders are looked at.
                deleteLetter2(db, key, {}, false, 0, 0);
            } else {
                Dao::Recordset rs = letterRow(db, key);
                const bool found = !(rs.eof() && rs.bof());
                rs.Close();
                if (!found)
                    letterMissing(key);
                else
                    purgeLetter(db, key);
            }
            t.commit();
        }
        // Stands after the inner block, so the list is read again once the change is committed.
        DataLetters.Refresh();
    } catch (const Vb::VbError &e) {
        msgError(e, QStringLiteral("perivo\\DeleteLetter"));
    }
}

// RS must already stand on the letter. False means that the user gave no folder name, and then
// nothing has been written. A letter with an empty OldMailFolder leads to the question, with Inbox
// offered as the answer.
bool Perivo::restoreLetterFolder(Dao::Recordset &RS)
{
    QString target = NullConvStr(RS.value(QStringLiteral("OldMailFolder")));
    // No folder to go back to: ask for one.
    if (target.isEmpty()) {
        target = Boxes::InputBox(QStringLiteral("Введите имя почтовой папки, в которую нужно восстановить сообщение"),
                                 QString(), QStringLiteral("Inbox"));
        if (target.isEmpty())
            return false;
    }
    RS.Edit();
    RS.setValue(QStringLiteral("MailFolder"), target);
    // The stored folder is used up and set to Null, so a later restore cannot pick up an outdated
    // one.
    RS.setValue(QStringLiteral("OldMailFolder"), QVariant());
    RS.Update();
    return true;
}

void Perivo::RestoreLetter(Dao::DataControl &DataLetters, Dao::DataControl * /*DataPacks*/)
{
    Dao::Recordset &cur = DataLetters.recordset();
    if (!cur.isValid() || (cur.eof() && cur.bof()))
        return;
    RestoreLetter2(NullConvLng(cur.value(QStringLiteral("key"))));
}

// Recordsets passed in are reused and their cursors move; for those left out, the method opens its
// own. Besides the letter, each pack that holds it and can be found gets its Deleted field
// cleared.
void Perivo::RestoreLetter2(qint32 MsgN, Dao::Recordset *RS, Dao::Recordset *RSPI, Dao::Recordset *RSPa)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    // These keep the method's own recordsets alive, since rs, pi and pa are references and may
    // point to them. They are declared after closer and are therefore destroyed before it.
    Dao::Recordset ownRs, ownPi, ownPa;
    Dao::Recordset &rs = RS && RS->isValid() ? *RS : (ownRs = letterRow(db, MsgN));
    Dao::Recordset &pi = RSPI && RSPI->isValid()
        ? *RSPI
        : (ownPi = db.OpenRecordset(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=") + num(MsgN), Dao::dbOpenDynaset));
    if (!FindLetterByKey(rs, MsgN)) {
        letterMissing(MsgN);
        return;
    }
    // No transaction here: the folder question must not hold the database locked.
    if (!restoreLetterFolder(rs))
        return;
    std::vector<qint32> packs;
    // The walk goes backwards because countRows leaves the cursor on the last row. With n = 3 it
    // steps back twice, and the i < n test prevents a step before the first row.
    for (qint64 n = countRows(pi), i = 1; i <= n; ++i) {
        // A PackItems recordset from the caller may also hold links of other letters.
        if (NullConvLng(pi.value(QStringLiteral("Msg_N"))) == MsgN)
            packs.push_back(NullConvLng(pi.value(QStringLiteral("Pack_N"))));
        if (i < n)
            pi.MovePrevious();
    }
    if (!packs.empty()) {
        Dao::Recordset &pa = RSPa && RSPa->isValid()
            ? *RSPa
            : (ownPa = db.OpenRecordset(QStringLiteral("Packs"), Dao::dbOpenDynaset));
        for (qint32 p : packs) {
            // A link to a pack that is gone is passed over after the message, and the other packs
            // are still restored.
            if (!FindPackByNumber(pa, p))
                continue;
            pa.Edit();
            pa.setValue(QStringLiteral("Deleted"), false);
            pa.Update();
        }
    }
}

void Perivo::RestorePack(Dao::DataControl &DataPacks, Dao::DataControl * /*DataLetters*/)
{
    Dao::Recordset &cur = DataPacks.recordset();
    if (!cur.isValid() || (cur.eof() && cur.bof()))
        return;
    RestorePack2(NullConvLng(cur.value(QStringLiteral("N"))));
}

// Brings back the binned letters first and clears the pack's Deleted field last, so the pack
// reappears only when every folder question was answered.
void Perivo::RestorePack2(qint32 PackNumber, Dao::Recordset *RS, Dao::Recordset *RSPI, Dao::Recordset *RSL)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset ownRs, ownPi, ownL;
    Dao::Recordset &rs = RS && RS->isValid()
        ? *RS
        : (ownRs = db.OpenRecordset(QStringLiteral("SELECT * FROM Packs WHERE N=") + num(PackNumber), Dao::dbOpenDynaset));
    if (rs.eof() && rs.bof()) {
        packMissing(PackNumber);
        return;
    }
    // Chosen by pack membership and not by folder, so rewriting MailFolder does not affect which
    // letters belong here.
    Dao::Recordset &rl = RSL && RSL->isValid()
        ? *RSL
        : (ownL = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key] IN (SELECT Msg_N FROM PackItems WHERE Pack_N=")
                                       + num(PackNumber) + QStringLiteral(")"),
                                   Dao::dbOpenDynaset));
    // The method's own query takes only the letters in the bin, so those outside it are not
    // touched. A recordset from the caller is not filtered: the Msg_N of each of its rows is used.
    Dao::Recordset &pi = RSPI && RSPI->isValid()
        ? *RSPI
        : (ownPi = db.OpenRecordset(GetPackMsgRecordSource(PackNumber, DeletedOnly, false), Dao::dbOpenDynaset));
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("N=") + num(PackNumber));
    if (rs.NoMatch()) {
        packMissing(PackNumber);
        return;
    }
    // Keys are copied out before any letter changes, because the query behind pi selects on
    // MailFolder, the very field that restoring rewrites.
    std::vector<qint32> letters;
    qint64 n = 0;
    try {
        n = countRows(pi);
    } catch (const Vb::VbError &) {
        // If the rows cannot be counted, the pack is treated as having no letters to restore, and
        // only its Deleted field is cleared.
        n = 0;
    }
    for (qint64 i = 1; i <= n; ++i) {
        letters.push_back(NullConvLng(pi.value(QStringLiteral("Msg_N"))));
        if (i < n)
            pi.MovePrevious();
    }
    for (qint32 key : letters) {
        if (!FindLetterByKey(rl, key))
            continue;
        // An empty answer ends here: letters given back stay so, the pack stays in the bin.
        if (!restoreLetterFolder(rl))
            return;
    }
    rs.Edit();
    rs.setValue(QStringLiteral("Deleted"), false);
    rs.Update();
}

// Disbands the current pack in steps: note its project and letters, take each letter out through
// RemoveLetter with that project as the target, delete the leftover links and rules, then delete
// the pack. Each step after the reading commits on its own, so a failure later on does not undo
// the earlier ones.
void Perivo::ReDistrPack(Dao::DataControl &DataPacks, Dao::DataControl * /*DataTb1*/, Dao::DataControl *DataRules)
{
    const qint32 n = NullConvLng(DataPacks.recordset().value(QStringLiteral("N")));
    QString target;
    bool targetArc = false;
    std::vector<qint32> letters;
    {
        Dao::Database db = openDb();
        DbCloser closer(db);
        Dao::Recordset items = db.OpenRecordset(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=") + num(n),
                                                Dao::dbOpenDynaset);
        Dao::Recordset prj = db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=") + num(n)
                                                  + QStringLiteral(" and ObjType=1"),
                                              Dao::dbOpenDynaset);
        if (countRows(prj) > 0) {
            // Read from the row where countRows left the cursor, the last one, so a pack with
            // several projects passes on a single target. Without a project row the target stays
            // empty.
            target = NullConvStr(prj.value(QStringLiteral("Project")));
            targetArc = NullConvBool(prj.value(QStringLiteral("InsArcPrj")));
        }
        prj.Close();
        for (qint64 c = countRows(items), i = 1; i <= c; ++i) {
            // The list is complete before RemoveLetter starts changing the same links.
            letters.push_back(NullConvLng(items.value(QStringLiteral("Msg_N"))));
            if (i < c)
                items.MovePrevious();
        }
        items.Close();
    }
    // The letters leave the pack and its rules go first; a pack row that is gone by then is
    // reported, and its project rows stay.
    for (qint32 key : letters)
        RemoveLetter(key, {}, false, n, target, targetArc, 0);
    {
        // Links and rules go in one transaction, so the pack does not keep one without the other.
        Dao::Database db = openDb();
        DbCloser closer(db);
        Transaction t(db);
        // Rows whose letter is missing from Letters were left by RemoveLetter.
        db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Pack_N=") + num(n));
        deletePackRulesRows(db, n);
        t.commit();
    }
    // The rules list is optional and is refreshed only if it has a source to read.
    if (DataRules && !DataRules->RecordSource().isEmpty())
        DataRules->Refresh();
    {
        Dao::Database db = openDb();
        DbCloser closer(db);
        // Checked only now, so even when the pack row is gone its links and rules have already
        // been cleared. This exit also skips the refresh of the pack list.
        if (countWhere(db, QStringLiteral("SELECT * FROM Packs WHERE N=") + num(n)) == 0) {
            packMissing(n);
            return;
        }
        Transaction t(db);
        db.Execute(QStringLiteral("DELETE FROM Packs WHERE N=") + num(n));
        // ObjType=1 spares the project rows of a letter whose key equals the pack number.
        db.Execute(QStringLiteral("DELETE FROM Projects WHERE [Obj ID]=") + num(n) + QStringLiteral(" AND ObjType=1"));
        t.commit();
    }
    DataPacks.Refresh();
}
