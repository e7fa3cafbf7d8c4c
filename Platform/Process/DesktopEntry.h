#pragma once
// The desktop's applications: ".desktop" files read as the desktop entry format gives them, the
// default application of a file type (mimeapps.list, then the applications' own cache, as the
// desktop's openers choose it), the desktop's terminal, and the text editor of the desktop.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Proc {

// The contents of a ".desktop" file that the shell uses.
struct DesktopEntry {
    QString type;          // "Application", "Link", ...
    QString name;
    QString exec;          // the Exec value, unescaped
    QString path;          // working folder (native)
    QString url;           // Type=Link
    QString icon;
    bool terminal = false; // Terminal=true: runs in the desktop's terminal
    bool valid = false;    // a [Desktop Entry] group was read
};
// Reads the [Desktop Entry] group of a desktop file's bytes (UTF-8); values unescaped.
DesktopEntry parseDesktopEntry(const QByteArray &bytes);
// The same from a file (native path); not valid when it cannot be read.
DesktopEntry readDesktopEntry(const QString &nativeFile);
// The program and arguments of an Exec value: quoted arguments with \" \` \$ \\ kept as the
// character; %f and %u the first of files, %F and %U all of them, each its own argument
// (dropped when there are none); %d %D %n %N %v %m dropped, %i the icon ("--icon" icon), %c the
// name, %k the desktop file, %% a percent sign. False when there is no program or a quote is not
// closed.
bool splitExec(const QString &exec, const DesktopEntry &entry, const QString &desktopFile, QString &program,
               QStringList &arguments, const QStringList &files = {});

// The desktop file (native path) of a desktop file id ("vim.desktop", "kde-kate.desktop" also
// as kde/kate.desktop) in the applications folders of the data folders; "" when none.
QString desktopEntryFile(const QString &id);
// Whether a desktop file (native path) lies in the applications folders of the data folders:
// one installed among the desktop's applications.
bool isInstalledDesktopEntry(const QString &nativeFile);
// The desktop file of the default application of a file type: the first installed entry of
// [Default Applications] in the mimeapps.list files (the user's first), else of the
// applications' mimeinfo.cache; "" when none.
QString defaultApplication(const QString &mimeType);
// The desktop's terminal as the start of a command line (the program as named, found, and the
// option before the command): $TERMINAL (one word gets "-e"), else x-terminal-emulator -e; empty when
// neither is there.
QStringList terminalCommand();

// What the start of the desktop's text editor on a file came to.
struct EditorStart {
    bool started = false;
    QString tried;  // the program that could not start (named in the user's message)
};
// Starts the desktop's text editor on a file (native path): the default application of
// text/plain, else $VISUAL or $EDITOR in the desktop's terminal. Not waited for.
EditorStart StartTextEditor(const QString &nativeFile);

// Why no program of the desktop opened a file (native path) or an address: the program chosen
// for its type and what it lacked, for the user's message.
QString openFailureReason(const QString &target);

} // namespace Proc
