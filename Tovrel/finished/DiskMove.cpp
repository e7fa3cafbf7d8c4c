#include "Tovrel/finished/DiskMove.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/Trash.h"
#include "Tovrel/finished/TreeCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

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

// Places a staged tree into the target, each step noted so that all can be taken back.
class Placer {
public:
    Placer(const QString &source, const QString &stage, Clash clash) : m_source(source), m_stage(stage), m_clash(clash) {}

    bool place(const QString &from, const QString &to)
    {
        struct stat ts, fs;
        if (!present(to, &ts)) {
            if (errno != ENOENT)
                return fail(to, errno);
            if (!makeParents(QFileInfo(to).absolutePath()))
                return false;
            if (!renamed(from, to))
                return fail(to, errno);
            m_steps << Step{Step::Renamed, from, to, {}};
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
        if (m_clash == Clash::Ask && !replaceAllowed(from, to))
            return false;
        const Trash::Entry old = Trash::put(to);
        if (!old.ok) {
            why = QStringLiteral("«%1» не удалось отправить в корзину: %2").arg(nameOf(to), old.error);
            return false;
        }
        m_steps << Step{Step::Trashed, old.filesPath, to, old.infoPath};
        if (!renamed(from, to))
            return fail(to, errno);
        m_steps << Step{Step::Renamed, from, to, {}};
        return true;
    }

    // Takes every step back, the last first; false when one could not be.
    bool undo()
    {
        bool ok = true;
        for (auto it = m_steps.crbegin(); it != m_steps.crend(); ++it) {
            switch (it->kind) {
            case Step::Renamed: ok &= renamed(it->to, it->from); break;
            case Step::Trashed:
                ok &= renamed(it->from, it->to);
                QFile::remove(it->info);
                break;
            case Step::MadeFolder: ::rmdir(enc(it->to).constData()); break;
            }
        }
        m_steps.clear();
        return ok;
    }

    QString why;
    bool cancelled = false;

private:
    struct Step {
        enum Kind { Renamed, Trashed, MadeFolder } kind;
        QString from, to, info;
    };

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
        if (::mkdir(enc(folder).constData(), 0755) != 0)
            return fail(folder, errno);
        m_steps << Step{Step::MadeFolder, {}, folder, {}};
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

    QString m_source, m_stage;
    Clash m_clash;
    QList<Step> m_steps;
};

bool hiddenOrSystem(const QString &native)
{
    try {
        return Files::GetAttr(WinPath::fromNative(native)) & (Files::vbHidden | Files::vbSystem);
    } catch (...) {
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

} // namespace

QString stageOf(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".merge~");
}

Result transfer(const QString &source, const QString &target, Mode mode, Clash clash, const std::function<bool()> &keepGoing)
{
    Result r;
    const QString from = WinPath::toNative(source), to = WinPath::toNative(target);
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
    Placer placer(from, stage, clash);
    if (!placer.place(stage, to)) {
        r.undoFailed = !placer.undo();
        if (stage != from)
            TreeCopy::removeTree(stage);
        r.cancelled = placer.cancelled;
        r.why = placer.why;
        return r;
    }
    if (stage != from)
        TreeCopy::removeTree(stage);  // what is left of it: empty folders
    if (mode == Mode::Move && present(from)) {
        if (stage != from)
            TreeCopy::removeTree(from);
        else if (folder && !hiddenOrSystem(from))
            Trash::put(from);
    }
    r.done = true;
    return r;
}

} // namespace DiskMove
