/*
 * Gathers what the properties of a panel row show and stores what was changed there. actionOf
 * picks the treatment by kind; itemFolder and diskFileName lead to the file on disk, which facts
 * describes, and aboutTarget names the source of its comment. For links, relativeEnds loads both
 * directions and its result is handed to writeRelativeEnds. Works pass through workDialog and
 * applyWorkDialog, which must agree on their keys. Missing things are reported by nullopt, false
 * or an empty list.
 */
#include "Tovrel/panels/PanelProps.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelOpen.h"
#include "Tovrel/panels/PanelState.h"

#include "Platform/Jet/Dao.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace PanelProps {

namespace {

bool is(const QString &kind, const char *name)
{
    return kind == QLatin1String(name);
}

QString slashed(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder);
}

// The time is converted to local time before formatting; an invalid one gives an empty text, so
// its row stays without a value.
QString dateText(const QDateTime &t)
{
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

// The Russian locale groups the digits by threes, so 1234567 is shown as "1 234 567 байт".
QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Russian).toString(bytes) + QStringLiteral(" байт");
}

} // namespace

// Kinds are compared exactly, case included. Plans and mail rows are listed with Nothing on
// purpose: without an entry they would fall to File at the end.
Action actionOf(const QString &kind)
{
    static const QList<QPair<const char *, Action>> table{
        {"Work", Action::Work},           {"Relative", Action::Relative},   {"Plans", Action::Nothing},
        {"Package", Action::Package},     {"FTP_CloseFold", Action::FtpWork}, {"Pack", Action::Pack},
        {"Inbox", Action::Nothing},       {"Outbox", Action::Nothing},      {"Sent", Action::Nothing},
        {"Rough copies", Action::Nothing}, {"User", Action::AddressBook},   {"Org", Action::AddressBook},
        {"SubDiv", Action::AddressBook},  {"JobTitle", Action::AddressBook}, {"Employee", Action::AddressBook},
        {"Prj", Action::ProjectsRoot},    {"ArcPrj", Action::ArchiveRoot},
    };
    for (const auto &[name, action] : table)
        if (is(kind, name))
            return action;
    return Action::File;
}

// Unlike PanelOpen::rowFolder, a number beyond the list gives an empty text here instead of the
// panel's folder, and no backslash is added.
QString itemFolder(const QString &panelFolder, int pathNumber, const QString &altPath, const QStringList &altFolders)
{
    if (pathNumber < 1)
        return panelFolder;
    if (!altPath.isEmpty())
        return altPath;
    return pathNumber <= altFolders.size() ? altFolders.at(pathNumber - 1) : QString();
}

QString diskFileName(const QString &text, const QString &typeText, int record, const QString &recordName,
                     const QString &recordExtension)
{
    QString name = text, ext = typeText;
    // A record replaces both name and extension, since the row may show a display name. Without
    // one, "plan" and "doc" give "plan.doc".
    if (record > 0) {
        name = recordName;
        ext = recordExtension;
    }
    // The marker for "no extension" must be dropped before joining, or it would become part of the
    // file name.
    if (ext.startsWith(Panels::kNoExtension, Qt::CaseInsensitive))
        ext.clear();
    return ext.isEmpty() ? name : name + u'.' + ext;
}

// Folder kinds lead to the "dirinfo" file inside the folder itself; packages and FTP works take
// their file name from the tag, and shortcuts from the disk name. nullopt means that the row has
// no such source.
std::optional<About> aboutTarget(const QString &kind, const QString &diskName, const QString &typeText,
                                 const QString &tag, const QString &viewFolder, const QString &projectsRoot,
                                 const QString &archiveRoot, const QString &relativePath)
{
    if (is(kind, "CloseFold") || is(kind, "CloseFoldHidden"))
        return About{slashed(viewFolder) + diskName + QStringLiteral("\\dirinfo"), 0};
    if (is(kind, "Prj"))
        return About{slashed(projectsRoot) + QStringLiteral("dirinfo"), 0};
    if (is(kind, "ArcPrj"))
        return About{slashed(archiveRoot) + QStringLiteral("dirinfo"), 0};
    if (is(kind, "Relative")) {
        const std::optional<QString> target = PanelOpen::relativeTarget(projectsRoot, archiveRoot, relativePath);
        // A link that leads outside both roots gives no target, so nothing is read from there.
        if (!target)
            return std::nullopt;
        return About{slashed(*target) + QStringLiteral("dirinfo"), 2};
    }
    if (is(kind, "Package"))
        return About{slashed(viewFolder) + tag, 5};
    if (is(kind, "FTP_CloseFold"))
        return About{slashed(viewFolder) + tag, 6};
    // These kinds leave before the type column is looked at, so a text such as "lnk" there cannot
    // make a shortcut of them.
    if (is(kind, "Plans") || is(kind, "Work"))
        return std::nullopt;
    const QString type = typeText.toLower();
    if (type == QLatin1String("lnk"))
        return About{slashed(viewFolder) + diskName + QStringLiteral(".lnk"), 4};
    if (type == QLatin1String("url"))
        return About{slashed(viewFolder) + diskName + QStringLiteral(".url"), 6};
    return std::nullopt;
}

QList<QPair<QString, QString>> facts(const QString &path)
{
    const QFileInfo fi(WinPath::toNative(path));
    // exists() follows a link, so a link whose target is gone needs the second test to be
    // described at all.
    if (!fi.exists() && !fi.isSymLink())
        return {};
    QString p = path;
    // Trailing backslashes would leave the name empty. The limit of 3 keeps the root "C:\" whole.
    while (p.size() > 3 && p.endsWith(u'\\'))
        p.chop(1);
    const int cut = int(p.lastIndexOf(u'\\'));
    const QString name = cut < 0 ? p : p.mid(cut + 1);
    // For "C:\Docs" the cut is 2, and three characters are kept to give "C:\" rather than "C:".
    // For "C:\Docs\a.txt" the cut is 7 and the folder is "C:\Docs".
    const QString folder = cut < 0 ? QString() : p.left(cut == 2 ? 3 : cut);
    QList<QPair<QString, QString>> out;
    out << qMakePair(QStringLiteral("Имя:"), name);
    QString kind;
    if (fi.isDir())
        kind = QStringLiteral("Папка");
    else if (fi.suffix().isEmpty())
        kind = QStringLiteral("Файл");
    else
        kind = QStringLiteral("Файл \"") + fi.suffix().toUpper() + u'"';
    out << qMakePair(QStringLiteral("Тип:"), kind);
    out << qMakePair(QStringLiteral("Размещение:"), folder);
    // Folders have no size row, so the rows after it move up by one; find a row by its label, not
    // by its position.
    if (!fi.isDir())
        out << qMakePair(QStringLiteral("Размер:"), sizeText(fi.size()));
    // Not every file system records a creation time; the time of the last metadata change then
    // stands in for it.
    out << qMakePair(QStringLiteral("Создан:"), dateText(fi.birthTime().isValid() ? fi.birthTime() : fi.metadataChangeTime()));
    out << qMakePair(QStringLiteral("Изменён:"), dateText(fi.lastModified()));
    out << qMakePair(QStringLiteral("Открыт:"), dateText(fi.lastRead()));
    const int a = Files::nativeAttributes(fi.absoluteFilePath());
    QStringList attrs;
    // A negative value means that the attributes could not be read, and its bits must not be
    // tested. The row is still added, with an empty text.
    if (a >= 0) {
        if (a & Files::vbReadOnly)
            attrs << QStringLiteral("Только чтение");
        if (a & Files::vbHidden)
            attrs << QStringLiteral("Скрытый");
        if (a & Files::vbSystem)
            attrs << QStringLiteral("Системный");
        if (a & Files::vbArchive)
            attrs << QStringLiteral("Архивный");
    }
    out << qMakePair(QStringLiteral("Атрибуты:"), attrs.join(QStringLiteral(", ")));
    return out;
}

// Loads the link from the view folder and looks in the related folder's list for the one that
// points back. backIndex tells writeRelativeEnds what to do: above 0 it is the entry to change,
// counted from 1, and -1 forbids writing.
std::optional<RelativeEnds> relativeEnds(const Relative &link, const QString &viewFolder, const QString &projectsRoot,
                                         const QString &archiveRoot)
{
    const std::optional<QString> target = PanelOpen::relativeTarget(projectsRoot, archiveRoot, link.Path);
    if (!target)
        return std::nullopt;
    cQuenta &q = cQuenta::instance();
    RelativeEnds e;
    e.relatedFolder = *target;
    e.link = link;
    Relatives related;
    related.Read(*target);
    for (qint32 k = 1; k <= related.ListCount(); ++k)
        e.relatedList << related.Listitems(k);
    const QString ownPath = q.Rel_Path(viewFolder, projectsRoot);
    e.backIndex = related.FindRelativeByPath(ownPath);
    if (e.backIndex > 0) {
        e.back = e.relatedList.at(e.backIndex - 1);
    } else {
        QString v = viewFolder;
        // With a trailing backslash the last section would be empty; "D:\Prj\House\" must give
        // "House" as the proposed name for the new back link.
        while (v.endsWith(u'\\'))
            v.chop(1);
        e.back = Relative{v.section(u'\\', -1), ownPath};
    }
    // This comes last so that it overrides the search result: a list that could not be read looks
    // like one without a back link, and saving it would lose its entries.
    if (related.ReadFailed())
        e.backIndex = -1;
    e.comment = q.ReadTextFile(slashed(*target) + QStringLiteral("dirinfo"));
    return e;
}

bool writeRelativeEnds(const QString &viewFolder, QList<Relative> &viewList, int r, const QString &name,
                       RelativeEnds &ends, const QString &backName)
{
    if (name.isEmpty() || backName.isEmpty() || r < 1 || r > viewList.size() || ends.backIndex < 0)
        return false;
    Relatives own;
    own.Read(viewFolder);
    // The file is read again because r counts within viewList. If the number of links has changed
    // meanwhile, r may mean another entry, so nothing is written.
    if (own.ReadFailed() || own.ListCount() != viewList.size())
        return false;
    // viewList is changed here, after the checks, so a refusal up to this point leaves the
    // caller's list as it was.
    viewList[r - 1].Name = name;
    own.setListitems(r, viewList.at(r - 1));
    own.Save();
    Relatives related;
    related.Read(ends.relatedFolder);
    if (related.ReadFailed())
        return false;
    ends.back.Name = backName;
    // The related list was also read anew; an index that no longer fits it leads to adding the
    // back link instead of changing an entry.
    if (ends.backIndex > 0 && ends.backIndex <= related.ListCount())
        related.setListitems(ends.backIndex, ends.back);
    else
        related.AddItem(ends.back);
    related.Save();
    return true;
}

QVariantMap workDialog(const WorkEntry &w)
{
    return {{QStringLiteral("txtName"), w.Name},
            {QStringLiteral("LvwPath1"), w.Paths},
            {QStringLiteral("LvwPath2"), w.AddPaths},
            {QStringLiteral("LvwTemplates1"), w.Template},
            {QStringLiteral("LvwTemplates2"), w.AddTemplate.isEmpty() ? w.Template : w.AddTemplate},
            {QStringLiteral("chkChild"), w.ShowSubFolders},
            {QStringLiteral("chkInChild"), w.TemplateInSubFolders},
            {QStringLiteral("chkTransp"), w.Transparent},
            {QStringLiteral("cmbSort"), QString::number(w.Sort)},
            {QStringLiteral("eFlag"), true}};
}

bool applyWorkDialog(const QVariantMap &a, WorkEntry &w)
{
    // Without a true "oFlag" in the answer, a missing one included, the work stays untouched.
    if (!a.value(QStringLiteral("oFlag")).toBool())
        return false;
    // Starting from a copy keeps the fields that the dialog does not carry.
    WorkEntry n = w;
    n.Name = a.value(QStringLiteral("txtName")).toString();
    n.Paths = a.value(QStringLiteral("LvwPath1")).toStringList();
    n.AddPaths = a.value(QStringLiteral("LvwPath2")).toStringList();
    n.Template = a.value(QStringLiteral("LvwTemplates1")).toString();
    n.AddTemplate = a.value(QStringLiteral("LvwTemplates2")).toString();
    n.ShowSubFolders = a.value(QStringLiteral("chkChild")).toBool();
    n.TemplateInSubFolders = a.value(QStringLiteral("chkInChild")).toBool();
    n.Transparent = a.value(QStringLiteral("chkTransp")).toBool();
    // The sort comes back as text: "300" is limited to 255, while "-1" and text that is no number
    // give 0.
    n.Sort = qint16(qBound(0, a.value(QStringLiteral("cmbSort")).toString().trimmed().toInt(), 255));
    w = n;
    return true;
}

// Three results must be told apart: the text found, an empty text when the field is Null, and
// nullopt when no row matches, as with a vacant post.
std::optional<QString> addressBookName(const QString &databaseFile, const QString &kind, qint32 id, const QString &text)
{
    struct Source {
        const char *kind, *table, *key, *name;
    };
    static const Source sources[] = {
        {"User", "PersonalData", "Personal ID", "FullName"},
        {"Org", "Organizations", "Organization ID", "Organization"},
        {"SubDiv", "Organizations", "Organization ID", "Organization"},
        {"JobTitle", "JobTitles", "Job ID", "JobTitle"},
    };
    QString sql;
    if (is(kind, "Employee")) {
        // An employee shows the name of the person who holds the post; a vacant post has none.
        sql = QStringLiteral("Select PersonalData.[FullName] From PersonalData, Employees Where PersonalData.[Personal ID]="
                             "Employees.[Personal ID] And Employees.[Employee ID]=") +
              QString::number(id);
    }
    // "Employee" is not among the sources, so the joined query built above survives this loop.
    // "Org" and "SubDiv" read the same table.
    for (const Source &s : sources)
        if (is(kind, s.kind))
            sql = QStringLiteral("Select [%1] From [%2] Where [%3]=%4")
                      .arg(QString::fromLatin1(s.name), QString::fromLatin1(s.table), QString::fromLatin1(s.key),
                           QString::number(id));
    // A kind outside the address book keeps the row's own text, and the database is not opened.
    if (sql.isEmpty())
        return text;
    // The database is opened shared and read-only, which is enough for a lookup and does not lock
    // out other users.
    Dao::Database db = Dao::DBEngine::OpenDatabase(databaseFile, false, true);
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
    std::optional<QString> out;
    if (!rs.eof()) {
        const QVariant v = rs.field(0).Value();
        out = v.isNull() ? QString() : v.toString();
    }
    rs.Close();
    db.Close();
    return out;
}

} // namespace PanelProps
