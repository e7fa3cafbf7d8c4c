#pragma once
// The shell's launchers without windows: ExecuteEx opens one file by its lower-case extension,
// ExecuteLnk follows a shell link. Programs and documents start through the process layer
// (Platform/Process): a program with an argument list, a document, folder or address with the
// desktop's handler. What needs the main window (an archive shown as a folder, a folder listed
// in a panel, questions) goes through LaunchHost.

#include "Platform/Process/DesktopEntry.h"

#include <QString>
#include <QStringList>

namespace PanelLaunch {

// The branch ExecuteEx takes for a file (by its lower-case extension, exactly one).
enum class Kind { WebPage, InternetShortcut, ControlPanel, Archive, Shortcut, DesktopEntry, Other };
Kind kindOf(const QString &file);

// What the launchers need of the main window.
class LaunchHost {
public:
    virtual ~LaunchHost() = default;
    // Opens the selected row of panel 1 or 4 as an archive (file: the one the launcher was given).
    virtual bool openArchive(int panel, const QString &file) = 0;
    // Lists a folder that a shell link names in panel 1 or 4; false when the panel cannot take
    // it now (panel 1 while it shows a folder reached through a link), which then opens with
    // the desktop's handler.
    virtual bool openLinkFolder(int panel, const QString &folder) = 0;
    // Asks a question (Yes/No); true for Yes.
    virtual bool confirm(const QString &question) = 0;
    // Tells the user something (no answer).
    virtual void inform(const QString &text) = 0;
    // The program of the other browser when the settings choose it for web pages, else "" (the
    // desktop's handler shows them).
    virtual QString otherBrowser() const { return {}; }
    // Shows a web page (a local page's path or an address) in the shell's own browser when the
    // settings choose it; false leaves it to the other browser or the desktop's handler.
    virtual bool openInBrowser(const QString &address)
    {
        Q_UNUSED(address);
        return false;
    }
    // Shows a page or an address in the shell's own browser window whatever the settings
    // choose (the view window's page buttons let go); false when it cannot.
    virtual bool openInShellBrowser(const QString &address)
    {
        Q_UNUSED(address);
        return false;
    }
    // Shows a folder in the shell's own browser window; the view window's buttons stay as they
    // are. False when it cannot.
    virtual bool showFolderInShellBrowser(const QString &folder) { return openInShellBrowser(folder); }
    // Empties the status field "Command" before a page or an address opens.
    virtual void clearCommand() {}
    // The folders whose launchers are the user's own (the start menu, Quick Launch): a ".desktop"
    // file in them, or below them, runs without a question.
    virtual QStringList trustedLauncherFolders() const { return {}; }
    // Shows an FTP work (its ".url" file) in a panel; false when the shell cannot.
    virtual bool openFtpSite(int panel, const QString &file)
    {
        Q_UNUSED(panel);
        Q_UNUSED(file);
        return false;
    }
};

// ".desktop" files as the process layer reads them.
using Proc::DesktopEntry;
using Proc::parseDesktopEntry;
using Proc::splitExec;

// The desktop's default application for the type of a document (native path; the file need not
// exist, its extension names the type), as its Exec line gives it: program and arguments without
// the file. False when the desktop knows none.
bool defaultApplication(const QString &nativeDocument, QString &program, QStringList &arguments);

// The address of an FTP ".url" without the password ("ftp://user@host/path").
QString withoutPassword(const QString &address);

// Whether a shell link's target names a web page: the wildcard rule (NameMask) of "*.php",
// "*.*htm*" or "*.asp", in any case.
bool isWebTarget(const QString &target);

// Form1.ExecuteEx: opens file (a Windows path) by its extension in panel 1..4 (the panel an
// archive opens in; an FTP address goes to the desktop's handler until the shell has its own
// FTP client). ownFtpWork: the file is the ".url" of one of the user's FTP works,
// which connects without a question. Returns false for the refusals: an archive in panel 2 or 3,
// a control-panel item (no such thing here), a declined FTP address, a file nothing opens.
bool ExecuteEx(LaunchHost &host, const QString &file, int panel, bool ownFtpWork = false);
// Form1.ExecuteLnk: follows a ".lnk" or ".pif". False when the file is no readable link or its
// target could not be started.
bool ExecuteLnk(LaunchHost &host, const QString &lnkFile, int panel);
// ShellOpenFile: the desktop's "open" on the file (a program starts), in the file's folder.
bool ShellOpenFile(const QString &file);
// Starts a desktop file as its Exec line says, inside the desktop's terminal with Terminal=true
// (Type=Link: its URL with the desktop's handler). A launcher that is neither executable nor
// installed among the desktop's applications asks first, naming the command it would run.
bool LaunchDesktopEntry(LaunchHost &host, const QString &file);

// An archive member about to be opened: true when opening it would run something (a program,
// a script, a control-panel item, a shell link or a desktop file), which asks first.
bool memberRunsCode(const QString &extractedFile);

} // namespace PanelLaunch
