// Pack properties and their rules, the new pack, the roots of the two project trees and the
// opening of the pack window. The windows themselves ("frmPackProp", "frmPack") are asked for
// through the box layer; rules are written by the properties window while it is open, name,
// comment and projects by the members here once it has closed.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "Quenta/cQuenta.h"

using namespace PerivoDb;

namespace {

// Edits the properties of a pack and creates new packs. The values travel as one PackWindowValues:
// read from the database, turned into a map for the properties window, read back from its answer
// and then stored in one transaction, which begins after the window has closed. For an existing
// pack the connection is closed too while the window is open; a new pack keeps its connection and
// an unsaved record, because the window is given the pack number. The letter manager is a
// process-wide callback that NewPack calls, when set, after the commit.
std::function<void(const QString &, int, qint32)> &letterManager()
{
    static std::function<void(const QString &, int, qint32)> show;
    return show;
}

const QString kProjects = QStringLiteral("Projects");

// One Projects row of pack n for each listed project.
void addProjectRows(Dao::Recordset &rs, qint32 n, const QList<QPair<QString, bool>> &projects)
{
    for (const auto &[path, arc] : projects) {
        rs.AddNew();
        rs.setValue(QStringLiteral("Obj ID"), n);
        // The queries in readPackWindow, storePackWindow and NewPack look for ObjType=1, so
        // objPack has to equal 1 or these rows are not found again.
        rs.setValue(QStringLiteral("ObjType"), int(objPack));
        rs.setValue(QStringLiteral("Project"), path);
        rs.setValue(QStringLiteral("InsArcPrj"), arc);
        rs.Update();
    }
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

QString Perivo::GetRulesRecordsource(int Action, const QString &Param, bool InsArcPrj)
{
    return GetRulesRecordsource2(Action, Param, InsArcPrj);
}

// Each box has its own power of two, so a sum of weights can be taken apart again. SetFlags stores
// such sums, so changing a weight changes the meaning of rules already saved.
const QList<QPair<QString, int>> &Perivo::RuleFlagBoxes()
{
    static const QList<QPair<QString, int>> boxes{
        {QStringLiteral("chkSubject"), 2},      {QStringLiteral("chkSender1"), 4},    {QStringLiteral("chkSender2"), 8},
        {QStringLiteral("chkName1"), 16},       {QStringLiteral("chkOrg1"), 32},      {QStringLiteral("chkName2"), 64},
        {QStringLiteral("chkOrg2"), 128},       {QStringLiteral("chkDateFrom1"), 256}, {QStringLiteral("chkDateTo1"), 512},
        {QStringLiteral("chkDateFrom2"), 1024}, {QStringLiteral("chkDateTo2"), 2048},
    };
    return boxes;
}

qint32 Perivo::RuleFlags(const std::function<int(const QString &box)> &boxValue)
{
    qint32 flags = 0;
    // chkSubject and chkDateFrom1 ticked give 2 + 256 = 258. A value other than 1 adds nothing, so
    // a greyed box with value 2 counts as not ticked.
    for (const auto &[box, weight] : RuleFlagBoxes())
        flags += (boxValue(box) == 1 ? 1 : 0) * weight;
    return flags;
}

// Overwrites the Flags of the current rule as a whole. Without a current rule it raises 3021
// before anything is edited.
void Perivo::SetFlags(Dao::DataControl &DataRules, const std::function<int(const QString &box)> &boxValue)
{
    Dao::Recordset &rs = DataRules.recordset();
    if (!rs.isValid() || rs.eof() || rs.bof())
        Vb::raise(3021);
    rs.Edit();
    rs.setValue(QStringLiteral("Flags"), RuleFlags(boxValue));
    rs.Update();
}

// --- the properties window's values ------------------------------------------------------------

QVariantMap Perivo::packWindowMap(const PackWindowValues &v)
{
    QVariantList projects;
    for (const auto &[path, arc] : v.Projects)
        projects << QVariantMap{{QStringLiteral("Project"), path}, {QStringLiteral("InsArcPrj"), arc}};
    return {{QStringLiteral("txtName"), v.Name},
            {QStringLiteral("txtPackComments"), v.Comments},
            {QStringLiteral("LvwPrj"), projects},
            {QStringLiteral("Request"), v.Request}};
}

// Keys missing from the answer keep the fallback, so an empty map gives back what was shown.
// Request is the exception: without its key it is false. A present LvwPrj replaces the whole list,
// even with an empty one, so removed projects stay removed.
Perivo::PackWindowValues Perivo::packWindowValues(const QVariantMap &m, const PackWindowValues &fallback)
{
    PackWindowValues v = fallback;
    if (m.contains(QStringLiteral("txtName")))
        v.Name = m.value(QStringLiteral("txtName")).toString();
    if (m.contains(QStringLiteral("txtPackComments")))
        v.Comments = m.value(QStringLiteral("txtPackComments")).toString();
    if (m.contains(QStringLiteral("LvwPrj"))) {
        v.Projects.clear();
        for (const QVariant &item : m.value(QStringLiteral("LvwPrj")).toList()) {
            const QVariantMap p = item.toMap();
            v.Projects << qMakePair(p.value(QStringLiteral("Project")).toString(),
                                    p.value(QStringLiteral("InsArcPrj")).toBool());
        }
    }
    v.Request = m.value(QStringLiteral("Request")).toBool();
    return v;
}

// The found pointer does two jobs: it receives whether the pack exists, and name and comments are
// read just when it is given. ChangePackProperty passes null, as it takes those texts from its own
// row.
Perivo::PackWindowValues Perivo::readPackWindow(Dao::Database &db, qint32 n, bool *found)
{
    PackWindowValues v;
    Dao::Recordset prj = db.OpenRecordset(EnumRecordsetFields(kProjects) + QStringLiteral(" Where [Obj ID]=") + num(n)
                                              + QStringLiteral(" and ObjType=1 ;"),
                                          Dao::dbOpenDynaset);
    while (!prj.eof()) {
        const QString path = Vb::Trim(NullConvStr(prj.value(QStringLiteral("Project"))));
        if (!path.isEmpty())
            v.Projects << qMakePair(path, NullConvBool(prj.value(QStringLiteral("InsArcPrj"))));
        prj.MoveNext();
    }
    prj.Close();
    if (found) {
        Dao::Recordset packs = db.OpenRecordset(QStringLiteral("Packs"), Dao::dbOpenDynaset);
        *found = FindPackByNumber(packs, n);
        if (*found) {
            try {
                v.Name = NullConvStr(packs.value(QStringLiteral("Name")));
                v.Comments = NullConvStr(packs.value(QStringLiteral("Comments")));
            } catch (const Vb::VbError &) {
            }
        }
        packs.Close();
    }
    return v;
}

// The given values are both what the window shows and the fallback for whatever its answer lacks.
Perivo::PackWindowValues Perivo::showPackWindow(qint32 n, const PackWindowValues &v, bool clicksMakeRules,
                                                const PackLetterDefaults *defaults)
{
    QVariantMap args = packWindowMap(v);
    args.insert(QStringLiteral("PackNumber"), n);
    args.insert(QStringLiteral("DatabaseName"), GetDatabaseName());
    args.insert(QStringLiteral("ClicksMakeRules"), clicksMakeRules);
    if (defaults) {
        args.insert(QStringLiteral("Defaults"), QVariantMap{{QStringLiteral("Subject"), defaults->Subject},
                                                            {QStringLiteral("From"), defaults->From},
                                                            {QStringLiteral("To"), defaults->To}});
    }
    return packWindowValues(Boxes::Dialog(QStringLiteral("frmPackProp"), args), v);
}

bool Perivo::storePackWindow(qint32 n, const PackWindowValues &v)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Transaction t(db);
    Dao::Recordset packs = db.OpenRecordset(QStringLiteral("SELECT * FROM Packs WHERE N=") + num(n), Dao::dbOpenDynaset);
    if (packs.eof()) {
        packs.Close();
        Dao::Recordset all = db.OpenRecordset(QStringLiteral("SELECT N FROM Packs"), Dao::dbOpenSnapshot);
        const bool none = all.eof();
        all.Close();
        // The window may have made rules for a pack that is gone: they go with it.
        deletePackRulesRows(db, n);
        t.commit();
        // The commit above comes first, so the transaction is not left open while the message
        // waits. With no packs in the table at all the message is left out.
        if (!none)
            Boxes::MsgBox(QStringLiteral("Пачка №") + num(n) + QStringLiteral(" не найдена в базе!"), Boxes::vbCritical, QStringLiteral("Perivo"));
        return false;
    }
    packs.Edit();
    // An empty name keeps the stored one, whereas empty comments do clear the stored ones.
    if (!v.Name.isEmpty())
        packs.setValue(QStringLiteral("Name"), v.Name);
    packs.setValue(QStringLiteral("Comments"), v.Comments);
    packs.Update();
    packs.Close();

    Dao::Recordset prj = db.OpenRecordset(EnumRecordsetFields(kProjects) + QStringLiteral(" Where [Obj ID]=") + num(n)
                                              + QStringLiteral(" And ObjType=1"),
                                          Dao::dbOpenDynaset);
    // The projects are replaced as a whole: with A and B stored and B and C answered, both old
    // rows go and two new ones are added, all in one transaction.
    deleteAll(prj);
    addProjectRows(prj, n, v.Projects);
    prj.Close();
    t.commit();
    return true;
}

// --- opening the properties window ---------------------------------------------------------------

bool Perivo::LoadPackRules(qint32 PackNumber)
{
    if (PackNumber == 0)
        return false;
    PackWindowValues v;
    {
        // The inner block closes this connection before the window opens; storePackWindow opens
        // its own.
        Dao::Database db = openDb();
        DbCloser closer(db);
        bool found = false;
        v = readPackWindow(db, PackNumber, &found);
    }
    // True is returned even when the pack turns out to be gone; storePackWindow handles that case.
    storePackWindow(PackNumber, showPackWindow(PackNumber, v, false, nullptr));
    return true;
}

// Works on the current row of DataPack and refreshes the control afterwards; false means there was
// no such row and no window was shown. FolderChanged tells that the pack is no longer among the
// refreshed rows.
bool Perivo::ChangePackProperty(Dao::DataControl &DataPack, Dao::DataControl *DataTb1, bool *FolderChanged)
{
    Dao::Recordset &rs = DataPack.recordset();
    if (!rs.isValid() || rs.eof() || rs.bof() || rs.AbsolutePosition() < 0)
        return false;
    const qint32 n = NullConvLng(rs.value(QStringLiteral("N")));
    PackWindowValues v;
    {
        Dao::Database db = openDb();
        DbCloser closer(db);
        v = readPackWindow(db, n, nullptr);
    }
    try {
        v.Name = NullConvStr(rs.value(QStringLiteral("Name")));
        v.Comments = NullConvStr(rs.value(QStringLiteral("Comments")));
    } catch (const Vb::VbError &) {
    }
    PackPropertyUpdate(DataPack, DataTb1, showPackWindow(n, v, false, nullptr));
    DataPack.Refresh();
    bool changed = false;
    Dao::Recordset &after = DataPack.recordset();
    if (after.eof() && after.bof()) {
        changed = true;
    } else {
        after.MoveFirst();
        after.FindFirst(QStringLiteral("[N]=") + num(n));
        changed = after.NoMatch();
    }
    if (FolderChanged)
        *FolderChanged = changed;
    return true;
}

// The pack number comes from the current row, so DataPack must not move between reading the values
// and this call.
void Perivo::PackPropertyUpdate(Dao::DataControl &DataPack, Dao::DataControl * /*DataTb1*/, const PackWindowValues &window)
{
    storePackWindow(NullConvLng(DataPack.recordset().value(QStringLiteral("N"))), window);
}

// --- new pack ------------------------------------------------------------------------------------

namespace {
const bool letterManagerDeclared =
    Seams::declare(QStringLiteral("Perivo::setLetterManager"), [] { return bool(letterManager()); });
}

void Perivo::setLetterManager(std::function<void(const QString &, int, qint32)> show)
{
    letterManager() = std::move(show);
}

// Returns the number of the new pack, or 0 when none was made.
qint32 Perivo::NewPack(Dao::DataControl * /*DataPacks*/, const QString &rProject, bool InsArcPrj, bool UseDefPar,
                       const PackLetterDefaults *defListItem)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset packs = db.OpenRecordset(QStringLiteral("Packs"), Dao::dbOpenDynaset);
    // N is read right after AddNew, before Update saves the record, so the window can make rules
    // for a pack that is not stored yet.
    packs.AddNew();
    const qint32 n = NullConvLng(packs.value(QStringLiteral("N")));

    PackWindowValues v;
    if (!blank(rProject))
        v.Projects << qMakePair(rProject, InsArcPrj);
    const PackLetterDefaults none;
    // UseDefPar without an item passes empty defaults, not null, so the window still gets a
    // Defaults entry.
    const PackWindowValues answer = showPackWindow(n, v, true, UseDefPar ? (defListItem ? defListItem : &none) : nullptr);

    // Begun after the window has closed, so rules written meanwhile are outside this transaction
    // and have to be deleted explicitly when the pack is dropped.
    Transaction t(db);
    if (answer.Name.isEmpty()) {
        // No name came back (the window was ended from outside): nothing of the pack stays.
        packs.CancelUpdate();
        deletePackRulesRows(db, n);
        t.commit();
        return 0;
    }
    Dao::Recordset prj = db.OpenRecordset(EnumRecordsetFields(kProjects) + QStringLiteral(" Where [Obj ID]=") + num(n)
                                              + QStringLiteral(" and ObjType=1 ;"),
                                          Dao::dbOpenDynaset);
    addProjectRows(prj, n, answer.Projects);
    prj.Close();
    packs.setValue(QStringLiteral("Name"), answer.Name);
    packs.setValue(QStringLiteral("Comments"), answer.Comments);
    packs.Update();
    packs.Close();
    t.commit();

    // The letter manager shows the new pack beside the project it was made for, where the pack
    // is linked to it; else beside the first project the pack went to; a pack of no project
    // beside the list of the roots.
    if (letterManager()) {
        QPair<QString, bool> place;
        // The archive flag has to match as well, since a path with another flag is another
        // project. If several links match, the last one is taken.
        for (const auto &link : std::as_const(answer.Projects))
            if (link.first.compare(Vb::Trim(rProject), Qt::CaseInsensitive) == 0 && link.second == InsArcPrj)
                place = link;
        if (place.first.isEmpty() && !answer.Projects.isEmpty())
            place = answer.Projects.first();
        // The middle argument is 0 for no project, 1 for an ordinary one and 2 for an archived
        // one.
        letterManager()(place.first, place.first.isEmpty() ? 0 : place.second ? 2 : 1, n);
    }
    return n;
}

// Tells which root the project path belongs to and returns that root. A null or empty CurProject
// stands for the projects root, which is also written back into an empty string.
QString Perivo::GetTovrelRoot(bool *InsArcPrj, QString *CurProject)
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    QString cur = CurProject ? *CurProject : QString();
    if (cur.isEmpty()) {
        cur = q.GetProjectsRoot();
        if (CurProject)
            *CurProject = cur;
    }
    const QString R = q.GetProjectsRoot(), A = q.GetArchiveProjectsRoot();
    // After adding 1, the value 1 means the path starts with the root and 0 that the root does not
    // occur in it.
    const qsizetype p = R.isEmpty() ? 0 : cur.indexOf(R, 0, Qt::CaseInsensitive) + 1;
    const qsizetype a = A.isEmpty() ? 0 : cur.indexOf(A, 0, Qt::CaseInsensitive) + 1;
    bool arc = false;
    if (p == 1 && a == 0)
        arc = false;
    else if (p == 0 && a > 0)
        arc = true;
    else if (p == 1 && a == 1)
        arc = A.size() > R.size();
    if (InsArcPrj)
        *InsArcPrj = arc;
    return arc ? A : R;
}

// --- the pack window -----------------------------------------------------------------------------

void Perivo::LoadPack(qint32 PackNumber, const QString &rProject, int prjFiltr, bool InsArcPrj, bool UseInternalData,
                      bool ShowDeleted, int Mode, QObject *ParentForm)
{
    // The window's answer is not used. ParentForm travels as a plain pointer that the map does not
    // own.
    Boxes::Dialog(QStringLiteral("frmPack"), {{QStringLiteral("ParentForm"), QVariant::fromValue(ParentForm)},
                                              {QStringLiteral("UseInternalData"), UseInternalData},
                                              {QStringLiteral("PackNumber"), PackNumber},
                                              {QStringLiteral("rProject"), rProject},
                                              {QStringLiteral("prjFiltr"), prjFiltr},
                                              {QStringLiteral("InsArcPrj"), InsArcPrj},
                                              {QStringLiteral("ShowDeleted"), ShowDeleted},
                                              {QStringLiteral("Mode"), Mode}});
}
