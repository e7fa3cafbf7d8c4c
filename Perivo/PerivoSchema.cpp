// The structure run of the mail database: every table and field of the current layout added
// when missing, the marked settings set again, the two link tables created once with the
// move of the older layout's data into them. The only indexes of the mail tables are the primary
// keys of Packs and Letters; the two tables of the client's own (the ids of letters received and
// the ids that thread a letter) are looked up by their letter or account and get an index each.
// Each step runs in a transaction: a step that fails leaves the database as it was before that
// step.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

#include <optional>
#include <vector>

using namespace PerivoDb;

namespace {

// Holds the one hook of the process. The function is empty until setStructureHook fills it, so an
// ordinary run passes every hook point without effect.
std::function<void(const QString &)> &structureHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Runs inside the transaction of the current step, after a moved row is written and before the
// older fields are dropped. A VbError thrown by the hook is therefore handled like a database
// failure at that point and undoes the whole step.
void hookPoint(const QString &point)
{
    if (structureHook())
        structureHook()(point);
}

// The run ends here (a locked table, or an unexpected error already shown).
struct EndRun {};

// One field of a table, filled by position in the lists below. An unset optional leaves the
// setting alone, while a given false is enforced: {"Comments", dbText, 255, false, false, true}
// means not auto-numbered, not required, empty text allowed. The size counts only for dbText, and
// autoNumber only when the field is created.
struct FieldSpec {
    const char *name;
    int type;
    int size = 0;
    bool autoNumber = false;
    std::optional<bool> required = {};
    std::optional<bool> zeroLength = {};
    std::optional<QString> defaultValue = {};
    bool primary = false;
};

using Dao::dbBoolean;
using Dao::dbByte;
using Dao::dbDate;
using Dao::dbLong;
using Dao::dbLongBinary;
using Dao::dbMemo;
using Dao::dbText;

// N is the auto-numbered primary key. Projects and PackItems refer to packs by this number.
const std::vector<FieldSpec> &packsFields()
{
    static const std::vector<FieldSpec> f = {
        {"N", dbLong, 0, true, {}, {}, {}, true},
        {"Name", dbText, 255},
        {"Deleted", dbBoolean, 0, false, {}, {}, QStringLiteral("False")},
        {"Comments", dbText, 255, false, false, true},
    };
    return f;
}

const std::vector<FieldSpec> &lettersFields()
{
    static const std::vector<FieldSpec> f = {
        {"key", dbLong, 0, true, {}, {}, {}, true},
        {"Subject", dbText, 255},
        {"From", dbText, 255},
        {"DateReceived", dbDate},
        {"DateWrote", dbDate},
        {"To", dbText, 255},
        {"MailFolder", dbText, 255},
        {"OldMailFolder", dbText, 255},
        {"Message", dbMemo},
        {"Read", dbBoolean},
        {"Size", dbLong},
    };
    return f;
}

// "Obj ID" holds either a Letters.key or a Packs.N, and ObjType tells which: 0 for a letter, 1 for
// a pack. The default of 0 matters, because projectsStep does not set ObjType for letters.
const std::vector<FieldSpec> &projectsFields()
{
    static const std::vector<FieldSpec> f = {
        {"Obj ID", dbLong},
        {"ObjType", dbLong, 0, false, {}, {}, QStringLiteral("0")},
        {"Project", dbText, 255, false, {}, true},
        {"InsArcPrj", dbBoolean, 0, false, {}, {}, QStringLiteral("False")},
    };
    return f;
}

// One row puts one letter (Msg_N, its Letters.key) into one pack (Pack_N, its Packs.N).
const std::vector<FieldSpec> &packItemsFields()
{
    static const std::vector<FieldSpec> f = {{"Pack_N", dbLong}, {"Msg_N", dbLong}};
    return f;
}

// Where required or empty-text settings are given, as for User, they are set again on a stored
// field too. The type and size of a stored field are never changed.
const std::vector<FieldSpec> &accountsFields()
{
    static const std::vector<FieldSpec> f = {
        {"boxName", dbText, 255},
        {"User", dbText, 255, false, true, false},
        {"@after", dbText, 255, false, true, false},
        {"Password", dbText, 255, false, false, true},
        {"POP", dbText, 255},
        {"POPport", dbLong, 0, false, {}, {}, QStringLiteral("110")},
        {"SMTP", dbText, 255},
        {"SMTPport", dbLong, 0, false, {}, {}, QStringLiteral("25")},
        {"SMTPauth", dbBoolean, 0, false, {}, {}, QStringLiteral("False")},
        {"Personal", dbText, 255, false, false, true},
        {"firm", dbText, 255, false, false, true},
        {"Method", dbLong},
    };
    return f;
}

// The POP3 ids of the letters received from each account (its address), so that a letter left on
// the server is not stored again.
const std::vector<FieldSpec> &receivedIdsFields()
{
    static const std::vector<FieldSpec> f = {
        {"Account", dbText, 255, false, true, false},
        {"UID", dbText, 255, false, true, false},
    };
    return f;
}

const std::vector<FieldSpec> &filesFields()
{
    static const std::vector<FieldSpec> f = {
        {"N", dbLong, 0, false, false},
        {"type", dbText, 255, false, false, true},
        {"subtype", dbText, 255, false, false, true},
        {"Data", dbLongBinary},
        {"filename", dbText, 255, false, false, true},
        {"Content-ID", dbMemo},
        {"Content-Disposition", dbText, 50, false, false, true},
        {"AVPchecked", dbByte, 0, false, {}, {}, QStringLiteral("0")},
        {"Content-Location", dbText, 255, false, {}, true},
    };
    return f;
}

// DateFrom1 is given a default of QString(), which still counts as a set optional, so its stored
// default is compared and reset. The other three dates leave their default alone. N is
// auto-numbered here but is not made a primary key.
const std::vector<FieldSpec> &rulesFields()
{
    static const std::vector<FieldSpec> f = {
        {"N", dbLong, 0, true},
        {"RuleName", dbText, 255, false, {}, true},
        {"Subject", dbText, 255, false, {}, true},
        {"Sender1", dbText, 255, false, {}, true},
        {"Name1", dbText, 255, false, {}, true},
        {"Org1", dbText, 255, false, {}, true},
        {"DateFrom1", dbDate, 0, false, {}, {}, QString()},
        {"DateTo1", dbDate},
        {"Sender2", dbText, 255, false, {}, true},
        {"Name2", dbText, 255, false, {}, true},
        {"Org2", dbText, 255, false, {}, true},
        {"DateFrom2", dbDate},
        {"DateTo2", dbDate},
        {"Flags", dbLong, 0, false, {}, {}, QStringLiteral("15")},
        {"Action", dbLong, 0, false, {}, {}, QStringLiteral("1")},
        {"Pack_N", dbLong, 0, false, {}, {}, QStringLiteral("0")},
        {"Folder", dbText, 255, false, {}, true},
        {"InsArcPrj", dbBoolean, 0, false, {}, {}, QStringLiteral("False")},
        {"Enable", dbBoolean, 0, false, {}, {}, QStringLiteral("True")},
        {"Comments", dbText, 255, false, {}, true},
    };
    return f;
}

// The ids that thread a letter with the letters it answers and that answer it.
const std::vector<FieldSpec> &letterIdsFields()
{
    static const std::vector<FieldSpec> f = {
        {"Letter", dbLong, 0, false, true},
        {"MsgID", dbMemo},
        {"ReplyTo", dbMemo},
        {"Refs", dbMemo},
    };
    return f;
}

// The index of each table of the client's own: a large mailbox finds its rows by letter or
// account; they change no result.
struct IndexSpec {
    const char *table;
    const char *name;
    std::vector<const char *> fields;
};
// Account comes first in its index, so a search by account alone can use it as well as a search by
// account and id.
const std::vector<IndexSpec> &ownIndexes()
{
    static const std::vector<IndexSpec> i = {
        {"ReceivedIds", "ReceivedIdsAccount", {"Account", "UID"}},
        {"LetterIds", "LetterIdsLetter", {"Letter"}},
    };
    return i;
}

// Works on references only, so the Perivo object and the database must outlive the run. Nothing is
// kept between runs: what is left to do is read from the database itself.
class StructureRun {
public:
    StructureRun(Perivo &p, Dao::Database &db) : m_p(p), m_db(db) {}

    void run()
    {
        // 1: the stored tables, or new definitions.
        Dao::TableDef letters = lookup("Letters");
        // These lookups stand outside step(), so a VbError raised here is not sorted by policy()
        // and goes on to the caller of runStructure.
        Dao::TableDef accounts = lookup("Accounts");
        Dao::TableDef files = lookup("Files");
        Dao::TableDef mailFolders = lookup("MailFolders");
        Dao::TableDef packs = lookup("Packs");
        Dao::TableDef rules = lookup("Rules");
        Dao::TableDef receivedIds = lookup("ReceivedIds");
        Dao::TableDef letterIds = lookup("LetterIds");

        // Packs and Letters come first because the two link steps read their rows. On a new
        // database both tables must exist by then, though without the older fields.
        step([&] { fieldStep(packs, packsFields()); });
        step([&] { fieldStep(letters, lettersFields()); });
        // Must come before packItemsStep: it reads Letters.Pack_N to leave out letters that lie in
        // a pack, and packItemsStep deletes that field.
        step([&] { projectsStep(); });
        step([&] { packItemsStep(); });
        step([&] { fieldStep(accounts, accountsFields()); });
        step([&] { fieldStep(files, filesFields()); });
        step([&] { mailFoldersStep(mailFolders); });
        step([&] { fieldStep(rules, rulesFields()); });
        step([&] { fieldStep(receivedIds, receivedIdsFields()); });
        step([&] { fieldStep(letterIds, letterIdsFields()); });
        // Comes last because it needs ReceivedIds and LetterIds to be stored with their fields.
        step([&] { indexStep(); });
    }

private:
    // Applies the run's error policy to one action.
    void policy(const std::function<void()> &f)
    {
        // Around a single action inside a step, a tolerated error skips just that action and the
        // step goes on to commit. Reached from the handler in step(), the same error has already
        // undone the step, and the run goes on with the next one.
        try {
            f();
        } catch (const Vb::VbError &e) {
            switch (e.number()) {
            // These four say that the object is already there or that the change cannot be applied
            // to it. They are expected when a run meets an up-to-date database, so they pass
            // without a message.
            case Dao::errFieldExists:
            case Dao::errInvalidOperation:
            case Dao::errPrimaryKeyExists:
            case Dao::errObjectExists:
                return;
            // A locked table ends the run without a message; runStructure reports it only by
            // returning false.
            case Dao::errTableLocked:
                throw EndRun{};
            default:
                Boxes::MsgBox(QStringLiteral("Ошибка № ") + num(e.number()) + QStringLiteral("\r\n") + e.description(),
                              Boxes::vbOKOnly);
                throw EndRun{};
            }
        }
    }

    // One step in its own transaction; a step that ends the run rolls back.
    void step(const std::function<void()> &f)
    {
        // The transaction object lives inside the try block, so it is destroyed, and an
        // uncommitted step undone, before a handler runs. No transaction is open while the message
        // box of policy() waits for the user.
        try {
            Transaction t(m_db);
            f();
            t.commit();
        } catch (const EndRun &) {
            throw;
        } catch (const Vb::VbError &e) {
            // Thrown again inside policy() so that errors from code not wrapped there, such as
            // reading or writing rows, are sorted by the same rules.
            policy([&] { throw e; });
        }
    }

    // A definition made by CreateTableDef is not in the database yet. The steps tell the two cases
    // apart by isStored() and append a new definition once its fields are on it.
    Dao::TableDef lookup(const char *name)
    {
        const QString n = QString::fromUtf8(name);
        if (m_db.TableDefs().contains(n))
            return m_db.TableDefs().Item(n);
        return m_db.CreateTableDef(n);
    }

    // Writes a setting only when it differs, so a field that already matches is not touched. The
    // order is required, empty text, default: if one of them raises an error, the later ones of
    // that field are skipped.
    static void applySettings(Dao::FieldDef &f, const FieldSpec &s)
    {
        if (s.required && f.Required() != *s.required)
            f.setRequired(*s.required);
        if (s.zeroLength && f.AllowZeroLength() != *s.zeroLength)
            f.setAllowZeroLength(*s.zeroLength);
        if (s.defaultValue) {
            // The wanted default goes through the setter of a spare field first, so both texts are
            // compared in the form DefaultValue() gives back. A difference in spelling alone then
            // causes no write.
            Dao::FieldDef probe;
            probe.setDefaultValue(*s.defaultValue);
            if (probe.DefaultValue() != f.DefaultValue())
                f.setDefaultValue(*s.defaultValue);
        }
    }

    // Serves two cases. On a stored table each missing field is appended at once; on a new
    // definition the fields and key gather in td and the table is appended at the end. Each action
    // has its own policy() call, so one tolerated error does not keep the remaining fields from
    // being added.
    void fieldStep(Dao::TableDef &td, const std::vector<FieldSpec> &fields)
    {
        for (const FieldSpec &s : fields) {
            const QString name = QString::fromUtf8(s.name);
            if (td.isStored() && td.Fields().contains(name)) {
                // Stored: kept as it is (type and size included); the marked settings again.
                policy([&] {
                    Dao::FieldDef f = td.Fields().Item(name);
                    applySettings(f, s);
                });
            } else {
                // A new field gets its attributes and settings before the append. Auto-numbering
                // is set only here, so a stored field without it stays without it.
                Dao::FieldDef f = td.CreateField(name, s.type, s.type == dbText ? s.size : 0);
                if (s.autoNumber)
                    f.setAttributes(Dao::dbAutoIncrField);
                applySettings(f, s);
                policy([&] { td.Fields().Append(f); });
            }
            if (s.primary) {
                // Tried on every run, also when the table has its key already; policy() lets
                // errPrimaryKeyExists and errObjectExists pass. The index takes the name of its
                // field, "N" or "key".
                policy([&] {
                    Dao::IndexDef idx = td.CreateIndex(name);
                    idx.Fields().Append(idx.CreateField(name));
                    idx.setPrimary(true);
                    td.Indexes().Append(idx);
                });
            }
        }
        // A new table is stored only now, complete with fields and key, and can be opened as a
        // record set from here on.
        if (!td.isStored())
            policy([&] { m_db.TableDefs().Append(td); });
    }

    // Older layout: Letters.Folder / InsArcPrj / Pack_N and Packs.Folder / InsArcPrj.
    bool hasField(const char *table, const char *field)
    {
        // A missing table counts as a missing field. The answer is that of the moment, so callers
        // that delete fields must ask before they do.
        const QString t = QString::fromUtf8(table);
        if (!m_db.TableDefs().contains(t))
            return false;
        return m_db.TableDefs().Item(t).Fields().contains(QString::fromUtf8(field));
    }

    // The existence of Projects is the mark that the move has been done. Creating the table,
    // copying the rows and deleting the older fields must share one transaction: a half-filled
    // table left behind would stop every later run from finishing the move.
    void projectsStep()
    {
        if (m_db.TableDefs().contains(QStringLiteral("Projects")))
            return;
        Dao::TableDef td = m_db.CreateTableDef(QStringLiteral("Projects"));
        fieldStep(td, projectsFields());
        Dao::Recordset rsp = m_db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenTable);
        Perivo &p = m_p;

        // Each of the three older fields may be missing on its own. The answers are kept because
        // the deletions below depend on them.
        const bool lettersHaveFolder = hasField("Letters", "Folder");
        const bool lettersHavePack = hasField("Letters", "Pack_N");
        const bool lettersHaveArc = hasField("Letters", "InsArcPrj");
        if (lettersHaveFolder) {
            Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenTable);
            // The loop steps backwards, so it relies on countRows leaving the last row current.
            // With 3 rows it reads, steps back, reads, steps back, reads; the i < n test prevents
            // a step before the first row. With no rows nothing is read.
            const qint64 n = countRows(rs);
            for (qint64 i = 1; i <= n; ++i) {
                const QString folder = p.NullConvStr(rs.value(QStringLiteral("Folder")));
                // A letter without the pack field lies in no pack; a Null pack counts as one.
                const QVariant pack = lettersHavePack ? rs.value(QStringLiteral("Pack_N")) : QVariant(0);
                // A letter with folder "A" and pack 0 gets a row of its own. With pack 5 it gets
                // none here, and packItemsStep links it to the pack. The isValid() test keeps Null
                // apart from 0.
                if (!blank(folder) && pack.isValid() && p.NullConvLng(pack) == 0) {
                    rsp.AddNew();
                    rsp.setValue(QStringLiteral("Obj ID"), rs.value(QStringLiteral("key")));
                    // Without the older field the default of False stands.
                    if (lettersHaveArc)
                        rsp.setValue(QStringLiteral("InsArcPrj"), rs.value(QStringLiteral("InsArcPrj")));
                    rsp.setValue(QStringLiteral("Project"), rs.value(QStringLiteral("Folder")));
                    rsp.Update();
                    hookPoint(QStringLiteral("Projects.row"));
                }
                if (i < n)
                    rs.MovePrevious();
            }
            // Closed before the deletions below, because Jet does not change the structure of a
            // table that is open.
            rs.Close();
        }
        const bool packsHaveFolder = hasField("Packs", "Folder");
        const bool packsHaveArc = hasField("Packs", "InsArcPrj");
        if (packsHaveFolder) {
            Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("Packs"), Dao::dbOpenTable);
            const qint64 n = countRows(rs);
            for (qint64 i = 1; i <= n; ++i) {
                const QString folder = p.NullConvStr(rs.value(QStringLiteral("Folder")));
                if (!blank(folder)) {
                    rsp.AddNew();
                    rsp.setValue(QStringLiteral("Obj ID"), rs.value(QStringLiteral("N")));
                    // Needed to tell packs from letters: both are numbered on their own, so pack 7
                    // and letter 7 differ in Projects only by ObjType.
                    rsp.setValue(QStringLiteral("ObjType"), 1);
                    if (packsHaveArc)
                        rsp.setValue(QStringLiteral("InsArcPrj"), rs.value(QStringLiteral("InsArcPrj")));
                    rsp.setValue(QStringLiteral("Project"), rs.value(QStringLiteral("Folder")));
                    rsp.Update();
                    hookPoint(QStringLiteral("Projects.row"));
                }
                if (i < n)
                    rs.MovePrevious();
            }
            rs.Close();
        }
        rsp.Close();
        // The older fields go only from a database whose packs had their own folder: one
        // without it keeps Letters.Folder and Letters.InsArcPrj.
        hookPoint(QStringLiteral("Projects.drop"));
        if (!packsHaveFolder)
            return;
        // The copied rows are already in Projects, in the same transaction, when their source
        // fields go.
        policy([&] { m_db.TableDefs().Item(QStringLiteral("Packs")).Fields().Delete(QStringLiteral("Folder")); });
        if (packsHaveArc)
            policy([&] { m_db.TableDefs().Item(QStringLiteral("Packs")).Fields().Delete(QStringLiteral("InsArcPrj")); });
        // Letters.Pack_N is left in place here, since packItemsStep still has to read it.
        // InsArcPrj goes only together with Folder, because it was copied only in the loop that
        // needs Folder.
        if (lettersHaveFolder) {
            policy([&] { m_db.TableDefs().Item(QStringLiteral("Letters")).Fields().Delete(QStringLiteral("Folder")); });
            if (lettersHaveArc)
                policy([&] {
                    m_db.TableDefs().Item(QStringLiteral("Letters")).Fields().Delete(QStringLiteral("InsArcPrj"));
                });
        }
    }

    // Like projectsStep, takes the existence of its table as the mark that the move is done, and
    // relies on the step's transaction to keep table, rows and deletion together.
    void packItemsStep()
    {
        if (m_db.TableDefs().contains(QStringLiteral("PackItems")))
            return;
        Dao::TableDef td = m_db.CreateTableDef(QStringLiteral("PackItems"));
        fieldStep(td, packItemsFields());
        // A database without the older field needs only the empty table.
        if (!hasField("Letters", "Pack_N"))
            return;
        Dao::Recordset rspi = m_db.OpenRecordset(QStringLiteral("PackItems"), Dao::dbOpenTable);
        Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenTable);
        const qint64 n = countRows(rs);
        for (qint64 i = 1; i <= n; ++i) {
            const QVariant pack = rs.value(QStringLiteral("Pack_N"));
            // A letter with key 12 and pack 3 becomes the row Pack_N 3, Msg_N 12. A letter with
            // pack 0 lies in no pack and gets no row.
            if (m_p.NullConvLng(pack) != 0) {
                rspi.AddNew();
                rspi.setValue(QStringLiteral("Pack_N"), pack);
                rspi.setValue(QStringLiteral("Msg_N"), rs.value(QStringLiteral("key")));
                rspi.Update();
                hookPoint(QStringLiteral("PackItems.row"));
            }
            if (i < n)
                rs.MovePrevious();
        }
        // Both record sets are closed before Pack_N is deleted from Letters.
        rs.Close();
        rspi.Close();
        hookPoint(QStringLiteral("PackItems.drop"));
        policy([&] { m_db.TableDefs().Item(QStringLiteral("Letters")).Fields().Delete(QStringLiteral("Pack_N")); });
    }

    void mailFoldersStep(Dao::TableDef &td)
    {
        // The standard folders are written only when this run added the field. On later runs the
        // rows are left alone, so a folder that was removed does not come back.
        bool added = false;
        const bool hadField = td.isStored() && td.Fields().contains(QStringLiteral("MailFolder"));
        if (!hadField) {
            // Caught here and not by policy(): any failure to add the field just leaves added
            // false, so no folders are written and the run goes on without a message.
            try {
                td.Fields().Append(td.CreateField(QStringLiteral("MailFolder"), dbText, 50));
                added = true;
            } catch (const Vb::VbError &) {
            }
        }
        // A new table is appended after its field and before the record set below opens it by
        // name.
        if (!td.isStored())
            policy([&] { m_db.TableDefs().Append(td); });
        if (!added)
            return;
        Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("MailFolders"), Dao::dbOpenDynaset);
        // These names are also used as keys elsewhere: DHTMLEdit_onclick stores a letter under
        // "Rough copies", so a changed spelling here would part the two.
        for (const char *name : {"Inbox", "Outbox", "Recycle", "Sent", "Rough copies"}) {
            rs.AddNew();
            rs.setValue(QStringLiteral("MailFolder"), QString::fromUtf8(name));
            rs.Update();
        }
        rs.Close();
    }

    // Fetches each table again by name, because the definitions held by run() are not passed on to
    // this step.
    void indexStep()
    {
        for (const IndexSpec &spec : ownIndexes()) {
            const QString table = QString::fromUtf8(spec.table);
            if (!m_db.TableDefs().contains(table))
                continue;
            Dao::TableDef td = m_db.TableDefs().Item(table);
            // Any index at all counts as done, whatever its name or fields. A changed entry in
            // ownIndexes() therefore does not reach a table that already has an index.
            if (td.Indexes().Count() > 0)
                continue;
            policy([&] {
                Dao::IndexDef idx = td.CreateIndex(QString::fromUtf8(spec.name));
                // The fields are appended in the listed order, which is the sort order of the
                // index.
                for (const char *f : spec.fields)
                    idx.Fields().Append(idx.CreateField(QString::fromUtf8(f)));
                td.Indexes().Append(idx);
            });
        }
    }

    Perivo &m_p;
    Dao::Database &m_db;
};

} // namespace

// Replaces the former hook; an empty function turns it off. It must be set before runStructure to
// see the points of that run.
void Perivo::setStructureHook(std::function<void(const QString &point)> hook)
{
    structureHook() = std::move(hook);
}

// Returns false when a step ended the run. Steps committed before that stay, and a later call can
// take up the rest, since each step checks what is already there. True does not mean that every
// change was made: tolerated errors also end in true.
bool Perivo::runStructure(Dao::Database &db)
{
    try {
        StructureRun(*this, db).run();
        return true;
    } catch (const EndRun &) {
        return false;
    }
}
