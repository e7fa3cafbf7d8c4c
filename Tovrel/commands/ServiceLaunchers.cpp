/*
 * Finds and starts the programs behind the main window's service commands and supplies the web and
 * mail addresses. The program's own helpers are looked up by name in its folder, while desktop
 * tools come from the "Service" section of the settings with a built-in default. Most starters
 * return the number the process layer gives them, with 0 when there was nothing to start;
 * StartSysInfo reduces it to true or false.
 */
#include "Tovrel/commands/ServiceLaunchers.h"
#include "Tovrel/services/ShellHelpers.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>

namespace ServiceLaunchers {

namespace {

bool isFile(const QString &winPath)
{
    // A folder of that name does not count, so a directory "sorvik" is not taken for the program.
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isFile();
}

QString setting(const char *key, const char *fallback)
{
    const QString v = QuentaSettings::IniRead(QStringLiteral("Service"), QLatin1String(key), QString::fromLatin1(fallback)).trimmed();
    // IniRead gets the fallback for a missing key; this second test covers a key that is present
    // but blank.
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

} // namespace

QString ProgramFile(const QString &appPath, const QStringList &names)
{
    // The order of names is the order of preference: with both "Sorvik.exe" and "sorvik" in the
    // folder, the first is returned.
    for (const QString &name : names) {
        const QString file = cQuenta::instance().PathAndSlash(appPath) + name;
        if (isFile(file))
            return file;
    }
    return {};
}

qint64 StartSorvik(const QString &appPath)
{
    const QString program = ProgramFile(appPath, {QStringLiteral("Sorvik.exe"), QStringLiteral("sorvik"), QStringLiteral("Sorvik")});
    return program.isEmpty() ? 0 : Proc::StartProgram(program, {});
}

QString RecycleFolder(int activePanel, const QString &path1, const QString &path4, const QStringList &altFolders4)
{
    if (activePanel != 4)
        return path1;
    // With panel 4 active, an empty path4 and alternatives A and B, the result is A; without
    // alternatives it stays empty.
    if (path4.isEmpty() && !altFolders4.isEmpty())
        return altFolders4.first();
    return path4;
}

qint64 StartRecycle(const QString &appPath, const QString &folder)
{
    const QString program = ProgramFile(appPath, {QStringLiteral("Recycle.exe"), QStringLiteral("recycle"), QStringLiteral("Recycle")});
    return program.isEmpty() ? 0 : Proc::StartProgram(program, {folder});
}

qint64 RunCommandLine(const QString &line)
{
    QString program;
    QStringList arguments;
    // The split fills program and arguments, so it has to succeed before the start below.
    if (line.trimmed().isEmpty() || !Proc::SplitCommandLine(line.trimmed(), program, arguments))
        return 0;
    return Proc::StartProgram(program, arguments);
}

qint64 StartConnections()
{
    // The setting is passed whole as the program, so options written after the name are not split
    // off.
    return Proc::StartProgram(setting("Connections", "nm-connection-editor"), {});
}

bool GetKeyValue(quint32 root, const QString &key, const QString &name, QString &value)
{
    const std::optional<Registry::Value> v = Registry::queryValue(root, key, name);
    // A missing value clears the output, but one of an unsupported type leaves it as it was, so
    // callers go by the result alone.
    if (!v) {
        value.clear();
        return false;
    }
    if (v->type == Registry::REG_SZ || v->type == Registry::REG_EXPAND_SZ)
        value = v->text;
    else if (v->type == Registry::REG_DWORD)
        value = QString::number(v->dword);
    else
        return false;
    return true;
}

bool StartSysInfo()
{
    QString value;
    // Each step also falls through to the next when its program is found but does not start. This
    // value is run as a command line, whereas the next one names a folder.
    if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), value) &&
        !value.trimmed().isEmpty() && Proc::StartCommandLine(value) > 0)
        return true;
    if (GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"), value) &&
        !value.trimmed().isEmpty()) {
        const QString program = cQuenta::instance().PathAndSlash(value) + QStringLiteral("MSINFO32.EXE");
        if (isFile(program) && Proc::StartProgram(program, {}) > 0)
            return true;
    }
    return Proc::StartProgram(setting("SystemMonitor", "gnome-system-monitor"), {}) > 0;
}

bool ShowHelp(const QString &appPath, const QString &topic)
{
    return ShellHelpers::Help(appPath, topic);
}

QString HomePage()
{
    return setting("HomePage", "https://tovrel.example.org/");
}

QString AuthorAddress()
{
    return QStringLiteral("author@tovrel.example.org");
}

} // namespace ServiceLaunchers
