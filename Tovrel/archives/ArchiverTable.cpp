/*
 * Keeps the programs and switches of the four archive kinds, indexed by kind number throughout.
 * InitArchivers fills the records from built-in defaults and the programs found on this machine,
 * while GetArcOptions overwrites them from the common library through setFrom. Save_Arc_ini writes
 * whatever the records hold at that moment, so one of the two has to run first for the file to get
 * real values. The static lookups need no filled table and answer unknown kinds with an empty text
 * or -1.
 */
#include "Tovrel/archives/ArchiverTable.h"

#include "Platform/Core/VbError.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Indexed by kind, like kExt and kDefaults; the order of all three must stay the same. The prefix
// starts the settings keys, so kind 0 gives ZipPackPath.
const char *const kPrefix[ArchiverTable::KindCount] = {"Zip", "Rar", "Arj", "Cab"};
const char *const kExt[ArchiverTable::KindCount] = {"zip", "rar", "arj", "cab"};

// InitArchivers reads keys by position, so reordering an initializer would silently put a switch
// into the wrong field.
struct Defaults {
    const char *pack;
    const char *unpack;
    const char *keys[5];  // PackKeys, UnPackKeys, UnpackKeysFullPath, SFXKey, DelKey
    bool packerOptional;  // not part of the system: empty when it is not installed
};

// The archivers of this system: zip/unzip, arj, gcab, unrar-free for extracting RAR archives;
// rar, the only program that makes them, is not part of the system.
const Defaults kDefaults[ArchiverTable::KindCount] = {
    {"zip", "unzip", {"-u", "-u -j", "-u", "-A", "-d"}, false},
    {"rar", "unrar-free", {"u", "-x --extract-no-paths", "-x", "-sfx", "d"}, true},
    {"arj", "arj", {"u", "e -u -y", "x -u -y", "-je", "d"}, false},
    {"gcab", "gcab", {"-c -z", "-x -n", "-x", " ", " "}, false},
};

// The program in the program folder when it is there, else the one on the search path, else
// the program folder joined with the name (empty for an optional program).
QString defaultProgram(const QString &programFolder, const char *name, bool optional = false)
{
    const QString program = QString::fromLatin1(name);
    const QString inFolder = cQuenta::instance().PathAndSlash(programFolder) + program;
    // An empty program folder skips this test, because the joined path would otherwise be looked
    // up without its intended folder.
    if (!programFolder.isEmpty() && QFileInfo::exists(WinPath::toNative(inFolder)))
        return inFolder;
    const QString found = Proc::runner().findExecutable(program);
    if (!found.isEmpty())
        return WinPath::fromNative(found);
    // A required program that was found nowhere still gets a path, so a later start fails with a
    // name to show. For the optional one an empty text marks it as not installed.
    return optional ? QString() : inFolder;
}

} // namespace

ArchiverRecord &ArchiverTable::record(int kind)
{
    if (kind < 0 || kind >= KindCount)
        Vb::raise(Vb::errSubscriptOutOfRange);
    return m_records[size_t(kind)];
}

const ArchiverRecord &ArchiverTable::record(int kind) const
{
    // Shares the range check with the other overload. Dropping const is harmless here because that
    // overload changes nothing itself.
    return const_cast<ArchiverTable *>(this)->record(kind);
}

int ArchiverTable::kindOfExtension(const QString &ext)
{
    for (int k = 0; k < KindCount; ++k)
        if (ext.compare(QLatin1String(kExt[k]), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString ArchiverTable::extensionOfKind(int kind)
{
    return kind >= 0 && kind < KindCount ? QString::fromLatin1(kExt[kind]) : QString();
}

QString ArchiverTable::packerProgram(int kind)
{
    // Gives the bare default name, not the path in the record, which may have been replaced by
    // settings.
    return kind >= 0 && kind < KindCount ? QString::fromLatin1(kDefaults[kind].pack) : QString();
}

void ArchiverTable::InitArchivers(const QString &programFolder)
{
    for (int k = 0; k < KindCount; ++k) {
        const Defaults &d = kDefaults[k];
        ArchiverRecord &r = m_records[size_t(k)];
        // Only the packer can end up empty: the unpacker below is looked up without the optional
        // flag. For kind 1 without rar, PackPath is empty while UnPackPath still names unrar-free.
        r.PackPath = defaultProgram(programFolder, d.pack, d.packerOptional);
        r.UnPackPath = defaultProgram(programFolder, d.unpack);
        r.PackKeys = QString::fromLatin1(d.keys[0]);
        r.UnPackKeys = QString::fromLatin1(d.keys[1]);
        r.UnpackKeysFullPath = QString::fromLatin1(d.keys[2]);
        r.SFXKey = QString::fromLatin1(d.keys[3]);
        r.DelKey = QString::fromLatin1(d.keys[4]);
        r.setListDelimPack(QStringLiteral(" "));
        r.setListDelimUnPack(QStringLiteral(" "));
    }
}

void ArchiverTable::GetArcOptions()
{
    for (int k = 0; k < KindCount; ++k) {
        cArcInfo info;
        // Has to come before setFrom, which chooses the record to overwrite by the type held in
        // info.
        info.setArcType(static_cast<Archive>(k));
        setFrom(info);
    }
}

void ArchiverTable::setFrom(const cArcInfo &info)
{
    // A type outside 0..3 raises here, before any field has been changed.
    ArchiverRecord &r = record(int(info.ArcType()));
    r.DelKey = info.delKey();
    r.setListDelimPack(info.ListDelimPack());
    r.setListDelimUnPack(info.ListDelimUnPack());
    r.PackKeys = info.packKeys();
    r.PackPath = info.packPath();
    r.SFXKey = info.sfxKey();
    r.UnPackKeys = info.UnpackKeys();
    r.UnpackKeysFullPath = info.UnpackKeysFullPath();
    r.UnPackPath = info.UnpackPath();
}

bool ArchiverTable::Save_Arc_ini() const
{
    const QString folder = cQuenta::instance().GetIniPath();
    QDir().mkpath(WinPath::toNative(folder));
    const QString file = cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Tovrel.ini");
    constexpr int kAttempts = 5;
    bool all = true;
    // Tries a key up to five times in direct succession. A key that fails for good only clears the
    // result; the remaining keys are still written, so a false return can leave a partly updated
    // section.
    auto write = [&](const QString &key, const QString &value) {
        for (int attempt = 0; attempt < kAttempts; ++attempt)
            if (Profile::WritePrivateProfileString(QStringLiteral("Arc"), key, value, file))
                return;
        all = false;
    };
    // Kind order of the file: Rar, Zip, Arj, Cab.
    for (int k : {1, 0, 2, 3}) {
        const ArchiverRecord &r = m_records[size_t(k)];
        const QString p = QString::fromLatin1(kPrefix[k]);
        write(p + QStringLiteral("PackPath"), r.PackPath);
        write(p + QStringLiteral("PackKeys"), r.PackKeys);
        write(p + QStringLiteral("UnPackKeys"), r.UnPackKeys);
        write(p + QStringLiteral("UnpackKeysFullPath"), r.UnpackKeysFullPath);
        write(p + QStringLiteral("SFXKey"), r.SFXKey);
        write(p + QStringLiteral("DelKey"), r.DelKey);
        write(p + QStringLiteral("ListDelimPack"), r.ListDelimPack());
        // Both branches write the same two keys and differ only in their order: kinds 0 and 1 put
        // the program first, kinds 2 and 3 the delimiter. With the seven keys above, each kind has
        // nine.
        if (k <= 1) {
            write(p + QStringLiteral("UnPackPath"), r.UnPackPath);
            write(p + QStringLiteral("ListDelimUnPack"), r.ListDelimUnPack());
        } else {
            write(p + QStringLiteral("ListDelimUnPack"), r.ListDelimUnPack());
            write(p + QStringLiteral("UnPackPath"), r.UnPackPath);
        }
    }
    // Comes after the last write, so the attribute is set on the finished file. An error becomes a
    // false result instead of leaving the method.
    try {
        Files::SetAttr(file, Files::vbHidden);
    } catch (const Vb::VbError &) {
        all = false;
    }
    return all;
}
