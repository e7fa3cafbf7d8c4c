/*
 * Turns link files into separate values and back through ShellLink, and opens paths through
 * Proc::ShellOpen. Reading takes the whole file, parses it and then trims each text to the length
 * of a Windows buffer; writing fills a ShellLink, builds its bytes and saves them as one
 * replacement. Results follow the Visual Basic convention, -1 for success and 0 for failure. Path
 * and text helpers come from a cQuenta that the object makes when first needed.
 */
#include "Quenta/cShell.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/ShellLink.h"
#include "Quenta/cQuenta.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What a 260-character buffer of the shell link object holds.
QString buffer260(const QString &text)
{
    // 259 characters plus the terminator fill the 260; a NUL inside that part ends the text
    // earlier.
    QString s = text.left(259);
    const qsizetype k = s.indexOf(QChar(0));
    return k < 0 ? s : s.left(k);
}

} // namespace

cShell::cShell() = default;
cShell::~cShell() = default;

// This instance belongs to the cShell and is not cQuenta::instance(), so an AppPath set on the
// shared one does not reach it.
cQuenta &cShell::quenta()
{
    if (!m_Quenta)
        m_Quenta = std::make_unique<cQuenta>();
    return *m_Quenta;
}

qint32 cShell::GetShellLinkInfo(const QString &lnkFile, QString &ExeFile, QString &WorkDir, QString &ExeArgs,
                                QString &IconFile, qint32 &IconIdx, qint32 &ShowCmd, bool idListFlag,
                                QString *Description, QByteArray *pidl)
{
    Q_UNUSED(idListFlag);
    if (lnkFile.isEmpty())
        return 0;
    try {
        QFile f(WinPath::toNative(lnkFile));
        // A link is a few kilobytes; anything far larger is not one.
        if (!f.open(QIODevice::ReadOnly) || f.size() > 16 * 1024 * 1024)
            return 0;
        const ShellLink link = ShellLink::parse(f.readAll());

        // The target is expanded only if the link is flagged as having an environment form and
        // that form is not empty; otherwise percent signs in the path stay as they are.
        QString exe = link.targetPath();
        if ((link.flags & ShellLink::HasExpString) && !link.envTarget.isEmpty())
            exe = Registry::ExpandEnvironmentStrings(exe);
        exe = buffer260(exe);
        ExeFile = exe.isEmpty() ? lnkFile : exe;
        // Cut to 259 before expansion, but the expanded folder may be longer, up to 1023
        // characters.
        WorkDir = Registry::ExpandEnvironmentStrings(buffer260(link.workingDir)).left(1023);
        ExeArgs = quenta().Del_VbNull(buffer260(link.arguments));
        if (Description)
            *Description = buffer260(link.name);
        // The environment form of the icon path is only a fallback, and IconFile is returned
        // unexpanded.
        QString icon = link.iconLocation;
        if (icon.isEmpty() && (link.flags & ShellLink::HasExpIcon))
            icon = link.envIcon;
        IconFile = buffer260(icon);
        IconIdx = link.iconIndex;
        if (pidl)
            *pidl = link.idList;
        ShowCmd = link.showCommand;
        return -1;
    } catch (const Vb::VbError &) {
        return 0;
    }
}

qint32 cShell::CreateShellLink(const QString &lnkFile, const QString &ExeFile, const QString &WorkDir,
                               const QString &ExeArgs, const QString &IconFile, qint32 IconIdx, SHOWCMDFLAGS ShowCmd,
                               const QString &Comments)
{
    if (ExeFile.isEmpty() || lnkFile.isEmpty())
        return 0;
    ShellLink link = ShellLink::forTarget(ExeFile, lnkFile);
    link.workingDir = WorkDir;
    link.arguments = ExeArgs;
    // IconIdx counts only together with an icon file; without one it is ignored.
    if (!IconFile.isEmpty()) {
        link.iconLocation = IconFile;
        link.iconIndex = IconIdx;
    }
    link.name = Comments;
    link.showCommand = ShowCmd;
    const QByteArray image = link.build();
    AtomicFile::SaveFile f(WinPath::toNative(lnkFile));
    // With no fallback to writing in place, the save fails rather than risk leaving a half-written
    // link.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size() || !f.commit())
        return 0;
    return -1;
}

qint32 cShell::Execute(const QString &Path, SHOW_WINDOWFLAGS WindowState)
{
    QString folder;
    const QFileInfo fi(WinPath::toNative(Path));
    if (fi.isFile()) {
        // Dir_parent strips a trailing backslash from its argument, so it gets a copy. For folders
        // and addresses the working folder stays empty.
        QString p = Path;
        folder = quenta().Dir_parent(p);
    }
    return Proc::ShellOpen(Path, folder, WindowState) ? -1 : 0;
}
