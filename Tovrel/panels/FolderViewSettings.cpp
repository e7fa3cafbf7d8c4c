/*
 * Passes a folder's look to and from DesktopIni and keeps the picture filter, whose pattern
 * pictureFiles splits into name filters for the listing.
 */
#include "Tovrel/panels/FolderViewSettings.h"

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/DesktopIni.h"

#include <QDir>
#include <QFileInfo>

namespace FolderViewSettings {

Look read(const QString &folder)
{
    Look l;
    DesktopIni::Read_desktop_ini(folder, l.picture, l.textColour, l.backColour, l.method);
    return l;
}

void write(const QString &folder, const Look &look, int activePanel)
{
    DesktopIni::Write_desktop_ini(folder, look.picture, look.textColour, look.backColour, look.method, activePanel);
}

void PictureFilter::applyExtensions()
{
    // The replacement works on a copy, so extensions keeps its commas.
    pattern = QStringLiteral("*.") + QString(extensions).replace(QLatin1Char(','), QStringLiteral(";*."));
}

void PictureFilter::admit(const QString &pictureFile)
{
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and takes the whole string.
    const QString name = pictureFile.mid(pictureFile.lastIndexOf(QLatin1Char('\\')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString ext = name.mid(dot + 1);
    if (ext.isEmpty() || extensions.contains(ext, Qt::CaseInsensitive))
        return;
    extensions += QLatin1Char(',') + ext;
    pattern += QStringLiteral(";*.") + ext;
}

QStringList pictureFiles(const QString &folder, const QString &pattern)
{
    // QDir takes an empty path as the current directory, so no folder is answered with no files.
    if (folder.isEmpty())
        return {};
    QDir dir(WinPath::toNative(folder));
    dir.setNameFilters(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // Hidden and System are named because QDir otherwise leaves such files out.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

} // namespace FolderViewSettings
