/*
 * Gathers helpers that the shell shares for listing files, building copy lists, testing folders
 * and reading settings. Paths are passed around in Windows form and turned native just before a Qt
 * file call; names read from the disk are turned back. List_Files and Concat use lists whose
 * element 0 is an empty filler, and ConcatReportingMissing adds that filler for callers with
 * ordinary lists. Concat and Concat_rel call themselves for subfolders and append to the caller's
 * lists without clearing them.
 */
#include "Tovrel/services/ShellHelpers.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/HelpPages.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QVariant>

namespace ShellHelpers {

namespace {
bool isFolder(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}
} // namespace

// The text after the last comma is an item too, so "a, ,b" gives "a", "" and "b", and an empty
// text gives one empty item.
void SplitCommaList(const QString &text, QStringList &list)
{
    QString rest = text;
    for (;;) {
        const int comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            list.append(rest.trimmed());
            return;
        }
        list.append(rest.left(comma).trimmed());
        rest = rest.mid(comma + 1);
    }
}

qint32 List_Files(QStringList &files, const QString &folder1, QString &masks, bool withHidden,
                  const QString &folder2)
{
    if (masks.isEmpty())
        masks = QStringLiteral("*.*");
    const int attributes = withHidden ? (Files::vbHidden | Files::vbSystem) : 0;
    // The empty element 0 makes the names start at index 1.
    files = QStringList{QString()};
    qint32 result = 0;
    QStringList list;
    SplitCommaList(masks, list);
    cQuenta &q = cQuenta::instance();
    int folderNo = 0;
    for (const QString &folder : {folder1, folder2}) {
        ++folderNo;
        if (folderNo == 2 && folder2.isEmpty())
            break;
        if (!folder.isEmpty()) {
            // Each mask is a search of its own, so a file that fits two masks is listed twice.
            for (const QString &mask : list) {
                try {
                    // Dir without arguments continues the search begun here, so the inner loop
                    // must not start another one.
                    QString name = Vb::Dir(q.PathAndSlash(folder) + mask, attributes);
                    while (!name.isEmpty()) {
                        files.append(name);
                        name = Vb::Dir();
                    }
                } catch (const Vb::VbError &e) {
                    // Error 52 is a bad file name: that mask is skipped and the next one tried.
                    // Another error ends the listing with a box; the result is then 0 if folder1
                    // was being read, though names already found stay in files.
                    if (e.number() == 52)
                        continue;
                    Boxes::moduleError(QStringLiteral("List_Files"), e.number(), e.description());
                    return result;
                }
            }
        }
        // The size counts element 0, so the result is also the index of the first name from
        // folder2: three names in folder1 give 4.
        if (folderNo == 1)
            result = qint32(files.size());
    }
    return result;
}

QString AttrString(const QString &path)
{
    return AttrLetters(Files::GetAttr(path));
}

// The text is always four characters long, so each letter has a fixed place: read-only and hidden
// together give " rh ".
QString AttrLetters(int a)
{
    QString s;
    s += (a & Files::vbArchive) ? QLatin1Char('a') : QLatin1Char(' ');
    s += (a & Files::vbReadOnly) ? QLatin1Char('r') : QLatin1Char(' ');
    s += (a & Files::vbHidden) ? QLatin1Char('h') : QLatin1Char(' ');
    s += (a & Files::vbSystem) ? QLatin1Char('s') : QLatin1Char(' ');
    return s;
}

bool CreateFolder(const QString &pathIn, QString &errText)
{
    const QString path = pathIn.trimmed();
    if (path.isEmpty() || isFolder(path))
        return false;
    // The second attempt follows once the parent has been made. For "C:\a\b\c" with just "C:\a"
    // present, the first MkDir fails, the inner call makes "C:\a\b", and the second MkDir
    // succeeds.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Vb::MkDir(path);
            return true;
        } catch (const Vb::VbError &e) {
            // Error 76 is "Path not found", the sign of a missing parent; other errors cannot be
            // cured by making one.
            if (e.number() != 76) {
                errText = QStringLiteral("Ошибка при создании папки ") + path + QStringLiteral("\r\n") +
                          QStringLiteral("Ошибка № ") + QString::number(e.number()) +
                          QStringLiteral(" в модуле CreateFolder ") + QStringLiteral("\r\n") + e.description();
                return false;
            }
            QString copy = path;
            const QString parent = cQuenta::instance().Dir_parent(copy);
            // Without a parent there is nothing left to make, which ends the recursion.
            if (parent.isEmpty())
                return false;
            QString ignored;
            if (!CreateFolder(parent, ignored))
                return false;
        }
    }
    return false;
}

void Concat(const QStringList &sources, const QStringList &targets, QString &fromList, QString &toList,
            QStringList *missing)
{
    cQuenta &q = cQuenta::instance();
    const QChar nul(0);
    // Both lists grow together and each path ends with its own NUL, so the n-th source always
    // belongs to the n-th target.
    auto add = [&](const QString &from, const QString &to) {
        fromList += from + nul;
        toList += to + nul;
    };
    try {
        for (int i = 1; i < targets.size(); ++i) {
            const QString source = i < sources.size() ? sources.at(i) : QString();
            const QString target = targets.at(i);
            const QFileInfo src(WinPath::toNative(source));
            // exists() follows links, so a link whose target is gone would count as missing
            // without the second test; an empty source counts as missing.
            if (source.isEmpty() || (!src.exists() && !src.isSymLink())) {
                if (missing)
                    missing->append(source);
                continue;
            }
            // Merging is needed just where the target folder already exists; otherwise one pair
            // stands for the whole folder. A link to a folder is also listed as one pair.
            if (src.isDir() && !src.isSymLink() && isFolder(target)) {
                // Real sub-folders merge in turn; files and links (never followed) go one by one.
                const QFileInfoList entries = QDir(src.filePath()).entryInfoList(
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
                // The empty first elements keep these lists 1-based for the inner call.
                QStringList subSources{QString()}, subTargets{QString()};
                QStringList files;
                for (const QFileInfo &entry : entries) {
                    const QString winName = WinPath::nameFromNative(entry.fileName());
                    if (entry.isDir() && !entry.isSymLink()) {
                        subSources << q.PathAndSlash(source) + winName;
                        subTargets << q.PathAndSlash(target) + winName;
                    } else {
                        files << winName;
                    }
                }
                // Subfolders come before the files. If S holds folder D and file x, and T exists
                // without D, the pairs are S\D to T\D, then S\x to T\x. An empty S adds no pair.
                if (subTargets.size() > 1)
                    Concat(subSources, subTargets, fromList, toList, missing);
                for (const QString &winName : files)
                    add(q.PathAndSlash(source) + winName, q.PathAndSlash(target) + winName);
            } else {
                add(source, target);
            }
        }
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле Concat ") + QStringLiteral("\r\n") + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description(),
                      Boxes::vbCritical);
    }
}

void ConcatReportingMissing(const QStringList &sources, const QStringList &targets, QStringList &fromPaths,
                            QStringList &toPaths)
{
    QStringList from{QString()}, to{QString()};
    from << sources;
    to << targets;
    // Concat counts by targets, so without this filling the sources beyond the last target would
    // be dropped.
    while (to.size() < from.size())
        to << QString();
    QString fromList, toList;
    QStringList missing;
    Concat(from, to, fromList, toList, &missing);
    if (!missing.isEmpty())
        Boxes::MsgBox(QStringLiteral("Не найдены объекты:\r\n") + missing.join(QStringLiteral("\r\n")),
                      Boxes::vbExclamation);
    fromPaths = FileOperation::splitList(fromList);
    toPaths = FileOperation::splitList(toList);
}

void Concat_rel(const QString &folder, const QString &base, QString &list)
{
    cQuenta &q = cQuenta::instance();
    const bool drive = base.size() == 2 && base.endsWith(QLatin1Char(':'));
    // Avoids a doubled backslash after a base such as "D:\", and a leading one when base is empty.
    const QString sep = (base.isEmpty() || base.endsWith(QLatin1Char('\\'))) ? QString() : QStringLiteral("\\");
    const QString full = folder.isEmpty() ? base : base + sep + folder;
    if (!isFolder(full))
        return;
    const QDir dir(WinPath::toNative(full));
    auto quoted = [](const QString &p) { return QStringLiteral(" \"") + p + QLatin1Char('"'); };
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = q.PathAndSlash(full) + WinPath::nameFromNative(name);
        list += quoted(drive ? path : q.Rel_Path(path, base));
    }
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString path = q.PathAndSlash(full) + WinPath::nameFromNative(name);
        const QString rel = q.Rel_Path(path, base);
        // An empty subfolder is listed itself, since no file path below it would mention it.
        if (QDir(WinPath::toNative(path)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            list += quoted(rel);
        else
            Concat_rel(rel, base, list);
    }
}

// Changes the caller's text and also returns it. Blanks inside are not merged: "a, b;" becomes "a"
// and "b" with two blanks between.
QString SeparatorsToBlanks(QString &text)
{
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    text = text.trimmed();
    return text;
}

QString ReplaceUrlEscapes(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("%3A"), QStringLiteral("%20"));
    s.replace(QStringLiteral("%3F"), QStringLiteral("%26"));
    return s;
}

// An absent collection stays absent.
void ClearCollection(PathCollection &collection)
{
    if (collection)
        collection->clear();
}

// Absent and empty both count as 0, which lets the loops over a collection skip a test for
// absence.
qint32 CollectionCount(const PathCollection &collection)
{
    return collection ? qint32(collection->size()) : 0;
}

// index receives a 1-based position and is left untouched when no folder exists, so the caller
// should set it beforehand.
QString FirstExistingFolder(const PathCollection &collection, qint32 *index)
{
    const qint32 n = CollectionCount(collection);
    for (qint32 i = 0; i < n; ++i) {
        if (isFolder(collection->at(i))) {
            if (index)
                *index = i + 1;
            return collection->at(i);
        }
    }
    return {};
}

void CopyCollection(PathCollection &target, const PathCollection &source)
{
    // The target is made first because ClearCollection leaves an absent one absent; copying an
    // absent source thus gives an empty collection.
    if (!target)
        target = QStringList();
    ClearCollection(target);
    const qint32 n = CollectionCount(source);
    for (qint32 i = 0; i < n; ++i)
        target->append(source->at(i));
}

QString Shell32Path()
{
    return cQuenta::instance().PathAndSlash(cQuenta::instance().GetSysDirectory()) + QStringLiteral("Shell32.dll");
}

void RegWriteString(quint32 root, const QString &subKey, const QString &valueName, const QString &data)
{
    if (!Registry::createKey(root, subKey))
        return;
    Registry::setString(root, subKey, valueName, data);
}

// Takes two lookups: the program identifier gives the class identifier, and that key gives the
// server file. A missing class identifier ends it early, as the second key could not be formed.
QString GetProgIdServerPath(const QString &progId)
{
    const QString clsid = Registry::readString(Registry::HKEY_CLASSES_ROOT, progId + QStringLiteral("\\CLSID"), QString());
    if (clsid.isEmpty())
        return {};
    return Registry::readString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InProcServer32"), QString());
}

qint16 IsOffFlag(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        if (s.isEmpty() || s == QString(QChar(0)))
            return 1;
        // Text is compared as a number, so "0.0" and " 0 " are off as well. Text that is no
        // number, even a lone blank, gives 0.
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        if (ok && d == 0)
            return 1;
        return 0;
    }
    // A variant that holds nothing counts as off, like an empty text.
    if (!value.isValid())
        return 1;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok && d == 0)
        return 1;
    return 0;
}

bool Help(const QString &appPath, const QString &topic, const QString &context)
{
    return HelpPages::Show(appPath, QStringLiteral("Tovrel"), topic, context);
}

// The moment passed in must be valid: dayOfWeek gives 0 for an invalid date, which would make the
// index below -1.
ClockTexts clockTexts(const QDateTime &now)
{
    static const char *const days[7] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
    ClockTexts t;
    // The hour has no leading zero, as in "9:05:07".
    t.Time = now.time().toString(QStringLiteral("H:mm:ss"));
    // Qt counts Monday as 1 and Sunday as 7, hence the minus one.
    t.WeekDay = QString::fromUtf8(days[now.date().dayOfWeek() - 1]);
    t.Data = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    return t;
}

QString RootOfProject(const QString &project, const QString &prj, const QString &arcPrj)
{
    // The archive is tested first because it may lie inside the projects root: with "C:\P" and
    // "C:\P\Arc", the project "C:\P\Arc\X" is under both and must give "C:\P\Arc".
    if (!arcPrj.isEmpty() && WinPath::isAtOrUnder(project, arcPrj))
        return arcPrj;
    if (!prj.isEmpty() && WinPath::isAtOrUnder(project, prj))
        return prj;
    return {};
}

} // namespace ShellHelpers
