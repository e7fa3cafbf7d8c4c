// Keeping the links of letters, packs and rules in step with project folders that are copied,
// moved, renamed or deleted. A folder covers the stored keys equal to its own key or beginning
// with it and a backslash, in any letter case.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"
#include "Platform/Core/Seams.h"

#include <functional>
#include <utility>
#include <vector>

using namespace PerivoDb;

namespace {

// One link copied out of a recordset, so that FolderCopied can close its source before it adds
// rows.
struct LinkRow {
    qint32 id;
    int type;
    QString project;
};

// The key of a row at or under K after K was replaced.
QString rekey(const QString &key, const QString &K, const QString &replacement)
{
    // Cuts by length alone, so the key must already be K or lie under it; letter case does not
    // matter. With K "Projects\A" (10 characters) and replacement "Archive\B", "Projects\A\Sub"
    // keeps "\Sub" and becomes "Archive\B\Sub", while K itself becomes "Archive\B".
    return replacement + key.mid(K.size());
}

using MoveListener = std::function<void(const QString &, const QString &, bool, bool)>;

// One listener is shared by all Perivo objects. As a function-local static it is built at first
// use, whatever the order in which other static objects start.
MoveListener &moveListener()
{
    static MoveListener listener;
    return listener;
}

// Stays silent without a listener, and when TextEquals finds the keys equal and the tree flag is
// unchanged. A move between the two trees under an equal key is still told.
void tellMoved(const QString &from, const QString &to, bool fromArc, bool toArc)
{
    if (moveListener() && (!Vb::TextEquals(from, to) || fromArc != toArc))
        moveListener()(from, to, fromArc, toArc);
}

// At namespace scope this runs during static initialization. The lambda looks the listener up when
// it is called, so it answers for that moment and not for start-up.
const bool moveListenerDeclared =
    Seams::declare(QStringLiteral("Perivo::setFolderMoveListener"), [] { return bool(moveListener()); });

} // namespace

// Replaces the earlier listener; an empty function switches the notice off.
void Perivo::setFolderMoveListener(std::function<void(const QString &, const QString &, bool, bool)> listener)
{
    moveListener() = std::move(listener);
}

// Gives the copy its own links and leaves those of the source folder in place. The source rows are
// read completely and closed before the transaction that adds the new ones. A blank key on either
// side does nothing.
void Perivo::FolderCopied(const QString &fromProject, const QString &toProject, bool fromInsArcPrj, bool toInsArcPrj)
{
    if (blank(fromProject) || blank(toProject))
        return;
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset src = db.OpenRecordset(GetProjectsRSbyProject(fromProject, fromInsArcPrj), Dao::dbOpenDynaset);
    Dao::Recordset target = db.OpenRecordset(GetProjectsRSbyProject(toProject, toInsArcPrj), Dao::dbOpenDynaset);
    std::vector<LinkRow> rows;
    // countRows leaves the recordset on its last row, so the walk goes backwards. The test i < n
    // stops it from stepping before the first row, and an empty recordset gives n = 0 and no pass
    // at all.
    for (qint64 n = countRows(src), i = 1; i <= n; ++i) {
        rows.push_back({NullConvLng(src.value(QStringLiteral("Obj ID"))), NullConvLng(src.value(QStringLiteral("ObjType"))),
                        NullConvStr(src.value(QStringLiteral("Project")))});
        if (i < n)
            src.MovePrevious();
    }
    src.Close();
    if (rows.empty())
        return;
    // A condition that is never true opens the table without its rows, just for adding.
    Dao::Recordset all = db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE False"), Dao::dbOpenDynaset);
    Transaction t(db);
    for (const LinkRow &r : rows) {
        // The extra 1 skips the backslash. Copying "Projects\A" to "Projects\B", the row
        // "Projects\A\Sub" gives rel "Sub" and key "Projects\B\Sub"; a row on the folder itself
        // gives an empty rel and the key "Projects\B".
        const QString rel = r.project.size() > fromProject.size() ? r.project.mid(fromProject.size() + 1) : QString();
        const QString key = rel.isEmpty() ? toProject : toProject + u'\\' + rel;
        // An object already linked to the target folder is passed over, so copying onto a folder
        // that holds the link does not add a second one.
        if (FindProjectRow(r.id, r.type, key, toInsArcPrj, target))
            continue;
        all.AddNew();
        all.setValue(QStringLiteral("Obj ID"), r.id);
        all.setValue(QStringLiteral("ObjType"), r.type);
        all.setValue(QStringLiteral("Project"), key);
        all.setValue(QStringLiteral("InsArcPrj"), toInsArcPrj);
        all.Update();
    }
    // Leaving the loop by an exception skips this and rolls back the links added so far.
    t.commit();
}

// Runs the update in mode 1 and tells the listener after it has returned, so a failed update that
// throws is not announced. The listener is also told when no link or rule was found in the folder.
QVariant Perivo::FolderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2,
                             Dao::DataControl *DataTb1, Dao::DataControl *DataPacks, Dao::DataControl *DataRules)
{
    if (!Vb::TextEquals(oldrProject, newrProject) || InsArcPrj1 != InsArcPrj2) {
        updateProjectPaths(1, oldrProject, newrProject, InsArcPrj1, InsArcPrj2, DataTb1, DataPacks, DataRules);
        tellMoved(oldrProject, newrProject, InsArcPrj1, InsArcPrj2);
    }
    return Empty();
}

// The caller must have a transaction open on db: links are deleted and rewritten one by one here,
// and a failure halfway has to undo them together with the rules. The method itself neither begins
// nor commits.
void Perivo::pointMovedLinks(Dao::Database &db, const QString &linksSql, const QString &targetSql,
                             const QString &rulesSql, const QString &K, const QString &replacement, bool newFlag)
{
    Dao::Recordset old = db.OpenRecordset(linksSql, Dao::dbOpenDynaset);
    Dao::Recordset target = db.OpenRecordset(targetSql, Dao::dbOpenDynaset);
    // The count is taken once before the loop, so rows deleted on the way do not shift it.
    for (qint64 n = countRows(old), i = 1; i <= n; ++i) {
        const qint32 id = NullConvLng(old.value(QStringLiteral("Obj ID")));
        const int type = NullConvLng(old.value(QStringLiteral("ObjType")));
        const QString key = rekey(NullConvStr(old.value(QStringLiteral("Project"))), K, replacement);
        // When the object already has a link at the new key, the old row is dropped; rewriting it
        // would leave two links of one object to one folder.
        if (FindProjectRow(id, type, key, newFlag, target)) {
            old.Delete();
        } else {
            old.Edit();
            old.setValue(QStringLiteral("Project"), key);
            old.setValue(QStringLiteral("InsArcPrj"), newFlag);
            old.Update();
        }
        if (i < n)
            old.MovePrevious();
    }
    old.Close();
    target.Close();
    // The rules that sort into the folder move with it, in the same transaction.
    Dao::Recordset r = db.OpenRecordset(rulesSql, Dao::dbOpenDynaset);
    // Rules have no such duplicate check: each row found gets the new key and flag.
    for (qint64 n = countRows(r), i = 1; i <= n; ++i) {
        r.Edit();
        r.setValue(QStringLiteral("Folder"), rekey(NullConvStr(r.value(QStringLiteral("Folder"))), K, replacement));
        r.setValue(QStringLiteral("InsArcPrj"), newFlag);
        r.Update();
        if (i < n)
            r.MovePrevious();
    }
    r.Close();
}

// A prepared move between its two halves. An open db means a transaction waiting for its commit; a
// closed one means there is nothing to commit.
struct Perivo::HeldFolderMove {
    Dao::Database db;
    bool wrote = false;
    QString from, to;  // the keys, told once the move is committed
    bool fromArc = false, toArc = false;
    ~HeldFolderMove()
    {
        // A transaction still open is rolled back by the close.
        try {
            if (db.isOpen())
                db.Close();
        } catch (...) {
        }
    }
};

// First half of a move in two steps: the links are rewritten but stay uncommitted until
// CommitFolderMove, or are undone by AbandonFolderMove. That lets the caller do other work in
// between and still go back. Returns false when the transaction cannot be begun; nothing is then
// held, and the connection, kept or new, is closed.
bool Perivo::PrepareFolderMove(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2,
                               Dao::Database kept)
{
    // An earlier prepared move is rolled back and its database closed before this one opens or
    // begins anything.
    m_heldMove.reset();
    auto held = std::make_shared<HeldFolderMove>();
    // Nothing changes, so a holder without a database is kept. CommitFolderMove then returns an
    // empty database, reports wrote as false and tells no listener.
    if (Vb::TextEquals(oldrProject, newrProject) && InsArcPrj1 == InsArcPrj2) {
        m_heldMove = held;
        return true;
    }
    held->db = std::move(kept);
    held->from = oldrProject;
    held->to = newrProject;
    held->fromArc = InsArcPrj1;
    held->toArc = InsArcPrj2;
    Dao::SchemaWatch watch;
    const QString file = GetDatabaseName();
    // A kept connection to a file since replaced (compacted, restored) is not the database.
    if (held->db.isOpen() && !held->db.holdsFile(file))
        held->db.Close();
    if (!held->db.isOpen())
        held->db = Dao::DBEngine::OpenDatabase(file);
    // The texts are worked out through this database before its transaction begins.
    watch.readThrough(held->db);
    const QString linksSql = GetProjectsRSbyProject(oldrProject, InsArcPrj1);
    const QString targetSql = GetProjectsRSbyProject(newrProject, InsArcPrj2);
    const QString rulesSql = GetRulesRecordsource2(InsCurPrj1, oldrProject, InsArcPrj1);
    if (!held->db.TryBeginTrans())
        return false;
    // Without rows the transaction still stays open with wrote false, so the commit goes its usual
    // way and the listener hears of the folder's move.
    if (held->db.FindsRows(linksSql) || held->db.FindsRows(rulesSql)) {
        held->wrote = true;
        pointMovedLinks(held->db, linksSql, targetSql, rulesSql, oldrProject, newrProject, InsArcPrj2);
    }
    // Stored as the last step: an exception before it destroys the local holder, whose close
    // undoes the work.
    m_heldMove = held;
    return true;
}

// Second half of the move. The holder is taken out of the member first, so a second call finds
// nothing, and a commit that throws still ends in the holder's closing destructor.
Dao::Database Perivo::CommitFolderMove(bool *wrote)
{
    const std::shared_ptr<HeldFolderMove> held = std::move(m_heldMove);
    // Cleared before anything can return or throw; the true value is set after the commit has
    // succeeded.
    if (wrote)
        *wrote = false;
    if (!held || !held->db.isOpen())
        return {};
    held->db.CommitTrans();
    if (wrote)
        *wrote = held->wrote;
    tellMoved(held->from, held->to, held->fromArc, held->toArc);
    // The open connection goes to the caller, who can pass it to the next PrepareFolderMove as
    // kept. The empty database left in its place gives the destructor nothing to close.
    return std::exchange(held->db, Dao::Database());
}

// Dropping the holder closes its database, which rolls the open transaction back. Without a
// prepared move this does nothing.
void Perivo::AbandonFolderMove()
{
    m_heldMove.reset();
}

// A Shift of 0 leaves letters, packs and rules as they are. Otherwise mode 3 is run, where K alone
// counts and the replacement is not used.
void Perivo::FolderDeleted(const QString &rProject, bool InsArcPrj, Dao::DataControl *DataTb1,
                           Dao::DataControl *DataPacks, Dao::DataControl *DataRules, Dao::DataControl * /*dataAttach*/,
                           qint16 Shift)
{
    if (Shift == 0)
        return;
    updateProjectPaths(3, rProject, rProject, InsArcPrj, InsArcPrj, DataTb1, DataPacks, DataRules);
}

// Mode 1 rewrites the keys of links and rules; the other branch deletes the packs, letters and
// rules of the folder. The caller's controls are borrowed for the work, and a null one is replaced
// by a local control. Their record sources are remembered at the start because the code below
// overwrites them.
void Perivo::updateProjectPaths(int mode, const QString &K, const QString &replacement, bool oldFlag, bool newFlag,
                                Dao::DataControl *DataTb1, Dao::DataControl *DataPacks, Dao::DataControl *DataRules)
{
    // The record sources below read the layout of the tables once (a move, through the database
    // it opens to write).
    Dao::SchemaWatch watch;
    Dao::DataControl ownLetters, ownPacks, ownRules;
    Dao::DataControl &letters = DataTb1 ? *DataTb1 : ownLetters;
    Dao::DataControl &packs = DataPacks ? *DataPacks : ownPacks;
    Dao::DataControl &rules = DataRules ? *DataRules : ownRules;
    const QString lettersSource = letters.RecordSource();
    const QString packsSource = packs.RecordSource();
    const QString rulesSource = rules.RecordSource();
    const QString dbName = GetDatabaseName();
    // The caller's controls get their own record sources back.
    const auto giveBackAll = [&] {
        // A control that came without a record source has nothing to refresh, so it is closed
        // again.
        const auto giveBack = [](Dao::DataControl &dc, const QString &source) {
            dc.setRecordSource(source);
            if (!source.isEmpty())
                dc.Refresh();
            else
                dc.close();
        };
        giveBack(letters, lettersSource);
        giveBack(rules, rulesSource);
        // Packs are touched by the deleting branch alone, so a move leaves that control as it is.
        if (mode == 3)
            giveBack(packs, packsSource);
    };

    // A move refreshes the caller's controls only; one of its own would show nobody anything.
    if (mode != 1 || DataTb1) {
        letters.setDatabaseName(dbName);
        letters.setRecordSource(GetRecordSource(QStringLiteral("dddd"), K, AllmFolders + InsCurPrj,
                                                QStringLiteral("DateReceived"), oldFlag));
        letters.Refresh();
    }

    QString rulesSql;
    if (mode == 1) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(dbName);
        DbCloser closer(db);
        // The field lists of the texts come from this open database.
        watch.readThrough(db);
        const QString linksSql = GetProjectsRSbyProject(K, oldFlag);
        rulesSql = GetRulesRecordsource2(InsCurPrj1, K, oldFlag);
        // A folder nothing links to costs these two reads alone.
        if (!db.FindsRows(linksSql) && !db.FindsRows(rulesSql)) {
            // The letters control may already point at the moved folder, so this early way out has
            // to restore the controls too.
            giveBackAll();
            return;
        }
        const QString targetSql = GetProjectsRSbyProject(replacement, newFlag);
        Transaction t(db);
        pointMovedLinks(db, linksSql, targetSql, rulesSql, K, replacement, newFlag);
        t.commit();
    } else {
        rulesSql = GetRulesRecordsource2(InsCurPrj1, K, oldFlag);
        packs.setDatabaseName(dbName);
        packs.setRecordSource(GetPacksRecordSource(K, InsCurPrj, true, oldFlag));
        packs.Refresh();
        // The numbers are copied out and the control closed before anything is deleted, since the
        // deletions would otherwise change rows under an open recordset. The letters are handled
        // in the same way.
        std::vector<std::pair<qint32, QString>> packRows;
        {
            Dao::Recordset &p = packs.recordset();
            // A position of -1 means no current record, as in an empty recordset, and there is
            // nothing to collect.
            if (p.AbsolutePosition() != -1) {
                for (qint64 n = countRows(p), i = 1; i <= n; ++i) {
                    packRows.emplace_back(NullConvLng(p.value(QStringLiteral("N"))),
                                          NullConvStr(p.value(QStringLiteral("Project"))));
                    if (i < n)
                        p.MovePrevious();
                }
            }
        }
        packs.close();
        std::vector<std::pair<qint32, QString>> letterRows;
        {
            Dao::Recordset &l = letters.recordset();
            if (l.AbsolutePosition() != -1) {
                for (qint64 n = countRows(l), i = 1; i <= n; ++i) {
                    letterRows.emplace_back(NullConvLng(l.value(QStringLiteral("key"))),
                                            NullConvStr(l.value(QStringLiteral("Project"))));
                    if (i < n)
                        l.MovePrevious();
                }
            }
        }
        letters.close();
        // The lists hold plain values, so these calls do not depend on the closed recordsets.
        // Packs go first, then the letters, and the rules last over a connection opened after
        // both.
        for (const auto &[n, project] : packRows)
            DeletePack2(n, project, oldFlag, 1);
        for (const auto &[key, project] : letterRows)
            DeleteLetter2(key, project, oldFlag, 0, 1);
        Dao::Database db = openDb();
        DbCloser closer(db);
        Dao::Recordset r = db.OpenRecordset(rulesSql, Dao::dbOpenDynaset);
        PerivoDb::deleteAll(r);
        r.Close();
        // The control was closed above; the refresh opens it again on what is left of the folder.
        letters.Refresh();
    }
    if (mode != 1 || DataRules) {
        rules.setDatabaseName(dbName);
        rules.setRecordSource(rulesSql);
        rules.Refresh();
    }

    giveBackAll();
}
