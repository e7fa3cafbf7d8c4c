#include "Tovrel/main/ShellStartupMail.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QFileInfo>

#include <functional>

namespace ShellStartup {

namespace {

bool fileExists(const QString &winPath)
{
    return QFileInfo(WinPath::toNative(winPath)).isFile();
}

// ---- The mail library ---------------------------------------------------------------------------

// A mail library object of its own over the program folder appPath, for one call.
struct MailAt : Perivo {
    explicit MailAt(const QString &appPath) { setAppPath(appPath); }
};

Perivo &mail(const QString &appPath)
{
    static MailAt p(appPath);
    return p;
}

// The rows of a record source, or none when the database is missing or cannot be read.
template <class Each>
int readRows(const QString &appPath, const std::function<QString(Perivo &)> &source, bool backwards, Each each)
{
    Perivo &p = mail(appPath);
    int added = 0;
    try {
        const QString file = p.GetDatabaseName();
        if (!fileExists(file))
            return 0;
        const QString sql = source(p);
        if (sql.isEmpty())
            return 0;
        Dao::Database db = Dao::DBEngine::OpenDatabase(file, false, true);
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
        if (backwards) {
            if (!rs.eof())
                rs.MoveLast();
            while (!rs.bof()) {
                each(rs);
                ++added;
                rs.MovePrevious();
            }
        } else {
            while (!rs.eof()) {
                each(rs);
                ++added;
                rs.MoveNext();
            }
        }
        rs.Close();
        db.Close();
    } catch (const Vb::VbError &e) {
        p.msgError(e, QStringLiteral("Form1.Navigate"));
    }
    return added;
}

QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A letter's row: kind the mail folder, the subject without trailing blanks, tag the key, type
// " только Письмо", size (a Null one 0) grouped as a file's, local date written, sender,
// bold while unread.
PanelRow letterRow(Dao::Recordset &rs)
{
    PanelRow r;
    r.kind = text(rs.value(QStringLiteral("MailFolder")));
    QString subject = text(rs.value(QStringLiteral("Subject")));
    while (subject.endsWith(u' '))
        subject.chop(1);
    r.text = subject;
    r.tag = rs.value(QStringLiteral("key")).toInt();
    r.sub[Panels::ColType] = QStringLiteral(" только Письмо");
    const QVariant size = rs.value(QStringLiteral("Size"));
    r.size = size.isValid() && !size.isNull() ? size.toLongLong() : 0;
    r.sub[Panels::ColSize] = PanelListing::SizeText(r.size);
    // Kept in GMT; shown in the local zone.
    const QDateTime when = rs.value(QStringLiteral("DateWrote")).toDateTime();
    if (when.isValid()) {
        r.date = DateTime::GMTtoLocalTZ(when);
        r.sub[Panels::ColDate] = Vb::FormatDate(r.date, QStringLiteral("dd.MM.yyyy H:mm:ss"));
    }
    r.sub[Panels::ColAttr] = text(rs.value(QStringLiteral("From")));
    // Unread is bold; a letter whose read mark is Null is not.
    const QVariant read = rs.value(QStringLiteral("Read"));
    r.bold = read.isValid() && !read.isNull() && !read.toBool();
    return r;
}

// A project folder's move by one rename, held by a mail library object of its own.
class HeldMailMove final : public PanelMail::MailHost::HeldMove {
public:
    HeldMailMove(const QString &appPath, const QString &databaseFile)
    {
        m_mail.setAppPath(appPath);
        m_mail.setDatabaseName(databaseFile);
    }
    bool prepare(const QString &oldKey, const QString &newKey, bool oldArc, bool newArc, Dao::Database kept) override
    {
        return m_mail.PrepareFolderMove(oldKey, newKey, oldArc, newArc, std::move(kept));
    }
    Dao::Database commit(bool *wrote) override { return m_mail.CommitFolderMove(wrote); }
    void abandon() override { m_mail.AbandonFolderMove(); }

private:
    Perivo m_mail;
};

class MailLibrary final : public PanelMail::MailHost {
public:
    QString databaseFile(const QString &appPath) const override
    {
        MailAt p(appPath);
        return p.GetDatabaseName();
    }

    int packRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows) override
    {
        return readRows(
            appPath,
            [&](Perivo &p) { return p.GetPacksRecordSource(key, key.isEmpty() ? NoPrj : CurPrj, false, inArchive); },
            false,
            [&](Dao::Recordset &rs) {
                PanelRow r;
                r.kind = QStringLiteral("Pack");
                r.text = text(rs.value(QStringLiteral("Name")));
                r.tag = rs.value(QStringLiteral("N")).toInt();
                r.sub[Panels::ColType] = QStringLiteral(" Стопка писем");
                rows.push_back(std::move(r));
            });
    }

    int letterRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows) override
    {
        const int flags = (key.isEmpty() ? NoPrj : CurPrj) | AllmFolders | HidePackItems | NotDeleted;
        return readRows(
            appPath,
            [&](Perivo &p) {
                return p.GetRecordSource(QString(), key, flags, QStringLiteral("DateReceived"),
                                         !key.isEmpty() && inArchive);
            },
            true, [&](Dao::Recordset &rs) { rows.push_back(letterRow(rs)); });
    }

    int packLetterRows(const QString &appPath, qint32 pack, bool inArchive, std::vector<PanelRow> &rows) override
    {
        return readRows(
            appPath, [&](Perivo &p) { return p.GetPackMsgRecordSource(pack, HideDeleted, inArchive); }, true,
            [&](Dao::Recordset &rs) { rows.push_back(letterRow(rs)); });
    }

    QString writtenLetterSource(const QString &appPath, const QString &mailFolder, const QString &key, qint32 pack,
                                bool currentProjectNamed, bool inArchive) override
    {
        Perivo &p = mail(appPath);
        if (pack > 0)
            return p.GetPackMsgRecordSource(pack, HideDeleted, inArchive);
        const int flags = (currentProjectNamed ? CurPrj : NoPrj) | AllmFolders | HidePackItems | NotDeleted;
        return p.GetRecordSource(mailFolder, key, flags, QStringLiteral("DateReceived"), inArchive);
    }

    bool sourceHoldsLetter(const QString &appPath, const QString &source, qint32 key) override
    {
        bool found = false;
        readRows(
            appPath, [&](Perivo &) { return source; }, false,
            [&](Dao::Recordset &rs) { found = found || rs.value(QStringLiteral("key")).toInt() == key; });
        return found;
    }

    std::optional<QString> packName(const QString &appPath, qint32 pack) override
    {
        std::optional<QString> name;
        readRows(
            appPath,
            [&](Perivo &) { return QStringLiteral("SELECT Name FROM Packs WHERE N = ") + QString::number(pack); },
            false, [&](Dao::Recordset &rs) { name = text(rs.value(QStringLiteral("Name"))); });
        return name;
    }

    void hideDatabaseFiles(const QString &appPath, const QString &prj) override
    {
        Perivo &p = mail(appPath);
        cQuenta &q = cQuenta::instance();
        try {
            if (q.PathAndSlash(p.GetDataBaseFolder()).toLower() != q.PathAndSlash(prj).toLower())
                return;
            for (const QString &file : {p.GetDatabaseName(), q.PathAndSlash(prj) + QStringLiteral("email.ldb")}) {
                if (fileExists(file))
                    Files::SetAttr(file, Files::GetAttr(file) | Files::vbHidden);
            }
        } catch (const Vb::VbError &) {
        }
    }

    QString packsSource(const QString &appPath, const QString &key, bool inArchive) const override
    {
        Perivo &p = mail(appPath);
        return p.GetPacksRecordSource(key, key.isEmpty() ? NoPrj : CurPrj, false, inArchive);
    }
    QString packItemsSource(const QString &appPath, qint32 pack, bool inArchive) const override
    {
        return mail(appPath).GetPacksItemRecordSource(pack, false, inArchive);
    }

    void folderMoved(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                     bool toArc) override
    {
        MailAt p(appPath);
        p.FolderMoved(fromKey, toKey, fromArc, toArc);
    }
    void folderCopied(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                      bool toArc) override
    {
        MailAt p(appPath);
        p.FolderCopied(fromKey, toKey, fromArc, toArc);
    }
    void folderDeleted(const QString &appPath, const QString &key, bool inArchive, int shift) override
    {
        MailAt p(appPath);
        p.FolderDeleted(key, inArchive, nullptr, nullptr, nullptr, nullptr, qint16(shift));
    }
    void deletePack(const QString &appPath, qint32 pack, const QString &key, bool inArchive, int shift) override
    {
        MailAt p(appPath);
        p.DeletePack2(pack, key, inArchive, qint16(shift));
    }
    void deleteLetter(const QString &appPath, qint32 letter, const QString &key, bool inArchive, qint32 pack,
                      int shift) override
    {
        MailAt p(appPath);
        p.DeleteLetter2(letter, key, inArchive, pack, qint16(shift));
    }
    void copyObject(const QString &appPath, qint32 id, int type, const QString &key, bool inArchive,
                    qint32 pack) override
    {
        MailAt p(appPath);
        p.pCopyObj(id, type, key, inArchive, pack);
    }
    void movePack(const QString &appPath, qint32 pack, const QString &fromKey, bool fromArc, const QString &toKey,
                  bool toArc) override
    {
        MailAt p(appPath);
        p.RemovePack2(pack, fromKey, fromArc, toKey, toArc);
    }
    void moveLetter(const QString &appPath, qint32 letter, const QString &fromKey, bool fromArc, qint32 fromPack,
                    const QString &toKey, bool toArc) override
    {
        MailAt p(appPath);
        p.RemoveLetter(letter, fromKey, fromArc, fromPack, toKey, toArc, 0);
    }
    void sendToTwin(const QString &appPath, qint32 id, int type, const QString &key, bool inArchive,
                    qint32 pack) override
    {
        MailAt p(appPath);
        p.ArcPrjOp2(id, type, key, inArchive, pack);
    }
    void copyPackToArchive(const QString &appPath, qint32 pack, const QString &archiveKey) override
    {
        MailAt p(appPath);
        p.pCopyPack(pack, archiveKey, true);
    }
    void copyLetterToArchive(const QString &appPath, qint32 letter, const QString &archiveKey) override
    {
        MailAt p(appPath);
        p.pCopyLetter(letter, archiveKey, true, 0);
    }
    std::unique_ptr<HeldMove> holdMove(const QString &appPath, const QString &databaseFile) override
    {
        return std::make_unique<HeldMailMove>(appPath, databaseFile);
    }

    void openPack(const QString &appPath, qint32 pack, const QString &key, bool inArchive) override
    {
        MailAt p(appPath);
        p.LoadPack(pack, key, key.trimmed().isEmpty() ? NoPrj : CurPrj, inArchive, true, false, ShowMode);
    }
    std::optional<PanelMail::LetterHeads> readLetter(const QString &appPath, qint32 letter) override
    {
        MailAt p(appPath);
        mailHeader header;
        if (!p.ReadLetter(letter, header))
            return std::nullopt;
        return PanelMail::LetterHeads{header.to, header.subject, header.from, header.Message};
    }
    QString letterHtml(const QString &appPath, qint32 letter) override
    {
        MailAt p(appPath);
        QStringList names;
        QList<bool> isAttachment;
        QList<qint32> checked;
        QString folder;
        if (p.ExtractAttachments(letter, names, isAttachment, checked, folder) > 0)
            return p.CreateHTML(letter, folder);
        return {};
    }
    void editLetter(const QString &appPath, qint32 letter, const QString &body, bool html,
                    const PanelMail::LetterHeads &heads, const QString &key, bool inArchive) override
    {
        MailAt p(appPath);
        p.EditLetter2(QString::number(letter), body, html ? Perivo::html : Perivo::plain, heads.to, heads.subject,
                      heads.from, nullptr, key, inArchive);
    }
    void message(const QString &appPath, const QString &text) override
    {
        MailAt p(appPath);
        QString msg = text;
        p.msgbox1(msg, false, QString());
    }
    std::optional<PanelMail::PackChange> changePack(const QString &appPath, qint32 pack, const QString &key,
                                                    bool inArchive) override
    {
        MailAt p(appPath);
        const QString db = p.GetDatabaseName();
        Dao::DataControl letters, packs;
        letters.setDatabaseName(db);
        letters.setRecordSource(p.GetPacksItemRecordSource(pack, false, inArchive));
        letters.Refresh();
        packs.setDatabaseName(db);
        packs.setRecordSource(p.GetPacksRecordSource(key, key.trimmed().isEmpty() ? NoPrj : CurPrj, false, inArchive));
        packs.Refresh();
        Dao::Recordset &rs = packs.recordset();
        if (rs.eof() && rs.bof())
            return std::nullopt;
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[N]=") + QString::number(pack));
        if (rs.NoMatch())
            return std::nullopt;
        PanelMail::PackChange change;
        p.ChangePackProperty(packs, &letters, &change.folderChanged);
        if (!change.folderChanged)
            change.name = p.NullConvStr(packs.recordset().value(QStringLiteral("Name")));
        return change;
    }
};

// ---- The address book ---------------------------------------------------------------------------

// An address-book object of its own over the program folder appPath, for one call.
struct BookAt : cAddressbook {
    explicit BookAt(const QString &appPath) { setAppPath(appPath); }
};

class AddressBookLibrary final : public PanelMail::AddressBookHost {
public:
    QString databaseFile(const QString &appPath) const override
    {
        BookAt ab(appPath);
        return ab.GetDatabasename();
    }

    int rows(const QString &appPath, const QString &key, bool inArchive, bool withPersons, bool withOffice,
             std::vector<PanelRow> &rows) override
    {
        cAddressbook &ab = cAddressbook::instance();
        ab.setAppPath(appPath);
        ab.setRProject(key);
        ab.setInsArcPrj(inArchive);
        int kinds = 0;
        if (withPersons)
            kinds |= ShowPersons;
        if (withOffice)
            kinds |= ShowOrg | ShowSubDiv | ShowJobTitles | ShowEmployees;
        ab.setFlags2(kinds);
        ab.setFlags(key.isEmpty() ? AddrFiltr::NoPrj : AddrFiltr::CurPrj);
        int added = 0;
        try {
            const QString file = ab.GetDatabasename();
            if (!fileExists(file))
                return 0;
            Dao::DataControl persons, emails;
            persons.setDatabaseName(file);
            emails.setDatabaseName(file);
            AbList list;
            list.setColumnHeaders(Panels::ColumnCount);
            // The fillers give an object the kind of its picture only where the list has one.
            for (const char *kind : {"User", "Org", "SubDiv", "JobTitle", "Employee"}) {
                list.icons()->add(QString::fromLatin1(kind), {});
                list.smallIcons()->add(QString::fromLatin1(kind), {});
            }
            ab.Navigate(list, persons, &emails, QStringLiteral("User"));
            persons.setDatabaseName(QString());
            emails.setDatabaseName(QString());
            for (int i = 1; i <= list.count(); ++i) {
                const AbList::Item &it = list.item(i);
                PanelRow r;
                r.kind = it.smallIcon.isEmpty() ? it.icon : it.smallIcon;
                r.text = it.text;
                r.tag = it.tag;
                for (int j = 1; j < Panels::ColumnCount; ++j)
                    r.sub[size_t(j)] = it.subItem(j);
                rows.push_back(std::move(r));
                ++added;
            }
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("Form1.Navigate"), e.number(), e.description());
        }
        return added;
    }

    void folderMoved(const QString &appPath, const QString &fromKey, bool fromArc, const QString &toKey,
                     bool toArc) override
    {
        BookAt ab(appPath);
        Dao::DataControl projects;
        ab.FolderMoved(projects, fromKey, fromArc, toKey, toArc);
    }
    void folderCopied(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                      bool toArc) override
    {
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(appPath);
        Dao::DataControl source, projects;
        book.FolderCopy(source, projects, fromKey, toKey, fromArc, toArc);
    }
    void folderDeleted(const QString &appPath, const QString &key, bool inArchive, int shift) override
    {
        BookAt ab(appPath);
        ab.setInsArcPrj(inArchive);
        Dao::DataControl projects, persProjects, personal, email;
        ab.FolderDeleted2(projects, persProjects, personal, email, key, shift);
    }
    void deletePerson(const QString &appPath, qint32 person) override
    {
        BookAt ab(appPath);
        Dao::DataControl personal, email, projects;
        ab.DeletePerson(person, personal, email, projects);
    }
    bool unlinkOffice(const QString &appPath, qint32 object, const QString &kind, const QString &key,
                      bool inArchive) override
    {
        BookAt ab(appPath);
        Dao::DataControl projects;
        const PhoneOwnerType type = kind == QLatin1String("JobTitle")   ? oJob_ID
                                    : kind == QLatin1String("Employee") ? oEmployees_ID
                                                                        : oOrganization_ID;
        return ab.DeleteObjfromPrj(projects, key, inArchive, object, type);
    }
    void moveObject(const QString &appPath, qint32 id, int ownerType, const QString &fromKey, bool fromArc,
                    const QString &toKey, bool toArc) override
    {
        BookAt book(appPath);
        Dao::DataControl projects;
        book.MoveABObject2(id, PhoneOwnerType(ownerType), fromKey, fromArc, toKey, toArc, projects);
    }
    void sendToTwin(const QString &appPath, qint32 id, int ownerType, const QString &key, bool inArchive) override
    {
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(appPath);
        Dao::DataControl projects;
        bool flag = inArchive;
        book.PrjArcPrjSingleProject(id, PhoneOwnerType(ownerType), projects, key, flag);
    }

    QString linksUnderSql(const QString &key, bool inArchive) const override
    {
        return Lomdex::ProjectRowsUnderPathSql(key, inArchive, 4);
    }
    QString replaceLeadingFolder(const QString &path, const QString &from, const QString &to) const override
    {
        return Lomdex::ReplaceLeadingFolder(path, from, to);
    }
    bool linkExists(qint32 id, qint32 ownerType, const QString &key, bool inArchive,
                    Dao::Recordset &rows) const override
    {
        return Lomdex::ProjectRowExists(id, ownerType, key, inArchive, rows);
    }

    void openObject(const QString &appPath, const QString &kind, qint32 id, qint32 job, qint32 org, bool modal) override
    {
        cAddressbook &ab = cAddressbook::instance();
        ab.setAppPath(appPath);
        qint32 room = 0;
        if (kind == QLatin1String("User")) {
            ab.ShowPersProp(id);
        } else if (kind == QLatin1String("JobTitle")) {
            ab.SelectJobRoomOrg(&id, &org, &room, modal ? 1 : 0);
        } else if (kind == QLatin1String("Employee")) {
            ab.SelectEmpJobRoomOrg(&id, &job, &org, &room, 0);
        } else {
            ab.SelectJobRoomOrg(&job, &id, &room, 0);
        }
    }
    QString renameObject(const QString &appPath, qint32 id, int ownerType) override
    {
        cAddressbook &ab = cAddressbook::instance();
        ab.setAppPath(appPath);
        Dao::DataControl personal;
        return ab.RenameABObject(id, PhoneOwnerType(ownerType), personal);
    }
};

} // namespace

void installMailHosts(Form1 &form)
{
    static MailLibrary mail;
    static AddressBookLibrary book;
    static const Form1 *installedFor = nullptr;
    PanelMail::setMailHost(&mail);
    PanelMail::setAddressBookHost(&book);
    installedFor = &form;
    // The hosts go with the window whose start-up installed them last.
    const Form1 *window = &form;
    QObject::connect(&form, &QObject::destroyed, [window] {
        if (installedFor != window)
            return;
        installedFor = nullptr;
        PanelMail::setMailHost(nullptr);
        PanelMail::setAddressBookHost(nullptr);
    });
}

} // namespace ShellStartup
