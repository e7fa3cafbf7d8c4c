// Single letter and pack links sent between a project and the project of the same path in
// the archive of finished projects, making the counterpart folder on the way.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoFolders.h"
#include "Perivo/PerivoInternal.h"

#include "Quenta/cQuenta.h"

using namespace PerivoDb;

void Perivo::prepareCounterpart(const QString &P, bool T, QString *createdWinName)
{
    PerivoFolders::prepareCounterpart(P, T, createdWinName);
}

void Perivo::ArcPrjOp2(qint32 Obj_ID, int ObjType, const QString &fromFolder, bool fromInsArcPrj,
                       qint32 /*fromPackNumber*/, Dao::Recordset *RS, Dao::Recordset *RSP, Dao::Recordset * /*RSR*/)
{
    cQuenta::instance().setAppPath(AppPath());
    prepareCounterpart(fromFolder, fromInsArcPrj, nullptr);
    const QString D = PerivoFolders::convertPath(fromFolder, fromInsArcPrj);
    // A letter chosen inside a pack view keeps its pack: its own link to the project moves.
    if (ObjType == objLetter)
        RemoveLetter(Obj_ID, fromFolder, fromInsArcPrj, 0, D, !fromInsArcPrj, 0, RS, RSP);
    else if (ObjType == objPack)
        RemovePack2(Obj_ID, fromFolder, fromInsArcPrj, D, !fromInsArcPrj, RSP);
}

void Perivo::ArcPrjOp(Dao::DataControl &Data1, const QString &FieldName)
{
    cQuenta::instance().setAppPath(AppPath());
    Dao::Recordset &rs = Data1.recordset();
    const QString P = NullConvStr(rs.value(FieldName));
    const bool T = NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    QString D = PerivoFolders::convertPath(P, T);
    QString W;
    prepareCounterpart(P, T, &W);
    if (!W.isEmpty()) {
        const int k = D.lastIndexOf(u'\\');
        D = (k >= 0 ? D.left(k) + u'\\' : QString()) + W;
    }
    rs.Edit();
    try {
        rs.setValue(QStringLiteral("InsArcPrj"), !T);
        rs.setValue(FieldName, strConvNull(D));
        rs.Update();
    } catch (...) {
        if (rs.EditMode() != Dao::dbEditNone)
            rs.CancelUpdate();
        throw;
    }
    Data1.Refresh();
}

void Perivo::ArcPrjOpPack(Dao::DataControl &DataPacks, Dao::DataControl * /*DataTb1*/, Dao::DataControl * /*DataRules*/)
{
    cQuenta::instance().setAppPath(AppPath());
    Dao::Recordset &rs = DataPacks.recordset();
    if (!rs.isValid() || rs.AbsolutePosition() == -1)
        return;
    const QString P = NullConvStr(rs.value(QStringLiteral("Project")));
    const bool T = NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    ArcPrjOp2(NullConvLng(rs.value(QStringLiteral("N"))), objPack, P, T, 0);
}
