#include "Tovrel/finished/DiskMove.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/Trash.h"
#include "Tovrel/finished/TreeCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskMove {

namespace {

QByteArray enc(const QString &s)
{
    return QFile::encodeName(s);
}

bool present(const QString &native, struct stat *st = nullptr)
{
    struct stat local;
    return ::lstat(enc(native).constData(), st ? st : &local) == 0;
}

// The device of the object, or of the nearest folder above it that exists.
dev_t deviceOf(QString native)
{
    struct stat st;
    while (::lstat(enc(native).constData(), &st) != 0) {
        const QString up = QFileInfo(native).absolutePath();
        if (up == native)
            return 0;
        native = up;
    }
    return st.st_dev;
}

QString nameOf(const QString &native)
{
    return WinPath::nameFromNative(QFileInfo(native).fileName());
}

bool renamed(const QString &from, const QString &to)
{
    return ::renameat2(AT_FDCWD, enc(from).constData(), AT_FDCWD, enc(to).constData(), RENAME_NOREPLACE) == 0;
}

// One step of a merge, as it is taken back.
struct Step {
    // Placed: the merge of from (source) staged at info is whole in to; nothing to take back.
    // Kept: a file of the source (from) the user kept from replacing its target (to); it stays.
    enum Kind { Renamed, Trashed, MadeFolder, Placed, Kept } kind;
    QString from, to, info;
};

// Takes the steps back, the last first; false when one could not be. A step noted before it was
// done and never done fails here harmlessly: what it would return is not there.
bool undoSteps(const QList<Step> &steps)
{
    bool ok = true;
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        switch (it->kind) {
        case Step::Renamed: ok &= renamed(it->to, it->from); break;
        case Step::Trashed:
            ok &= renamed(it->from, it->to);
            QFile::remove(it->info);
            break;
        case Step::MadeFolder: ::rmdir(enc(it->to).constData()); break;
        case Step::Placed:
        case Step::Kept: break;
        }
    }
    return ok;
}

// The steps' log: a line a step, its kind and its paths percent-encoded between tabs.
QByteArray logLine(const Step &s)
{
    static const char kinds[] = {'R', 'T', 'M', 'P', 'K'};
    return QByteArray(1, kinds[s.kind]) + '\t' + s.from.toUtf8().toPercentEncoding() + '\t' + s.to.toUtf8().toPercentEncoding() +
           '\t' + s.info.toUtf8().toPercentEncoding() + '\n';
}

// A path with no "." or ".." part, no doubled or trailing slash.
bool plainPath(const QString &native)
{
    return native.startsWith(u'/') && QDir::cleanPath(native) == native && !native.contains(u'\0');
}

bool atOrUnder(const QString &native, const QString &base)
{
    return native == base || native.startsWith(base + u'/');
}

// A file of a Trash's files folder and its info file: <trash>/files/<name>, <trash>/info/<name>.trashinfo.
bool trashPair(const QString &files, const QString &info)
{
    const QFileInfo f(files);
    const QString folder = f.absolutePath();
    if (!folder.endsWith(QStringLiteral("/files")) || f.fileName().isEmpty())
        return false;
    const QString trash = folder.left(folder.size() - 6);
    const QString trashName = QFileInfo(trash).fileName();
    return (trashName == QLatin1String("Trash") || trashName.startsWith(QLatin1String(".Trash"))) &&
           info == trash + QStringLiteral("/info/") + f.fileName() + QStringLiteral(".trashinfo");
}

// Whether a step is one the merge would write: its paths plain, a renamed entry from the
// stage to the same place below the target, a replaced file from below the target into a
// Trash, a folder made below the target, the placed merge itself.
bool fits(const Step &s, const Merge &m)
{
    if (!plainPath(s.to) || !atOrUnder(s.to, m.target) || (!s.from.isEmpty() && !plainPath(s.from)))
        return false;
    switch (s.kind) {
    case Step::Renamed:
        return s.info.isEmpty() && atOrUnder(s.from, m.stage) && s.from.mid(m.stage.size()) == s.to.mid(m.target.size());
    case Step::Trashed: return s.to != m.target && plainPath(s.info) && trashPair(s.from, s.info);
    case Step::MadeFolder: return s.from.isEmpty() && s.info.isEmpty() && s.to != m.target;
    case Step::Placed: return s.from == m.source && s.to == m.target && s.info == m.stage;
    case Step::Kept:
        return s.info.isEmpty() && plainPath(s.from) && atOrUnder(s.from, m.source) &&
               s.from.mid(m.source.size()) == s.to.mid(m.target.size());
    }
    return false;
}

// The steps of the log, each fitting one of the merges; a line that does not is left out,
// told in dropped.
QList<Step> readLog(const QString &file, const QList<Merge> &merges, QStringList *dropped)
{
    QFile f(file);
    QList<Step> steps;
    if (!f.open(QIODevice::ReadOnly))
        return steps;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> part = line.split('\t');
        const int kind = part.size() == 4 && part[0].size() == 1 ? int(QByteArray("RTMPK").indexOf(part[0][0])) : -1;
        const auto text = [](const QByteArray &b) { return QString::fromUtf8(QByteArray::fromPercentEncoding(b)); };
        const Step step = kind < 0 ? Step{} : Step{Step::Kind(kind), text(part[1]), text(part[2]), text(part[3])};
        bool known = false;
        for (const Merge &m : merges)
            known |= kind >= 0 && fits(step, m);
        if (known)
            steps << step;
        else if (dropped)
            *dropped << QString::fromUtf8(line);
    }
    return steps;
}

// Places a staged tree into the target, each step noted (and, with a log, written down before it
// is taken) so that all can be taken back, also at the next start.
class Placer {
public:
    Placer(const QString &source, const QString &stage, const QString &target, Clash clash, const QString &log)
        : m_source(source), m_stage(stage), m_target(target), m_clash(clash), m_log(log)
    {
        if (!m_log.fileName().isEmpty() && !m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            why = QStringLiteral("не удалось записать журнал перемещения: %1").arg(m_log.errorString());
    }
    ~Placer()
    {
        if (m_log.isOpen()) {
            m_log.close();
            m_log.remove();
        }
    }

    bool place(const QString &from, const QString &to)
    {
        struct stat ts, fs;
        if (!present(to, &ts)) {
            if (errno != ENOENT)
                return fail(to, errno);
            if (!makeParents(QFileInfo(to).absolutePath()))
                return false;
            if (!note({Step::Renamed, from, to, {}}))
                return false;
            if (!renamed(from, to))
                return fail(to, errno);
            return true;
        }
        if (!present(from, &fs))
            return fail(from, errno);
        if (S_ISDIR(fs.st_mode) && S_ISDIR(ts.st_mode)) {
            const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &name : names)
                if (!place(from + u'/' + name, to + u'/' + name))
                    return false;
            return true;
        }
        if (S_ISDIR(fs.st_mode) || S_ISDIR(ts.st_mode)) {
            why = QStringLiteral("«%1»: на его месте уже есть объект другого вида").arg(nameOf(to));
            return false;
        }
        if (m_clash == Clash::Ask && !replaceAllowed(from, to)) {
            if (cancelled)
                return false;
            // Declined: this file stays where it was, the rest goes on; the log says so, so that a
            // removal of the source finished at the next start leaves it.
            const QString relative = from.mid(m_stage.size());
            if (!note({Step::Kept, m_source + relative, to, {}}))
                return false;
            m_declined << relative;
            why.clear();
            return true;
        }
        const Trash::Entry old = Trash::put(to);
        if (!old.ok) {
            why = QStringLiteral("«%1» не удалось отправить в корзину: %2").arg(nameOf(to), old.error);
            return false;
        }
        // The file is in the Trash already: its step is kept to be taken back even when its line
        // is refused.
        if (!note({Step::Trashed, old.filesPath, to, old.infoPath}, true) || !note({Step::Renamed, from, to, {}}))
            return false;
        if (!renamed(from, to))
            return fail(to, errno);
        return true;
    }

    // False when a log was asked for and cannot be written: nothing may be placed.
    bool ready() const { return m_log.fileName().isEmpty() || m_log.isOpen(); }

    // Written down once everything is placed: from here on the merge is finished, never taken
    // back, also at the next start.
    bool placed() { return note({Step::Placed, m_source, m_target, m_stage}); }

    // Takes every step back, the last first; false when one could not be.
    bool undo()
    {
        const bool ok = undoSteps(m_steps);
        m_steps.clear();
        return ok;
    }

    // The files the user kept from replacing, relative to the staged tree ("/name" under it).
    const QStringList &declined() const { return m_declined; }

    QString why;
    bool cancelled = false;

private:
    // Writes the step down before it is taken (taken: just after); false when the log refused
    // it, and then a step not yet taken is not to be taken.
    bool note(const Step &step, bool taken = false)
    {
        if (taken)
            m_steps << step;
        if (m_log.isOpen()) {
            const QByteArray line = logLine(step);
            if (m_log.write(line) != line.size()) {
                why = QStringLiteral("не удалось записать журнал перемещения: %1").arg(m_log.errorString());
                return false;
            }
        }
        if (!taken && step.kind != Step::Placed)
            m_steps << step;
        return true;
    }

    bool fail(const QString &native, int error)
    {
        why = QStringLiteral("«%1»: %2").arg(nameOf(native), TreeCopy::reason(error));
        return false;
    }

    bool makeParents(const QString &folder)
    {
        if (present(folder))
            return true;
        if (!makeParents(QFileInfo(folder).absolutePath()))
            return false;
        if (!note({Step::MadeFolder, {}, folder, {}}))
            return false;
        if (::mkdir(enc(folder).constData(), 0755) != 0)
            return fail(folder, errno);
        return true;
    }

    // The user's word on replacing a file of the target (the source named as it lies now).
    bool replaceAllowed(const QString &from, const QString &to)
    {
        const QString original = WinPath::fromNative(m_source + from.mid(m_stage.size()));
        const QString target = WinPath::fromNative(to);
        const QString prompt = QStringLiteral("Эта папка уже содержит файл \"%1\".\n\nЗаменить имеющийся файл\n%2\nфайлом\n%3?")
                                   .arg(nameOf(to), target, original);
        const int a = Boxes::MsgBox(prompt, Boxes::vbYesNoCancel | Boxes::vbQuestion, QStringLiteral("Подтверждение замены файла"));
        if (a == Boxes::vbYes)
            return true;
        cancelled = a != Boxes::vbNo;
        why = cancelled ? QStringLiteral("отменено") : QStringLiteral("файл «%1» не заменён").arg(nameOf(to));
        return false;
    }

    QString m_source, m_stage, m_target;
    Clash m_clash;
    QFile m_log;
    QList<Step> m_steps;
    QStringList m_declined;
};

void removeTreeBelow(const QString &root, const QStringList &kept, const QString &relative)
{
    const QString path = root + relative;
    struct stat st;
    if (!present(path, &st))
        return;
    if (!S_ISDIR(st.st_mode)) {
        if (!kept.contains(relative))
            ::unlink(enc(path).constData());
        return;
    }
    for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removeTreeBelow(root, kept, relative + u'/' + name);
    ::rmdir(enc(path).constData());  // stays when it holds a kept file
}

bool hiddenOrSystem(const QString &native)
{
    try {
        return Files::GetAttr(WinPath::fromNative(native)) & (Files::vbHidden | Files::vbSystem);
    } catch (const Vb::VbError &) {
        return true;
    }
}

// A copy that did not complete: stopped by the user, or why it failed.
Result refused(Result r, const QString &native)
{
    r.cancelled = r.why == TreeCopy::kStopped;
    if (!r.cancelled)
        r.why = QStringLiteral("«%1»: %2").arg(nameOf(native), r.why);
    return r;
}

// A rename of from to the free place to (same device), the missing folders above it made
// first; nothing when something is at to (a merge); false with why set when it failed, and then
// the folders it made are gone again.
std::optional<bool> renamedToNothing(const QString &from, const QString &to, QString &why)
{
    if (present(to) || errno != ENOENT)
        return std::nullopt;
    QStringList made;
    for (QString up = QFileInfo(to).absolutePath(); !present(up); up = QFileInfo(up).absolutePath()) {
        if (errno != ENOENT || up == QFileInfo(up).absolutePath())
            break;
        made.prepend(up);
    }
    int error = 0;
    QString failed = to;
    for (const QString &folder : made)
        if (::mkdir(enc(folder).constData(), 0755) != 0) {
            error = errno;
            failed = folder;
            break;
        }
    if (!error && renamed(from, to))
        return true;
    if (!error)
        error = errno;
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        ::rmdir(enc(*it).constData());
    // Another object took the place meanwhile: it is merged with as any other.
    if (error == EEXIST && present(to))
        return std::nullopt;
    why = QStringLiteral("«%1»: %2").arg(nameOf(failed), TreeCopy::reason(error));
    return false;
}

} // namespace

void removeTreeExcept(const QString &root, const QStringList &kept) { removeTreeBelow(root, kept, QString()); }

QString stageOf(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".merge~");
}

TakenBack takeBack(const QString &logFile, const QList<Merge> &merges)
{
    TakenBack out;
    if (!QFileInfo::exists(logFile))
        return out;
    out.found = true;
    const QList<Step> steps = readLog(logFile, merges, &out.dropped);
    // A merge written down as placed is whole in its target: it is finished, not taken back.
    bool placed = false;
    for (const Step &s : steps)
        if (s.kind == Step::Placed) {
            placed = true;
            out.placed = Merge{s.from, s.info, s.to};
        }
    for (const Step &s : steps)
        if (placed && s.kind == Step::Kept && atOrUnder(s.from, out.placed.source))
            out.kept << s.from.mid(out.placed.source.size());
    if (!placed)
        undoSteps(steps);
    QFile::remove(logFile);
    return out;
}

bool oneRename(const QString &source, const QString &target)
{
    return oneRenameNative(WinPath::toNative(source), WinPath::toNative(target));
}

bool oneRenameNative(const QString &from, const QString &to)
{
    return present(from) && !present(to) && errno == ENOENT && deviceOf(from) == deviceOf(QFileInfo(to).absolutePath());
}

Result transfer(const QString &source, const QString &target, Mode mode, Clash clash, const std::function<bool()> &keepGoing,
                const QString &logFile)
{
    return transferNative(WinPath::toNative(source), WinPath::toNative(target), mode, clash, keepGoing, logFile);
}

Result transferNative(const QString &from, const QString &to, Mode mode, Clash clash, const std::function<bool()> &keepGoing,
                      const QString &logFile)
{
    Result r;
    struct stat st;
    if (!present(from, &st)) {
        r.why = QStringLiteral("«%1»: нет на месте").arg(nameOf(from));
        return r;
    }
    const bool folder = S_ISDIR(st.st_mode);
    const bool sameDevice = deviceOf(from) == deviceOf(QFileInfo(to).absolutePath());
    QString stage = from;
    if (mode == Mode::Copy || !sameDevice) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!present(to)) {
            // A whole copy takes its name only when complete.
            if (!TreeCopy::copyTree(from, to, mode == Mode::Move, &r.why, keepGoing))
                return refused(r, from);
            if (mode == Mode::Move)
                TreeCopy::removeTree(from);
            r.done = true;
            return r;
        }
        stage = stageOf(to);
        TreeCopy::removeTree(stage);
        if (!TreeCopy::copyTree(from, stage, mode == Mode::Move, &r.why, keepGoing))
            return refused(r, from);
    }
    if (stage == from) {
        // On one device to a place where nothing is: one rename, with the folders above the
        // place made for it and taken away again when it fails. The journal of the move tells
        // where the object went; nothing is staged, so there is no step to write down.
        if (const std::optional<bool> moved = renamedToNothing(from, to, r.why)) {
            r.done = r.renamed = *moved;
            return r;
        }
    }
    QStringList declined;
    {
        Placer placer(from, stage, to, clash, logFile);
        const bool placed = placer.ready() && placer.place(stage, to) && placer.placed();
        declined = placer.declined();
        if (!placed) {
            r.undoFailed = !placer.undo();
            if (stage != from)
                TreeCopy::removeTree(stage);
            r.cancelled = placer.cancelled;
            r.why = placer.why;
            return r;
        }
        // Placed whole and written down so: a source cut short while it goes is finished at the
        // next start. The log goes after it.
        if (mode == Mode::Move && stage != from && !declined.contains(QString()))
            removeTreeExcept(from, declined);
    }
    if (stage != from)
        TreeCopy::removeTree(stage);  // what is left of it: empty folders, declined copies
    if (declined.contains(QString())) {
        // The object itself is a file the user kept from replacing: nothing moved.
        r.why = QStringLiteral("файл «%1» не заменён").arg(nameOf(to));
        return r;
    }
    if (mode == Mode::Move && stage == from && folder && present(from) && !hiddenOrSystem(from) && declined.isEmpty())
        Trash::put(from);
    r.done = true;
    r.keptBack = !declined.isEmpty();
    return r;
}

} // namespace DiskMove
