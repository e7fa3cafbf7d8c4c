#include "Tovrel/dialogs/FileSearch.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/FindMask.h"
#include "Tovrel/projects/PackageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Dialogs {

namespace {

constexpr int errPermissionDenied = 70;

// Thrown to leave the rest of one folder.
struct SkipFolder {};

QByteArray readHead(const QString &windowsFile, qint64 limit)
{
    QFile f(WinPath::toNative(windowsFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

} // namespace

FileSearch::FileSearch()
    : options([] { return FindOptions{}; }),
      readWorkNames(&FileSearch::worksOf),
      readRelativeNames(&FileSearch::relativesOf),
      readPlanTitle(&FileSearch::planTitle),
      readPackageName(&FileSearch::packageName)
{
}

QStringList FileSearch::worksOf(const QString &folder)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    QFile f(WinPath::toNative(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("work.lst")));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        const int comma = line.indexOf(',');
        out << CodePage::fromAnsi(comma < 0 ? line : line.left(comma));
    }
    return out;
}

QStringList FileSearch::relativesOf(const QString &folder)
{
    QStringList out;
    const QByteArray bytes =
        readHead(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Relatives.dat"), 16 * 1024 * 1024);
    if (!bytes.startsWith("RLTV"))
        return out;
    QList<Relative> partial;
    const QList<Relative> links = Relatives::Decode(bytes, &partial);
    for (const Relative &r : (links.isEmpty() ? partial : links))
        out << r.Name;
    return out;
}

QString FileSearch::planTitle(const QString &file)
{
    const QByteArray b = readHead(file, 1 << 20);
    if (b.size() < 26 || !b.startsWith("SPRJ"))
        return {};
    auto u16 = [&](int at) { return at + 2 <= b.size() ? int(quint8(b[at])) | (int(quint8(b[at + 1])) << 8) : -1; };
    auto u32 = [&](int at) {
        if (at + 4 > b.size())
            return qint64(-1);
        qint64 v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | quint8(b[at + k]);
        return v;
    };
    if (u16(4) <= 1 || u16(6) == 0)
        return {};
    int at = 8;
    const qint64 skip = u32(at + 12);
    if (skip < 0)
        return {};
    at += 16 + int(skip) + 8;
    const int len = u16(at);
    if (len <= 0 || at + 2 + len > b.size())
        return {};
    return CodePage::fromAnsi(b.mid(at + 2, len));
}

QString FileSearch::packageName(const QString &file)
{
    QString name;
    QString comments;
    int headerLength = 0;
    Pkg::ReadPackageHeader(file, name, comments, headerLength);
    return name;
}

void FileSearch::status(int panel, const QString &text)
{
    if (onStatus)
        onStatus(panel, text);
}

bool FileSearch::stopCheck(qint32 HitCount)
{
    if (!m_stopSearch)
        return false;
    status(2, QStringLiteral("Прервано. Найдено ") + QString::number(HitCount));
    status(1, {});
    m_searching = false;
    return true;
}

void FileSearch::hit(const FindHit &h, qint32 &HitCount)
{
    ++HitCount;
    m_hitCount = HitCount;
    if (onHit)
        onHit(h);
    status(2, QStringLiteral("Идёт поиск. Найдено ") + QString::number(HitCount));
}

void FileSearch::run(const QString &Template, const QString &Path)
{
    m_stopSearch = false;
    m_hitCount = 0;
    m_start = Path;
    status(2, QStringLiteral("Идёт поиск"));
    m_searching = true;
    qint32 count = 0;
    Find(Template, Path, count);
    m_hitCount = count;
    if (!m_stopSearch) {
        status(2, QStringLiteral("Завершено. Найдено ") + QString::number(count));
        status(1, {});
    }
    m_searching = false;
}

void FileSearch::Find(const QString &Template, const QString &Path, qint32 &HitCount)
{
    if (!m_searching)
        return;
    cQuenta &q = cQuenta::instance();
    QString folder = Path;
    if (folder.size() == 2 && folder.at(1) == u':')
        folder += u'\\';
    if (!Fso::FolderExists(folder)) {
        m_searching = false;
        return;
    }
    if (stopCheck(HitCount))
        return;
    status(1, q.Rel_Path(Path, m_start));
    const QString mask = Template.toLower();
    const QString base = q.PathAndSlash(Path);

    // Runs one step; false when the rest of the folder is to be skipped.
    auto guarded = [&](const std::function<void()> &step) -> bool {
        try {
            step();
            return true;
        } catch (const SkipFolder &) {
            return false;
        } catch (const Vb::VbError &e) {
            if (e.number() == errPermissionDenied)
                return false;
            const int answer = Boxes::MsgBox(
                QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(" в пп frmFind.find") +
                    u'\n' + e.description() + u'\n' + QStringLiteral("Продолжить поиск в папке ") + u'\n' + Path +
                    u'\n' + QStringLiteral(" ?"),
                Boxes::vbYesNo | Boxes::vbCritical);
            return answer == Boxes::vbYes;
        }
    };

    const QString native = WinPath::toNative(folder);
    QStringList files;
    QStringList dirs;
    bool stopped = false;
    if (!guarded([&] {
            const QFileInfo info(native);
            if (!info.isReadable() || !info.isExecutable())
                throw Vb::VbError(errPermissionDenied, QStringLiteral("Permission denied"));
            QDir dir(native);
            const QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
            files = dir.entryList(QDir::Files | common, QDir::Unsorted);
            dirs = dir.entryList(QDir::Dirs | QDir::NoSymLinks | common, QDir::Unsorted);
        }))
        return;
    for (QString &n : files)
        n = WinPath::nameFromNative(n);
    for (QString &n : dirs)
        n = WinPath::nameFromNative(n);

    FindOptions opt = options();
    // Files.
    if (opt.files) {
        for (const QString &name : files) {
            Vb::DoEvents();
            if (stopCheck(HitCount))
                return;
            if (!guarded([&] {
                    if (IsMask(name.toLower(), mask)) {
                        FindHit h;
                        h.kind = QStringLiteral("File");
                        h.name = q.file_name(name);
                        h.type = q.Ext_file(name);
                        h.path = base + name;
                        hit(h, HitCount);
                    }
                }))
                return;
            if (!m_searching)
                return;
        }
    }
    // Works, relatives, plans, packages: the folder's own files.
    auto listed = [&](const QString &kind, const QStringList &names) {
        for (int i = 0; i < names.size(); ++i) {
            if (stopCheck(HitCount)) {
                stopped = true;
                return;
            }
            if (IsMask(names.at(i).toLower(), mask))
                hit({kind, names.at(i), {}, Path, QString::number(i + 1)}, HitCount);
        }
    };
    if (opt.works && !guarded([&] { listed(QStringLiteral("Work"), readWorkNames(Path)); }))
        return;
    if (stopped)
        return;
    if (opt.relatives && !guarded([&] { listed(QStringLiteral("Relative"), readRelativeNames(Path)); }))
        return;
    if (stopped)
        return;
    auto dataFiles = [&](const QString &kind, const QString &pattern,
                         const std::function<QString(const QString &)> &reader) {
        for (const QString &name : files) {
            if (!Vb::MaskMatch(name, pattern))
                continue;
            if (stopCheck(HitCount)) {
                stopped = true;
                return;
            }
            const QString title = reader(base + name);
            if (IsMask(title.toLower(), mask))
                hit({kind, title, {}, Path, name}, HitCount);
        }
    };
    if (opt.plans && !guarded([&] { dataFiles(QStringLiteral("Plans"), QStringLiteral("subprj*.dat"), readPlanTitle); }))
        return;
    if (stopped)
        return;
    if (opt.packages &&
        !guarded([&] { dataFiles(QStringLiteral("Package"), QStringLiteral("package*.dat"), readPackageName); }))
        return;
    if (stopped)
        return;
    // Subfolders, always.
    for (const QString &name : dirs) {
        Vb::DoEvents();
        if (stopCheck(HitCount))
            return;
        opt = options();
        const QString sub = base + name;
        if (!guarded([&] {
                if (opt.folders && IsMask(name.toLower(), mask))
                    hit({QStringLiteral("CloseFold"), name, {}, sub, {}}, HitCount);
            }))
            return;
        Find(Template, sub, HitCount);
    }
}

} // namespace Dialogs
