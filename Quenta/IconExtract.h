#pragma once
// IconExtract: the pictures behind the icon members of cQuenta.
//  - Icon files (.ico) read by our own code: the icon directory (ICONDIR, ICONDIRENTRY),
//    PNG entries and DIB entries of 1, 4, 8, 24 and 32 bits (32-bit with alpha; the AND mask
//    makes the pixels of the others, and of 32-bit images without alpha, transparent).
//  - The icon library of the system (Tovrel.icl in the program folder), our own format:
//        0  4  "TICL"
//        4  2  uint16 version, 1
//        6  2  uint16 n, the number of icons
//        8  .. n index entries of 12 bytes: int32 resource id, uint32 offset, uint32 length
//        ..    the icons, each a complete .ico image at its offset
//    Icon number k (0-based) is entry k; a negative number -id names the entry with that
//    resource id. All numbers little-endian.
//  - Icons inside Windows programs and libraries (PE files: .exe, .dll): the resource
//    directory's RT_GROUP_ICON entries, each made into an .ico image of its RT_ICON pictures.
//    Icon number k (0-based) is the k-th group in directory order; -id names the group with
//    that resource id. A program (.exe) shows its first group as its own icon.
//  - File-type icons from the freedesktop icon theme (Adwaita, then hicolor) by the file's
//    type in the shared MIME database.
// Damaged icon files and programs give no picture, never a read past their end.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class IconExtract {
public:
    // One picture of an icon file.
    struct Entry {
        int width = 0;
        int height = 0;
        int bitCount = 0;
        QImage image;
    };
    // One icon of the library: its resource id and its .ico image.
    struct LibraryIcon {
        qint32 id = 0;
        QByteArray ico;
    };

    // Every picture of an .ico image; Vb::VbError(5) when it is damaged or not an icon file.
    static QList<Entry> readIco(const QByteArray &bytes);
    // The picture of an .ico image for a size (the exact size with the most colours, else the
    // nearest larger one, else the largest), scaled to size x size; null when there is none.
    static QImage icoImage(const QByteArray &bytes, int size);
    // An .ico image of pictures (PNG entries for 256 pixels, 32-bit DIBs with a mask otherwise).
    static QByteArray writeIco(const QList<QImage> &pictures);

    // One icon group of a program: its resource id (0 when it has a name) and its pictures
    // as an .ico image (empty when none of its pictures is in the file).
    struct ProgramIcon {
        quint32 id = 0;
        QString name;
        QByteArray ico;
    };
    // The icon groups of a PE file in resource-directory order; Vb::VbError(5) when it is no
    // PE file or its headers or resource directory are damaged.
    static QList<ProgramIcon> readProgramIcons(const QByteArray &bytes);

    // The icon library: its .ico images; Vb::VbError(5) when damaged.
    static QList<LibraryIcon> readLibrary(const QByteArray &bytes);
    static QByteArray writeLibrary(const QList<LibraryIcon> &icons);

    // ExtractIconEx: icon number n of a Windows path (an .ico file has icon 0, the library and
    // programs have their entries), at size; null when the file holds no such icon.
    static QImage byNumber(const QString &windowsPath, qint32 number, int size);
    // SHGetFileInfo: the icon of a file or folder's type at size; selected blends it with the
    // selection colour. Null only when neither theme has an icon.
    static QImage fileTypeIcon(const QString &windowsPath, int size, bool selected);
    // An icon of the theme by name at size; null when there is none.
    static QImage themeIcon(const QString &name, int size);
    // The icon of the first of blank-separated theme names the theme has; null when none.
    static QImage firstThemeIcon(const QString &names, int size);
    // The same, or where the theme has none a framed square with the first letter of letter.
    static QImage themeIconOrLetter(const QString &names, const QString &letter, int size);
    // The library's resource icons: "IEDOC16" (an Internet document) and "CLOSEFOLD_32".
    static QImage resourceIcon(const QString &name);

    // The height of the menu check mark in pixels, as the window style gives it (defined with the
    // picture boxes in QuentaWindows).
    static int menuCheckHeight();
    // Blends a picture with the selection colour as the shell shows a selected icon.
    static QImage blendSelected(const QImage &img);

    // The local file that holds the browser-cache copy of an address, or ""; the default knows
    // no cache. The browser installs its own look-up.
    using CacheLookup = std::function<QString(const QString &address)>;
    static void setCacheLookup(CacheLookup lookup);
    static QString cacheEntryLocalFile(const QString &address);
};
