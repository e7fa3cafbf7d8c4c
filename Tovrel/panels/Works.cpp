#include "Tovrel/panels/Works.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace Works {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

QString word(bool value)
{
    return value ? kTrue : kFalse;
}

// The leading number of a text as Val reads it, rounded to a whole 32-bit number; error 6
// (overflow) outside that range.
qint32 flagsValue(const QString &text)
{
    const double v = Vb::Val(text);
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Vb::raise(6, QStringLiteral("Overflow"));
    return qint32(r);
}

void makeHidden(const QString &file)
{
    Files::SetAttr(file, Files::vbHidden);
}

void clearAttributes(const QString &file)
{
    Files::SetAttr(file, 0);
}

void writeWhole(const QString &file, const QByteArray &bytes)
{
    QString error;
    if (!AtomicFile::writeFile(WinPath::toNative(file), bytes, &error))
        Vb::raise(75, QStringLiteral("Path/File access error: ") + error);
    makeHidden(file);
}

void removeFile(const QString &file)
{
    const QString native = WinPath::toNative(file);
    clearAttributes(file);
    QFile::setPermissions(native, QFile::permissions(native) | QFileDevice::WriteOwner);
    if (!QFile::remove(native) && QFileInfo::exists(native))
        Vb::raise(75, QStringLiteral("Path/File access error"));
}

} // namespace

QString fileOf(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder) + kFileName;
}

bool BooleanWord(const QString &w)
{
    return w == u"Правильно" || w == kTrue || w == u"1" || w == u"Истина";
}

void SplitStarList(const QString &list, QString &first, QStringList &coll, QString &separator, bool allToColl)
{
    coll.clear();
    if (separator.isEmpty())
        separator = QStringLiteral("*");
    qsizetype from = 0;
    bool taken = false;
    for (;;) {
        const qsizetype at = list.indexOf(separator, from, Qt::CaseInsensitive);
        const QString part = at < 0 ? list.mid(from) : list.mid(from, at - from);
        if (allToColl || taken)
            coll.append(part);
        else
            first = part;
        taken = true;
        if (at < 0)
            return;
        from = at + separator.size();
    }
}

void JoinStarList(QString &result, const QString &first, const QStringList &coll, QString &separator)
{
    if (separator.isEmpty())
        separator = QStringLiteral("*");
    result = first;
    for (const QString &s : coll)
        result += separator + s;
}

namespace {

// Fills w field by field, so a failure leaves what was read before it.
void parseInto(const QString &line, WorkEntry &w)
{
    w = WorkEntry{};
    if (line.count(QLatin1Char(' ')) == line.size()) {
        w.Paths = QStringList{QString()};
        w.Template = QStringLiteral("*.*");
        w.ShowSubFolders = true;
        w.TemplateInSubFolders = true;
        return;
    }
    // Six fields; the text after the last "," found (or the whole line) is the sixth.
    QString f[6];
    int n = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(QLatin1Char(','), from);
        if (at < 0 || n == 5) {
            f[5] = line.mid(from);
            if (n == 5 && at >= 0)
                f[5] = line.mid(from, at - from);
            break;
        }
        f[n++] = line.mid(from, at - from);
        from = at + 1;
    }
    // Blanks alone are stripped: a tab belongs to the field.
    for (QString &s : f)
        s = Vb::Trim(s);
    w.Name = f[0];
    QString sep = QStringLiteral("*");
    QString main = f[1];
    const qsizetype q = main.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        QString unused;
        SplitStarList(main.mid(q + 1), unused, w.AddPaths, sep, true);
        main = main.left(q);
    }
    QString first;
    QStringList more;
    SplitStarList(main, first, more, sep, false);
    w.Paths = QStringList{first} + more;
    QString t = f[2];
    t.replace(QLatin1Char('/'), QLatin1Char(','));
    const qsizetype bar = t.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        w.Template = t.left(bar);
        w.AddTemplate = t.mid(bar + 1);
    } else {
        w.Template = t;
    }
    w.ShowSubFolders = BooleanWord(f[4]);
    w.TemplateInSubFolders = BooleanWord(f[5]);
    const qint32 flags = flagsValue(f[3]);
    w.Sort = qint16(flags & 0xFF);
    w.Transparent = (flags & 0x100) != 0;
}

// The work of a line: an unread one, its bytes kept, when the line cannot be read.
WorkEntry readLine(const QByteArray &bytes, Vb::VbError *failure = nullptr)
{
    WorkEntry w;
    try {
        parseInto(CodePage::fromAnsi(bytes), w);
    } catch (const Vb::VbError &e) {
        w.Unread = bytes;
        if (failure)
            *failure = e;
    }
    return w;
}

// An unread work the caller has not changed since it was read.
bool unchangedUnread(const WorkEntry &work)
{
    return !work.Unread.isEmpty() && readLine(work.Unread) == work;
}

} // namespace

WorkEntry ParseWorkLine(const QString &line)
{
    WorkEntry w;
    parseInto(line, w);
    return w;
}

QString BuildWorkLine(const WorkEntry &w)
{
    QString sep = QStringLiteral("*");
    QString paths;
    JoinStarList(paths, w.Path(), w.MorePaths(), sep);
    if (!w.AddPaths.isEmpty()) {
        QString add;
        JoinStarList(add, w.AddPaths.first(), w.AddPaths.mid(1), sep);
        paths += QLatin1Char('?') + add;
    }
    QString templates = QString(w.Template).replace(QLatin1Char(','), QLatin1Char('/'));
    // The right panel's template only where it differs from the main one (case ignored): an
    // empty field reads back as "the same as the main template".
    if (!w.AddTemplate.isEmpty() && !Vb::TextEquals(w.AddTemplate, w.Template))
        templates += QLatin1Char('|') + QString(w.AddTemplate).replace(QLatin1Char(','), QLatin1Char('/'));
    const int flags = (w.Transparent ? 256 : 0) + (w.Sort & 0xFF);
    return w.Name + QLatin1Char(',') + paths + QLatin1Char(',') + templates + QLatin1Char(',') + QString::number(flags) +
           QLatin1Char(',') + word(w.ShowSubFolders) + QLatin1Char(',') + word(w.TemplateInSubFolders);
}

QString UnwritableField(const WorkEntry &w)
{
    if (unchangedUnread(w))
        return {};
    auto has = [](const QString &text, const char *chars) {
        for (const char *c = chars; *c; ++c)
            if (text.contains(QLatin1Char(*c)))
                return true;
        return false;
    };
    auto ansi = [](const QString &text) {
        bool lost = false;
        CodePage::toAnsi(text, &lost);
        return !lost;
    };
    if (has(w.Name, ",\r\n") || !ansi(w.Name))
        return QStringLiteral("имя");
    for (const QStringList *list : {&w.Paths, &w.AddPaths})
        for (const QString &p : *list)
            if (has(p, ",*?\r\n") || !ansi(p))
                return QStringLiteral("путь ") + p;
    // The reader cuts the templates at the first "|", so one in the right panel's template reads back.
    if (has(w.Template, "/|\r\n") || !ansi(w.Template))
        return QStringLiteral("шаблон ") + w.Template;
    if (has(w.AddTemplate, "/\r\n") || !ansi(w.AddTemplate))
        return QStringLiteral("шаблон ") + w.AddTemplate;
    return {};
}

QByteArray WriteWorkLine(const WorkEntry &work)
{
    if (unchangedUnread(work))
        return work.Unread + "\r\n";
    const QString bad = UnwritableField(work);
    if (!bad.isEmpty())
        Vb::raise(5, QStringLiteral("Рабочий каталог \"") + work.Name + QStringLiteral("\" не может быть записан: ") + bad);
    return CodePage::toAnsi(BuildWorkLine(work)) + "\r\n";
}

bool Works_read(const QString &folder, WorkList &works)
{
    works.clear();
    if (folder.isEmpty())
        return false;
    const QString file = fileOf(folder);
    QFile f(WinPath::toNative(file));
    if (!f.exists())
        return true;
    const auto report = [](const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле Works_read ") + QLatin1Char('\n') + QString::number(e.number()) +
                      QLatin1Char(' ') + e.description());
    };
    QByteArray bytes;
    try {
        if (!f.open(QIODevice::ReadOnly))
            Vb::raise(75, QStringLiteral("Path/File access error"));
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            Vb::raise(57, QStringLiteral("Device I/O error"));
    } catch (const Vb::VbError &e) {
        report(e);
        return false;
    }
    // Lines end in CR LF, a lone CR or a lone LF; a last line without an end counts. Every line
    // is listed, so that a writer of the list never loses one.
    std::optional<Vb::VbError> first;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype at = from;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n')
            ++at;
        Vb::VbError failure(0, QString());
        works.append(readLine(bytes.mid(from, at - from), &failure));
        if (!works.last().Unread.isEmpty() && !first)
            first = failure;
        if (at < bytes.size() && bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        from = at + 1;
    }
    if (first)
        report(*first);
    return true;
}

namespace {

std::function<void(const QString &)> &writtenHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void written(const QString &folder)
{
    if (writtenHook())
        writtenHook()(folder);
}

} // namespace

void setWrittenHook(std::function<void(const QString &folder)> hook)
{
    writtenHook() = std::move(hook);
}

void WorksWrite(const QString &folder, const WorkList &works)
{
    const QString file = fileOf(folder);
    // Only an existing list is rewritten: new works are appended (WorksAppend).
    if (!QFileInfo::exists(WinPath::toNative(file)))
        return;
    if (works.isEmpty()) {
        removeFile(file);
        written(folder);
        return;
    }
    QByteArray bytes;
    for (const WorkEntry &w : works)
        bytes += WriteWorkLine(w);
    writeWhole(file, bytes);
    written(folder);
}

void WorksAppend(const QString &folder, const WorkList &works)
{
    const QString file = fileOf(folder);
    QByteArray bytes;
    QFile old(WinPath::toNative(file));
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            Vb::raise(75, QStringLiteral("Path/File access error"));
        bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            Vb::raise(57, QStringLiteral("Device I/O error"));
        old.close();
        // A last line without its end gets one: the new works begin lines of their own.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
    }
    // The old lines and the new in one replacement, so that a write failing halfway leaves the
    // file as it was.
    for (const WorkEntry &w : works)
        bytes += WriteWorkLine(w);
    writeWhole(file, bytes);
    written(folder);
}

void WorksDeleteAt(const QString &folder, WorkList &works, qint32 index)
{
    if (works.isEmpty())
        return;
    const QString file = fileOf(folder);
    if (index == 1 && works.size() == 1) {
        removeFile(file);
        works.clear();
        written(folder);
        return;
    }
    if (index < 1 || index > works.size())
        Vb::raise(9, QStringLiteral("Subscript out of range"));
    QByteArray bytes;
    for (qint32 i = 1; i <= works.size(); ++i)
        if (i != index)
            bytes += WriteWorkLine(works.at(i - 1));
    clearAttributes(file);
    writeWhole(file, bytes);
    works[index - 1].Name.clear();
    written(folder);
}

qint32 FindWork(const WorkList &works, const QString &name, const QString &path)
{
    for (qint32 i = 0; i < works.size(); ++i)
        if (Vb::TextEquals(works.at(i).Name, name) && Vb::TextEquals(works.at(i).Path(), path))
            return i + 1;
    return 0;
}

} // namespace Works
