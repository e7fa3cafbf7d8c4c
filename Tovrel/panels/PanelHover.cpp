#include "Tovrel/panels/PanelHover.h"

#include "Tovrel/panels/PanelState.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelListing.h"

#include "Platform/Core/VbNull.h"
#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHover, "tovrel.panels.hover")

namespace PanelHover {

namespace {


QString slash(const QString &folder) { return cQuenta::instance().PathAndSlash(folder); }

bool isFile(const QString &path)
{
    const QFileInfo fi(WinPath::toNative(path));
    return fi.exists() && !fi.isDir();
}

bool isFolder(const QString &path) { return QFileInfo(WinPath::toNative(path)).isDir(); }

// A leading whole number of a text (0 when it begins with none), rounded.
int leadingNumber(const QString &text) { return int(std::nearbyint(Vb::Val(text))); }
int leadingNumber(const QVariant &v) { return leadingNumber(v.toString()); }

QString formattedSize(const QString &text) { return PanelListing::SizeText(qint64(Vb::Val(text))); }

QString formattedFileSize(const QString &file) { return PanelListing::SizeText(QFileInfo(WinPath::toNative(file)).size()); }

// A comments file's whole text; "" for a missing file. One that exists but cannot be read
// raises its error.
QString commentsOf(const QString &file, bool *exists = nullptr)
{
    const bool there = isFile(file);
    if (exists)
        *exists = there;
    if (!there)
        return {};
    if (!QFileInfo(WinPath::toNative(file)).isReadable())
        throw Vb::VbError(75, QStringLiteral("Path/File access error"));
    return cQuenta::instance().ReadTextFile(file);
}

// A failure of a look-up in the mail database, for the pack's own error handler.
struct MailFailure {
    Vb::VbError error;
};

QString urlOf(const QString &file)
{
    return Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), 1024, file);
}

// The comments of an FTP work or Internet shortcut, as long as their reader takes them.
QString urlComments(const QString &file)
{
    return Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Comments"), QString(), 32769, file);
}

QString itemFolder(const Panel &panel, const Item &item)
{
    const int k = leadingNumber(item.sub[Panels::ColAlt]);
    if (k > 0)
        return panel.altFolders.value(k - 1);
    return panel.folder;
}

// The on-disk name R and extension E of an item.
void diskNameOf(const Panel &panel, const Item &item, QString &R, QString &E)
{
    const int i = leadingNumber(item.sub[Panels::ColNewName]);
    if (i > 0 && panel.diskName && panel.diskName(i, R, E))
        return;
    R = item.text;
    E = item.sub[Panels::ColType];
}

QString archivePlace(const Panel &panel) { return panel.arcTitle + QLatin1Char('\\') + panel.arcPath; }

QString remoteFolder(const Panel &panel)
{
    return panel.ftpFolder.endsWith(QLatin1Char('/')) ? panel.ftpFolder : panel.ftpFolder + QLatin1Char('/');
}

// ---- The mail database, read only ----

// The database opened read-only without waiting: a lock held by another program fails at once.
Dao::Database openMail(const QString &appPath)
{
    const QString file = PanelMail::mailHost().databaseFile(appPath);
    if (!isFile(file))
        throw Vb::VbError(3024, QStringLiteral("Почтовая база данных не найдена"));
    const int wait = Dao::DBEngine::busyTimeout();
    Dao::DBEngine::setBusyTimeout(0);
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file, false, true);
        Dao::DBEngine::setBusyTimeout(wait);
        return db;
    } catch (const Vb::VbError &) {
        Dao::DBEngine::setBusyTimeout(wait);
        throw;
    }
}

// The comments of pack `number` among the packs of the panel's project; nullopt when the
// project has no such pack. anyPacks (when given): whether the project has packs at all.
std::optional<QString> packComments(const Panel &panel, qint32 number, bool *anyPacks = nullptr)
{
    Dao::Database db = openMail(panel.appPath);
    const QString sql = PanelMail::mailHost().packsSource(panel.appPath, panel.mailKey, panel.inArchiveRoot);
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
    std::optional<QString> found;
    if (anyPacks)
        *anyPacks = !rs.eof();
    while (!rs.eof() && !found) {
        if (rs.value(QStringLiteral("N")).toInt() == number)
            found = VbNull::NullConvStr(rs.value(QStringLiteral("Comments")));
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    return found;
}

// The letters of a pack that are not deleted.
int packLetterCount(const Panel &panel, qint32 number)
{
    Dao::Database db = openMail(panel.appPath);
    Dao::Recordset rs = db.OpenRecordset(PanelMail::mailHost().packItemsSource(panel.appPath, number, panel.inArchiveRoot),
                                         Dao::dbOpenSnapshot);
    int count = 0;
    if (!rs.eof()) {
        rs.MoveLast();
        count = rs.RecordCount();
    }
    rs.Close();
    db.Close();
    return count;
}

// A failed mail look-up: the texts it would have given are emptied and the error is logged
// (the engine's text may hold the statement); nothing is shown.
// The database file in use elsewhere empties the pack's texts without a word; any other
// failure ends the hover through the pack's error handler.
void mailFailed(Texts &t, const Vb::VbError &e)
{
    switch (e.number()) {
    case 3045:                   // the file is in use
    case 3356:                   // opened exclusively by another program
    case 3262:                   // table locked
    case 3260:                   // record locked
        qCWarning(lcHover) << "mail database in use:" << e.number() << e.description();
        t.listTip = QString();
        t.field2 = QString();
        t.field3 = QString();
        return;
    default: throw MailFailure{e};
    }
}

// ---- Kinds of the project tree ----

void work(const Panel &panel, const Item &item, Texts &t)
{
    if (panel.number == 1) {
        const int w = item.tag.toInt();
        QString text;
        if (panel.works && w >= 1 && w <= panel.works->size()) {
            const WorkEntry &e = panel.works->at(w - 1);
            text = slash(e.Path());
            for (const QString &more : e.MorePaths())
                text += QStringLiteral(" , ") + slash(more);
            text += e.Template;
        }
        t.field1 = text;
        t.field2 = QString();
    }
    t.field3 = QString();
    t.listTip = QString();
}

void folder(const Panel &panel, const Item &item, Texts &t)
{
    if (panel.archive) {
        t.itemTip = QString();
        t.listTip = QString();
        t.field1 = slash(archivePlace(panel)) + item.text;
        if (panel.view != 3)
            t.field2 = formattedSize(item.sub[Panels::ColSize]);
        return;
    }
    t.field2 = panel.progressVisible ? QString() : item.sub[Panels::ColSize];
    t.field3 = QString();
    if (panel.ieCache) {
        t.listTip = QString();
        t.itemTip = QString();
        const int k = leadingNumber(item.tag);
        t.field1 = k < 1 || !panel.ieFolder ? QString() : cQuenta::instance().DecodeUrl(panel.ieFolder(k));
        return;
    }
    if (panel.ftp) {
        t.field1 = remoteFolder(panel) + item.text;
        return;
    }
    QString R, E;
    diskNameOf(panel, item, R, E);
    const QString own = itemFolder(panel, item);
    QString text = slash(own) + R;
    for (int k = leadingNumber(item.sub[Panels::ColAlt]) + 1; k <= panel.altFolders.size(); ++k) {
        const QString other = slash(panel.altFolders.at(k - 1)) + R;
        if (isFolder(other))
            text += QStringLiteral(" , ") + other;
    }
    t.field1 = panel.number == 1 && panel.parDir.isEmpty() ? cQuenta::instance().Rel_Path(text, panel.dirRoot) : text;
    const QString comments = commentsOf(slash(own) + R + QStringLiteral("\\dirinfo"));
    t.listTip = comments;
    t.itemTip = comments;
}

void navigation(Texts &t, const QString &tip)
{
    t.field1 = QString();
    t.field2 = QString();
    t.field3 = QString();
    t.listTip = tip;
}

void relative(const Panel &panel, const Item &item, Texts &t)
{
    const int r = item.tag.toInt();
    const QString path = panel.relatives && r >= 1 && r <= panel.relatives->size() ? panel.relatives->at(r - 1).Path : QString();
    t.field1 = path;
    t.field2 = QString();
    t.field3 = QString();
    bool exists = false;
    const QString comments = commentsOf(slash(panel.prj) + path + QStringLiteral("\\dirinfo"), &exists);
    t.listTip = comments;
    if (exists)
        t.itemTip = comments;
}

void package(const Panel &panel, const Item &item, Texts &t)
{
    const QString file = item.tag.toString();
    t.field1 = file;
    t.field2 = QString();
    t.field3 = QString();
    QString title, comments;
    PanelListing::ReadPackageTitle(slash(panel.dirPath) + file, title, comments);
    t.listTip = comments;
    t.itemTip = comments;
}

// ---- FTP works, mail, address book, files ----

void ftpWork(const Panel &panel, const Item &item, Texts &t)
{
    const QString file = slash(itemFolder(panel, item)) + item.tag.toString();
    const QString address = urlOf(file);
    const QString tmpl = Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Template"),
                                                          QStringLiteral("*.*"), 1024, file);
    t.field1 = address + (address.isEmpty() || address.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + tmpl;
    t.listTip = urlComments(file);
}

void addressBook(const Item &item, Texts &t)
{
    const QString mailAddress = item.sub[Panels::ColSize];
    t.field1 = mailAddress.isEmpty() ? item.text
                                     : QLatin1Char('"') + item.text + QStringLiteral("\"<") + mailAddress + QLatin1Char('>');
    t.listTip = mailAddress;
}

void letter(const Item &item, Texts &t)
{
    static const QHash<QString, QString> words{{QStringLiteral("Inbox"), QStringLiteral("Входящее ")},
                                               {QStringLiteral("Outbox"), QStringLiteral("Исходящее ")},
                                               {QStringLiteral("Sent"), QStringLiteral("Отосланное ")},
                                               {QStringLiteral("Rough copies"), QStringLiteral("Черновое ")}};
    QString line = words.value(item.kind);
    if (!item.sub[Panels::ColDate].isEmpty())
        line += QStringLiteral("от ") + item.sub[Panels::ColDate];
    if (!item.sub[Panels::ColAttr].isEmpty())
        line += QStringLiteral(" (Отправитель: ") + item.sub[Panels::ColAttr] + QLatin1Char(')');
    t.listTip = QString();
    t.field1 = line;
    t.field2 = item.sub[Panels::ColSize];
    t.field3 = QString();
}

void pack(const Panel &panel, const Item &item, Texts &t)
{
    try {
        const qint32 number = item.tag.toInt();
        t.listTip = packComments(panel, number).value_or(QString());
        const int count = packLetterCount(panel, number);
        t.field1 = QStringLiteral("Пачка писем \"") + item.text + QLatin1Char('"');
        t.field2 = QStringLiteral("Всего писем:");
        t.field3 = QString::number(count);
    } catch (const Vb::VbError &e) {
        mailFailed(t, e);
    }
}

void file(const Panel &panel, const Item &item, Texts &t)
{
    const QString type = item.sub[Panels::ColType];
    if (panel.archive) {
        t.itemTip = QString();
        t.listTip = QString();
        t.field1 = slash(archivePlace(panel)) + item.text + (type == Panels::kNoExtension ? QString() : QLatin1Char('.') + type);
        if (panel.view != 3)
            t.field2 = formattedSize(item.sub[Panels::ColSize]);
        return;
    }
    if (panel.ftp) {
        const QString ext = type == Panels::kNoExtension || type.isEmpty() ? QString() : QLatin1Char('.') + type;
        t.field1 = remoteFolder(panel) + item.text + ext;
        t.field2 = item.sub[Panels::ColSize];
        return;
    }
    QString R, E;
    diskNameOf(panel, item, R, E);
    const QString folderPath = slash(itemFolder(panel, item));
    const QString lower = E.toLower();
    if (lower == QLatin1String("lnk") || lower == QLatin1String("pif")) {
        const QString link = folderPath + R + QLatin1Char('.') + E;
        QString target, workDir, args, iconFile, description;
        qint32 iconIndex = 0, show = 0;
        cShell shell;
        const bool read = shell.GetShellLinkInfo(link, target, workDir, args, iconFile, iconIndex, show, false, &description) == -1;
        if (read && !target.isEmpty()) {
            t.field1 = target + QLatin1Char(' ') + args;
            t.field3 = description;
        } else {
            description.clear();
            t.field1 = R;
            t.field3 = QString();
        }
        t.field2 = panel.progressVisible || !isFile(link) ? QString() : formattedFileSize(link);
        t.listTip = description;
        t.itemTip = description;
        return;
    }
    if (lower == QLatin1String("url")) {
        const QString address = urlOf(folderPath + R + QStringLiteral(".url"));
        t.field1 = address.isEmpty() ? R : address;
        const QString shortcut = folderPath + R + QLatin1Char('.') + E;
        const bool there = isFile(shortcut);
        if (there)
            t.listTip = urlComments(shortcut);
        if (panel.progressVisible) {
            t.field2 = QString();
        } else if (there) {
            t.field2 = formattedFileSize(shortcut);
        } else {
            t.field2 = QString();
            t.listTip = QString();
        }
        t.field3 = QString();
        return;
    }
    const QString ext = E.startsWith(Panels::kNoExtension, Qt::CaseInsensitive) || E.isEmpty() ? QString() : QLatin1Char('.') + E;
    const QString path = folderPath + R + ext;
    t.field1 = path;
    if (panel.progressVisible) {
        t.field2 = QString();
    } else if (panel.ieCache) {
        const int k = leadingNumber(item.tag);
        if (k < 1) {
            t.field1 = QString();
            t.field2 = QString();
            t.listTip = QString();
        } else {
            t.field2 = formattedSize(item.sub[Panels::ColSize]);
            t.field1 = panel.ieEntry ? cQuenta::instance().DecodeUrl(panel.ieEntry(k)) : QString();
            const QString tip = item.text == QLatin1String("/") && ext.isEmpty() ? QStringLiteral("Индексный файл сайта") : QString();
            t.listTip = tip;
            t.itemTip = tip;
        }
        t.field3 = QString();
        return;
    } else {
        t.field2 = isFile(path) ? formattedFileSize(path) : QString();
    }
    t.field3 = QString();
    t.listTip = QString();
}

} // namespace

QString viewName(int view, bool largeIconOnly)
{
    switch (view) {
    case 0: return QStringLiteral("LargeIcon");
    case 1: return QStringLiteral("SmallIcon");
    case 2: return largeIconOnly ? QStringLiteral("Список 2") : QStringLiteral("Список");
    case 3: return largeIconOnly ? QStringLiteral("Таблица 2") : QStringLiteral("Таблица");
    default: return {};
    }
}


namespace {

// Runs the steps; a failing one ends them with its Failure in the texts written so far.
template <class Steps>
Texts guarded(Steps steps)
{
    Texts t;
    try {
        steps(t);
    } catch (const MailFailure &f) {
        t.failure = Failure{f.error.number(), f.error.description(), true};
    } catch (const Vb::VbError &e) {
        t.failure = Failure{e.number(), e.description(), false};
    }
    return t;
}

void overSpaceSteps(const Panel &panel, Texts &t)
{
    if (panel.packNumber > 0) {
        t.field1 = QStringLiteral("Пачка писем");
        t.field1Tip = QStringLiteral("Пачка писем");
        try {
            bool anyPacks = false;
            const std::optional<QString> comments = packComments(panel, panel.packNumber, &anyPacks);
            t.listTip = comments.value_or(QString());
            t.packMissing = anyPacks && !comments;
        } catch (const Vb::VbError &e) {
            mailFailed(t, e);
        }
        return;
    }
    if (panel.ftp) {
        t.field1 = panel.ftpFolder;
        t.field1Tip = QString();
    } else if (panel.archive) {
        t.field1 = archivePlace(panel);
        t.field1Tip = QString();
    } else {
        t.field1 = panel.statusText;
        t.field1Tip = panel.statusTip;
    }
    t.field2 = panel.progressVisible ? QString() : viewName(panel.view, panel.largeIconOnly);
    if (panel.ieCache) {
        t.listTip = QStringLiteral("Кэш IE");
        t.field1 = QString();
        t.field2 = QString();
    } else if (panel.archive) {
        t.listTip = archivePlace(panel);
    } else if (panel.number != 1 || !panel.parDir.isEmpty()) {
        t.listTip = QString();
    } else {
        t.listTip = commentsOf(slash(panel.dirPath) + QStringLiteral("dirinfo"));
    }
}

void overItemSteps(const Panel &panel, const Item &item, Texts &t)
{
    const QString &k = item.kind;
    if (k == QLatin1String("Work"))
        work(panel, item, t);
    else if (k == QLatin1String("CloseFold") || k == QLatin1String("CloseFoldHidden") || k == QLatin1String("OpenFold"))
        folder(panel, item, t);
    else if (k == QLatin1String("DirUp"))
        navigation(t, QStringLiteral("Выход в Родительский Составной проект"));
    else if (k == QLatin1String("Root"))
        navigation(t, QStringLiteral("Выход в корень Проектного дерева"));
    else if (k == QLatin1String("ReturnFolder"))
        navigation(t, QStringLiteral("Возврат в Составной проект"));
    else if (k == QLatin1String("PTree"))
        navigation(t, QStringLiteral("Открыть Составной проект..."));
    else if (k == QLatin1String("Plans")) {
        t.field1 = item.tag.toString();
        t.field2 = QString();
        t.field3 = QString();
        t.listTip = item.tag.toString();
    } else if (k == QLatin1String("Relative"))
        relative(panel, item, t);
    else if (k == QLatin1String("Package"))
        package(panel, item, t);
    else if (k == QLatin1String("FTP_CloseFold"))
        ftpWork(panel, item, t);
    else if (k == QLatin1String("Pack"))
        pack(panel, item, t);
    else if (k == QLatin1String("Inbox") || k == QLatin1String("Outbox") || k == QLatin1String("Sent") ||
             k == QLatin1String("Rough copies"))
        letter(item, t);
    else if (k == QLatin1String("User") || k == QLatin1String("Org") || k == QLatin1String("SubDiv") ||
             k == QLatin1String("JobTitle") || k == QLatin1String("Employee"))
        addressBook(item, t);
    else
        file(panel, item, t);
}

} // namespace

Texts overItem(const Panel &panel, const Item &item)
{
    return guarded([&](Texts &t) { overItemSteps(panel, item, t); });
}

Texts overSpace(const Panel &panel)
{
    return guarded([&](Texts &t) { overSpaceSteps(panel, t); });
}

} // namespace PanelHover
