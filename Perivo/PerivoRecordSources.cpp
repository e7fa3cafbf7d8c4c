// Record sources: packs and their letters, the letter list, the link rows of letters and packs,
// the rules of a pack or a folder, and the row lookups on them. Every outside text enters the
// SQL as a quoted literal (a double quote doubled).

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"

using namespace PerivoDb;

namespace {
// Builds the Jet SQL for packs, letters, attachments, project links and rules, and finds single
// rows in recordsets that are already open. The builders return text for the caller to open;
// DeletedMsgCount opens its own database and runs its query. Projects ties letters (ObjType 0) and
// packs (ObjType 1) to project paths, and PackItems ties letters to packs, so the larger queries
// differ mainly in how they join these two tables. The low three bits of dbFlags pick the view. A
// pack counts as deleted by its Deleted field, a letter by lying in the Recycle folder.
const QString kRecycle = QStringLiteral("Recycle");
}

// Matches a project path and everything below it. Both sides get a closing backslash, so a name
// that merely starts the same does not match: for path A\B the first 4 characters of column & "\"
// are compared with A\B\, which accepts A\B and A\B\C but rejects A\BC, whose first 4 characters
// are A\BC. The last StrComp argument, 1, makes the comparison ignore case.
QString Perivo::ProjectPathCondition(const QString &path, const QString &column)
{
    return QStringLiteral("( StrComp(left(") + column + QStringLiteral(" & ") + lit(QStringLiteral("\\"))
        + QStringLiteral(",") + num(path.size() + 1) + QStringLiteral("),") + lit(path + u'\\')
        + QStringLiteral(",") + QStringLiteral("1") + QStringLiteral(")=0 )");
}

// Returns one row per pack and project link, not one per pack: a pack filed under both A and A\B
// comes twice in the InsCurPrj view of A. ShowDeleted adds the deleted packs to the others here,
// unlike in GetPacksItemRecordSource, where it selects the deleted letters alone.
QString Perivo::GetPacksRecordSource(const QString &rProject, int dbFlags, bool ShowDeleted, bool InsArcPrj)
{
    const QString B = strBoolean(InsArcPrj);
    switch (dbFlags & 7) {
    case Allmsg: {
        const QString P = QualifiedFieldList(QStringLiteral("Packs"));
        const QString R = QualifiedFieldList(QStringLiteral("Projects"));
        const QString first = QStringLiteral("select ") + P + QStringLiteral(",") + R
            + QStringLiteral(" from Packs,Projects ")
            + QStringLiteral(" Where Packs.N = Projects.[Obj ID] And Projects.ObjType = 1 And Projects.InsArcPrj = ") + B;
        // The packs without a project row. UNION pairs columns by position, so the four values
        // after the pack fields must keep the number and order of the Projects fields in the first
        // half. A pack whose project rows all carry the other InsArcPrj value is in neither half,
        // because this NOT IN looks at ObjType alone.
        const QString second = QStringLiteral(" Select  ") + P + QStringLiteral(",")
            + QStringLiteral(" Null as [Obj ID], 1 as ObjType,Null as Project, False as InsArcPrj from Packs ")
            + QStringLiteral(" where (N not in ( Select N from Packs,Projects where Packs.N=Projects.[Obj ID] and Projects.ObjType=1))");
        if (ShowDeleted)
            return first + QStringLiteral(" Union ") + second + QStringLiteral(" ;");
        return first + QStringLiteral(" And Packs.Deleted = False order by Packs.[N] desc") + QStringLiteral(" Union ")
            + second + QStringLiteral(" and Packs.Deleted=false order by Packs.[N] desc;");
    }
    case NoPrj: {
        // Project and InsArcPrj do not exist in Packs; the constants give the result these columns
        // all the same, so a reader can ask for them in this view too.
        const QString head = QStringLiteral("Select *, Null as Project,False as InsArcPrj From Packs ")
            + QStringLiteral(" WHERE (Packs.N NOT IN ")
            + QStringLiteral(" (SELECT N FROM Packs INNER JOIN Projects ON Packs.N=Projects.[Obj ID] WHERE Projects.ObjType=1))");
        return head + (ShowDeleted ? QStringLiteral(" order by Packs.[N] desc ;")
                                   : QStringLiteral(" and Packs.Deleted=False order by Packs.[N] desc ;"));
    }
    case CurPrj:
    case InsCurPrj: {
        // The join is a LEFT JOIN, but the conditions added below test Projects fields, which are
        // Null for a pack without a project row. Such packs therefore drop out of both views.
        const QString H = QStringLiteral("Select ") + QualifiedFieldList(QStringLiteral("Packs")) + QStringLiteral(", ")
            + QualifiedFieldList(QStringLiteral("Projects"))
            + QStringLiteral(" FROM Packs LEFT JOIN Projects ON (Packs.N = Projects.[Obj ID]   ) ");
        // CurPrj takes the exact path; InsCurPrj, further down, takes the path with its
        // subfolders.
        if ((dbFlags & 7) == CurPrj) {
            if (ShowDeleted)
                return H + QStringLiteral("WHERE(  ((Projects.[Project]=") + lit(rProject)
                    + QStringLiteral(") and (Projects.[InsArcPrj]=") + B
                    + QStringLiteral("))  and Projects.ObjType=1    )order by Packs.[N] desc;");
            return H + QStringLiteral("WHERE ( ((Projects.[Project]=") + lit(rProject)
                + QStringLiteral(") and (Packs.[Deleted]=False) ") + QStringLiteral(" and (Projects.[InsArcPrj]=") + B
                + QStringLiteral(")  and Projects.ObjType=1   )   )order by Packs.[N] desc;");
        }
        const QString C = ProjectPathCondition(rProject);
        if (ShowDeleted)
            return H + QStringLiteral("WHERE ( ((") + C + QStringLiteral(") and (Projects.[InsArcPrj]=") + B
                + QStringLiteral("))  and Projects.ObjType=1  )order by Packs.[N] desc;");
        return H + QStringLiteral("WHERE ( ((") + C + QStringLiteral(") and (Packs.[Deleted]=False) ")
            + QStringLiteral(" and (Projects.[InsArcPrj]=") + B
            + QStringLiteral("))  and Projects.ObjType=1  ) order by Packs.[N] desc;");
    }
    default:
        return {};
    }
}

QString Perivo::GetPacksItemRecordSource(qint32 PackNumber, bool ShowDeleted, bool InsArcPrj)
{
    // The flag becomes a choice between two opposite sets: true gives only the letters in the bin,
    // false only those outside it. To get both, call GetPackMsgRecordSource with another value.
    return GetPackMsgRecordSource(PackNumber, ShowDeleted ? DeletedOnly : HideDeleted, InsArcPrj);
}

// Any ShowDeleted value other than HideDeleted and DeletedOnly leaves D empty, and the letters of
// the pack come whatever their folder. With HideDeleted a letter whose MailFolder is Null is left
// out as well, since a comparison with Null is not true.
QString Perivo::GetPackMsgRecordSource(qint32 PackNumber, int ShowDeleted, bool /*InsArcPrj*/)
{
    QString D;
    if (ShowDeleted == HideDeleted)
        D = QStringLiteral(" and Letters.[MailFolder]<>") + lit(kRecycle) + u' ';
    else if (ShowDeleted == DeletedOnly)
        D = QStringLiteral(" and Letters.[MailFolder]=") + lit(kRecycle) + u' ';
    // Sorts by DateWrote, or by DateReceived when that is Null, or by 1 January 1980 when both
    // are. The fixed date is needed because CDate fails on Null; it puts undated letters ahead of
    // those with later dates. D goes inside the brackets, right after the pack number, and so must
    // begin with its own "and".
    return QStringLiteral("Select ") + QualifiedFieldList(QStringLiteral("Letters")) + QStringLiteral(",")
        + QualifiedFieldList(QStringLiteral("PackItems")) + QStringLiteral(" From Letters, PackItems ")
        + QStringLiteral("Where (((PackItems.[Pack_N]) = ") + num(PackNumber) + D
        + QStringLiteral(") and PackItems.Msg_N=Letters.key) ") + QStringLiteral("ORDER BY CDate(")
        + QStringLiteral("IIf(IsNull([Letters]![DateWrote]),")
        + QStringLiteral("IIf(IsNull([Letters]![DateReceived]),#01/01/1980#,")
        + QStringLiteral("[Letters]![DateReceived]),[Letters]![DateWrote])") + QStringLiteral(");");
}

QString Perivo::GetAttachRecordSource(qint32 msgNumber)
{
    // EnumRecordsetFields supplies the part up to the table name, so only the condition is added.
    // Files.N holds the key of the letter that owns the attachment.
    return EnumRecordsetFields(QStringLiteral("Files")) + QStringLiteral("WHERE (((Files.[N])=") + num(msgNumber)
        + QStringLiteral("));");
}

qint32 Perivo::DeletedMsgCount(qint32 PackNumber)
{
    // The folder is tested in the query, so the row count is the answer. Errors are not caught
    // here and reach the caller.
    const QString sql = QStringLiteral("Select ") + QualifiedFieldList(QStringLiteral("Letters")) + QStringLiteral(",")
        + QualifiedFieldList(QStringLiteral("PackItems"))
        + QStringLiteral(" from Letters INNER JOIN PackItems ON Letters.key = PackItems.Msg_N ")
        + QStringLiteral(" Where PackItems.Pack_N=") + num(PackNumber) + QStringLiteral(" and [MailFolder]=")
        + lit(kRecycle) + QStringLiteral(";");
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
    return qint32(countRows(rs));
}

// Param changes its meaning with Action: a pack number written as text for intoPack, a folder path
// for the other two. The numbers 1 and 2 in the SQL are the values stored in the Rules table; both
// folder branches read rows with 2 and differ only in whether subfolders count. InsArcPrj plays no
// part for a pack, and an unknown Action gives an empty string.
QString Perivo::GetRulesRecordsource2(int Action, const QString &Param, bool InsArcPrj)
{
    if (Action == intoPack)
        return EnumRecordsetFields(QStringLiteral("Rules")) + QStringLiteral("WHERE (((Rules.Action)=")
            + QStringLiteral("1") + QStringLiteral(") AND ((Rules.[Pack_N])=") + num(qint64(Vb::Val(Param)))
            + QStringLiteral("));");
    if (Action == InsCurPrj1)
        return EnumRecordsetFields(QStringLiteral("Rules")) + QStringLiteral("WHERE ( ([Rules].[Action]=2) AND ")
            + ProjectPathCondition(Param, QStringLiteral("[Rules].[Folder]")) + QStringLiteral("AND[Rules].[InsArcPrj]=")
            + strBoolean(InsArcPrj) + QStringLiteral(");");
    if (Action == intoFolder)
        return EnumRecordsetFields(QStringLiteral("Rules")) + QStringLiteral("WHERE ((Rules.Action=2) AND (Rules.[Folder]=")
            + lit(Param) + QStringLiteral(") AND (Rules.InsArcPrj=") + strBoolean(InsArcPrj) + QStringLiteral("));");
    return {};
}

// Assembles the letter list in stages: the field lists, then a join J and a condition C chosen by
// the mode, then the folder test and the sort order. The project columns in the result come from
// the letter's own link, or in the three-table joins from its second copy, Projects_1.
QString Perivo::GetRecordSource(const QString &mFolder, const QString &rProject, int dbFlags, const QString &Order,
                                bool InsArcPrj)
{
    const QString L = QualifiedFieldList(QStringLiteral("Letters"));
    QString P = QualifiedFieldList(QStringLiteral("Projects"));
    // A letter without a project row gets Null from the LEFT JOIN; the iif turns it into False.
    // This must run before Projects is renamed to Projects_1 below, or the searched text would no
    // longer be found.
    P.replace(QStringLiteral("[Projects].[InsArcPrj]"),
              QStringLiteral(" iif(") + QStringLiteral(" IsNull([Projects].[InsArcPrj]) ")
                  + QStringLiteral(",False,[Projects].[InsArcPrj]) as InsArcPrj "));
    const int mode = dbFlags & 7;
    const bool allFolders = dbFlags & AllmFolders;
    // HidePackItems has no effect in the Outbox folder, where letters inside packs stay listed.
    // The name is compared with case, and only the Allmsg and CurPrj modes use the result.
    const bool outboxTest = (dbFlags & HidePackItems) && mFolder != QStringLiteral("Outbox");
    // Letters with their packs, the packs' project rows (Projects) and the letter's own project
    // rows (Projects_1). The joins nest to the left, so every table keeps its row identity.
    const QString threeTables = QStringLiteral("FROM ((Letters LEFT JOIN PackItems ON Letters.key = PackItems.Msg_N) ")
        + QStringLiteral("LEFT JOIN Projects ON (PackItems.Pack_N = Projects.[Obj ID] and Projects.ObjType=1)) ")
        + QStringLiteral("LEFT JOIN Projects AS Projects_1 ") + QStringLiteral("ON (Letters.key = Projects_1.[Obj ID] and Projects_1.ObjType=0)");
    QString J, C;
    bool second = false;
    bool withPackItems = !allFolders;
    switch (mode) {
    case Allmsg:
        J = threeTables;
        if (outboxTest)
            C = QStringLiteral(" (PackItems.Pack_N is Null ) ");
        second = true;
        break;
    case NoPrj:
        J = QStringLiteral(" FROM ( Letters LEFT JOIN Projects ON (Letters.key = Projects.[Obj ID] and Projects.ObjType=0) ") + QStringLiteral(")")
            + QStringLiteral("  LEFT JOIN PackItems ON (Letters.key = PackItems.[Msg_N]) ");
        // Both links must be missing: a letter that sits in a pack is left out even when the pack
        // itself has no project.
        C = QStringLiteral("( (Projects.[Obj ID]) Is Null and (PackItems.Msg_N Is Null) ) ");
        break;
    case CurPrj:
        J = threeTables;
        second = true;
        // With an empty path C stays blank, so this mode then lists letters without any project or
        // pack condition.
        if (!rProject.isEmpty()) {
            // A letter belongs to the project through its pack (first half) or through its own row
            // (second half). With outboxTest the first half cannot hold, because a Null Pack_N
            // joins no pack project row, so only letters with their own row in the project remain.
            C = QStringLiteral("(( Projects.ObjType=1) AND (Projects.Project=") + lit(rProject)
                + QStringLiteral(") AND (Projects.InsArcPrj=False) ");
            if (outboxTest)
                C += QStringLiteral(" and  (PackItems.Pack_N is Null ) ");
            C += QStringLiteral(") ") + QStringLiteral(" OR ( (Projects_1.ObjType=0) AND (Projects_1.Project=") + lit(rProject)
                + QStringLiteral(") AND (Projects_1.InsArcPrj=") + strBoolean(InsArcPrj) + QStringLiteral("))");
        }
        break;
    case InsCurPrj:
        J = QStringLiteral(" FROM Letters LEFT JOIN Projects ON (Letters.key = Projects.[Obj ID] and Projects.ObjType=0) ");
        // The subtree is searched through the letters' own project rows alone. There is a single
        // Projects table in this join, so second stays false and the field names keep their plain
        // prefix.
        C = ProjectPathCondition(rProject);
        // This join has no PackItems table: its columns are left out.
        withPackItems = false;
        break;
    default:
        // No mode: no record source.
        return {};
    }
    // Renames the prefix in the whole field list, also inside the iif built above:
    // [Projects].[Project] becomes [Projects_1].[Project], so the row shows the letter's project
    // and not that of its pack.
    if (second)
        P.replace(QStringLiteral("Projects"), QStringLiteral("Projects_1"));
    if (dbFlags & NotDeleted) {
        if (!blank(C))
            C += QStringLiteral(" and ");
        C += QStringLiteral(" Letters.[MailFolder]<>") + lit(kRecycle);
    }
    // The sort column is a name, never SQL: it goes in brackets.
    const QString orderBy = QStringLiteral(" ORDER BY Letters.") + JetSql::bracket(Order) + QStringLiteral(";");
    // Across all folders there is no folder test, so WHERE is written only if C holds something.
    // The PackItems columns are left out here too.
    if (allFolders) {
        if (!blank(C))
            return QStringLiteral("Select distinctrow ") + L + QStringLiteral(", ") + P + J + QStringLiteral(" Where  (") + C
                + QStringLiteral(") ") + orderBy;
        return QStringLiteral("Select distinctrow ") + L + QStringLiteral(", ") + P + J + orderBy;
    }
    QString text = QStringLiteral("Select distinctrow ") + L + QStringLiteral(", ") + P;
    if (withPackItems)
        text += QStringLiteral(",") + QualifiedFieldList(QStringLiteral("PackItems"));
    text += J + QStringLiteral(" Where   (Letters.[MailFolder] = ") + lit(mFolder) + QStringLiteral(") ");
    // The brackets around C matter because the CurPrj condition contains an OR. Without them the
    // folder test would bind to the first half only, and the second half would bring letters from
    // other folders.
    if (!blank(C))
        text += QStringLiteral(" and (") + C + QStringLiteral(")");
    return text + orderBy;
}

QString Perivo::GetDataPrjRS(qint32 Obj_ID, int ObjType)
{
    // Both parts of the key are needed: letter 5 and pack 5 may each have project rows with Obj ID
    // 5, told apart by ObjType alone.
    return QStringLiteral("Select ") + QualifiedFieldList(QStringLiteral("Projects")) + QStringLiteral(" From Projects ")
        + QStringLiteral(" Where [Obj ID]=") + num(Obj_ID) + QStringLiteral(" and ObjType=") + num(ObjType)
        + QStringLiteral(";");
}

QString Perivo::GetPackItemsRSbyLetter(qint32 MsgN)
{
    return EnumRecordsetFields(QStringLiteral("PackItems")) + QStringLiteral(" Where Msg_N=") + num(MsgN)
        + QStringLiteral(";");
}

// Gives the rows of letters and packs together, as ObjType is not tested. Any filter mode except
// InsCurPrj means the exact path.
QString Perivo::GetProjectsRSbyProject(const QString &path, bool InsArcPrj, int filter)
{
    QString cond;
    if ((filter & 7) == InsCurPrj)
        cond = ProjectPathCondition(path);
    else
        cond = QStringLiteral("([Projects].[Project]=") + lit(path) + QStringLiteral(")");
    return QStringLiteral("Select ") + QualifiedFieldList(QStringLiteral("Projects")) + QStringLiteral(" From Projects ")
        + QStringLiteral(" Where ") + cond + QStringLiteral(" and InsArcPrj=") + strBoolean(InsArcPrj)
        + QStringLiteral(";");
}

// On success rs stands on the found row, ready to be read, edited or deleted. A blank path finds
// nothing.
bool Perivo::FindProjectRow(qint32 objId, int objType, const QString &path, bool InsArcPrj, Dao::Recordset &rs)
{
    if (blank(path))
        return false;
    // Both ends true at once means an empty recordset, on which MoveFirst would raise an error.
    if (rs.eof() && rs.bof())
        return false;
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral(" [Obj ID]=") + num(objId) + QStringLiteral(" and ObjType=") + num(objType)
                 + QStringLiteral(" and Project=") + lit(path) + QStringLiteral(" and InsArcPrj=") + strBoolean(InsArcPrj));
    return !rs.NoMatch();
}

bool Perivo::FindPackItemRow(qint32 msgN, qint32 packN, Dao::Recordset &rs)
{
    // Pack number 0 stands for no pack.
    if (packN == 0)
        return false;
    if (rs.eof() && rs.bof())
        return false;
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral(" [Msg_N]=") + num(msgN) + QStringLiteral(" and Pack_N=") + num(packN));
    return !rs.NoMatch();
}

// Leaves RS on the letter when it returns true, so the caller can edit it at once. A failure shows
// a message box, which means that a loop over several missing letters stops at a box for each.
bool Perivo::FindLetterByKey(Dao::Recordset &RS, qint32 key)
{
    if (!(RS.eof() && RS.bof())) {
        RS.MoveFirst();
        RS.FindFirst(QStringLiteral("[key]=") + num(key));
        if (!RS.NoMatch())
            return true;
    }
    Boxes::MsgBox(QStringLiteral("Письмо №") + num(key) + QStringLiteral("\r\nне найдено"), Boxes::vbCritical, QStringLiteral("Perivo"));
    return false;
}

// Works like FindLetterByKey for the N field of Packs, with the same message on failure; callers
// need not report the missing pack again.
bool Perivo::FindPackByNumber(Dao::Recordset &RS, qint32 number)
{
    if (!(RS.eof() && RS.bof())) {
        RS.MoveFirst();
        RS.FindFirst(QStringLiteral("N=") + num(number));
        if (!RS.NoMatch())
            return true;
    }
    Boxes::MsgBox(QStringLiteral("Пачка №") + num(number) + QStringLiteral("\r\nне найдена в базе"), Boxes::vbCritical, QStringLiteral("Perivo"));
    return false;
}
