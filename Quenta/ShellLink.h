#pragma once
// ShellLink: the binary shell link format (".lnk") read and written by our own code:
// the 76-byte header, the target's item identifier list, the link information (volume and
// local base path, or network share and path suffix), the string data (description, relative
// path, working folder, arguments, icon location; UTF-16 or code page 1251) and the extra data
// blocks (the environment-variable targets are read, the rest kept as they stand).

#include <QByteArray>
#include <QList>
#include <QString>

class ShellLink {
public:
    // Header flags.
    enum Flag : quint32 {
        HasLinkTargetIDList = 0x1,
        HasLinkInfo = 0x2,
        HasName = 0x4,
        HasRelativePath = 0x8,
        HasWorkingDir = 0x10,
        HasArguments = 0x20,
        HasIconLocation = 0x40,
        IsUnicode = 0x80,
        ForceNoLinkInfo = 0x100,
        HasExpString = 0x200,
        HasExpIcon = 0x4000,
    };
    // Extra data block signatures read or written here.
    static constexpr quint32 EnvironmentBlock = 0xA0000001;
    static constexpr quint32 IconEnvironmentBlock = 0xA0000007;

    quint32 flags = 0;
    quint32 fileAttributes = 0;
    quint64 creationTime = 0;   // FILETIME values
    quint64 accessTime = 0;
    quint64 writeTime = 0;
    quint32 fileSize = 0;
    qint32 iconIndex = 0;
    qint32 showCommand = 1;
    quint16 hotKey = 0;

    QByteArray idList;          // the item identifier list without its size and terminator
    // Link information.
    QString localBasePath;      // "C:\Program Files\"
    QString commonPathSuffix;   // what follows the base path or the share
    QString netName;            // "\\server\share"
    QString deviceName;         // "Z:"
    quint32 driveType = 3;      // DRIVE_FIXED
    quint32 driveSerial = 0;
    QString volumeLabel;

    // String data.
    QString name;               // the description
    QString relativePath;
    QString workingDir;
    QString arguments;
    QString iconLocation;

    QString envTarget;          // environment-variable target (HasExpString)
    QString envIcon;            // environment-variable icon (HasExpIcon)
    QList<QByteArray> otherBlocks;  // further extra data blocks, whole

    // Parses a link image; a damaged or foreign image raises Vb::VbError (5).
    static ShellLink parse(const QByteArray &bytes);
    // The link image.
    QByteArray build() const;

    // The target path as the shell reports it with the UNC path first: the environment
    // target, else the link information, else the file system items of the list; empty for a
    // link to something that is not a file.
    QString targetPath() const;

    // A link to a Windows path (absolute "C:\..." or "\\server\share\..."), with the item list
    // and link information the shell writes, and a path relative to the link's own folder.
    static ShellLink forTarget(const QString &target, const QString &linkPath);

    // The item list of a drive path: My Computer, the drive, then one item per component.
    static QByteArray idListForPath(const QString &path);
    // The file system path an item list names, or an empty text.
    static QString pathFromIdList(const QByteArray &idList);
};
