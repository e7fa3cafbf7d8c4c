#pragma once
// What the HTML view reports about a click or a mouse move, and the test whether a file is a
// program, for windows that open links and parts. Qt Core only, header only, so logic libraries
// that decide about links need no window library.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace Html {

// An event of the view: the VB mouse button (1 left, 2 right, 4 middle, 0 none), the point in
// pixels, the link under it (as the page names it, escapes kept; "" for none) and the link's text.
struct ViewEvent {
    int button = 0;
    int x = 0;
    int y = 0;
    QString href;
    QString text;
};

// True when opening the file could run code: an executable mode bit, an ELF, PE or "#!" start,
// or a name the desktop or Windows would run (".desktop", ".exe", ".sh", ".jar"...). A missing
// file is judged by its name alone.
inline bool isProgramFile(const QString &nativePath)
{
    static const QStringList programExtensions = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("msi"), QStringLiteral("msp"),
        QStringLiteral("cpl"), QStringLiteral("hta"), QStringLiteral("vbs"), QStringLiteral("vbe"),
        QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"),
        QStringLiteral("ps1"), QStringLiteral("reg"), QStringLiteral("lnk"), QStringLiteral("url"),
        QStringLiteral("jar"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("csh"),
        QStringLiteral("zsh"), QStringLiteral("py"), QStringLiteral("pl"), QStringLiteral("rb"),
        QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("elf"), QStringLiteral("so"), QStringLiteral("deb"), QStringLiteral("rpm"),
        QStringLiteral("apk"), QStringLiteral("dll"), QStringLiteral("sys"), QStringLiteral("ocx"),
        QStringLiteral("inf"), QStringLiteral("application"), QStringLiteral("gadget"), QStringLiteral("msc"),
        QStringLiteral("scf"), QStringLiteral("chm"), QStringLiteral("command"), QStringLiteral("action"),
    };
    const QFileInfo info(nativePath);
    const QString suffix = info.fileName().section(u'.', -1).toLower();
    if (info.fileName().contains(u'.') && programExtensions.contains(suffix))
        return true;
    if (!info.exists())
        return false;
    if (info.isFile() && (info.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)))
        return true;
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7f" "ELF") || head.startsWith("MZ") || head.startsWith("#!");
}

} // namespace Html
