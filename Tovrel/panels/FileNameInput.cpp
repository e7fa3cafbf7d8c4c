/*
 * Asks for a name and an extension through the box layer and works out what the window starts
 * with. InputFileNameAndExt turns to propose when the caller gives no name, and copies the answer
 * back only on OK. viewOf separately decides the layout from the path and the picture key.
 */
#include "Tovrel/panels/FileNameInput.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>

namespace FileNameInput {

bool propose(const QString &path, QString &name, QString &ext)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(WinPath::toNative(path));
    QString part = path;
    // A trailing backslash would leave the last section empty: "C:\Docs\" is first cut to
    // "C:\Docs", which then gives "Docs".
    while (part.endsWith(u'\\') && part.size() > 1)
        part.chop(1);
    part = part.section(u'\\', -1);
    cQuenta &q = cQuenta::instance();
    if (fi.isFile()) {
        name = q.file_name(part);
        ext = q.Ext_file(part);
        return true;
    }
    if (fi.isDir()) {
        name = part;
        return true;
    }
    return false;
}

View viewOf(const QString &path, const QString &pictureName)
{
    View v;
    if (!pictureName.isEmpty()) {
        v.pictureKey = pictureName;
    } else if (!path.isEmpty() && QFileInfo(WinPath::toNative(path)).isDir()) {
        v.pictureKey = QStringLiteral("CloseFold");
    } else {
        return v;
    }
    // Reached for a picture key and for a folder: with the extension box gone, the name box widens
    // from 5235 to 6555 twips.
    v.extensionShown = false;
    v.nameWidthTwips = 6555;
    return v;
}

bool InputFileNameAndExt(const QString &prompt, const QString &caption, const QString &path, QString &name,
                         QString &ext, const QString &pictureName)
{
    // Copies are offered, so the caller's values survive a Cancel.
    QString offered = name, offeredExt = ext;
    // A name given by the caller skips propose, and with it the test that path exists.
    if (offered.isEmpty() && !propose(path, offered, offeredExt))
        return false;
    const QVariantMap answer = Boxes::Dialog(kWindow, {{QStringLiteral("Mode"), 1},
                                                       {QStringLiteral("Caption"), caption},
                                                       {QStringLiteral("Prompt"), prompt},
                                                       {QStringLiteral("FilePath"), path},
                                                       {QStringLiteral("FileName"), offered},
                                                       {QStringLiteral("FileExtension"), offeredExt},
                                                       {QStringLiteral("PictureName"), pictureName}});
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return false;
    name = answer.value(QStringLiteral("FileName")).toString();
    ext = answer.value(QStringLiteral("FileExtension")).toString();
    return true;
}

} // namespace FileNameInput
