/*
 * Builds the row list of one folder-menu level from disk and answers what each row means. The
 * constructor gathers everything once: sub-folders, then works, then files, so the rows are a
 * snapshot that does not follow later disk changes. The row queries rest on that order, since a
 * work is found by its distance from the last folder row. Each row also carries the number of the
 * folder it came from, which is turned back into a path on demand. A row that opens a deeper level
 * yields a new spec, from which the next level is built in the same way.
 */
#include "Tovrel/startmenu/MenuLevel.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cShell.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace StartMenu {

QString PathAndSlash(const QString &path)
{
    return path.endsWith(u'\\') ? path : path + u'\\';
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isDir();
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(path));
    return info.exists() && !info.isDir();
}

QString ShortcutTarget(const QString &lnkFile)
{
    // Through the shell's one shortcut layer (its environment strings expanded); a link without
    // a target, or none that can be read, gives none.
    QString target, folder, arguments, icon;
    qint32 index = 0, show = 0;
    cShell shell;
    if (!shell.GetShellLinkInfo(lnkFile, target, folder, arguments, icon, index, show) || target == lnkFile)
        return {};
    return target;
}

void SortMenuEntries(QList<MenuEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const MenuEntry &a, const MenuEntry &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
}

namespace {

// The sub-folder names of a folder as Windows names.
QStringList subFolders(const QString &folder)
{
    QStringList names;
    const QDir dir(WinPath::toNative(folder));
    // QDir leaves hidden entries out unless asked. They are requested here so that the merge in
    // build sees them and the hidden attribute decides afterwards.
    for (const QString &n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        names << WinPath::nameFromNative(n);
    return names;
}

bool hidden(const QString &path)
{
    return (Files::GetAttr(path) & Files::vbHidden) != 0;
}

} // namespace

MenuLevel::MenuLevel(LevelSpec spec) : m_spec(std::move(spec))
{
    build();
}

void MenuLevel::build()
{
    m_path = m_spec.path;
    m_templ = m_spec.templ.isEmpty() ? QStringLiteral("*.*") : m_spec.templ;
    // Only what follows the first "*" counts: "S:\A*S:\B*S:\C" gives the further folders S:\B and
    // S:\C, numbered 1 and 2. Without a "*" there are no further folders.
    const qsizetype star = m_spec.altPath.indexOf(u'*');
    if (star >= 0)
        m_alt = m_spec.altPath.mid(star + 1).split(u'*');
    if (!m_spec.filesOnly) {
        bool any = FolderExists(m_path);
        QList<bool> altExists;
        for (const QString &a : m_alt) {
            altExists << FolderExists(a);
            any = any || altExists.last();
        }
        // One existing folder is enough to keep the level. When all are missing the build ends
        // here, with no rows at all.
        if (!any) {
            m_gone = true;
            return;
        }
        QList<MenuEntry> folders;
        if (FolderExists(m_path))
            for (const QString &n : subFolders(m_path))
                folders << MenuEntry{n, 0};
        // A further folder adds only names that no earlier folder has. With A, B in the level's
        // folder, B, C in folder 1 and C, D in folder 2, the result is A(0), B(0), C(1), D(2). The
        // test asks the disk, so folders that do not exist simply never match.
        for (int k = 1; k <= m_alt.size(); ++k) {
            if (!altExists.at(k - 1))
                continue;
            for (const QString &n : subFolders(m_alt.at(k - 1))) {
                bool taken = FolderExists(PathAndSlash(m_path) + n);
                for (int j = 1; j < k && !taken; ++j)
                    taken = FolderExists(PathAndSlash(m_alt.at(j - 1)) + n);
                if (!taken)
                    folders << MenuEntry{n, k};
            }
        }
        SortMenuEntries(folders);
        for (const MenuEntry &e : folders) {
            // The hidden test comes after the merge, on the copy that won the name. A hidden
            // folder in the level's own folder therefore also keeps its visible namesakes in
            // further folders off the menu.
            if (hidden(PathAndSlash(folderOf(e.FolderNumber)) + e.Name))
                continue;
            m_rows << Row{e.Name, e.FolderNumber, QStringLiteral("dir")};
        }
        // Must be taken before the works are appended, because iw0() and with it every work number
        // derive from this count.
        m_folderRows = int(m_rows.size());
        const QFileInfo list(WinPath::toNative(Works::fileOf(m_path)));
        if (list.exists()) {
            Works::Works_read(m_path, m_works);
            // Works keep the order of the list and are not sorted, so that the n-th work row
            // matches m_works.at(n - 1).
            for (const WorkEntry &w : m_works)
                m_rows << Row{w.Name, 0, QStringLiteral("Work")};
        }
    }
    if (m_path.endsWith(u'\\'))
        m_path.chop(1);
    QString masks = m_templ;
    // Below the work's root folder the masks hold only if the work extends its template to
    // sub-folders; otherwise every file is listed. In the root folder itself the masks always
    // apply. The work is looked up again by its 1-based number in the list of parPath, and a
    // number beyond that list leaves the masks as they are.
    if (m_spec.indParW > 0 && m_path.toUpper() != m_spec.rootDir.toUpper() && !m_spec.parPath.isEmpty()) {
        WorkList parent;
        Works::Works_read(m_spec.parPath, parent);
        if (m_spec.indParW <= parent.size() && !parent.at(m_spec.indParW - 1).TemplateInSubFolders)
            masks = QStringLiteral("*.*");
    }
    QList<MenuEntry> files;
    const QString projects = cQuenta::instance().GetProjectsRoot();
    auto addFiles = [&](const QString &folder, int number) {
        if (!FolderExists(folder))
            return;
        QStringList names;
        // The listing gets its own copy of the masks, so each folder starts from the same text.
        QString m = masks;
        ShellHelpers::List_Files(names, folder, m, false);
        // The projects root lists no working or backup file of its databases, as in the panels.
        const bool projectsRoot = !projects.isEmpty() && WinPath::samePath(folder, projects);
        // Reading starts at index 1; element 0 of the filled list is not taken as a file name.
        for (qsizetype i = 1; i < names.size(); ++i)
            if (!projectsRoot || !PanelListing::isDatabaseSideFile(names.at(i)))
                files << MenuEntry{names.at(i), number};
    };
    addFiles(m_path, 0);
    for (int k = 1; k <= m_alt.size(); ++k)
        addFiles(m_alt.at(k - 1), k);
    // Unlike folders, files are not merged by name: the same file name in two folders gives two
    // rows, the level's own folder first.
    SortMenuEntries(files);
    for (const MenuEntry &e : files) {
        // The split is at the last dot: "a.tar.gz" becomes caption "a.tar" with kind "gz". A name
        // without a dot gets an empty kind, and objectPath then adds nothing.
        const qsizetype dot = e.Name.lastIndexOf(u'.');
        if (dot < 0)
            m_rows << Row{e.Name, e.FolderNumber, QString()};
        else
            m_rows << Row{e.Name.left(dot), e.FolderNumber, e.Name.mid(dot + 1)};
    }
}

void MenuLevel::addTitle(const QString &caption)
{
    m_rows << Row{caption, 0, QStringLiteral("Root")};
}

const WorkEntry *MenuLevel::workOf(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).kind != QLatin1String("Work"))
        return nullptr;
    // With 3 folder rows iw0() is 2, so row 3 is work 1. Without folder rows iw0() is -1 and row 0
    // is work 1.
    const int w = row - iw0();
    return w >= 1 && w <= m_works.size() ? &m_works.at(w - 1) : nullptr;
}

QString MenuLevel::folderOf(int number) const
{
    if (number == 0)
        return m_path;
    return number >= 1 && number <= m_alt.size() ? m_alt.at(number - 1) : QString();
}

QString MenuLevel::rowPath(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &r = m_rows.at(row);
    if (r.kind == QLatin1String("Root"))
        return m_path;
    if (const WorkEntry *w = workOf(row))
        return w->Path();
    const QString base = folderOf(r.folder);
    return base.isEmpty() ? QString() : PathAndSlash(base) + r.caption;
}

QString MenuLevel::objectPath(int row) const
{
    QString p = rowPath(row);
    // The row is indexed unchecked here, so callers must pass an existing one.
    const Row &r = m_rows.at(row);
    if (!p.isEmpty() && r.kind != QLatin1String("dir") && r.kind != QLatin1String("Work") &&
        r.kind != QLatin1String("Root") && !r.kind.isEmpty())
        p += u'.' + r.kind;
    return p;
}

QString MenuLevel::shortcutFile(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).kind.compare(QLatin1String("lnk"), Qt::CaseInsensitive) != 0)
        return {};
    return objectPath(row);
}

QString MenuLevel::statusText(int row, const QString &shortcutTarget) const
{
    const Row &r = m_rows.at(row);
    if (r.kind == QLatin1String("dir")) {
        QStringList found;
        const QString own = PathAndSlash(m_path) + r.caption;
        if (FolderExists(own))
            found << own;
        // The search can start at the folder the row came from, because the merge already found
        // the name in no earlier one.
        for (int k = qMax(1, r.folder); k <= m_alt.size(); ++k)
            if (const QString p = PathAndSlash(m_alt.at(k - 1)) + r.caption; FolderExists(p))
                found << p;
        return found.join(QStringLiteral(" , "));
    }
    if (const WorkEntry *w = workOf(row))
        return PathAndSlash(w->Paths.join(QStringLiteral(" , "))) + w->Template;
    if (r.kind == QLatin1String("Root"))
        return m_path;
    if (!shortcutFile(row).isEmpty())
        return shortcutTarget;
    if (r.kind.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        return PanelListing::ReadUrlFile(objectPath(row));
    return objectPath(row);
}

std::optional<LevelSpec> MenuLevel::childSpec(int row, const QString &shortcutTarget) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    const Row &r = m_rows.at(row);
    LevelSpec child;
    const WorkEntry *w = workOf(row);
    const bool lnk = !shortcutFile(row).isEmpty();
    if (r.kind == QLatin1String("dir")) {
        // The path is always formed under the level's own folder, even when the row came from a
        // further one. It may then not exist, and altPath below supplies the folder that does.
        child.path = PathAndSlash(m_path) + r.caption;
        // The masks are handed down only inside a project; elsewhere the child falls back to
        // "*.*".
        if (!m_spec.parPath.isEmpty()) {
            child.parPath = m_spec.parPath;
            child.templ = m_templ;
        }
        if (!m_spec.altPath.isEmpty()) {
            child.altPath = child.path;
            for (const QString &a : m_alt)
                child.altPath += u'*' + PathAndSlash(a) + r.caption;
        }
    } else if (w) {
        child.path = w->Path();
        child.parPath = m_path;
        child.templ = w->Template;
        child.filesOnly = !w->ShowSubFolders || w->Transparent;
        // The first part repeats the work's own folder because the receiving level drops
        // everything before the first "*". A work without more paths thus gets no further folders.
        child.altPath = w->Path();
        for (const QString &p : w->MorePaths())
            child.altPath += u'*' + PathAndSlash(p);
        child.indParW = row - iw0();
        child.rootDir = w->Path();
    } else if (lnk && m_spec.parPath.isEmpty() && FolderExists(shortcutTarget)) {
        child.path = shortcutTarget;
        child.parPath = m_path;
        child.templ = QStringLiteral("*.*");
        child.rootDir = shortcutTarget;
    } else {
        return std::nullopt;
    }
    // Sub-folders keep the number and root of the work they belong to, which build needs to decide
    // whether its template still applies there.
    if (!w && m_spec.indParW > 0) {
        child.indParW = m_spec.indParW;
        child.rootDir = m_spec.rootDir;
    }
    if (!m_spec.rootDir.isEmpty())
        child.rootDir = m_spec.rootDir;
    if (child.templ.isEmpty())
        child.templ = QStringLiteral("*.*");
    return child;
}

void MenuLevel::setCaption(int row, const QString &caption)
{
    // Only the shown name changes: the row keeps its place, kind and folder number until a new
    // level is built.
    if (row >= 0 && row < m_rows.size())
        m_rows[row].caption = caption;
}

} // namespace StartMenu
