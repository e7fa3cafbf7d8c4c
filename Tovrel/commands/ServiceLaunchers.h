#pragma once
// What the main window's service and help commands start: the letter manager, the recycle
// program on a panel's folder, a typed command line, the network connections, the system
// information, the help file. Every start goes through the process layer with an argument list;
// nothing passes through a shell.

#include <QString>
#include <QStringList>

namespace ServiceLaunchers {

// The first of names present in the program folder (the programs here may carry no ".exe"),
// "" when none is.
QString ProgramFile(const QString &appPath, const QStringList &names);

// "Сорвик": the letter manager without arguments; 0 when it is not in the program folder.
qint64 StartSorvik(const QString &appPath);

// The folder "Корзина" is started on: the right panel's (its first alternative folder when it
// has none of its own) while the right panel is active, the view window's otherwise.
QString RecycleFolder(int activePanel, const QString &path1, const QString &path4, const QStringList &altFolders4);
// "Корзина": the recycle program with the folder as its one argument (also when empty); 0 when
// the program is not in the program folder.
qint64 StartRecycle(const QString &appPath, const QString &folder);

// "Выполнить...": a typed command line split into the program and its arguments as the
// platform reads a command line, and started; 0 for an empty line or a program not found.
qint64 RunCommandLine(const QString &line);

// "Соединения": the desktop's network connections editor ("Service"/"Connections" of the
// settings names another program).
qint64 StartConnections();

// A registry value read as text: a string as it stands, a number in decimal; false when the key
// or the value is missing or of another type.
bool GetKeyValue(quint32 root, const QString &key, const QString &name, QString &value);
// The system information: the program the registry names ("PATH" of MSINFO), else MSINFO32.EXE
// in the folder of "Shared Tools Location", else the system monitor of the settings
// ("Service"/"SystemMonitor", by default gnome-system-monitor). False when none started.
bool StartSysInfo();

// A topic of the shell's help pages (ShellHelpers::Help); false, after the message
// "Файл справки не найден!", when the pages are missing.
bool ShowHelp(const QString &appPath, const QString &topic);

// The maker's web page (the setting HomePage of section Service, else the product's site) and
// e-mail address of the help menu and the about window.
QString HomePage();
QString AuthorAddress();

} // namespace ServiceLaunchers
