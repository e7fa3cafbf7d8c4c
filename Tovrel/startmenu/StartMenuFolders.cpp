/*
 * Finds the start menu folders and fills a fresh one with copies of the system's desktop entries.
 * The seeding walks the given application folders in order and passes each entry through parsing,
 * a visibility test and name cleaning before writing it. Order matters throughout, since the first
 * folder to offer a file name or an application name wins.
 */
#include "Tovrel/startmenu/StartMenuFolders.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/panels/PanelLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace StartMenu {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Whether a desktop entry asks to be shown in menus.
bool shown(const QByteArray &bytes)
{
    // Only keys of the main group count; a NoDisplay=true under another group header, such as an
    // action's, does not hide the application.
    bool inMain = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inMain = line == "[Desktop Entry]";
        else if (inMain && (line == "NoDisplay=true" || line == "Hidden=true"))
            return false;
    }
    return true;
}

// A file name made of an application's name.
QString fileNameOf(QString name)
{
    // Characters that Windows bars from file names become "_", so "A/B: C" turns into "A_B_ C".
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = u'_';
    name = name.trimmed();
    // A leading dot would make the file hidden on Unix. A name of dots only ends up empty, which
    // the caller skips.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name;
}

} // namespace

QString UserStartMenu()
{
    const QString v = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"));
    return v.isEmpty() ? WinPath::profileFolder() + QStringLiteral("\\Start Menu") : v;
}

QString CommonStartMenu()
{
    return Registry::readString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Start Menu"));
}

QStringList ApplicationFolders()
{
    QStringList out;
    // The user's own folder comes first, so its entries take precedence when seeding.
    out << WinPath::nativeDataHome() + QStringLiteral("/applications");
    for (const QString &d : WinPath::nativeDataDirs())
        out << d + QStringLiteral("/applications");
    return out;
}

int SeedStartMenu(const QString &startMenu, const QStringList &applicationFolders)
{
    const QString native = WinPath::toNative(startMenu);
    // An existing folder is left alone even when empty, so shortcuts the user deleted do not come
    // back.
    if (startMenu.isEmpty() || QFileInfo::exists(native))
        return 0;
    const QString programs = native + u'/' + WinPath::nameToNative(kProgramsFolder);
    if (!QDir().mkpath(programs))
        return 0;
    QSet<QString> ids, names;
    int made = 0;
    for (const QString &folder : applicationFolders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (ids.contains(file))
                continue;
            // Recorded before the entry is judged: a user's editor.desktop with NoDisplay=true
            // thereby also suppresses the system's editor.desktop.
            ids.insert(file);
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.read(1 << 20);
            const PanelLaunch::DesktopEntry entry = PanelLaunch::parseDesktopEntry(bytes);
            if (!entry.valid || entry.type != QLatin1String("Application") || entry.exec.isEmpty() || !shown(bytes))
                continue;
            const QString name = fileNameOf(entry.name.isEmpty() ? QFileInfo(file).completeBaseName() : entry.name);
            // Names are compared in lower case, so "Editor" and "editor" yield one shortcut.
            if (name.isEmpty() || names.contains(name.toLower()))
                continue;
            names.insert(name.toLower());
            if (AtomicFile::writeFile(programs + u'/' + WinPath::nameToNative(name) + QStringLiteral(".desktop"), bytes))
                ++made;
        }
    }
    return made;
}

} // namespace StartMenu
