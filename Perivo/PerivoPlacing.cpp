// Placing letters and packs into one more project or pack, and moving a holding from one
// holder to another. Placing into a project makes sure its folder exists.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"
#include "Perivo/PerivoFolders.h"

#include "Platform/Core/Boxes.h"

#include <optional>

using namespace PerivoDb;

namespace {

// Adds and moves the rows that say where a letter or pack is held: Projects rows for projects,
// PackItems rows for packs. The copying members make the project folder before adding a project
// row; the moving ones edit, delete or add rows and make no folder. A caller may hand in its own
// recordset, which is used and left open; otherwise the member opens one on its own connection.
// RemovePack differs: it works through data controls and rewrites Folder and InsArcPrj in the
// pack, its letters and its rules.
Dao::Recordset objectProjects(Dao::Database &db, qint32 id, int type)
{
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=") + num(id)
                                + QStringLiteral(" AND ObjType=") + num(type),
                            Dao::dbOpenDynaset);
}

Dao::Recordset letterPackItems(Dao::Database &db, qint32 key)
{
    return db.OpenRecordset(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=") + num(key), Dao::dbOpenDynaset);
}

void addProjectRow(Dao::Recordset &rsp, qint32 id, int type, const QString &project, bool arc)
{
    rsp.AddNew();
    rsp.setValue(QStringLiteral("Obj ID"), id);
    rsp.setValue(QStringLiteral("ObjType"), type);
    rsp.setValue(QStringLiteral("Project"), project);
    rsp.setValue(QStringLiteral("InsArcPrj"), arc);
    rsp.Update();
}

void addPackItem(Dao::Recordset &rspi, qint32 pack, qint32 key)
{
    rspi.AddNew();
    rspi.setValue(QStringLiteral("Pack_N"), pack);
    rspi.setValue(QStringLiteral("Msg_N"), key);
    rspi.Update();
}

// One path with different archive flags counts as two projects.
bool sameProject(const QString &a, bool aArc, const QString &b, bool bArc)
{
    return Vb::TextEquals(a, b) && aArc == bArc;
}

} // namespace

// For a letter RSP1 holds PackItems rows. For a pack RSP serves both searching and adding, and
// RSP1 is not used. A pack with a PackNumber above 0 is ignored, so packs are not placed into
// packs.
void Perivo::pCopyObj(qint32 Obj_ID, int ObjType, const QString &rProject, bool InsArcPrj, qint32 PackNumber,
                      Dao::Recordset *RSP, Dao::Recordset *RSP1)
{
    if (ObjType == objLetter)
        pCopyLetter(Obj_ID, rProject, InsArcPrj, PackNumber, RSP, RSP1);
    else if (ObjType == objPack && PackNumber <= 0)
        pCopyPack(Obj_ID, rProject, InsArcPrj, RSP, RSP);
}

void Perivo::pCopyPack(qint32 Pack_N, const QString &rProject, bool InsArcPrj, Dao::Recordset *RSP,
                       Dao::Recordset *RSP1)
{
    if (Pack_N == 0 || blank(rProject))
        return;
    Dao::Database db;
    Dao::Recordset own;
    // The database is opened just when no usable recordset is given; otherwise db stays unopened
    // for the whole call.
    if (!RSP || !RSP->isValid()) {
        db = openDb();
        own = objectProjects(db, Pack_N, objPack);
    }
    DbCloser closer(db);
    Dao::Recordset &add = RSP && RSP->isValid() ? *RSP : own;
    // One recordset can search while another adds; without RSP1 a single one does both.
    Dao::Recordset &find = RSP1 && RSP1->isValid() ? *RSP1 : add;
    if (FindProjectRow(Pack_N, objPack, rProject, InsArcPrj, find))
        return;
    QString err;
    // The folder comes before the row, so a failure leaves no row for a project whose folder could
    // not be made.
    PerivoFolders::createProjectFolder(rProject, InsArcPrj, &err);
    if (!err.isEmpty()) {
        Boxes::MsgBox(err, Boxes::vbCritical, QStringLiteral("Perivo"));
        return;
    }
    addProjectRow(add, Pack_N, objPack, rProject, InsArcPrj);
}

void Perivo::pCopyLetter(qint32 MsgN, const QString &rProject, bool InsArcPrj, qint32 PackNumber, Dao::Recordset *RSP,
                         Dao::Recordset *RSPI)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    // A pack number wins: the project is then not looked at.
    if (PackNumber > 0) {
        Dao::Recordset own;
        // The assignment yields own itself, so the reference stays valid after this statement.
        Dao::Recordset &pi = RSPI && RSPI->isValid() ? *RSPI : (own = letterPackItems(db, MsgN));
        if (!FindPackItemRow(MsgN, PackNumber, pi))
            addPackItem(pi, PackNumber, MsgN);
        return;
    }
    if (blank(rProject))
        return;
    Dao::Recordset own;
    Dao::Recordset &rsp = RSP && RSP->isValid() ? *RSP : (own = objectProjects(db, MsgN, objLetter));
    if (FindProjectRow(MsgN, objLetter, rProject, InsArcPrj, rsp))
        return;
    QString err;
    PerivoFolders::createProjectFolder(rProject, InsArcPrj, &err);
    if (!err.isEmpty()) {
        Boxes::MsgBox(err, Boxes::vbCritical, QStringLiteral("Perivo"));
        return;
    }
    addProjectRow(rsp, MsgN, objLetter, rProject, InsArcPrj);
}

void Perivo::RemoveLetter(qint32 MsgN, const QString &fromFolder, bool fromInsArcPrj, qint32 fromPackNumber,
                          const QString &toFolder, bool toInsArcPrj, qint32 toPackNumber, Dao::Recordset *RS,
                          Dao::Recordset *RSP)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset ownRs, ownP;
    Dao::Recordset &rs = RS && RS->isValid()
        ? *RS
        : (ownRs = db.OpenRecordset(QStringLiteral("SELECT [key] FROM Letters WHERE [key]=") + num(MsgN), Dao::dbOpenDynaset));
    if (!FindLetterByKey(rs, MsgN))
        return;
    const bool fromPack = fromPackNumber > 0;
    const bool toPack = toPackNumber > 0;
    // For equal packs the code below would find the target row, take the letter as already there
    // and delete that same row as the source. The next check prevents the same for projects.
    if (fromPack && toPack && fromPackNumber == toPackNumber)
        return;
    if (!fromPack && !toPack && sameProject(fromFolder, fromInsArcPrj, toFolder, toInsArcPrj))
        return;
    Dao::Recordset &rsp = RSP && RSP->isValid() ? *RSP : (ownP = objectProjects(db, MsgN, objLetter));
    Dao::Recordset pi = letterPackItems(db, MsgN);
    // A caller's Projects recordset lives on its own connection: no transaction over it here.
    std::optional<Transaction> t;
    if (!(RSP && RSP->isValid()))
        t.emplace(db);
    if (!fromPack && toPack) {
        if (FindProjectRow(MsgN, objLetter, fromFolder, fromInsArcPrj, rsp))
            rsp.Delete();
        // The letter goes into the pack even when no row for the source project was found.
        if (!FindPackItemRow(MsgN, toPackNumber, pi))
            addPackItem(pi, toPackNumber, MsgN);
    } else if (fromPack && toPack) {
        // A search makes the found row current, so the source is searched for last, right before
        // Delete. When the target row exists the source row is deleted, since changing it would
        // put the letter into the pack twice.
        if (FindPackItemRow(MsgN, toPackNumber, pi)) {
            if (FindPackItemRow(MsgN, fromPackNumber, pi))
                pi.Delete();
        } else if (FindPackItemRow(MsgN, fromPackNumber, pi)) {
            pi.Edit();
            pi.setValue(QStringLiteral("Pack_N"), toPackNumber);
            pi.Update();
        }
    } else if (fromPack) {
        if (FindPackItemRow(MsgN, fromPackNumber, pi))
            pi.Delete();
        // A blank target takes the letter out of the pack and adds no project.
        if (!blank(toFolder) && !FindProjectRow(MsgN, objLetter, toFolder, toInsArcPrj, rsp))
            addProjectRow(rsp, MsgN, objLetter, toFolder, toInsArcPrj);
    } else {
        if (FindProjectRow(MsgN, objLetter, toFolder, toInsArcPrj, rsp)) {
            if (FindProjectRow(MsgN, objLetter, fromFolder, fromInsArcPrj, rsp))
                rsp.Delete();
        } else if (FindProjectRow(MsgN, objLetter, fromFolder, fromInsArcPrj, rsp)) {
            if (!blank(toFolder)) {
                rsp.Edit();
                rsp.setValue(QStringLiteral("Obj ID"), MsgN);
                rsp.setValue(QStringLiteral("ObjType"), int(objLetter));
                rsp.setValue(QStringLiteral("Project"), toFolder);
                rsp.setValue(QStringLiteral("InsArcPrj"), toInsArcPrj);
                rsp.Update();
            } else {
                rsp.Delete();
            }
        } else if (blank(fromFolder) && !blank(toFolder)) {
            // With a blank source and no row to move, this is a plain placing into the target.
            addProjectRow(rsp, MsgN, objLetter, toFolder, toInsArcPrj);
        }
    }
    if (t)
        t->commit();
}

void Perivo::RemovePack2(qint32 PackNumber, const QString &fromFolder, bool fromInsArcPrj, const QString &toFolder,
                         bool toInsArcPrj, Dao::Recordset *RSP)
{
    // Equal places must stop here: the branch for an existing target row would delete it as the
    // source.
    if (sameProject(fromFolder, fromInsArcPrj, toFolder, toInsArcPrj))
        return;
    Dao::Database db;
    Dao::Recordset own;
    if (!RSP || !RSP->isValid()) {
        db = openDb();
        own = objectProjects(db, PackNumber, objPack);
    }
    DbCloser closer(db);
    Dao::Recordset &rsp = RSP && RSP->isValid() ? *RSP : own;
    if (blank(fromFolder) && !blank(toFolder)) {
        addProjectRow(rsp, PackNumber, objPack, toFolder, toInsArcPrj);
    } else if (blank(toFolder) || FindProjectRow(PackNumber, objPack, toFolder, toInsArcPrj, rsp)) {
        // A blank target, or a project that already holds the pack, just drops the source holding.
        if (FindProjectRow(PackNumber, objPack, fromFolder, fromInsArcPrj, rsp))
            rsp.Delete();
    } else if (FindProjectRow(PackNumber, objPack, fromFolder, fromInsArcPrj, rsp)) {
        rsp.Edit();
        rsp.setValue(QStringLiteral("Obj ID"), PackNumber);
        rsp.setValue(QStringLiteral("ObjType"), int(objPack));
        rsp.setValue(QStringLiteral("Project"), toFolder);
        rsp.setValue(QStringLiteral("InsArcPrj"), toInsArcPrj);
        rsp.Update();
    }
}

void Perivo::RemovePack(Dao::DataControl &DataPacks, Dao::DataControl &DataTb1, Dao::DataControl &DataRules,
                        const QString &newFolder, bool newInsArcPrj)
{
    Dao::Recordset &rs = DataPacks.recordset();
    // These values are read before write changes the row, because the comparison and the two lists
    // below need the old ones.
    const qint32 n = NullConvLng(rs.value(QStringLiteral("N")));
    const bool oldArc = NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    const QString oldFolder = NullConvStr(rs.value(QStringLiteral("Folder")));
    auto slash = [](const QString &p) { return p.isEmpty() || p.endsWith(u'\\') ? p : p + u'\\'; };
    if (Vb::TextEquals(slash(newFolder), slash(oldFolder)) && newInsArcPrj == oldArc)
        return;
    auto write = [&](Dao::Recordset &r) {
        r.Edit();
        r.setValue(QStringLiteral("Folder"), strConvNull(newFolder));
        r.setValue(QStringLiteral("InsArcPrj"), newInsArcPrj);
        r.Update();
    };
    write(rs);
    DataPacks.Refresh();
    // Points the control at a source, rewrites its rows and refreshes it, so the control is left
    // on that source.
    auto writeAll = [&](Dao::DataControl &dc, const QString &source) {
        dc.setDatabaseName(GetDatabaseName());
        dc.setRecordSource(source);
        dc.Refresh();
        Dao::Recordset &r = dc.recordset();
        qint64 count = 0;
        try {
            count = countRows(r);
        } catch (const Vb::VbError &) {
            // A source that cannot be counted is treated as having no rows.
            count = 0;
        }
        // Starts on the last row, where countRows has to leave the recordset, and steps back once
        // less than there are rows.
        for (qint64 i = 1; i <= count; ++i) {
            write(r);
            if (i < count)
                r.MovePrevious();
        }
        dc.Refresh();
    };
    // Both sources are asked for with the old archive flag, because the letters and rules still
    // carry it until they are rewritten.
    writeAll(DataTb1, GetPackMsgRecordSource(n, ShowAll, oldArc));
    writeAll(DataRules, GetRulesRecordsource2(intoPack, QString::number(n), oldArc));
}
