// Packs lists and the pack chooser's opener; the project and pack lists of letters and packs
// with their toolbars, and the rows they are written back to.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoFolders.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

#include <cmath>

using namespace PerivoDb;

namespace {

const QString kPack = QStringLiteral("Pack");
const QString kProjects = QStringLiteral("Projects");
const QString kArcProjects = QStringLiteral("ArcProjects");

// The selected item of a list a command needs one of: VB's error 91 without one.
int selectedOf(const Perivo::ListControl &list)
{
    const int i = list.selected();
    if (i < 1)
        Vb::raise(91);
    return i;
}

} // namespace

void Perivo::RenumLvwItems(ListControl &ListView1, int ColNumber)
{
    if (ColNumber < 2)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ListItem.SubItems"));
    for (int i = 1; i <= ListView1.count(); ++i)
        ListView1.setSubItem(i, ColNumber - 1, QString::number(i));
}

qint32 Perivo::RereadPacksData(Dao::DataControl &DataPacks, ListControl &ListView1, bool ShowDeleted,
                               const StatusText &StatusBar1)
{
    return RereadPacksData2(DataPacks.recordset(), ListView1, ShowDeleted ? DeletedOnly : ShowAll, StatusBar1);
}

qint32 Perivo::RereadPacksData2(Dao::Recordset &RS, ListControl &ListView1, int ShowDeleted,
                                const StatusText &StatusBar1)
{
    // F: the sub-item of the column keyed "Folder", 0 without one.
    const int F = qMax(0, ListView1.columnIndex(QStringLiteral("Folder")) - 1);
    const int P = ListView1.count() + 1;
    qint32 added = 0;
    try {
        RS.MoveLast();
        const qint64 n = RS.RecordCount();
        for (qint64 j = 1; j <= n; ++j) {
            QString name;
            try {
                name = NullConvStr(RS.value(QStringLiteral("Name")));
            } catch (const Vb::VbError &) {
            }
            bool listed = true;
            if (ShowDeleted == DeletedOnly && !NullConvBool(RS.value(QStringLiteral("Deleted"))))
                listed = DeletedMsgCount(NullConvLng(RS.value(QStringLiteral("N")))) != 0;
            if (listed) {
                ++added;
                ListView1.insert(P, name, ListView1.hasIcons() ? kPack : QString());
                ListView1.setTag(P, RS.value(QStringLiteral("N")));
                if (F > 0) {
                    try {
                        ListView1.setSubItem(P, F, NullConvStr(RS.value(QStringLiteral("Project"))));
                        ListView1.setSubItemTag(P, F, NullConvBool(RS.value(QStringLiteral("InsArcPrj"))));
                    } catch (const Vb::VbError &) {
                    }
                    if (F > 1)
                        ListView1.setSubItem(P, 1, QStringLiteral(" Стопка писем"));
                } else if (ListView1.columnCount() > 1) {
                    ListView1.setSubItem(P, 1, QStringLiteral(" Стопка писем"));
                }
            }
            if (j < n)
                RS.MovePrevious();
        }
    } catch (const Vb::VbError &e) {
        if (e.number() != 3021)
            msgError(e, QStringLiteral("Perivo.RereadPacksData"));
    }
    if (StatusBar1)
        StatusBar1(QStringLiteral("Всего пачек: ") + num(ListView1.count()));
    return added;
}

bool Perivo::SelectPack2(qint32 &PackNumber, const QString &rProject, bool InsArcPrj, int prjFiltr,
                         bool ShowCancelButton, const StatusText &StatusBar1, QString *PackName)
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectPack"),
                                             {{QStringLiteral("PackNumber"), PackNumber},
                                              {QStringLiteral("rProject"), rProject},
                                              {QStringLiteral("InsArcPrj"), InsArcPrj},
                                              {QStringLiteral("prjFiltr"), prjFiltr},
                                              {QStringLiteral("ShowCancelButton"), ShowCancelButton},
                                              {QStringLiteral("StatusBar1"), QVariant::fromValue(StatusBar1)}});
    // No window answered: the program has not registered the library's windows.
    if (answer.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Окно \"Выбор Пачки\" недоступно."), Boxes::vbExclamation, QStringLiteral("Perivo"));
        return false;
    }
    if (!answer.value(QStringLiteral("Request")).toBool() || !answer.contains(QStringLiteral("PackNumber")))
        return false;
    PackNumber = answer.value(QStringLiteral("PackNumber")).toInt();
    if (PackName)
        *PackName = answer.value(QStringLiteral("PackName")).toString();
    return true;
}

bool Perivo::SelectPack(qint32 &PackNumber, const QString &rProject, bool InsArcPrj, int prjFiltr,
                        bool ShowCancelButton, const StatusText &StatusBar1)
{
    return SelectPack2(PackNumber, rProject, InsArcPrj, prjFiltr, ShowCancelButton, StatusBar1);
}

void Perivo::NavigatePacksByLetter(qint32 MsgN, ListControl &LvwPacks)
{
    FillLetterPackList(MsgN, LvwPacks);
}

void Perivo::NavigateProjectsByLetters(qint32 MsgN, ListControl &LvwPrj)
{
    FillLetterProjectList(MsgN, LvwPrj);
}

void Perivo::tbPrj_ButtonClick(const QString &Button, ListControl &LvwPrj, qint32 MsgN)
{
    ProjectListButtonClick(Button, LvwPrj);
    Dao::Database db = openDb();
    DbCloser closer(db);
    Transaction t(db);
    Dao::Recordset rs = db.OpenRecordset(GetDataPrjRS(MsgN, objLetter), Dao::dbOpenDynaset);
    SaveProjectList(rs, LvwPrj, MsgN, objLetter);
    rs.Close();
    t.commit();
}

void Perivo::tbPacks_ButtonClick(const QString &Button, ListControl &LvwPacks, qint32 MsgN)
{
    if (Button == u"Add") {
        qint32 chosen = 0;
        if (!SelectPack2(chosen, {}, false, Allmsg, true))
            return;
        Dao::Database db = openDb();
        DbCloser closer(db);
        Dao::Recordset rs = db.OpenRecordset(GetPackItemsRSbyLetter(MsgN), Dao::dbOpenDynaset);
        rs.AddNew();
        rs.setValue(QStringLiteral("Pack_N"), chosen);
        rs.setValue(QStringLiteral("Msg_N"), MsgN);
        rs.Update();
        rs.Close();
        db.Close();
        NavigatePacksByLetter(MsgN, LvwPacks);
    } else if (Button == u"Del") {
        if (LvwPacks.count() == 0)
            return;
        const qint32 packN = qint32(std::lround(Vb::Val(LvwPacks.tag(selectedOf(LvwPacks)).toString())));
        Dao::Database db = openDb();
        DbCloser closer(db);
        Dao::Recordset rs = db.OpenRecordset(GetPackItemsRSbyLetter(MsgN), Dao::dbOpenDynaset);
        if (!FindPackItemRow(MsgN, packN, rs))
            return;
        rs.Delete();
        rs.Close();
        db.Close();
        NavigatePacksByLetter(MsgN, LvwPacks);
    } else if (Button == u"Prop") {
        if (LvwPacks.count() == 0)
            return;
        LoadPackRules(qint32(Vb::Val(LvwPacks.tag(selectedOf(LvwPacks)).toString())));
    }
}

void Perivo::ChangeOptions(int TabIndex)
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmMailOptions"),
                                             {{QStringLiteral("TabIndex"), TabIndex},
                                              {QStringLiteral("DatabaseName"), GetDatabaseName()}});
    if (answer.isEmpty())
        Boxes::MsgBox(QStringLiteral("Окно \"Настройка\" недоступно."), Boxes::vbExclamation, QStringLiteral("Perivo"));
}

void Perivo::ProjectListButtonClick(const QString &Button, ListControl &LvwPrj)
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    if (Button == u"Add") {
        OpenFolderDlg dlg;
        dlg.AppPath = AppPath();
        const QString current = q.GetCurrentProjectFolder();
        const bool archive = !current.isEmpty() && q.IsInsArcPrjbyPath(current);
        dlg.Root = archive ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        QString root = dlg.Root;
        dlg.Path = q.Rel_Path(current, q.Dir_parent(root));
        dlg.Title = QStringLiteral("Выбор Составного проекта");
        dlg.Show();
        if (dlg.Cancel)
            return;
        // A folder chosen under the archive root is a link of the archive tree.
        LvwPrj.insert(LvwPrj.count() + 1, dlg.Path, archive ? kArcProjects : kProjects);
    } else if (Button == u"Del") {
        if (LvwPrj.count() == 0)
            return;
        LvwPrj.remove(selectedOf(LvwPrj));
    } else if (Button == u"InsArcPrj") {
        if (LvwPrj.count() == 0)
            return;
        const int i = selectedOf(LvwPrj);
        bool tree = LvwPrj.icon(i) == kArcProjects;
        const QString path = PerivoFolders::convertPath(LvwPrj.text(i), tree);
        tree = !tree;
        // The link changes tree even when its folder cannot be made there.
        PerivoFolders::createProjectFolder(path, tree, nullptr);
        LvwPrj.setIcon(i, tree ? kArcProjects : kProjects);
        LvwPrj.setText(i, path);
    } else {
        return;
    }
    LvwPrj.fitFirstColumn();
}

bool Perivo::ProjectListItemClick(const QString &itemIcon, QString &image, QString &toolTip)
{
    if (itemIcon == kArcProjects) {
        image = kProjects;
        toolTip = QStringLiteral("Восстановить из Архива");
        return true;
    }
    if (itemIcon == kProjects) {
        image = kArcProjects;
        toolTip = QStringLiteral("Отправить в Архив");
        return true;
    }
    return false;
}

void Perivo::SaveProjectList(Dao::Recordset &rs, ListControl &LvwPrj, qint32 objN, int objType)
{
    if (!(rs.eof() && rs.bof()))
        deleteAll(rs);
    for (int i = 1; i <= LvwPrj.count(); ++i)
        AddProjectLink(LvwPrj.text(i), LvwPrj.icon(i) == kArcProjects, objN, objType, rs);
}

void Perivo::AddProjectLink(const QString &Project, bool InsArcPrj, qint32 objId, int objType, Dao::Recordset &rs)
{
    rs.AddNew();
    rs.setValue(QStringLiteral("Obj ID"), objId);
    rs.setValue(QStringLiteral("ObjType"), objType);
    rs.setValue(QStringLiteral("Project"), Project);
    rs.setValue(QStringLiteral("InsArcPrj"), InsArcPrj);
    rs.Update();
}

void Perivo::SavePackList(Dao::Recordset &rs, ListControl &LvwPacks, qint32 MsgN)
{
    if (!(rs.eof() && rs.bof()))
        deleteAll(rs);
    for (int i = 1; i <= LvwPacks.count(); ++i) {
        rs.AddNew();
        rs.setValue(QStringLiteral("Msg_N"), MsgN);
        rs.setValue(QStringLiteral("Pack_N"), qint32(Vb::Val(LvwPacks.tag(i).toString())));
        rs.Update();
    }
}

void Perivo::FillLetterPackList(qint32 MsgN, ListControl &LvwPacks)
{
    LvwPacks.clear();
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral(" Select ") + QualifiedFieldList(QStringLiteral("PackItems"))
                                             + QStringLiteral(",") + QualifiedFieldList(QStringLiteral("Packs"))
                                             + QStringLiteral(" From PackItems,Packs ") + QStringLiteral(" Where Msg_N=")
                                             + num(MsgN) + QStringLiteral(" and PackItems.Pack_N=Packs.N ;"),
                                         Dao::dbOpenDynaset);
    for (qint64 n = countRows(rs), j = 1; j <= n; ++j) {
        LvwPacks.insert(1, NullConvStr(rs.value(QStringLiteral("Name"))), kPack);
        LvwPacks.setTag(1, NullConvLng(rs.value(QStringLiteral("Pack_N"))));
        if (j < n)
            rs.MovePrevious();
    }
    rs.Close();
    db.Close();
    LvwPacks.fitFirstColumn();
}

void Perivo::FillProjectList(qint32 objN, int objType, ListControl &LvwPrj)
{
    LvwPrj.clear();
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(EnumRecordsetFields(QStringLiteral("Projects")) + QStringLiteral(" Where [Obj ID]=")
                                             + num(objN) + QStringLiteral(" AND ObjType=") + num(objType)
                                             + QStringLiteral(" ;"),
                                         Dao::dbOpenDynaset);
    for (qint64 n = countRows(rs), j = 1; j <= n; ++j) {
        const QString project = NullConvStr(rs.value(QStringLiteral("Project")));
        if (!project.isEmpty())
            LvwPrj.insert(1, project, NullConvBool(rs.value(QStringLiteral("InsArcPrj"))) ? kArcProjects : kProjects);
        if (j < n)
            rs.MovePrevious();
    }
    LvwPrj.fitFirstColumn();
    rs.Close();
    db.Close();
}

void Perivo::FillLetterProjectList(qint32 MsgN, ListControl &LvwPrj)
{
    FillProjectList(MsgN, objLetter, LvwPrj);
}
