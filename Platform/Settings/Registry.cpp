/*
 * Holds a tree of registry keys in memory, backed by one JSON file that other processes may change
 * too. A public call that touches the store takes the mutex, then calls ensureLocked, which
 * reloads the file if it changed, and only then searches or edits the keys. Calls that edit also
 * hold the lock file from before ensureLocked until saveLocked has rewritten the store. Keys are
 * found through an index of case-folded full paths, and repeated value queries through a table of
 * earlier answers. Keys of the built-in classes come from a constant table before any lock is
 * taken.
 */
#include "Platform/Settings/Registry.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/FileIdentity.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QLockFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Registry {

namespace {

// One key with its values in insertion order. putValue keeps the names unique without regard to
// case; the default value has the empty name.
struct KeyRec {
    QString path;  // "HKEY_CURRENT_USER\Software\..." as first written
    QList<std::pair<QString, Value>> values;
};

// Everything here is guarded by mutex(). The index holds positions in keys, not pointers, so it
// survives the vector growing but not an erase.
struct Store {
    bool loaded = false;
    QString file;
    QByteArray encodedFile;  // file, as the system calls take it
    // Empty until a read or a save has succeeded; ensureLocked then loads again at the next call.
    std::optional<FileIdentity> identity;  // of the file as read or written last
    std::vector<KeyRec> keys;
    // Position of each key by its case-folded path; rebuilt when the keys were changed.
    QHash<QString, size_t> index;
    bool indexed = false;
    // Values asked for since the store was loaded or last changed, by root, key and name as
    // the caller spelt them (a missing value kept as nothing).
    QHash<QString, std::optional<Value>> answers;
};

Store &store()
{
    static Store s;
    return s;
}

// Not recursive: code that holds it must not call a public function that takes it again, such as
// queryValue, or the thread blocks itself.
QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Serialises writers of the store across processes (read, change, replace).
class StoreLock {
public:
    StoreLock() : m_lock(WinPath::platformFolder() + QStringLiteral("/registry.lock"))
    {
        // Constructing m_lock only names the file; the folder has to exist by the time tryLock
        // creates it.
        QDir().mkpath(WinPath::platformFolder());
        m_lock.setStaleLockTime(10000);
        m_lock.tryLock(5000);
    }

private:
    // Its destructor releases the lock, so the lock lasts as long as the StoreLock object in the
    // caller's scope.
    QLockFile m_lock;
};

// The empty result for an unknown root doubles as the validity test: fullPath passes it on, and
// callers refuse or find nothing.
QString rootName(quint32 root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return {};
    }
}

// "Root\a\b" with separators cleaned, or an empty text for an unknown root.
QString fullPath(quint32 root, const QString &subKey)
{
    const QString r = rootName(root);
    if (r.isEmpty())
        return {};
    // Dropping empty parts makes different spellings name one key: "/Software//App\" under
    // HKEY_CURRENT_USER becomes "HKEY_CURRENT_USER\Software\App". An empty sub-key leaves the root
    // name alone, with no backslash.
    QStringList parts = QString(subKey).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    parts.prepend(r);
    return parts.join(u'\\');
}

QString typeName(Type t)
{
    switch (t) {
    case REG_SZ: return QStringLiteral("REG_SZ");
    case REG_EXPAND_SZ: return QStringLiteral("REG_EXPAND_SZ");
    case REG_DWORD: return QStringLiteral("REG_DWORD");
    default: return QStringLiteral("REG_NONE");
    }
}

// The inverse of typeName for the three stored types. An unknown name gives REG_NONE, whose data
// is kept as text but which readString does not return.
Type typeFromName(const QString &n)
{
    if (n == u"REG_SZ")
        return REG_SZ;
    if (n == u"REG_EXPAND_SZ")
        return REG_EXPAND_SZ;
    if (n == u"REG_DWORD")
        return REG_DWORD;
    return REG_NONE;
}

// Rebuilds the index first if it was marked out of date. The returned pointer leads into the
// vector, so it holds only until a key is added or removed.
KeyRec *findKey(Store &s, const QString &path)
{
    if (!s.indexed) {
        s.index.clear();
        for (size_t i = 0; i < s.keys.size(); ++i) {
            const QString folded = Vb::FoldCase(s.keys[i].path);
            if (!s.index.contains(folded))  // the first of equal paths, as a search finds it
                s.index.insert(folded, i);
        }
        s.indexed = true;
    }
    const auto it = s.index.constFind(Vb::FoldCase(path));
    return it == s.index.constEnd() ? nullptr : &s.keys[*it];
}

// Creates every missing level from the root down, so a stored key always has its parents:
// "HKEY_CURRENT_USER\A\B" looks for the root, then "HKEY_CURRENT_USER\A", then the whole path. The
// reference is good only until the next key is added.
KeyRec &makeKey(Store &s, const QString &path)
{
    const QStringList parts = path.split(u'\\');
    QString p;
    KeyRec *last = nullptr;
    for (const QString &part : parts) {
        p = p.isEmpty() ? part : p + u'\\' + part;
        last = findKey(s, p);
        if (!last) {
            s.keys.push_back(KeyRec{p, {}});
            // The findKey call above has just brought the index up to date, so adding this one
            // entry keeps it complete without a rebuild.
            s.index.insert(Vb::FoldCase(p), s.keys.size() - 1);
            last = &s.keys.back();
        }
    }
    return *last;
}

// Replacing a value keeps its position and the spelling of its name as first written; only a new
// name is appended.
void putValue(KeyRec &k, const QString &name, const Value &v)
{
    for (auto &nv : k.values) {
        if (Vb::TextEquals(nv.first, name)) {
            nv.second = v;
            return;
        }
    }
    k.values.append({name, v});
}

// Called after every change of the keys, whether or not the file can be written.
bool saveLocked(Store &s)
{
    // Remembered answers may predate the change, so they go before the early returns below.
    s.answers.clear();
    QJsonArray keys;
    for (const KeyRec &k : s.keys) {
        QJsonArray values;
        for (const auto &nv : k.values) {
            QJsonObject o;
            o.insert(QStringLiteral("name"), nv.first);
            o.insert(QStringLiteral("type"), typeName(nv.second.type));
            // JSON numbers are doubles, which hold every 32-bit value exactly; readFile casts the
            // number back to quint32.
            if (nv.second.type == REG_DWORD)
                o.insert(QStringLiteral("data"), double(nv.second.dword));
            else
                o.insert(QStringLiteral("data"), nv.second.text);
            values.append(o);
        }
        QJsonObject ko;
        ko.insert(QStringLiteral("key"), k.path);
        ko.insert(QStringLiteral("values"), values);
        keys.append(ko);
    }
    QDir().mkpath(QFileInfo(s.file).path());
    AtomicFile::SaveFile f(s.file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    if (!f.commit())
        return false;
    // Remembers the file just written, so ensureLocked does not take this process's own save for a
    // foreign change and read it back.
    s.identity = FileIdentity::of(s.file);
    return true;
}

// Fills an empty store. Each KeyRec reference is used up before the next makeKey call, because
// adding keys can move the records.
void seed(Store &s)
{
    const QString profile = WinPath::profileFolder();
    const QString shellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    // Uses the desktop or documents folder the platform reports, turned into a Windows path, or
    // the given folder under the profile when it reports none.
    auto folder = [&](QStandardPaths::StandardLocation loc, const QString &fallback) {
        const QString native = QStandardPaths::writableLocation(loc);
        return native.isEmpty() ? profile + fallback : WinPath::fromNative(native);
    };
    const QString appData = profile + QStringLiteral("\\Application Data");
    const QString allUsers = appData + QStringLiteral("\\All Users");
    KeyRec &user = makeKey(s, fullPath(HKEY_CURRENT_USER, shellFolders));
    putValue(user, QStringLiteral("Start Menu"), {REG_SZ, profile + QStringLiteral("\\Start Menu"), 0});
    putValue(user, QStringLiteral("Desktop"), {REG_SZ, folder(QStandardPaths::DesktopLocation, QStringLiteral("\\Desktop")), 0});
    putValue(user, QStringLiteral("Personal"), {REG_SZ, folder(QStandardPaths::DocumentsLocation, QStringLiteral("\\Documents")), 0});
    putValue(user, QStringLiteral("AppData"), {REG_SZ, appData, 0});
    // A profile holds its Quick Launch folder from the start.
    QDir().mkpath(WinPath::toNative(appData + QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch")));
    KeyRec &machine = makeKey(s, fullPath(HKEY_LOCAL_MACHINE, shellFolders));
    putValue(machine, QStringLiteral("Common Start Menu"), {REG_SZ, allUsers + QStringLiteral("\\Start Menu"), 0});
    putValue(machine, QStringLiteral("Common Desktop"), {REG_SZ, allUsers + QStringLiteral("\\Desktop"), 0});
    putValue(machine, QStringLiteral("Common Documents"), {REG_SZ, allUsers + QStringLiteral("\\Documents"), 0});
    // The browser shows pictures, as a new system's does.
    KeyRec &browser = makeKey(s, fullPath(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main")));
    putValue(browser, QStringLiteral("Display Inline Images"), {REG_SZ, QStringLiteral("yes"), 0});
    KeyRec &proto = makeKey(s, fullPath(HKEY_CLASSES_ROOT, QStringLiteral("mailto")));
    putValue(proto, QString(), {REG_SZ, QStringLiteral("URL:MailTo Protocol"), 0});
}

// Fills the keys from the file. On false the keys are untouched, since they are cleared only after
// the text has parsed as an array.
bool readFile(Store &s)
{
    // Taken before the read: a change while it reads shows at the next call.
    const std::optional<FileIdentity> identity = FileIdentity::of(s.file);
    QFile f(s.file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    s.keys.clear();
    // The old index would point at positions that no longer exist, so the first makeKey below must
    // rebuild it.
    s.indexed = false;
    for (const QJsonValue &kv : doc.array()) {
        const QJsonObject ko = kv.toObject();
        const QString path = ko.value(QStringLiteral("key")).toString();
        if (path.isEmpty())
            continue;
        // Going through makeKey, not a plain append, adds parents the file lacks and merges
        // entries whose paths differ only in case.
        KeyRec &k = makeKey(s, path);
        for (const QJsonValue &vv : ko.value(QStringLiteral("values")).toArray()) {
            const QJsonObject o = vv.toObject();
            Value v;
            v.type = typeFromName(o.value(QStringLiteral("type")).toString());
            if (v.type == REG_DWORD)
                v.dword = quint32(o.value(QStringLiteral("data")).toDouble());
            else
                v.text = o.value(QStringLiteral("data")).toString();
            putValue(k, o.value(QStringLiteral("name")).toString(), v);
        }
    }
    s.identity = identity;
    return true;
}

// Loads the store (seeding a new one), or rereads it when another process changed it.
void ensureLocked(Store &s)
{
    // Asked at every call, so a change of the platform folder is noticed and leads to a fresh
    // load.
    const QString file = storeFile();
    if (s.loaded && s.file == file && s.identity) {
        // The usual path costs one stat call. A file that has vanished fails it and falls through
        // to be seeded anew.
        struct stat st {};
        if (::stat(s.encodedFile.constData(), &st) == 0 && FileIdentity::of(st) == *s.identity)
            return;
    }
    // Starting from an empty Store also drops the index and the remembered answers, which belong
    // to the old contents.
    s = Store{};
    s.loaded = true;
    s.file = file;
    s.encodedFile = QFile::encodeName(file);
    if (QFileInfo::exists(file)) {
        if (readFile(s))
            return;
        // A damaged store is kept aside, not overwritten.
        QFile::remove(file + QStringLiteral(".damaged"));
        // QFile::rename refuses an existing target, which is why an earlier damaged copy is
        // removed first.
        QFile::rename(file, file + QStringLiteral(".damaged"));
        s.keys.clear();
        s.indexed = false;
    }
    seed(s);
    // If this save fails, identity stays empty: the current call still works on the seeded keys,
    // and the next one loads again.
    saveLocked(s);
}

// The system's own COM classes: program identifier, class identifier, library file. Their
// registration is answered from here, so the server file is always the running program's
// folder (the libraries are linked into the programs).
struct OwnClass {
    const char *progId;
    const char *clsid;
    const char *file;
};

// Each row answers four keys in ownClassKey: the program identifier, its CLSID sub-key, the class
// identifier under CLSID, and that key's InProcServer32. A further class needs only a row here.
constexpr OwnClass kOwnClasses[] = {
    {"TovrelMail.Perivo", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0001}", "perivo.dll"},
    {"Lomdex.cAddressbook", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0002}", "lomdex.dll"},
    {"Quenta.cQuenta", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0003}", "quenta.dll"},
    {"Welk.NewNameTable", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0004}", "welk.dll"},
    {"Druve.ArcFileTable", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0005}", "druve.dll"},
    {"GlimraDraw.MakeGlimra", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0006}", "glimra.dll"},
    {"Mirvane.Mirvane", "{5A3C6E10-7B1D-4C2E-9F01-0000000A0007}", "mirvane.dll"},
};

// A key of the own classes' registration ("HKEY_CLASSES_ROOT\Quenta.cQuenta\CLSID" or
// "HKEY_CLASSES_ROOT\CLSID\{...}\InProcServer32"), and its default value.
std::optional<Value> ownClassKey(const QString &path)
{
    // The trailing backslash keeps the bare root from matching; only keys below it can belong to a
    // class.
    const QString root = QStringLiteral("HKEY_CLASSES_ROOT\\");
    if (!Vb::TextStartsWith(path, root))
        return std::nullopt;
    const QString rest = path.mid(root.size());
    for (const OwnClass &c : kOwnClasses) {
        const QString progId = QLatin1String(c.progId);
        const QString clsid = QLatin1String(c.clsid);
        if (Vb::TextEquals(rest, progId))
            return Value{REG_SZ, progId, 0};
        if (Vb::TextEquals(rest, progId + QStringLiteral("\\CLSID")))
            return Value{REG_SZ, clsid, 0};
        if (Vb::TextEquals(rest, QStringLiteral("CLSID\\") + clsid))
            return Value{REG_SZ, progId, 0};
        if (Vb::TextEquals(rest, QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InProcServer32"))) {
            // applicationDirPath needs an application object. Without one the answer is the bare
            // library name, such as "quenta.dll".
            const QString dir = QCoreApplication::instance()
                                    ? WinPath::fromNative(QCoreApplication::applicationDirPath())
                                    : QString();
            return Value{REG_SZ, dir.isEmpty() ? QLatin1String(c.file) : dir + u'\\' + QLatin1String(c.file), 0};
        }
    }
    return std::nullopt;
}

} // namespace

QString storeFile()
{
    // Asked at every value: made again only when the variables its folder is made of changed.
    struct Made {
        bool made = false;
        std::string key;
        QString file;
    };
    // One copy per thread, since storeFile is also callable without the mutex.
    thread_local Made last;
    std::string key = WinPath::platformFolderKey();
    if (last.made && last.key == key)
        return last.file;
    last.made = true;
    last.key = std::move(key);
    last.file = WinPath::platformFolder() + QStringLiteral("/registry.json");
    return last.file;
}

// Leaves loaded false, so the next call that needs the store reads or seeds the file again.
void reset()
{
    QMutexLocker lock(&mutex());
    store() = Store{};
}

// The 0 for an unknown name is no valid root, so rootName turns it into an empty text and the
// other calls treat it as unknown.
quint32 rootFromName(const QString &name)
{
    const QString n = name.toUpper();
    if (n == u"HKEY_CLASSES_ROOT" || n == u"HKCR")
        return HKEY_CLASSES_ROOT;
    if (n == u"HKEY_CURRENT_USER" || n == u"HKCU")
        return HKEY_CURRENT_USER;
    if (n == u"HKEY_LOCAL_MACHINE" || n == u"HKLM")
        return HKEY_LOCAL_MACHINE;
    if (n == u"HKEY_USERS" || n == u"HKU")
        return HKEY_USERS;
    return 0;
}

bool keyExists(quint32 root, const QString &subKey)
{
    const QString path = fullPath(root, subKey);
    if (path.isEmpty())
        return false;
    if (ownClassKey(path))
        return true;
    QMutexLocker lock(&mutex());
    ensureLocked(store());
    // A path without a backslash is a bare root, which exists even when the store has no record of
    // it.
    return findKey(store(), path) != nullptr || !path.contains(u'\\');
}

std::optional<Value> queryValue(quint32 root, const QString &subKey, const QString &name)
{
    if (rootName(root).isEmpty())
        return std::nullopt;
    // The built-in classes have only default values, so a named value is looked up in the store
    // even under their keys.
    if (name.isEmpty()) {
        if (const std::optional<Value> own = ownClassKey(fullPath(root, subKey)))
            return own;
    }
    QMutexLocker lock(&mutex());
    Store &s = store();
    // Has to come before the look into answers, because a reload empties them.
    ensureLocked(s);
    // The key of the answer, in a buffer kept for the next question.
    thread_local QString asked;
    asked.resize(0);
    // The root takes exactly two characters (0x80000001 gives 0x0001 and 0x8000), and a null
    // character parts sub-key from name. Without it, sub-key "a" with name "bc" and sub-key "ab"
    // with name "c" would share an answer.
    asked.append(QChar(char16_t(root & 0xFFFF))).append(QChar(char16_t(root >> 16))).append(subKey).append(QChar(0)).append(name);
    // The entry found may itself hold nothing: a missing value is remembered too, so asking for it
    // again costs no search.
    if (const auto it = s.answers.constFind(asked); it != s.answers.constEnd())
        return *it;
    std::optional<Value> answer;
    if (const KeyRec *k = findKey(s, fullPath(root, subKey))) {
        for (const auto &nv : k->values) {
            if (Vb::TextEquals(nv.first, name)) {
                answer = nv.second;
                break;
            }
        }
    }
    s.answers.insert(asked, answer);
    return answer;
}

// A REG_DWORD is not turned into digits; it gives an empty text like a missing value.
QString readString(quint32 root, const QString &subKey, const QString &name)
{
    const std::optional<Value> v = queryValue(root, subKey, name);
    if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ))
        return QStringLiteral("");
    return v->text;
}

bool createKey(quint32 root, const QString &subKey)
{
    const QString path = fullPath(root, subKey);
    if (path.isEmpty())
        return false;
    QMutexLocker lock(&mutex());
    // Taken before ensureLocked, so the edit is made over the file as the last writer left it.
    // Loading first would let another process save in between, and its change would be lost.
    StoreLock storeLock;
    Store &s = store();
    ensureLocked(s);
    if (findKey(s, path))
        return true;
    makeKey(s, path);
    return saveLocked(s);
}

namespace {

// Shared by setString and setDword. It creates the key with its parents as needed and rewrites the
// store even when the value is the same as before.
bool setValue(quint32 root, const QString &subKey, const QString &name, const Value &v)
{
    const QString path = fullPath(root, subKey);
    if (path.isEmpty())
        return false;
    QMutexLocker lock(&mutex());
    StoreLock storeLock;
    Store &s = store();
    ensureLocked(s);
    putValue(makeKey(s, path), name, v);
    return saveLocked(s);
}

} // namespace

bool setString(quint32 root, const QString &subKey, const QString &name, const QString &text, Type type)
{
    // Any type other than REG_EXPAND_SZ is stored as REG_SZ, so text is never filed under
    // REG_DWORD.
    return setValue(root, subKey, name, {type == REG_EXPAND_SZ ? REG_EXPAND_SZ : REG_SZ, text, 0});
}

bool setDword(quint32 root, const QString &subKey, const QString &name, quint32 value)
{
    return setValue(root, subKey, name, {REG_DWORD, {}, value});
}

bool deleteValue(quint32 root, const QString &subKey, const QString &name)
{
    const QString path = fullPath(root, subKey);
    QMutexLocker lock(&mutex());
    StoreLock storeLock;
    Store &s = store();
    ensureLocked(s);
    KeyRec *k = findKey(s, path);
    // A missing key counts as success without a write, and so does an unknown root, whose empty
    // path matches no key.
    if (!k)
        return true;
    for (int i = 0; i < k->values.size(); ++i) {
        if (Vb::TextEquals(k->values.at(i).first, name)) {
            k->values.removeAt(i);
            return saveLocked(s);
        }
    }
    return true;
}

bool deleteKey(quint32 root, const QString &subKey)
{
    const QString path = fullPath(root, subKey);
    // The empty path of an unknown root has no backslash either, so it is refused here as well.
    if (!path.contains(u'\\'))
        return false;  // a root stays
    QMutexLocker lock(&mutex());
    StoreLock storeLock;
    Store &s = store();
    ensureLocked(s);
    // The backslash at the end protects siblings: deleting "App" removes "App\Sub" but leaves
    // "App2".
    const QString under = path + u'\\';
    const auto before = s.keys.size();
    // Erasing shifts the positions of later keys, so the index must be rebuilt before the next
    // search.
    s.indexed = false;
    s.keys.erase(std::remove_if(s.keys.begin(), s.keys.end(),
                                [&](const KeyRec &k) {
                                    return Vb::TextEquals(k.path, path) || Vb::TextStartsWith(k.path, under);
                                }),
                 s.keys.end());
    return before == s.keys.size() || saveLocked(s);
}

QStringList subKeys(quint32 root, const QString &subKey)
{
    const QString path = fullPath(root, subKey);
    QStringList out;
    if (path.isEmpty())
        return out;
    QMutexLocker lock(&mutex());
    ensureLocked(store());
    const QString under = path + u'\\';
    for (const KeyRec &k : store().keys) {
        if (k.path.size() > under.size() && Vb::TextStartsWith(k.path, under)) {
            const QString rest = k.path.mid(under.size());
            // Only direct children are listed: under "A", the key "A\B" gives "B", while "A\B\C"
            // leaves "B\C" and is passed over. No child is missed, because makeKey records each
            // parent as a key of its own.
            if (!rest.contains(u'\\'))
                out << rest;
        }
    }
    return out;
}

// A default value that has been set appears as an empty name. A missing key or unknown root gives
// an empty list.
QStringList valueNames(quint32 root, const QString &subKey)
{
    QStringList out;
    const QString path = fullPath(root, subKey);
    QMutexLocker lock(&mutex());
    ensureLocked(store());
    if (const KeyRec *k = findKey(store(), path)) {
        for (const auto &nv : k->values)
            out << nv.first;
    }
    return out;
}

QString windowsFolder()
{
    return QStringLiteral("C:\\Windows");
}

QString systemFolder()
{
    return QStringLiteral("C:\\Windows\\System32");
}

QString ExpandEnvironmentStrings(const QString &text)
{
    const QString profile = WinPath::profileFolder();
    // The fixed names are tried before the environment, so a process variable such as TEMP cannot
    // replace their Windows form. The found flag tells a variable with an empty value from an
    // unknown one.
    auto lookUp = [&](const QString &name, bool &found) -> QString {
        found = true;
        const QString n = name.toUpper();
        if (n == u"USERPROFILE")
            return profile;
        if (n == u"APPDATA")
            return profile + QStringLiteral("\\Application Data");
        if (n == u"SYSTEMROOT" || n == u"WINDIR")
            return windowsFolder();
        if (n == u"TEMP" || n == u"TMP")
            return WinPath::fromNative(QDir::tempPath());
        // The profile path is split after two characters: "C:\Users\me" gives "C:" here and
        // "\Users\me" for HOMEPATH, so the two joined give the profile again.
        if (n == u"HOMEDRIVE")
            return profile.left(2);
        if (n == u"HOMEPATH")
            return profile.mid(2);
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : env.keys()) {
            // The environment may tell names apart by case, which Windows does not, so the names
            // are compared one by one and the first match wins.
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return env.value(key);
        }
        found = false;
        return {};
    };
    QString out;
    // Start of the text not yet copied to out; every round moves it forward.
    int i = 0;
    while (i < text.size()) {
        const int open = int(text.indexOf(u'%', i));
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        const int close = int(text.indexOf(u'%', open + 1));
        // A "%" without a partner is ordinary text, so the rest is copied with it.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        bool found = false;
        const QString name = text.mid(open + 1, close - open - 1);
        // An empty name, from "%%", is never looked up and so counts as not found.
        const QString value = name.isEmpty() ? QString() : lookUp(name, found);
        if (found) {
            // The value is not scanned again, so percent signs inside it stay as they are.
            out += value;
            i = close + 1;
        } else {
            // Not a variable: keep the first "%" and look again from the second.
            out += text.mid(open, close - open);
            // The second "%" may open a real variable. In "50%x%TEMP%" with x undefined, "50%x" is
            // copied and the scan goes on at index 4, where %TEMP% is found.
            i = close;
        }
    }
    return out;
}

} // namespace Registry
