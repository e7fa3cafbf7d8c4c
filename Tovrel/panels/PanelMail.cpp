#include "Tovrel/panels/PanelMail.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelListing.h"

#include <QFileInfo>

#if defined(TOVREL_PANELS_MAIL)
#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Jet/Dao.h"
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
#include "Lomdex/AbList.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/cAddressbook.h"
#include "Platform/Jet/DataControl.h"
#endif

namespace PanelMail {

namespace {

bool fileExists(const QString &winPath)
{
    return QFileInfo(WinPath::toNative(winPath)).isFile();
}

} // namespace

namespace {

// A path with "/" read as "\\" and a closing "\\" (an empty text stays empty).
QString withSlash(QString p)
{
    p.replace(u'/', u'\\');
    if (!p.isEmpty() && !p.endsWith(u'\\'))
        p += u'\\';
    return p;
}

} // namespace

int RootOf(const QString &path, const QString &prj, const QString &arcPrj)
{
    const QString p = withSlash(path);
    if (Vb::TextStartsWith(p, withSlash(prj)))
        return 0;
    if (Vb::TextStartsWith(p, withSlash(arcPrj)))
        return -1;
    return 2;
}

QString ProjectKey(const QString &path, const QString &prj, const QString &arcPrj)
{
    const int root = RootOf(path, prj, arcPrj);
    if (root == 2)
        return {};
    // The root's parent as the file system object gives it: a drive root for a root directly
    // under one, nothing for a root that is a drive root itself (the key is then the whole path).
    const QString parent = Fso::GetParentFolderName(root == 0 ? prj : arcPrj);
    return cQuenta::instance().Rel_Path(path, parent);
}

bool InArchive(const QString &folder, const QString &arcPrj)
{
    return !arcPrj.isEmpty() && !folder.isEmpty() && WinPath::isAtOrUnder(folder, arcPrj);
}

bool InArchive(const QString &folder, const QString &prj, const QString &arcPrj)
{
    return RootOf(folder, prj, arcPrj) == -1;
}

#if defined(TOVREL_PANELS_MAIL)

namespace {

Perivo &mail(const QString &appPath)
{
    static Perivo p;
    p.setAppPath(appPath);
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

} // namespace

int PackRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
{
    return readRows(
        appPath, [&](Perivo &p) { return p.GetPacksRecordSource(key, key.isEmpty() ? NoPrj : CurPrj, false, inArchive); },
        false, [&](Dao::Recordset &rs) {
            PanelRow r;
            r.kind = QStringLiteral("Pack");
            r.text = text(rs.value(QStringLiteral("Name")));
            r.tag = rs.value(QStringLiteral("N")).toInt();
            r.sub[Panels::ColType] = QStringLiteral(" Стопка писем");
            rows.push_back(std::move(r));
        });
}

namespace {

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

} // namespace

int LetterRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
{
    const int flags = (key.isEmpty() ? NoPrj : CurPrj) | AllmFolders | HidePackItems | NotDeleted;
    return readRows(
        appPath, [&](Perivo &p) { return p.GetRecordSource(QString(), key, flags, QStringLiteral("DateReceived"), !key.isEmpty() && inArchive); },
        true, [&](Dao::Recordset &rs) { rows.push_back(letterRow(rs)); });
}

int PackLetterRows(const QString &appPath, qint32 pack, bool inArchive, std::vector<PanelRow> &rows)
{
    return readRows(
        appPath, [&](Perivo &p) { return p.GetPackMsgRecordSource(pack, HideDeleted, inArchive); }, true,
        [&](Dao::Recordset &rs) { rows.push_back(letterRow(rs)); });
}

QString WrittenLetterSource(const QString &appPath, const QString &mailFolder, const QString &key, qint32 pack,
                            bool currentProjectNamed, bool inArchive)
{
    Perivo &p = mail(appPath);
    if (pack > 0)
        return p.GetPackMsgRecordSource(pack, HideDeleted, inArchive);
    const int flags = (currentProjectNamed ? CurPrj : NoPrj) | AllmFolders | HidePackItems | NotDeleted;
    return p.GetRecordSource(mailFolder, key, flags, QStringLiteral("DateReceived"), inArchive);
}

bool SourceHoldsLetter(const QString &appPath, const QString &source, qint32 key)
{
    bool found = false;
    readRows(
        appPath, [&](Perivo &) { return source; }, false,
        [&](Dao::Recordset &rs) { found = found || rs.value(QStringLiteral("key")).toInt() == key; });
    return found;
}

std::optional<QString> PackName(const QString &appPath, qint32 pack)
{
    std::optional<QString> name;
    readRows(
        appPath, [&](Perivo &) { return QStringLiteral("SELECT Name FROM Packs WHERE N = ") + QString::number(pack); },
        false, [&](Dao::Recordset &rs) { name = text(rs.value(QStringLiteral("Name"))); });
    return name;
}

void HideDatabaseFiles(const QString &appPath, const QString &prj)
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

#else

int PackRows(const QString &, const QString &, bool, std::vector<PanelRow> &) { return 0; }
int LetterRows(const QString &, const QString &, bool, std::vector<PanelRow> &) { return 0; }
int PackLetterRows(const QString &, qint32, bool, std::vector<PanelRow> &) { return 0; }
QString WrittenLetterSource(const QString &, const QString &, const QString &, qint32, bool, bool) { return {}; }
bool SourceHoldsLetter(const QString &, const QString &, qint32) { return false; }
std::optional<QString> PackName(const QString &, qint32) { return std::nullopt; }
void HideDatabaseFiles(const QString &, const QString &) {}

#endif

#if defined(TOVREL_PANELS_ADDRESSBOOK)

int AddressBookRows(const QString &appPath, const QString &key, bool inArchive, bool withPersons, bool withOffice,
                    std::vector<PanelRow> &rows)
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

#else

int AddressBookRows(const QString &, const QString &, bool, bool, bool, std::vector<PanelRow> &) { return 0; }

#endif

} // namespace PanelMail
