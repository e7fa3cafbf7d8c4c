#include "Platform/Settings/Profile.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/FileIdentity.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace Profile {

namespace {

std::atomic<quint64> g_writes{0};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString &s)
{
    int b = 0;
    int e = int(s.size());
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString rtrimBlanks(const QString &s)
{
    int e = int(s.size());
    while (e > 0 && isBlank(s.at(e - 1)))
        --e;
    return s.left(e);
}

// One line of the file: its bytes with the line end kept apart, and what it holds.
struct Line {
    QByteArray text;  // without the line end
    QByteArray end;   // "\r\n", "\n", "\r" or nothing for a last line without one
    enum Kind { Other, Section, Key } kind = Other;
    QString name;     // section or key name
    QString value;    // the value as read (keys only)
    bool hasEquals = false;
};

void classify(Line &line)
{
    const QString t = trimBlanks(CodePage::fromAnsi(line.text));
    if (t.startsWith(u'[')) {
        const int close = int(t.indexOf(u']'));
        line.kind = Line::Section;
        line.name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
        return;
    }
    if (t.isEmpty() || t.startsWith(u';'))
        return;
    line.kind = Line::Key;
    const int eq = int(t.indexOf(u'='));
    if (eq < 0) {
        line.name = t;
        return;
    }
    line.hasEquals = true;
    line.name = trimBlanks(t.left(eq));
    QString v = trimBlanks(t.mid(eq + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = v;
}

qint64 nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return FileIdentity::nanoseconds(t);
}

// The file system stamps times in ticks of its clock (up to 10 ms): a write within the tick of an
// earlier one may leave the same times. Only content read more than a tick after the file's last
// change is known by its identity.
constexpr qint64 kStampTickNs = 25'000'000;

// The bytes and lines of a file as last read, for a few files a thread.
struct ParsedFile {
    QString native;
    QByteArray bytes;
    std::shared_ptr<std::vector<Line>> lines;  // never changed: an edit copies them first
    FileIdentity identity;
    bool known = false;  // the identity alone tells that the file still holds bytes
};

ParsedFile &lastParsed(const QString &native)
{
    constexpr size_t kFiles = 4;
    thread_local std::array<ParsedFile, kFiles> files;
    thread_local size_t next = 0;
    for (ParsedFile &f : files)
        if (f.native == native)
            return f;
    ParsedFile &f = files[next];
    next = (next + 1) % kFiles;
    return f;
}

// No lines: shared by every file that has none yet (an edit copies them first).
const std::shared_ptr<std::vector<Line>> &noLines()
{
    static const std::shared_ptr<std::vector<Line>> none = std::make_shared<std::vector<Line>>();
    return none;
}

// A file's native name as last translated, for a few files a thread: a settings file is looked
// up at every key. Kept only for a file that is there and no link; taken again while the maps of
// the path layer are the same and the name still names such a file.
struct NativeName {
    QString windows;
    quint64 maps = 0;
    QString native;
    QByteArray encoded;
};

NativeName *keptNativeName(const QString &windowsPath)
{
    constexpr size_t kNames = 4;
    thread_local std::array<NativeName, kNames> names;
    thread_local size_t next = 0;
    const quint64 maps = WinPath::mapGeneration();
    for (NativeName &n : names)
        if (n.maps == maps && !n.native.isEmpty() && n.windows == windowsPath)
            return &n;
    NativeName &n = names[next];
    next = (next + 1) % kNames;
    n = NativeName{windowsPath, maps, {}, {}};
    return &n;
}

// The whole content of a file into buffer, whose room is kept for the next read; false when it
// cannot be read.
bool readWhole(const QByteArray &encoded, off_t sizeHint, QByteArray &buffer)
{
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    qsizetype have = 0;
    buffer.resize(qsizetype(std::max<off_t>(sizeHint, 0)) + 1);
    for (;;) {
        if (have == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t n = ::read(fd, buffer.data() + have, size_t(buffer.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    buffer.resize(have);
    return true;
}

class IniFile {
public:
    explicit IniFile(const QString &windowsPath) : m_readAt(nowNs())
    {
        // A link is written through to the file it names. (A file is looked up at every key:
        // one lstat, which also gives its identity, unless it is a link.)
        NativeName *kept = keptNativeName(windowsPath);
        struct stat st {};
        if (!kept->native.isEmpty() && ::lstat(kept->encoded.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            m_native = kept->native;
            m_encoded = kept->encoded;
            m_identity = FileIdentity::of(st);
            return;
        }
        kept->native.clear();
        m_native = WinPath::toNative(windowsPath);
        m_encoded = QFile::encodeName(m_native);
        if (::lstat(m_encoded.constData(), &st) != 0)
            return;
        if (S_ISLNK(st.st_mode)) {
            const QFileInfo info(m_native);
            if (info.exists()) {
                m_native = info.canonicalFilePath();
                m_encoded = QFile::encodeName(m_native);
            }
            return;
        }
        m_identity = FileIdentity::of(st);
        if (S_ISREG(st.st_mode)) {
            kept->native = m_native;
            kept->encoded = m_encoded;
        }
    }

    bool load()
    {
        m_lines = noLines();
        // The constructor's look at the file serves the first load; a later one looks again.
        const qint64 readAt = m_identity ? m_readAt : nowNs();
        const std::optional<FileIdentity> stamp = m_identity ? m_identity : FileIdentity::of(m_native);
        m_identity.reset();
        m_exists = stamp.has_value();
        if (!m_exists)
            return true;
        const FileIdentity &identity = *stamp;
        // A file read again unchanged (a program reads its settings one key at a time): the
        // lines of the last read, without opening it again when its identity tells, else
        // without taking the same bytes apart again.
        ParsedFile &last = lastParsed(m_native);
        if (last.native == m_native && last.known && last.identity == identity) {
            m_lines = last.lines;
            return true;
        }
        thread_local QByteArray buffer;
        if (!readWhole(m_encoded, identity.size, buffer))
            return false;
        const QByteArray &all = buffer;
        const bool known = readAt - std::max(identity.modifiedNs, identity.changedNs) > kStampTickNs;
        if (last.native == m_native && last.bytes == all) {
            m_lines = last.lines;
            last.identity = identity;
            last.known = known;
            return true;
        }
        // Changed: taken apart from a copy of its own, the buffer kept for the next read.
        const QByteArray bytes(buffer.constData(), buffer.size());
        auto lines = std::make_shared<std::vector<Line>>();
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            Line line;
            qsizetype i = pos;
            while (i < bytes.size() && bytes.at(i) != '\n' && bytes.at(i) != '\r')
                ++i;
            line.text = bytes.mid(pos, i - pos);
            if (i < bytes.size()) {
                if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                    line.end = "\r\n";
                else
                    line.end = bytes.mid(i, 1);
            }
            pos = i + line.end.size();
            classify(line);
            lines->push_back(std::move(line));
        }
        last.native = m_native;
        last.bytes = bytes;
        last.lines = lines;
        last.identity = identity;
        last.known = known;
        m_lines = std::move(lines);
        return true;
    }

    bool exists() const { return m_exists || m_written; }
    const QString &native() const { return m_native; }
    // Changed in memory by a write scope: reads see the file as existing.
    void markWritten() { m_written = true; }
    const std::vector<Line> &lines() const { return *m_lines; }

    // Index of the header of the first section of that name, or -1.
    int findSection(const QString &section) const
    {
        const std::vector<Line> &all = *m_lines;
        for (int i = 0; i < int(all.size()); ++i) {
            if (all[size_t(i)].kind == Line::Section && Vb::TextEquals(all[size_t(i)].name, section))
                return i;
        }
        return -1;
    }

    // One past the last line of the section that starts at header.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < int(m_lines->size()) && (*m_lines)[size_t(i)].kind != Line::Section)
            ++i;
        return i;
    }

    int findKey(int header, const QString &key) const
    {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if ((*m_lines)[size_t(i)].kind == Line::Key && Vb::TextEquals((*m_lines)[size_t(i)].name, key))
                return i;
        }
        return -1;
    }

    // The lines to change: a copy of its own when the lines are shared with the last read.
    std::vector<Line> &edit()
    {
        if (m_lines.use_count() > 1)
            m_lines = std::make_shared<std::vector<Line>>(*m_lines);
        return *m_lines;
    }

    static Line makeLine(const QString &text)
    {
        Line l;
        l.text = CodePage::toAnsi(text);
        l.end = "\r\n";
        classify(l);
        return l;
    }

    // Inserts a line at index, giving the line before it a line end when it has none.
    void insert(int index, Line line)
    {
        std::vector<Line> &all = edit();
        if (index > 0 && all[size_t(index - 1)].end.isEmpty())
            all[size_t(index - 1)].end = "\r\n";
        all.insert(all.begin() + index, std::move(line));
    }

    bool save() const
    {
        // Counted as it begins and as it ends: a value read meanwhile is not kept past it.
        g_writes.fetch_add(1, std::memory_order_relaxed);
        struct Ended {
            ~Ended() { g_writes.fetch_add(1, std::memory_order_relaxed); }
        } ended;
        QByteArray bytes;
        for (const Line &l : *m_lines)
            bytes += l.text + l.end;
        const QFileInfo info(m_native);
        if (!info.dir().exists())
            return false;
        if (m_exists && (Files::nativeAttributes(m_native) & Files::vbReadOnly))
            return false;
        // Never written in place: a file that cannot be made beside it (no inode left, a folder
        // closed to new files) fails the save and keeps the old file whole.
        QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        tmp.setAutoRemove(true);
        if (!tmp.open())
            return false;
        if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0)
            return false;
        if (m_exists)
            Files::copyNativeMetadata(m_native, tmp.fileName());
        else
            tmp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        tmp.close();
        if (!AtomicFile::renameOver(tmp.fileName(), m_native))
            return false;
        tmp.setAutoRemove(false);
        return true;
    }

private:
    QString m_native;
    QByteArray m_encoded;
    qint64 m_readAt = 0;
    std::optional<FileIdentity> m_identity;  // taken by the constructor, used by the first load
    bool m_exists = false;
    bool m_written = false;
    std::shared_ptr<std::vector<Line>> m_lines = noLines();
};

// An edit of a loaded file; true when it changed the lines.
using Edit = std::function<bool(IniFile &)>;

// The files a write scope keeps: each loaded once with the scope's edits made, and the edits
// to make again over the file as it is when the scope writes.
struct KeptFile {
    std::unique_ptr<IniFile> ini;
    std::vector<Edit> edits;
};
struct Batch {
    int depth = 0;
    std::map<QString, KeptFile> files;
};
thread_local Batch *t_batch = nullptr;

KeptFile *keptFile(const QString &fileName, bool load)
{
    if (!t_batch)
        return nullptr;
    auto ini = std::make_unique<IniFile>(fileName);
    const auto it = t_batch->files.find(ini->native());
    if (it != t_batch->files.end())
        return &it->second;
    if (!load || !ini->load())
        return nullptr;
    KeptFile &kept = t_batch->files[ini->native()];
    kept.ini = std::move(ini);
    return &kept;
}

// Makes an edit: at once and written, or kept by the open write scope.
bool editFile(const QString &fileName, const Edit &edit)
{
    if (t_batch) {
        KeptFile *kept = keptFile(fileName, true);
        if (!kept)
            return false;
        if (edit(*kept->ini)) {
            kept->ini->markWritten();
            kept->edits.push_back(edit);
            g_writes.fetch_add(1, std::memory_order_relaxed);
        }
        return true;
    }
    IniFile ini(fileName);
    if (!ini.load())
        return false;
    return !edit(ini) || ini.save();
}

// The file to read: the write scope's copy when it keeps one, else the file loaded into local.
const IniFile *readable(const QString &fileName, IniFile &local)
{
    if (const KeptFile *kept = keptFile(fileName, false))
        return kept->ini.get();
    return local.load() ? &local : nullptr;
}

std::optional<QString> lookUp(const QString &section, const QString &key, const QString &fileName)
{
    IniFile local(fileName);
    const IniFile *ini = readable(fileName, local);
    if (!ini || !ini->exists())
        return std::nullopt;
    const int header = ini->findSection(trimBlanks(section));
    if (header < 0)
        return std::nullopt;
    const int k = ini->findKey(header, trimBlanks(key));
    if (k < 0 || !ini->lines()[size_t(k)].hasEquals)
        return std::nullopt;
    return ini->lines()[size_t(k)].value;
}

} // namespace

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int size, const QString &fileName)
{
    if (size < 1)
        return QStringLiteral("");
    QString value = lookUp(section, key, fileName).value_or(rtrimBlanks(defaultValue));
    if (value.size() > size - 1)
        value.truncate(size - 1);
    if (value.isNull())
        value = QStringLiteral("");
    return value;
}

int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &fileName)
{
    const std::optional<QString> v = lookUp(section, key, fileName);
    if (!v || v->isEmpty())
        return defaultValue;
    int i = 0;
    while (i < v->size() && (v->at(i).isSpace()))
        ++i;
    bool negative = false;
    if (i < v->size() && (v->at(i) == u'-' || v->at(i) == u'+'))
        negative = v->at(i++) == u'-';
    qint64 n = 0;
    while (i < v->size() && v->at(i) >= u'0' && v->at(i) <= u'9') {
        n = n * 10 + (v->at(i++).unicode() - u'0');
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    }
    return int(quint32(negative ? -n : n));
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName)
{
    const QString section1 = trimBlanks(section);
    const QString key1 = trimBlanks(key);
    return editFile(fileName, [section1, key1, value](IniFile &ini) {
        int header = ini.findSection(section1);
        if (header < 0) {
            ini.insert(int(ini.lines().size()), IniFile::makeLine(u'[' + section1 + u']'));
            ini.insert(int(ini.lines().size()), IniFile::makeLine(key1 + u'=' + value));
            return true;
        }
        const int k = ini.findKey(header, key1);
        if (k >= 0) {
            Line &line = ini.edit()[size_t(k)];
            const QByteArray text = CodePage::toAnsi(line.name + u'=' + value);
            if (text == line.text)
                return false;
            line.text = text;
            classify(line);
            return true;
        }
        // After the last non-blank line of the section.
        int at = ini.sectionEnd(header);
        while (at - 1 > header && ini.lines()[size_t(at - 1)].kind == Line::Other
               && trimBlanks(CodePage::fromAnsi(ini.lines()[size_t(at - 1)].text)).isEmpty())
            --at;
        ini.insert(at, IniFile::makeLine(key1 + u'=' + value));
        return true;
    });
}

bool DeletePrivateProfileKey(const QString &section, const QString &key, const QString &fileName)
{
    const QString section1 = trimBlanks(section);
    const QString key1 = trimBlanks(key);
    return editFile(fileName, [section1, key1](IniFile &ini) {
        const int header = ini.findSection(section1);
        if (header < 0)
            return false;
        const int k = ini.findKey(header, key1);
        if (k < 0)
            return false;
        ini.edit().erase(ini.edit().begin() + k);
        return true;
    });
}

bool DeletePrivateProfileSection(const QString &section, const QString &fileName)
{
    const QString section1 = trimBlanks(section);
    return editFile(fileName, [section1](IniFile &ini) {
        const int header = ini.findSection(section1);
        if (header < 0)
            return false;
        const int end = ini.sectionEnd(header);
        ini.edit().erase(ini.edit().begin() + header, ini.edit().begin() + end);
        return true;
    });
}

QStringList GetPrivateProfileSectionNames(const QString &fileName)
{
    QStringList names;
    IniFile local(fileName);
    const IniFile *ini = readable(fileName, local);
    if (!ini)
        return names;
    for (const Line &l : ini->lines()) {
        if (l.kind == Line::Section)
            names << l.name;
    }
    return names;
}

QStringList GetPrivateProfileKeys(const QString &section, const QString &fileName)
{
    QStringList keys;
    IniFile local(fileName);
    const IniFile *ini = readable(fileName, local);
    if (!ini)
        return keys;
    const int header = ini->findSection(section);
    if (header < 0)
        return keys;
    for (int i = header + 1; i < ini->sectionEnd(header); ++i) {
        if (ini->lines()[size_t(i)].kind == Line::Key)
            keys << ini->lines()[size_t(i)].name;
    }
    return keys;
}

QStringList GetPrivateProfileSection(const QString &section, const QString &fileName)
{
    QStringList out;
    IniFile local(fileName);
    const IniFile *ini = readable(fileName, local);
    if (!ini)
        return out;
    const int header = ini->findSection(section);
    if (header < 0)
        return out;
    for (int i = header + 1; i < ini->sectionEnd(header); ++i) {
        if (ini->lines()[size_t(i)].kind == Line::Key)
            out << trimBlanks(CodePage::fromAnsi(ini->lines()[size_t(i)].text));
    }
    return out;
}

bool WritePrivateProfileSection(const QString &section, const QStringList &lines, const QString &fileName)
{
    const QString section1 = trimBlanks(section);
    return editFile(fileName, [section1, lines](IniFile &ini) {
        int header = ini.findSection(section1);
        if (header < 0) {
            ini.insert(int(ini.lines().size()), IniFile::makeLine(u'[' + section1 + u']'));
            header = int(ini.lines().size()) - 1;
        } else {
            const int end = ini.sectionEnd(header);
            ini.edit().erase(ini.edit().begin() + header + 1, ini.edit().begin() + end);
        }
        int at = header + 1;
        for (const QString &l : lines)
            ini.insert(at++, IniFile::makeLine(l));
        return true;
    });
}

WriteScope::WriteScope()
{
    if (!t_batch)
        t_batch = new Batch;
    ++t_batch->depth;
}

WriteScope::~WriteScope()
{
    if (t_batch->depth == 1)
        (void)commit();  // what could not be written stays for the next commit
    if (--t_batch->depth == 0) {
        delete t_batch;
        t_batch = nullptr;
    }
}

bool WriteScope::commit()
{
    if (t_batch->depth > 1)
        return true;
    bool written = true;
    for (auto it = t_batch->files.begin(); it != t_batch->files.end();) {
        // The edits made again over the file as it is now: what another program wrote meanwhile
        // stays.
        IniFile now(it->first);
        bool changed = false;
        bool ok = now.load();
        if (ok) {
            for (const Edit &edit : it->second.edits)
                changed = edit(now) || changed;
            ok = !changed || now.save();
        }
        if (ok) {
            it = t_batch->files.erase(it);
        } else {
            written = false;
            ++it;
        }
    }
    return written;
}

quint64 writeCount()
{
    return g_writes.load(std::memory_order_relaxed);
}

} // namespace Profile
