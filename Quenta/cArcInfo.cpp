#include "Quenta/cArcInfo.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/QuentaSettings.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace QuentaSettings;

namespace {

struct Kind {
    const char *prefix;
    const char *packProgram;
    const char *unpackProgram;
    // Defaults of PackKeys .. ListDelimUnPack; " " is handed to the profile reader, which gives "".
    const char *keys[7];
    // The packer is not part of the system: without it the default is empty, not a path.
    bool packerOptional;
};

// The archivers of the system's distribution: zip/unzip, arj, gcab for cabinets, unrar-free for
// extracting RAR archives. RAR archives are made only by rar, which the distribution lacks.
const Kind kKinds[4] = {
    {"Zip", "zip", "unzip", {"-u", "-u -j", "-u", "-A", "-d", " ", " "}, false},
    {"Rar", "rar", "unrar-free", {"u", "-x --extract-no-paths", "-x", "-sfx", "d", " ", " "}, true},
    {"Arj", "arj", "arj", {"u", "e -u -y", "x -u -y", " ", "d", " ", " "}, false},
    {"Cab", "gcab", "gcab", {"-c -z", "-x -n", "-x", " ", " ", " ", " "}, false},
};

const char *kSuffix[9] = {"PackPath", "UnPackPath", "PackKeys", "UnPackKeys", "UnPackKeysFullPath",
                          "SFXKey", "DelKey", "ListDelimPack", "ListDelimUnPack"};

// Default program path: the program shipped in the program folder, else the one the system
// has on its search path, else the program folder joined with the name (empty for an optional
// program).
QString defaultProgram(const char *name, bool optional = false)
{
    const QString program = QString::fromLatin1(name);
    const QString inAppFolder = AddSlash(appPath()) + program;
    if (!appPath().isEmpty() && QFileInfo(WinPath::toNative(inAppFolder)).isFile())
        return inAppFolder;
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        return WinPath::fromNative(found);
    return optional ? QString() : inAppFolder;
}

const Kind *kindOf(Archive a)
{
    const int i = int(a);
    return i >= 0 && i < 4 ? &kKinds[i] : nullptr;
}

} // namespace

cArcInfo::Defaults cArcInfo::defaultsOf(Archive kind)
{
    const Kind *k = kindOf(kind);
    if (!k)
        return {};
    // Switches read as the profile reader gives them; the list separators keep their blank.
    auto key = [k](Field f) {
        const QString v = QString::fromLatin1(k->keys[f - PackKeys]);
        return f == ListDelimPackKey || f == ListDelimUnPackKey ? v : v.trimmed();
    };
    return {defaultProgram(k->packProgram, k->packerOptional), key(PackKeys), key(SFXKey), key(DelKey), key(ListDelimPackKey),
            defaultProgram(k->unpackProgram), key(UnPackKeys), key(UnPackKeysFullPath), key(ListDelimUnPackKey)};
}

void cArcInfo::setAppPath(const QString &value)
{
    QuentaSettings::setAppPath(value);
}

QString cArcInfo::AppPath() const
{
    return QuentaSettings::appPath();
}

QString cArcInfo::read(Field f) const
{
    const Kind *k = kindOf(m_ArcType);
    if (!k)
        return {};
    QString def;
    if (f == PackPath)
        def = defaultProgram(k->packProgram, k->packerOptional);
    else if (f == UnPackPath)
        def = defaultProgram(k->unpackProgram);
    else
        def = QString::fromLatin1(k->keys[f - PackKeys]);
    return IniRead(QStringLiteral("Arc"), QString::fromLatin1(k->prefix) + QString::fromLatin1(kSuffix[f]), def);
}

void cArcInfo::write(Field f, const QString &value) const
{
    const Kind *k = kindOf(m_ArcType);
    if (!k)
        return;
    IniWrite(QStringLiteral("Arc"), QString::fromLatin1(k->prefix) + QString::fromLatin1(kSuffix[f]), value);
}

QString cArcInfo::packPath() const { return read(PackPath); }
void cArcInfo::setpackPath(const QString &value) { write(PackPath, value); }
QString cArcInfo::UnpackPath() const { return read(UnPackPath); }
void cArcInfo::setUnpackPath(const QString &value) { write(UnPackPath, value); }
QString cArcInfo::packKeys() const { return read(PackKeys); }
void cArcInfo::setpackKeys(const QString &value) { write(PackKeys, value); }
QString cArcInfo::UnpackKeys() const { return read(UnPackKeys); }
void cArcInfo::setUnpackKeys(const QString &value) { write(UnPackKeys, value); }
QString cArcInfo::UnpackKeysFullPath() const { return read(UnPackKeysFullPath); }
void cArcInfo::setUnpackKeysFullPath(const QString &value) { write(UnPackKeysFullPath, value); }
QString cArcInfo::sfxKey() const { return read(SFXKey); }
void cArcInfo::setsfxKey(const QString &value) { write(SFXKey, value); }
QString cArcInfo::delKey() const { return read(DelKey); }
void cArcInfo::setdelKey(const QString &value) { write(DelKey, value); }
QString cArcInfo::ListDelimPack() const { return read(ListDelimPackKey); }
void cArcInfo::setListDelimPack(const QString &value) { write(ListDelimPackKey, value); }
QString cArcInfo::ListDelimUnPack() const { return read(ListDelimUnPackKey); }
void cArcInfo::setListDelimUnPack(const QString &value) { write(ListDelimUnPackKey, value); }
