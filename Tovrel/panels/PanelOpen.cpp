/*
 * Decides what opening a panel row leads to and works out the paths for it, without touching a
 * window. actionFor turns panel and kind into an action; for a file row, rowFolder gives the
 * folder and filePath joins the name to it, relying on the trailing backslash that rowFolder adds.
 * relativeTarget resolves a stored link against the two roots. Apart from the constant kind table
 * nothing is kept between calls, and markLetterRead is the one function that writes.
 */
#include "Tovrel/panels/PanelOpen.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"

#include <QDebug>
#include <QHash>

namespace PanelOpen {

namespace {

// The lookup is by exact, case-sensitive text, and actionFor supplies File as the default, so a
// kind missing here is treated as a plain file.
const QHash<QString, Action> &viewWindowKinds()
{
    static const QHash<QString, Action> kinds = {
        {QStringLiteral("Prj"), Action::ProjectsRoot},
        {QStringLiteral("ArcPrj"), Action::ArchiveRoot},
        {QStringLiteral("CloseFold"), Action::Folder},
        {QStringLiteral("DirUp"), Action::Folder},
        {QStringLiteral("Root"), Action::Folder},
        {QStringLiteral("CloseFoldHidden"), Action::Folder},
        {QStringLiteral("PTree"), Action::FolderTree},
        {QStringLiteral("Work"), Action::Work},
        {QStringLiteral("Plans"), Action::Plan},
        {QStringLiteral("Relative"), Action::Relative},
        {QStringLiteral("Package"), Action::Package},
        {QStringLiteral("FTP_CloseFold"), Action::FtpWork},
        {QStringLiteral("Pack"), Action::Pack},
        {QStringLiteral("Inbox"), Action::ShowLetter},
        {QStringLiteral("Sent"), Action::ShowLetter},
        {QStringLiteral("Outbox"), Action::EditLetter},
        {QStringLiteral("Rough copies"), Action::EditLetter},
        {QStringLiteral("User"), Action::Person},
        {QStringLiteral("Org"), Action::Organisation},
        {QStringLiteral("SubDiv"), Action::Organisation},
        {QStringLiteral("JobTitle"), Action::JobTitle},
        {QStringLiteral("Employee"), Action::Employee},
    };
    return kinds;
}

// An empty path stays empty: a lone backslash would turn "no folder" into the root of the current
// drive.
QString withSlash(const QString &p)
{
    return p.isEmpty() || p.endsWith(u'\\') ? p : p + u'\\';
}

} // namespace

Action actionFor(int panel, const QString &kind, bool archiveShown)
{
    switch (panel) {
    case 1:
        if (archiveShown)
            return Action::ArchiveRow;
        return viewWindowKinds().value(kind, Action::File);
    case 2:
    case 3:
        return Action::SideFile;
    case 4: {
        if (archiveShown)
            return Action::ArchiveRow;
        // The table is shared with panel 1, but two of its results count here: "Root" stays
        // Folder, while "Work" or "Prj" comes out as File.
        const Action a = viewWindowKinds().value(kind, Action::File);
        if (a == Action::Folder || a == Action::FtpWork)
            return a;
        return Action::File;
    }
    default:
        return Action::None;
    }
}

QString rowFolder(int altNumber, const QString &altPath, const std::optional<QStringList> &altFolders,
                  const QString &panelFolder)
{
    if (altNumber > 0) {
        if (!altPath.isEmpty())
            return withSlash(altPath);
        // With two alternative folders, number 2 takes the second, and number 3 falls through to
        // the panel's own folder.
        if (altFolders && altNumber <= altFolders->size())
            return withSlash(altFolders->at(altNumber - 1));
    }
    return withSlash(panelFolder);
}

QString filePath(const QString &folder, const FileRow &row)
{
    if (row.extension.isEmpty())
        return folder + row.diskName;
    return folder + row.diskName + u'.' + row.extension;
}

std::optional<QString> relativeTarget(const QString &projectsRoot, const QString &archiveRoot,
                                      const QString &storedPath)
{
    QString rel = storedPath.trimmed();
    rel.replace(u'/', u'\\');
    // Slashes were unified above, so "/x" is refused like "\x"; the colon test catches both "C:\x"
    // and "C:x".
    if (projectsRoot.isEmpty() || rel.startsWith(u'\\') || (rel.size() >= 2 && rel.at(1) == u':'))
        return std::nullopt;
    // The stored path is joined under the projects root with "." and ".." resolved; the
    // result must stay inside one of the two roots on whole components.
    QStringList parts = withSlash(projectsRoot).chopped(1).split(u'\\');
    // For the root "D:\Prj" the depth is 2. "..\Arc\A" drops to 1 and ends as "D:\Arc\A", which
    // passes only by the archive test. "..\Prj\A" ends below the projects root again, yet the
    // projects test refuses it because lowest fell to 1.
    const int rootDepth = int(parts.size());
    int lowest = rootDepth;
    for (const QString &c : rel.split(u'\\', Qt::SkipEmptyParts)) {
        if (c == u".")
            continue;
        if (c == u"..") {
            // The first component, normally the drive, cannot be removed, so a surplus ".." ends
            // in nullopt.
            if (parts.size() <= 1)
                return std::nullopt;
            parts.removeLast();
            lowest = std::min(lowest, int(parts.size()));
            continue;
        }
        parts << c;
    }
    const QString target = parts.join(u'\\');
    if (WinPath::isAtOrUnder(target, projectsRoot) && lowest >= rootDepth)
        return target;
    if (!archiveRoot.isEmpty() && WinPath::isAtOrUnder(target, archiveRoot))
        return target;
    return std::nullopt;
}

bool isNetworkPath(const QString &path)
{
    return path.startsWith(QStringLiteral("\\\\"));
}

QString networkResource(const QString &path)
{
    if (!isNetworkPath(path))
        return {};
    const QStringList parts = path.mid(2).split(u'\\');
    if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return {};
    return QStringLiteral("\\\\") + parts.at(0) + u'\\' + parts.at(1);
}

bool markLetterRead(const QString &databaseFile, qint32 key)
{
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(databaseFile);
        db.Execute(QStringLiteral("UPDATE Letters SET [Read]=True WHERE [key]=") + QString::number(key));
        // The update does not ask for the old value, so a letter already read still counts and
        // gives true; 0 means that the key was not found.
        const bool done = db.RecordsAffected() > 0;
        db.Close();
        return done;
    } catch (const Vb::VbError &e) {
        qWarning().noquote() << "letter" << key << "not marked read:" << e.number() << e.description();
        return false;
    }
}

} // namespace PanelOpen
