// Project links of address-book objects and the rows under project folders.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/cQuenta.h"

#include <QDir>

namespace Lomdex {

using namespace Dao;
using NullConv::NullConvStr;

namespace {
QString n(qint64 v) { return QString::number(v); }
} // namespace

// The application path is set again on the shared cQuenta instance at each call, before a root is
// asked for, so callers such as RootFolderName and AbsPrjPath need no setup of their own.
QString RootPath(bool inArchive)
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(LibraryAppPath());
    return inArchive ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
}

// Trailing backslashes are cut first, otherwise the last one would leave an empty name.
// "D:\Base\Projects\" becomes "D:\Base\Projects" and yields "Projects"; a root without a backslash
// comes back whole.
QString RootFolderName(bool inArchive)
{
    QString root = RootPath(inArchive);
    while (root.endsWith(u'\\'))
        root.chop(1);
    const int slash = root.lastIndexOf(u'\\');
    return slash < 0 ? root : root.mid(slash + 1);
}

// Stored paths begin with the name of their root folder, and this drops that first part:
// "Projects\A\B" gives "A\B". A path without a backslash names the root itself and gives an empty
// string, which ConvertPath tests for.
QString PrjRelPath(const QString &stored)
{
    const int slash = stored.indexOf(u'\\');
    return slash < 0 ? QString() : stored.mid(slash + 1);
}

// The root is chosen by inArchive alone. The root name inside the stored path is discarded, so the
// flag passed must match the state the path was stored with.
QString AbsPrjPath(const QString &stored, bool inArchive)
{
    return cQuenta::instance().PathAndSlash(RootPath(inArchive)) + PrjRelPath(stored);
}

// inArchive is the state the path has now; the result carries the folder name of the opposite
// root. If the archive root ends in "Archive" and inArchive is false, "Projects\A\B" becomes
// "Archive\A\B" and plain "Projects" becomes "Archive". No row or folder is touched.
QString ConvertPath(const QString &stored, bool inArchive)
{
    const QString rel = PrjRelPath(stored);
    const QString name = RootFolderName(!inArchive);
    return rel.isEmpty() ? name : name + u'\\' + rel;
}

// Callers read and assign through the returned reference, which lasts for the whole process. While
// it is empty, AbCurrentProjectRelPath asks cQuenta for the folder instead.
QString &AbCurrentProject()
{
    static QString folder;
    return folder;
}

int &AbFilterMode()
{
    static int mode = AddrFiltr::AllPersons;
    return mode;
}

// Holds the path last picked by the "Add" command of PersonProjectsCommand, which also offers it
// as the starting path the next time the dialog opens.
QString &AbFilterProject()
{
    static QString project;
    return project;
}

bool IsInArchiveRoot(const QString &path)
{
    cQuenta &q = cQuenta::instance();
    const QString arc = q.PathAndSlash(RootPath(true));
    // An empty string is a prefix of any path, so without this test a missing archive root would
    // make every folder count as archived.
    if (arc.isEmpty())
        return false;
    return Vb::TextStartsWith(q.PathAndSlash(path), arc);
}

QString AbCurrentProjectRelPath()
{
    cQuenta &q = cQuenta::instance();
    QString folder = AbCurrentProject();
    // The fallback goes into the local copy, so AbCurrentProject stays empty and the folder is
    // asked for afresh at the next call.
    if (folder.isEmpty()) {
        q.setAppPath(LibraryAppPath());
        folder = q.GetCurrentProjectFolder();
    }
    const bool flag = IsInArchiveRoot(folder);
    QString root = RootPath(flag);
    // The path is measured from the parent of the root, not from the root, so that the root's own
    // folder name stays in front. PrjRelPath and ConvertPath count on that first part.
    const QString parent = q.Dir_parent(root);
    return q.Rel_Path(folder, parent);
}

// An owner is known by the pair of ID and type: the same number can belong to a person and to
// another kind of owner, so both conditions are needed.
QString ProjectsOfOwnerSql(qint32 ownerId, qint32 ownerType)
{
    return SelectAllFieldsSql(QStringLiteral("Projects"), GetDatabasePath())
        + QStringLiteral(" WHERE (((Projects.[Owner ID])=") + n(ownerId) + QStringLiteral(") and Projects.[OwnerType]=")
        + n(ownerType) + QStringLiteral(");");
}

QString ProjectsOfPersonSql(qint32 personId) { return ProjectsOfOwnerSql(personId, oPersonal_ID); }

QString ProjectListOfOwnerSql(qint32 ownerId, qint32 ownerType)
{
    return QStringLiteral("SELECT Projects.[Owner ID], Projects.OwnerType, Projects.Project, Projects.InsArcPrj "
                          "From Projects WHERE (((Projects.[Owner ID])=")
        + n(ownerId) + QStringLiteral(") AND ((Projects.OwnerType)=") + n(ownerType) + QStringLiteral("));");
}

// Binds the control to the owner's links and, on success, leaves it standing on the row found.
// DeleteObjectProjectRow and MoveObjectProjectRowArchive then change that current row, so nothing
// may move the recordset in between.
bool FindObjectProjectRow(DataControl &projects, const QString &project, bool inArchive, qint32 ownerId,
                          qint32 ownerType)
{
    bind(projects, ProjectListOfOwnerSql(ownerId, ownerType));
    if (!hasRow(projects))
        return false;
    Recordset &rs = projects.recordset();
    rs.MoveFirst();
    // The archive flag is part of the key along with the path, so a link in the other state does
    // not match.
    rs.FindFirst(QStringLiteral("[Project]=") + JetSql::quote(project) + QStringLiteral(" AND [InsArcPrj]=")
                 + NullConv::strBoolean(inArchive));
    return !rs.NoMatch();
}

// After a deletion the control no longer has its database name or source, and a caller must bind
// it again before reading from it. When no row matches, it stays bound to the owner's links.
bool DeleteObjectProjectRow(DataControl &projects, const QString &project, bool inArchive, qint32 ownerId,
                            qint32 ownerType)
{
    if (!FindObjectProjectRow(projects, project, inArchive, ownerId, ownerType))
        return false;
    Lomdex::settle(projects.recordset());
    projects.recordset().Delete();
    projects.Refresh();
    projects.setDatabaseName(QString());
    projects.setRecordSource(QString());
    projects.Refresh();
    return true;
}

namespace {
void createFolder(const QString &winPath)
{
    // Missing parents are made too; a failure leaves the link converted all the same.
    const QString native = WinPath::toNative(winPath.trimmed());
    // A blank path is skipped, and anything already present under that name is left as it is.
    if (!native.isEmpty() && !QFileInfo::exists(native))
        QDir().mkpath(native);
}
} // namespace

// The control must stand on the row to change, and project must be that row's stored path.
// inArchive is both input and output: it enters as the old state and leaves as the new one.
void MoveProjectRowArchive(DataControl &projects, const QString &project, bool &inArchive)
{
    Recordset &rs = projects.recordset();
    Lomdex::settle(rs);
    rs.Edit();
    // The path has to be converted before the flag is flipped, because ConvertPath expects the old
    // state. AbsPrjPath below runs after the flip and so resolves the new path under the new root.
    const QString converted = ConvertPath(project, inArchive);
    rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(converted));
    inArchive = !inArchive;
    rs.setValue(QStringLiteral("InsArcPrj"), inArchive);
    rs.Update();
    projects.Refresh();
    createFolder(AbsPrjPath(converted, inArchive));
}

// If the link is not found, inArchive keeps its value, so a caller can tell from the flag whether
// anything was moved.
void MoveObjectProjectRowArchive(DataControl &projects, const QString &project, bool &inArchive, qint32 ownerId,
                                 qint32 ownerType)
{
    if (!FindObjectProjectRow(projects, project, inArchive, ownerId, ownerType))
        return;
    MoveProjectRowArchive(projects, project, inArchive);
    projects.setDatabaseName(QString());
    projects.setRecordSource(QString());
    projects.Refresh();
}

// The owner control serves only as a check that a person is present. Rows in projects all end in
// the state opposite to inArchive, whatever their own InsArcPrj said, and the flag is flipped even
// when the person has no projects.
void MovePersonProjectsArchive(DataControl &owner, DataControl &projects, bool &inArchive)
{
    if (!hasRow(owner))
        return;
    if (hasRow(projects)) {
        Recordset &rs = projects.recordset();
        // DAO counts just the records visited so far, so RecordCount is complete only after
        // MoveLast. The walk therefore runs from the end backwards, and the last pass makes no
        // move, which would step before the first record.
        rs.MoveLast();
        const qint64 count = rs.RecordCount();
        for (qint64 i = 1; i <= count; ++i) {
            const QString converted = ConvertPath(NullConvStr(rs.value(QStringLiteral("Project"))), inArchive);
            Lomdex::settle(rs);
            rs.Edit();
            rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(converted));
            rs.setValue(QStringLiteral("InsArcPrj"), !inArchive);
            rs.Update();
            createFolder(AbsPrjPath(converted, !inArchive));
            if (i < count)
                rs.MovePrevious();
        }
        projects.Refresh();
    }
    inArchive = !inArchive;
}

// Replaces only the record source, so the control must already have its database. With no rows the
// list simply stays empty.
void FillPersonProjectsList(AbList &list, DataControl &projects, qint32 personId)
{
    list.clear();
    projects.setRecordSource(ProjectsOfPersonSql(personId));
    projects.Refresh();
    if (!hasRow(projects))
        return;
    Recordset &rs = projects.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        // Rows are read from last to first and each is inserted at the top, so the list ends in
        // recordset order: reading C, B, A gives A, B, C. The "Del" command relies on item i being
        // record i.
        AbList::Item &item = list.insert(1);
        item.text = NullConvStr(rs.value(QStringLiteral("Project")));
        const bool arc = rs.value(QStringLiteral("InsArcPrj")).toBool();
        item.icon = item.smallIcon = arc ? QStringLiteral("ArcProjects") : QStringLiteral("Projects");
        if (i < count)
            rs.MovePrevious();
    }
    list.fitFirstColumn();
}

// Runs one command on a person's project links and then refills the list from the database. An
// unknown key does nothing.
void PersonProjectsCommand(const QString &key, bool archiveState, DataControl &personalFull, DataControl &projects,
                           AbList &list)
{
    if (key == u"Add") {
        if (!hasRow(personalFull))
            return;
        const QVariantMap answer = Boxes::Dialog(
            QStringLiteral("OpenFolderDlg"),
            {{QStringLiteral("AppPath"), LibraryAppPath()},
             {QStringLiteral("Root"), RootPath(archiveState)},
             {QStringLiteral("ShowPanelFiltr"), false},
             {QStringLiteral("Title"), QStringLiteral("Выбор Составного проекта")},
             {QStringLiteral("Path"), AbFilterProject()}});
        // An answer without a "Cancel" entry counts as cancelled, so a dialog that returns nothing
        // adds no link.
        if (answer.value(QStringLiteral("Cancel"), true).toBool())
            return;
        const QString path = answer.value(QStringLiteral("Path")).toString();
        // Picking a folder also switches the address-book filter to that project, in addition to
        // linking it to the person.
        AbFilterMode() = AddrFiltr::CurPrj;
        AbFilterProject() = path;
        const qint32 person = fieldLng(personalFull, QStringLiteral("Personal ID"));
        // The link names the root the folder was picked in.
        Lomdex::addProjectLink(projects.recordset(), person, oPersonal_ID, path, archiveState);
        FillPersonProjectsList(list, projects, person);
    } else if (key == u"Del") {
        if (!hasRow(projects))
            return;
        // The owner is read before the deletion, since afterwards there may be no row left to take
        // it from. The full personal record is preferred, with the link's own owner as the
        // fallback.
        const qint32 person = hasRow(personalFull) ? fieldLng(personalFull, QStringLiteral("Personal ID"))
                                                   : fieldLng(projects, QStringLiteral("Owner ID"));
        Recordset &rs = projects.recordset();
        rs.MoveLast();
        // List and recordset are walked in step from the end. With three items and the second
        // selected, the third is passed over, the second deleted, and MovePrevious then reaches
        // the first. Deleting from the end keeps the positions still to come valid.
        for (int i = list.count(); i >= 1; --i) {
            if (list.item(i).selected) {
                Lomdex::settle(rs);
                rs.Delete();
            }
            if (i > 1)
                rs.MovePrevious();
        }
        projects.Refresh();
        FillPersonProjectsList(list, projects, person);
    } else if (key == u"InsArcPrj") {
        if (list.count() == 0 || !hasRow(projects))
            return;
        // Owner and state are read first because MoveProjectRowArchive refreshes the control and
        // the current row may change.
        const qint32 owner = fieldLng(projects, QStringLiteral("Owner ID"));
        bool arc = projects.recordset().value(QStringLiteral("InsArcPrj")).toBool();
        MoveProjectRowArchive(projects, fieldStr(projects, QStringLiteral("Project")), arc);
        // Refilling the list drops its selection, so the position is remembered and set again if
        // it still exists.
        const int selected = list.selectedIndex();
        FillPersonProjectsList(list, projects, owner);
        if (selected >= 1 && selected <= list.count()) {
            for (int i = 1; i <= list.count(); ++i)
                list.item(i).selected = i == selected;
        }
    }
}

QString ProjectRowsUnderPathSql(const QString &path, bool inArchive, int mode)
{
    QString s = QStringLiteral("Select Projects.[Owner ID] ,Projects.[OwnerType] ,Projects.[Project] ,Projects.[InsArcPrj] "
                               "From Projects Where ( (");
    // Mode 4 takes the folder and everything below it. The backslash added to both sides stops
    // partial names: for "Projects\A" it finds "Projects\A" and "Projects\A\B" but not
    // "Projects\AB". Mode 2 takes the exact path.
    if (mode == 4)
        s += QStringLiteral("Instr(1,[Projects].[Project] & \"\\\",") + JetSql::quote(path + u'\\') + QStringLiteral(",1)=1");
    else if (mode == 2)
        s += QStringLiteral("(Projects.Project)=") + JetSql::quote(path);
    return s + QStringLiteral(") and (Projects.InsArcPrj=") + BoolText(inArchive) + QStringLiteral(")  ) ;");
}

// Searches the recordset it is given and moves its current record, which on success is the row
// found. A blank project never exists.
bool ProjectRowExists(qint32 ownerId, qint32 ownerType, const QString &project, bool inArchive, Recordset &rs)
{
    if (project.trimmed().isEmpty())
        return false;
    // DAO reports a negative AbsolutePosition when there is no current record; MoveFirst on an
    // empty set would raise an error.
    if (!rs.isValid() || rs.AbsolutePosition() < 0)
        return false;
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral(" [Owner ID]=") + n(ownerId) + QStringLiteral(" and OwnerType=") + n(ownerType)
                 + QStringLiteral(" and Project=") + JetSql::quote(project) + QStringLiteral(" and InsArcPrj=")
                 + NullConv::strBoolean(inArchive));
    return !rs.NoMatch();
}

QString ReplaceLeadingFolder(const QString &path, const QString &from, const QString &to)
{
    if (Vb::TextEquals(path, from))
        return to;
    // The backslash keeps the match to whole folder names. Replacing "Projects\A" by "Projects\C"
    // turns "Projects\A\B" into "Projects\C\B", while "Projects\AB" is returned unchanged. The cut
    // at from.size() keeps the backslash that joins the two parts.
    if (Vb::TextStartsWith(path, from + u'\\'))
        return to + path.mid(from.size());
    return path;
}

} // namespace Lomdex
