/*
 * Chooses a starting folder, shows the icon file dialog and returns the picked file. pick hands
 * its current file to startFolder and changes its arguments only after a choice.
 */
#include "Tovrel/panels/IconChoice.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace IconChoice {

QString startFolder(const QString &current)
{
    if (!current.isEmpty()) {
        // References are expanded before the test on disk. A file leads to its folder and a folder
        // to itself; anything else falls through to the icon folders.
        const QFileInfo fi(WinPath::toNative(Registry::ExpandEnvironmentStrings(current)));
        if (fi.isFile() && fi.dir().exists())
            return WinPath::fromNative(fi.absolutePath());
        if (fi.isDir())
            return WinPath::fromNative(fi.absoluteFilePath());
    }
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/icons");
    folders << QStringLiteral("/usr/share/icons") << QStringLiteral("/usr/share/pixmaps");
    for (const QString &f : folders)
        if (QFileInfo(f).isDir())
            return WinPath::fromNative(f);
    // Returned without a test, so the dialog gets a path even when none of the folders exists.
    return WinPath::fromNative(QStringLiteral("/usr/share/icons"));
}

bool pick(QString &file, int &index)
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.title = QStringLiteral("Смена иконки");
    r.fileName = file;
    r.initDir = startFolder(file);
    r.filter = QStringLiteral("Иконки (*.png;*.svg;*.ico;*.xpm;*.icl)|*.png;*.svg;*.ico;*.xpm;*.icl|Все файлы (*.*)|*.*");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (a.cancelled || a.fileName.isEmpty())
        return false;
    file = Registry::ExpandEnvironmentStrings(a.fileName).left(1024);
    // The old index belonged to the previous file, so it starts again at 0.
    index = 0;
    return true;
}

} // namespace IconChoice
