/*
 * Turns one chosen file into a started program, a shown page, an opened archive or a question to
 * the user. ExecuteEx picks a branch from the file's extension alone and hands web pages, shell
 * links and desktop files to their own launchers; what no branch claims goes to the desktop's
 * handler. The launchers keep no state between calls: what they need of the settings and the
 * window they ask of the LaunchHost they are given. Paths travel in Windows form and are converted
 * to native form just before the disk or another program sees them.
 */
#include "Tovrel/panels/PanelLaunch.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/services/NameMask.h"
#include "Tovrel/panels/PanelNav.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace PanelLaunch {

namespace {

QString lowerExtension(const QString &file)
{
    // The dot must stand after the last separator, so a dotted folder does not lend its extension
    // to the file: "C:\v1.2\readme" gives "". With neither a dot nor a separator both indexes are
    // -1, and the result is empty too.
    const int slash = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    const int dot = file.lastIndexOf(u'.');
    return dot > slash ? file.mid(dot + 1).toLower() : QString();
}

QString folderOf(const QString &file)
{
    // The separator itself is dropped: "C:\Docs\a.txt" gives "C:\Docs". A bare name gives an empty
    // string, so no folder is passed on.
    const int slash = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    return slash > 0 ? file.left(slash) : QString();
}

bool desktopOpen(const QString &target, const QString &folder = {}, int show = Proc::SW_SHOWNORMAL)
{
    return Proc::ShellOpen(target, folder, show);
}

} // namespace

// The extension lists share no entry, so the order of the tests does not matter. Ordinary programs
// and documents end as Other, which ExecuteEx passes to ShellOpenFile.
Kind kindOf(const QString &file)
{
    const QString ext = lowerExtension(file);
    static const QStringList web = {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtml"),
                                    QStringLiteral("php"), QStringLiteral("phtml"), QStringLiteral("asp")};
    static const QStringList arc = {QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"), QStringLiteral("cab")};
    if (web.contains(ext))
        return Kind::WebPage;
    if (ext == u"url")
        return Kind::InternetShortcut;
    if (ext == u"cpl")
        return Kind::ControlPanel;
    if (arc.contains(ext))
        return Kind::Archive;
    if (ext == u"lnk" || ext == u"pif")
        return Kind::Shortcut;
    if (ext == u"desktop")
        return Kind::DesktopEntry;
    return Kind::Other;
}

QString withoutPassword(const QString &address)
{
    QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return address;
    // A null string removes the password together with its colon, while the user name stays.
    url.setPassword(QString());
    return url.toString();
}

bool isWebTarget(const QString &target)
{
    // The second star in "*.*htm*" lets the mask take ".shtml" and ".phtml" as well as ".html".
    // These masks are separate from the list in kindOf, so a new page type has to be added in both
    // places.
    for (const char *mask : {"*.php", "*.*htm*", "*.asp"})
        if (NameMask::IsMask(target, QLatin1String(mask)))
            return true;
    return false;
}

bool defaultApplication(const QString &nativeDocument, QString &program, QStringList &arguments)
{
    // MatchExtension keeps the lookup to the name, so the document is never opened. The default
    // type means that the name matched nothing, and it is refused below rather than given a
    // handler for arbitrary data.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(nativeDocument, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    const QString desktop = Proc::defaultApplication(type.name());
    if (desktop.isEmpty())
        return false;
    const DesktopEntry e = Proc::readDesktopEntry(desktop);
    return e.valid && e.type == QLatin1String("Application") && splitExec(e.exec, e, desktop, program, arguments);
}

bool ShellOpenFile(const QString &file)
{
    return desktopOpen(file, folderOf(file));
}

bool LaunchDesktopEntry(LaunchHost &host, const QString &file)
{
    const QString native = WinPath::toNative(file);
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // At most 1 MiB (1 << 20 bytes) is read, which bounds the memory a huge file with this
    // extension can take.
    const DesktopEntry e = parseDesktopEntry(f.read(1 << 20));
    if (!e.valid)
        return false;
    // A link entry ends here, before its Exec line is looked at, since it carries an address
    // instead of a command.
    if (e.type == u"Link")
        return !e.url.isEmpty() && desktopOpen(e.url);
    QString program;
    QStringList arguments;
    if (e.type != u"Application" || !splitExec(e.exec, e, native, program, arguments))
        return false;
    // As the desktop's file managers do: a launcher runs at once only when it is executable (the
    // user's mark of trust), installed among the desktop's applications or in the user's own
    // menus; any other asks first.
    const auto inTrustedFolder = [&] {
        // Both paths are compared in Windows form, hence file and not native. An empty folder name
        // is skipped so that it cannot count as a root.
        for (const QString &folder : host.trustedLauncherFolders())
            if (!folder.isEmpty() && PanelNav::underRoot(file, folder))
                return true;
        return false;
    };
    if (!QFileInfo(native).isExecutable() && !Proc::isInstalledDesktopEntry(native) && !inTrustedFolder()) {
        QStringList shown;
        // The quotes only make word limits visible in the question; program and arguments
        // themselves stay as splitExec gave them.
        for (const QString &word : QStringList{program} + arguments)
            shown << (word.contains(u' ') ? u'"' + word + u'"' : word);
        if (!host.confirm(QStringLiteral("Файл ") + file.section(u'\\', -1) + QStringLiteral(" запускает программу:\r\n") +
                          shown.join(u' ') + QStringLiteral("\r\nЗапустить её?")))
            return false;
    }
    const QString folder = e.path.isEmpty() ? QString() : WinPath::fromNative(e.path);
    if (e.terminal) {
        QStringList terminal = Proc::terminalCommand();
        if (terminal.isEmpty())
            terminal = {QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")};
        // The program has to join the arguments before its variable is overwritten. With the
        // fallback terminal, "vim" and {"a.txt"} become "x-terminal-emulator" and {"-e", "vim",
        // "a.txt"}.
        arguments.prepend(program);
        program = terminal.takeFirst();
        arguments = terminal + arguments;
    }
    return Proc::StartProgram(program, arguments, folder) > 0;
}

// A web page or address: the shell's own browser when the settings choose it, else the other
// browser of the settings as one argument (a double quote percent-encoded), else the desktop's
// handler.
bool openWebPage(LaunchHost &host, const QString &address, bool isFile)
{
    host.clearCommand();
    if (host.openInBrowser(address))
        return true;
    const QString browser = host.otherBrowser();
    if (browser.trimmed().isEmpty())
        return desktopOpen(address, isFile ? folderOf(address) : QString());
    const QString argument = isFile ? WinPath::toNative(address) : address;
    // The address is a single list element, so spaces do not split it. A quote in it changes only
    // here: q="a" is passed as q=%22a%22.
    if (Proc::StartProgram(browser, {QString(argument).replace(u'"', QStringLiteral("%22"))}, {},
                           Proc::SW_SHOWNORMAL) > 0)
        return true;
    // A chosen browser that does not start is reported, and the page is not passed on to the
    // desktop's handler instead.
    host.inform(QStringLiteral("Не удалось запустить браузер, выбранный в настройках:\r\n") + browser);
    return false;
}

// A local path (drive or network) that names nothing on disk.
bool missingPath(const QString &target)
{
    // Only full paths are tested. A bare "notepad.exe" or an address is not local, so it is never
    // reported missing and ExecuteLnk goes on to look for a program or a handler.
    const bool local = (target.size() > 2 && target.at(1) == u':' && target.at(2) == u'\\') ||
                       target.startsWith(QStringLiteral("\\\\"));
    return local && !QFileInfo::exists(WinPath::toNative(target));
}

bool ExecuteEx(LaunchHost &host, const QString &file, int panel, bool ownFtpWork)
{
    switch (kindOf(file)) {
    case Kind::WebPage:
        return openWebPage(host, file, true);
    case Kind::InternetShortcut: {
        // ReadUrlFile returns kUrlReadError as its default text when the URL key cannot be read,
        // so the result must be compared with it before it is used as an address.
        const QString address = PanelListing::ReadUrlFile(file);
        if (address == PanelListing::kUrlReadError) {
            host.inform(address + QStringLiteral(":\r\n") + file);
            return false;
        }
        if (address.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) {
            // An address from anywhere would connect with what it stores: only the user's own
            // FTP works go without a question.
            if (!ownFtpWork &&
                !host.confirm(QStringLiteral("Подключиться к FTP-серверу\r\n") + withoutPassword(address) +
                              QStringLiteral("\r\nиз ярлыка ") + file + QStringLiteral(" ?")))
                return false;
            // The host gets the ".url" file, not the address read from it. When it declines, as
            // the base class does, the address goes to the desktop's handler.
            if (host.openFtpSite(panel, file))
                return true;
            return desktopOpen(address);
        }
        return openWebPage(host, address, false);
    }
    case Kind::ControlPanel:
        host.inform(QStringLiteral("Элементы панели управления (.cpl) в этой системе не открываются:\r\n") + file);
        return false;
    case Kind::Archive:
        // The file only chose the branch: the panel's selected row is the archive that opens.
        if (panel != 1 && panel != 4)
            return false;
        host.openArchive(panel, file);
        return true;
    case Kind::Shortcut:
        ExecuteLnk(host, file, panel);
        return true;
    case Kind::DesktopEntry:
        return LaunchDesktopEntry(host, file);
    case Kind::Other:
        break;
    }
    return ShellOpenFile(file);
}

bool ExecuteLnk(LaunchHost &host, const QString &lnkFile, int panel)
{
    cShell shell;
    QString target, work, args, icon;
    qint32 iconIdx = 0, show = 1;
    if (shell.GetShellLinkInfo(lnkFile, target, work, args, icon, iconIdx, show) == 0 || target.isEmpty())
        return false;
    // A target written in double quotes (a document shortcut without a program) names the path inside.
    if (target.size() > 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        target = target.mid(1, target.size() - 2);
    // The test needs the path without its quotes, so it follows the unquoting. The result is used
    // again below, where it keeps a folder from being started as a program.
    const bool folder = QFileInfo(WinPath::toNative(target)).isDir();
    if (panel > 0 && folder) {
        // Only panels 1 and 4 can list the folder themselves. For other panels, or when the host
        // refuses, the shell's browser window is tried and then the desktop's handler.
        if ((panel == 1 || panel == 4) && host.openLinkFolder(panel, target))
            return true;
        return host.showFolderInShellBrowser(target) || desktopOpen(target);
    }
    // A web page opens in the shell's own window, whatever browser the settings choose.
    if (isWebTarget(target))
        return host.openInShellBrowser(target) || desktopOpen(target);
    if (missingPath(target)) {
        host.inform(QStringLiteral("Объект, на который указывает ярлык, не найден:\r\n") + target +
                    QStringLiteral("\r\nЯрлык: ") + lnkFile);
        return false;
    }
    // The link's own program with its arguments, split as Windows splits a command line.
    if (!folder && !Proc::resolveProgram(target).isEmpty()) {
        QString program;
        QStringList arguments;
        // The quoted target is put in front so that the splitter takes it as the program and
        // leaves only the link's own words in arguments: /p "c d" becomes {"/p", "c d"}. The
        // split-off program is not used; target is started. Without arguments the list stays
        // empty.
        if (!args.isEmpty() &&
            !Proc::SplitCommandLine(QLatin1Char('"') + target + QStringLiteral("\" ") + args, program, arguments))
            return false;
        return Proc::StartProgram(target, arguments, work, show) > 0;
    }
    return desktopOpen(target, work, show);
}

bool memberRunsCode(const QString &extractedFile)
{
    static const QStringList running = {QStringLiteral("cpl"), QStringLiteral("lnk"), QStringLiteral("pif"),
                                        QStringLiteral("desktop"), QStringLiteral("exe"), QStringLiteral("com"),
                                        QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("sh"),
                                        QStringLiteral("scr")};
    // The extension decides first, so a listed type is reported without reading the file.
    if (running.contains(lowerExtension(extractedFile)))
        return true;
    QFile f(WinPath::toNative(extractedFile));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is in two pieces because E is a hex digit and would otherwise be read as part of
    // the \x7f escape. The script test needs just two bytes, so it also works on a file shorter
    // than four.
    return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

} // namespace PanelLaunch
