// Deleting packs: to the recycle bin, or out of one project and, held by none, out of the
// database with its rules, its membership rows and the letters it alone held.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"

#include <vector>

using namespace PerivoDb;

// Removes packs in one of two ways, chosen by the shift value: 0 marks the pack as deleted,
// another value takes it out of one project and erases it once no project holds it.
// DelPackIntoRecycleBin and DeletePack read pack and project from the current row and hand them to
// DeletePack2, which does the work in one transaction. The row helpers use the database they are
// given, so their deletions belong to that transaction.
void Perivo::deletePackRulesRows(Dao::Database &db, qint32 packN)
{
    db.Execute(QStringLiteral("DELETE FROM Rules WHERE Action=1 AND Pack_N=") + num(packN));
}

void Perivo::deletePackItemsByPack(Dao::Database &db, qint32 packN, qint16 shift)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=") + num(packN),
                                         Dao::dbOpenDynaset);
    // The keys are gathered and the recordset closed first, so that letters are not deleted while
    // their rows are being walked.
    std::vector<qint32> letters;
    // The walk goes backwards and relies on countRows leaving the last row current; 3 rows take
    // two steps back.
    for (qint64 n = countRows(rs), i = 1; i <= n; ++i) {
        letters.push_back(NullConvLng(rs.value(QStringLiteral("Msg_N"))));
        if (i < n)
            rs.MovePrevious();
    }
    rs.Close();
    for (qint32 key : letters)
        deleteLetter2(db, key, {}, false, packN, shift);
    // Rows of letters missing from Letters go as well, so that each row is removed once.
    if (shift != 0)
        db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Pack_N=") + num(packN));
}

qint32 Perivo::DeletePack2(qint32 Pack_N, const QString &rProject, bool InsArcPrj, qint16 Shift)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Packs WHERE N=") + num(Pack_N), Dao::dbOpenDynaset);
    if (rs.eof() && rs.bof()) {
        Boxes::MsgBox(QStringLiteral("Пачка №") + num(Pack_N) + QStringLiteral(" не найдена в базе!"), Boxes::vbCritical, QStringLiteral("Perivo"));
        return 0;
    }
    Transaction t(db);
    if (Shift == 0) {
        deletePackItemsByPack(db, Pack_N, 0);
        rs.Edit();
        rs.setValue(QStringLiteral("Deleted"), true);
        rs.Update();
        rs.Close();
        t.commit();
        return 0;
    }
    rs.Close();
    const qint32 r = deleteProjectRow(db, Pack_N, objPack, rProject, InsArcPrj);
    // Above 0 the pack is still held elsewhere, so its letters and rules stay; otherwise the pack
    // itself goes too.
    if (r <= 0) {
        deletePackItemsByPack(db, Pack_N, Shift);
        deletePackRulesRows(db, Pack_N);
        db.Execute(QStringLiteral("DELETE FROM Packs WHERE N=") + num(Pack_N));
    }
    t.commit();
    return r;
}

void Perivo::DelPackIntoRecycleBin(Dao::DataControl &DataPacks, Dao::DataControl * /*DataTb1*/)
{
    Dao::Recordset &rs = DataPacks.recordset();
    if (!rs.isValid() || (rs.eof() && rs.bof()))
        return;
    const QString project = NullConvStr(rs.value(QStringLiteral("Project")));
    const bool arc = NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    DeletePack2(NullConvLng(rs.value(QStringLiteral("N"))), project, arc, 0);
}

// Takes the pack out of the project named on the current row, not out of its other projects.
void Perivo::DeletePack(Dao::DataControl &DataPacks, Dao::DataControl * /*DataRules*/, Dao::DataControl * /*DataTb1*/,
                        Dao::DataControl * /*dataAttach*/)
{
    Dao::Recordset &rs = DataPacks.recordset();
    if (!rs.isValid() || (rs.eof() && rs.bof()))
        return;
    const QString project = NullConvStr(rs.value(QStringLiteral("Project")));
    const bool arc = NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    DeletePack2(NullConvLng(rs.value(QStringLiteral("N"))), project, arc, 1);
}

void Perivo::DeletePackRules(Dao::DataControl *DataRules, qint32 PackNumber)
{
    {
        Dao::Database db = openDb();
        DbCloser closer(db);
        deletePackRulesRows(db, PackNumber);
    }
    // The block above has closed its connection before the control rereads its rows.
    if (DataRules && !DataRules->RecordSource().isEmpty())
        DataRules->Refresh();
}
