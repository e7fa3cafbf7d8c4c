#include "Quenta/QuentaSettings.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cmath>
#include <sys/stat.h>
#include <functional>

namespace QuentaSettings {

namespace {

thread_local QString t_appPath;

// The parent folder name as the file-system object gives it: the text before the last
// backslash, a drive root keeping its backslash.
QString parentFolderName(const QString &path)
{
    QString p = path;
    while (p.size() > 3 && p.endsWith(u'\\'))
        p.chop(1);
    const qsizetype k = p.lastIndexOf(u'\\');
    if (k < 0)
        return {};
    if (k == 2 && p.at(1) == u':')
        return p.left(3);
    return p.left(k);
}

// A registry value read as the text before its terminator ("" when absent).
QString regText(quint32 root, const QString &subKey, const QString &name)
{
    const QString t = Registry::readString(root, subKey, name);
    const qsizetype k = t.indexOf(QChar(0));
    return k < 0 ? t : t.left(k);
}

} // namespace

QString appPath()
{
    return t_appPath;
}

void setAppPath(const QString &folder)
{
    t_appPath = folder;
}

QString GetWinDir()
{
    const QString name = Registry::windowsFolder();
    if (name.isEmpty())
        return QStringLiteral("\\");
    return name.endsWith(u'\\') ? name : name + u'\\';
}

QString systemFolder()
{
    return Registry::systemFolder();
}

QString AddSlash(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'\\'))
        return text;
    return text + u'\\';
}

QString RegReadString(quint32 root, const QString &subKey, const QString &valueName)
{
    const std::optional<Registry::Value> v = Registry::queryValue(root, subKey, valueName);
    if (!v || v->type != Registry::REG_SZ || v->text.isEmpty())
        return {};
    const qsizetype k = v->text.indexOf(QChar(0));
    return k < 0 ? v->text : v->text.left(k);
}

namespace {

// The profile's "Start Menu" folder, of which the profile and the settings folder are made.
QString startMenuValue()
{
    return RegReadString(Registry::HKEY_CURRENT_USER,
                         QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                         QStringLiteral("Start Menu"));
}

QString privateFolderOf(const QString &startMenu)
{
    const QString profile = parentFolderName(startMenu);
    if (Vb::TextEquals(AddSlash(GetWinDir()), AddSlash(profile)))
        return appPath();
    return profile;
}

} // namespace

QString GetProfileFolder()
{
    return parentFolderName(startMenuValue());
}

namespace {

// The folders made of the program's folder and the "Start Menu" value, asked at every key: made
// again only when either changed (the registry answers the value from memory until its store
// changes).
struct Folders {
    bool made = false;
    QString app, startMenu;
    QString privateFolder, iniFolder, projects, archive;
};

const Folders &folders()
{
    thread_local Folders last;
    const QString startMenu = startMenuValue();
    if (!last.made || last.app != appPath() || last.startMenu != startMenu) {
        last.privateFolder = privateFolderOf(startMenu);
        last.iniFolder = Vb::TextEquals(last.privateFolder, appPath())
                             ? appPath()
                             : AddSlash(last.privateFolder) + QStringLiteral("Application Data\\Tovrel");
        last.projects = AddSlash(last.privateFolder) + QStringLiteral("Проекты");
        last.archive = AddSlash(last.privateFolder) + QStringLiteral("Архив законченных проектов");
        last.app = appPath();
        last.startMenu = startMenu;
        last.made = true;
    }
    return last;
}

} // namespace

QString GetPrivateFolder()
{
    return folders().privateFolder;
}

QString GetIniFolder()
{
    return folders().iniFolder;
}

namespace {

// The settings file while a WriteBatch lives: looked up once.
thread_local QString t_batchIniFile;

} // namespace

namespace {

// The settings file of the settings folder, and the folder's native name once it was seen to be
// a folder: made again when the folder changes.
struct IniPlace {
    QString folder, file;
    QByteArray nativeFolder;
};

IniPlace &iniPlace()
{
    thread_local IniPlace place;
    const QString folder = GetIniFolder();
    if (place.file.isEmpty() || place.folder != folder) {
        place.folder = folder;
        place.file = AddSlash(folder) + QStringLiteral("Tovrel.ini");
        place.nativeFolder.clear();
    }
    return place;
}

bool isNativeFolder(const QByteArray &native)
{
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder of the settings file when it is missing.
void makeIniFolder(const QString &file)
{
    IniPlace &place = iniPlace();
    if (file == place.file && !place.nativeFolder.isEmpty() && isNativeFolder(place.nativeFolder))
        return;
    const qsizetype slash = file.lastIndexOf(u'\\');
    const QString folder = slash < 0 ? QString() : file.left(slash);
    if (folder.isEmpty())
        return;
    const QString native = WinPath::toNative(folder);
    if (!QFileInfo(native).isDir())
        QDir().mkpath(native);
    if (file == place.file && QFileInfo(native).isDir())
        place.nativeFolder = QFile::encodeName(native);
}

} // namespace

QString IniFile()
{
    if (!t_batchIniFile.isEmpty())
        return t_batchIniFile;
    return iniPlace().file;
}

QString profileString(const QString &section, const QString &key, const QString &defaultValue,
                      const QString &file)
{
    try {
        return Profile::GetPrivateProfileString(section, key, defaultValue, 1024, file);
    } catch (const Vb::VbError &) {
        return {};
    }
}

namespace {

// What IniRead read while a ReadOnce lives, by program folder, section, key and default; any
// write of a profile file in this process forgets it.
struct ReadValues {
    quint64 writes = Profile::writeCount();
    QHash<QString, QString> values;
};
thread_local ReadValues *t_readOnce = nullptr;

}  // namespace

ReadOnce::ReadOnce() : m_outer(t_readOnce == nullptr)
{
    if (m_outer)
        t_readOnce = new ReadValues;
}

ReadOnce::~ReadOnce()
{
    if (m_outer) {
        delete t_readOnce;
        t_readOnce = nullptr;
    }
}

QString IniRead(const QString &section, const QString &key, const QString &defaultValue)
{
    QString memoKey;
    if (t_readOnce) {
        if (t_readOnce->writes != Profile::writeCount()) {
            t_readOnce->values.clear();
            t_readOnce->writes = Profile::writeCount();
        }
        memoKey = appPath() + QChar(0) + section + QChar(0) + key + QChar(0) + defaultValue;
        const auto it = t_readOnce->values.constFind(memoKey);
        if (it != t_readOnce->values.constEnd())
            return *it;
    }
    QString value;
    try {
        value = profileString(section, key, defaultValue, IniFile());
    } catch (const Vb::VbError &) {
        return {};
    }
    if (t_readOnce)
        t_readOnce->values.insert(memoKey, value);
    return value;
}

namespace {

// Tries a write of the settings file up to kIniWriteAttempts times; a refusal is reported once
// for a run of refused writes (closing a window writes many keys), and a write that goes
// through again ends the run.
bool writeIni(const QString &file, const std::function<bool()> &write)
{
    static bool reported = false;
    try {
        for (int attempt = 0; attempt < kIniWriteAttempts; ++attempt) {
            if (write()) {
                reported = false;
                return true;
            }
            QThread::msleep(20);
        }
    } catch (const Vb::VbError &) {
    }
    if (!reported) {
        reported = true;
        Boxes::MsgBox(QStringLiteral("Не удалось сохранить настройки в файле ") + WinPath::toNative(file)
                          + QStringLiteral(".\r\nВозможно, диск заполнен или файл защищён от записи."),
                      Boxes::vbExclamation);
    }
    return false;
}

} // namespace

bool IniWrite(const QString &section, const QString &key, const QString &value)
{
    QString file;
    try {
        file = IniFile();
        // The settings folder is made on the first write, so a first run can keep its settings.
        makeIniFolder(file);
    } catch (const Vb::VbError &) {
        return writeIni(file, [] { return false; });
    }
    return writeIni(file, [&] { return Profile::WritePrivateProfileString(section, key, value, file); });
}

WriteBatch::WriteBatch() : m_outer(t_batchIniFile.isEmpty())
{
    if (m_outer)
        t_batchIniFile = IniFile();
}

WriteBatch::~WriteBatch()
{
    if (m_outer) {
        commit();
        t_batchIniFile.clear();
    }
}

bool WriteBatch::commit()
{
    if (!m_outer)
        return true;
    return writeIni(IniFile(), [this] { return m_scope.commit(); });
}

qint32 iniNumber(const QString &text)
{
    const double v = Vb::RoundHalfEven(Vb::Val(text));
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        return 0;
    return qint32(v);
}

bool iniFlagOne(const QString &text)
{
    return Vb::Val(text) == 1.0;
}

bool iniFlagNonZero(const QString &text)
{
    return Vb::RoundHalfEven(Vb::Val(text)) != 0.0;
}

QString ReadProjectsRoot()
{
    return IniRead(QStringLiteral("Path"), QStringLiteral("Projects"), folders().projects);
}

QString ReadArchiveRoot()
{
    return IniRead(QStringLiteral("Path"), QStringLiteral("ArcProjects"), folders().archive);
}

bool HasDriveColon(const QString &path)
{
    return path.size() < 2 || path.at(1) == u':';
}

QString AppRelativePath(const QString &path, const QString &folder, qint16 mode)
{
    if (mode == -1)
        return HasDriveColon(path) ? path : folder + u'\\' + path;
    if (mode == 0) {
        const QFileInfo file(WinPath::toNative(path));
        const QFileInfo dir(WinPath::toNative(folder));
        if (!path.isEmpty() && !folder.isEmpty() && file.isFile() && dir.isDir()
            && Vb::UCase(parentFolderName(path)) == Vb::UCase(folder)) {
            const qsizetype k = path.lastIndexOf(u'\\');
            return path.mid(k + 1);
        }
        return path;
    }
    return {};
}

QString GetIEPath()
{
    return GetWinDir().left(3) + QStringLiteral("Program files\\Internet Explorer\\iexplore.exe");
}

bool IsOldIE()
{
    // The system's browser is the shell's own web engine, a current one: its cache switch, its
    // window and the quick-launch folder are all there.
    return false;
}

bool GetDefaultMailClient(QString &command, QString &iconFile, qint32 &iconIndex, QString &clientName)
{
    const quint32 hkcr = Registry::HKEY_CLASSES_ROOT;
    const quint32 hklm = Registry::HKEY_LOCAL_MACHINE;
    QString cmd;
    try {
        cmd = regText(hkcr, QStringLiteral("mailto\\shell\\open\\command"), QString());
    } catch (const Vb::VbError &) {
    }
    if (cmd.isEmpty())
        return false;

    try {
        if (Registry::keyExists(hkcr, QStringLiteral("mailto\\DefaultIcon"))) {
            const QString expanded = Registry::ExpandEnvironmentStrings(
                regText(hkcr, QStringLiteral("mailto\\DefaultIcon"), QString())).left(1023);
            const qsizetype comma = expanded.indexOf(u',');
            if (comma >= 0) {
                iconIndex = qint32(Vb::RoundHalfEven(Vb::Val(expanded.mid(comma + 1))));
                QString file = Vb::Trim(expanded.left(comma));
                file.remove(u'"');
                iconFile = file;  // short path forms are the paths themselves here
            } else {
                iconFile = expanded;
                iconIndex = qint32(Vb::RoundHalfEven(Vb::Val(expanded)));
            }
        } else if (cmd.startsWith(u'"')) {
            const qsizetype close = cmd.indexOf(u'"', 1);
            iconFile = close < 0 ? cmd.mid(1) : cmd.mid(1, close - 1);
        } else {
            const qsizetype blank = cmd.indexOf(u' ');
            iconFile = blank < 0 ? cmd : cmd.left(blank);
        }
    } catch (const Vb::VbError &) {
    }

    clientName.clear();
    try {
        const QString name = regText(hklm, QStringLiteral("SOFTWARE\\Clients\\mail"), QString());
        if (!name.isEmpty()) {
            clientName = name;
            const QString clientCmd = regText(
                hklm, QStringLiteral("SOFTWARE\\Clients\\mail\\") + name + QStringLiteral("\\shell\\open\\command"),
                QString());
            if (!clientCmd.isEmpty())
                cmd = clientCmd;
        }
    } catch (const Vb::VbError &) {
    }

    try {
        command = Registry::ExpandEnvironmentStrings(cmd).left(1023);
    } catch (const Vb::VbError &) {
        command = cmd;
    }
    return true;
}

bool RunAndWait(const QString &commandLine, const QString &currentFolder, qint16 showState)
{
    // A program that cannot start ends the wait at once; nothing is reported.
    try {
        Proc::RunAndWaitCommandLine(commandLine, currentFolder, showState);
    } catch (const Vb::VbError &) {
    }
    return true;
}

QString GetProgramForExt(const QString &extension)
{
    const quint32 hkcr = Registry::HKEY_CLASSES_ROOT;
    const QString extKey = u'.' + extension.toLower();
    if (!Registry::keyExists(hkcr, extKey))
        return {};
    const std::optional<Registry::Value> cls = Registry::queryValue(hkcr, extKey, QString());
    // A missing value, or one that does not fit the 255-byte buffer with its terminator.
    if (!cls || cls->text.size() >= 255)
        return {};
    const QString className = regText(hkcr, extKey, QString());
    const QString cmdKey = className + QStringLiteral("\\shell\\Open\\command\\");
    if (!Registry::keyExists(hkcr, cmdKey))
        return {};
    const QString cmd = regText(hkcr, cmdKey, QString()).left(254);
    const int k = Vb::InStr(cmd, QStringLiteral("exe"), Vb::vbTextCompare);
    if (k == 0)
        return {};
    QString result = cmd.left(k + 2);
    if (result.startsWith(u'"'))
        result.remove(0, 1);
    return result;
}

} // namespace QuentaSettings
