#pragma once
// cShell: reads and writes shell links (".lnk" files, in the binary format of Windows) and
// starts a file, folder or address with the desktop's handler. Members in slot order.

#include <QByteArray>
#include <QString>
#include <memory>

class cQuenta;

class cShell {
public:
    // Show states of the platform.
    enum SHOW_WINDOWFLAGS : qint32 {
        SW_HIDE = 0,
        SW_SHOWNORMAL = 1,
        SW_SHOWMINIMIZED = 2,
        SW_SHOWMAXIMIZED = 3,
        SW_MAXIMIZE = 3,
        SW_SHOWNOACTIVATE = 4,
        SW_SHOW = 5,
        SW_MINIMIZE = 6,
        SW_SHOWNA = 8,
        SW_RESTORE = 9,
        SW_SHOWDEFAULT = 10,
    };
    // Show states stored in a link.
    enum SHOWCMDFLAGS : qint32 { SHOWNORMAL = 5, SHOWMAXIMIZE = 3, SHOWMINIMIZE = 7 };

    cShell();
    ~cShell();

    // Reads a link: -1 on success, 0 otherwise (an empty name, a missing, foreign or damaged
    // file: then no out-argument changes). A link to something that is not a file gives the
    // link's own path as ExeFile; environment strings in the working folder are expanded.
    // pidl receives the link's item identifier list.
    qint32 GetShellLinkInfo(const QString &lnkFile, QString &ExeFile, QString &WorkDir, QString &ExeArgs,
                            QString &IconFile, qint32 &IconIdx, qint32 &ShowCmd, bool idListFlag = false,
                            QString *Description = nullptr, QByteArray *pidl = nullptr);
    // Writes a link (replacing an existing file): -1 on success, 0 when ExeFile or lnkFile is
    // empty or the file cannot be written. Empty texts are left out of the link.
    qint32 CreateShellLink(const QString &lnkFile, const QString &ExeFile, const QString &WorkDir,
                           const QString &ExeArgs, const QString &IconFile, qint32 IconIdx, SHOWCMDFLAGS ShowCmd,
                           const QString &Comments = {});
    // Opens Path with its handler, in the file's folder when Path is an existing file:
    // non-zero when it started, 0 otherwise.
    qint32 Execute(const QString &Path, SHOW_WINDOWFLAGS WindowState);

private:
    cQuenta &quenta();
    std::unique_ptr<cQuenta> m_Quenta;
};
