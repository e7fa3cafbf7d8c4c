/*
 * Builds the drive choices of a panel's toolbar button and turns a chosen key back into a path.
 * Data runs one way: mounts() reads the system's volumes, probes() joins them with the drive map,
 * and entries() makes the texts and icons. Entry::key() and rootOfKey() are a pair, so the key
 * format must change in both together. Nothing is kept between calls.
 */
#include "Tovrel/panels/PanelDrives.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/DriveList.h"

#include <QDir>
#include <QStorageInfo>

namespace PanelDrives {

namespace {

constexpr int kRemovable = 2;
constexpr int kCdRom = 5;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return path;
}

// The type of a mounted medium the drive lists show; 0 for every other file system.
int mediumType(const Mount &m)
{
    // The file system is tested before the mount folder, so a disc mounted under "/media/" counts
    // as a CD-ROM and not as a removable disk.
    const QString fs = m.fsType.toLower();
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return kCdRom;
    if (m.nativeRoot.startsWith(QLatin1String("/media/")) || m.nativeRoot.startsWith(QLatin1String("/run/media/")))
        return kRemovable;
    return 0;
}

} // namespace

QString Entry::key(int panel) const
{
    return (more ? QStringLiteral("...") : root) + QLatin1Char(' ') + QString::number(panel);
}

QList<Entry> entries(const QList<Probe> &probes)
{
    QList<Entry> out;
    for (const Probe &p : probes) {
        if (p.type == 0 || p.type == 1)
            continue;
        Entry e;
        e.root = withSlash(p.root);
        if (p.type == kRemovable || p.type == kCdRom) {
            e.icon = p.type == kRemovable ? QStringLiteral("FloppyDRV") : QStringLiteral("CDROMDRV");
            e.buttonText = e.root;
            e.menuText = e.root;
        } else {
            e.icon = QStringLiteral("Disk");
            e.buttonText = e.root + QLatin1Char(' ');
            e.menuText = e.root;
            if (!p.label.isEmpty()) {
                e.buttonText += QLatin1Char('"') + p.label + QLatin1Char('"');
                e.menuText += QStringLiteral(" [") + p.label + QLatin1Char(']');
            }
        }
        out << e;
    }
    Entry more;
    more.more = true;
    more.icon = QStringLiteral("OpenFold");
    more.buttonText = QStringLiteral("... ");
    more.menuText = QStringLiteral("...");
    out << more;
    return out;
}

QList<Probe> probes(const QList<Mount> &mounts)
{
    QList<Probe> out;
    QStringList mappedFolders;
    for (const Quenta::DriveInfo &d : Quenta::DriveList::drives()) {
        Probe p;
        p.root = d.name + QLatin1Char('\\');
        // The drive object counts from 0 = unknown, 1 = removable; GetDriveType from 2.
        p.type = d.driveType == 0 ? 0 : d.driveType + 1;
        if (p.type != kRemovable && p.type != kCdRom)
            p.label = Quenta::DriveList::volumeLabel(d.name);
        out << p;
    }
    // Only two-character prefixes such as "D:" count as drive letters. Both sides of the later
    // comparison go through cleanPath, so a trailing slash cannot make a mapped medium appear
    // twice.
    for (const WinPath::Mapping &m : WinPath::mappings())
        if (m.windowsPrefix.size() == 2)
            mappedFolders << QDir::cleanPath(m.nativePrefix);
    for (const Mount &m : mounts) {
        const int type = mediumType(m);
        if (type == 0 || mappedFolders.contains(QDir::cleanPath(m.nativeRoot)))
            continue;
        // A medium whose Windows path does not start with a letter and a colon is left out.
        const QString win = WinPath::fromNative(m.nativeRoot);
        if (win.size() < 2 || win.at(1) != QLatin1Char(':'))
            continue;
        out << Probe{withSlash(win), type, {}};
    }
    return out;
}

QList<Mount> mounts()
{
    QList<Mount> out;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes())
        if (info.isValid())
            out << Mount{info.rootPath(), QString::fromLatin1(info.fileSystemType())};
    return out;
}

QString rootOfKey(const QString &key)
{
    const qsizetype blank = key.lastIndexOf(QLatin1Char(' '));
    const QString root = blank < 0 ? key : key.left(blank);
    return root == QLatin1String("...") ? QString() : root;
}

} // namespace PanelDrives
