#include "Tovrel/projects/PackageFile.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

#include <QFile>
#include <QFileInfo>

namespace Pkg {

namespace {

// Reads a text up to its 0; false when the bytes end first (the text so far is kept).
bool readText(const QByteArray &b, int &pos, QString &out)
{
    const int end = b.indexOf('\0', pos);
    if (end < 0) {
        out = CodePage::fromAnsi(b.mid(pos));
        pos = int(b.size());
        return false;
    }
    out = CodePage::fromAnsi(b.mid(pos, end - pos));
    pos = end + 1;
    return true;
}

bool expect12(const QByteArray &b, int &pos)
{
    if (pos >= b.size() || b[pos] != 12)
        return false;
    ++pos;
    return true;
}

// Text as stored: cut at a NUL (it would end the text), in the ANSI code page.
QByteArray ansi(const QString &text)
{
    const int nul = int(text.indexOf(QChar(0)));
    return CodePage::toAnsi(nul < 0 ? text : text.left(nul));
}

} // namespace

PackageFile::Status PackageFile::parse(const QByteArray &b, PackageData &data, int *headerLength)
{
    int pos = 0;
    if (b.size() < 4 || b.left(4) != "SPKG")
        return BadMagic;
    pos = 4;
    for (int i = 0; i < 4; ++i) {
        if (pos >= b.size())
            return BadVersion;
        data.version[i] = quint8(b[pos++]);
        data.versionRead = i + 1;
    }
    if (data.version[0] != 1 || data.version[1] != 0 || data.version[2] != 0 || data.version[3] != 0)
        return BadVersion;
    QString text;
    if (!readText(b, pos, text))
        return Damaged;
    data.title = text;
    data.hasTitle = true;
    if (!expect12(b, pos))
        return Damaged;
    if (!readText(b, pos, text))
        return Damaged;
    data.comments = text;
    data.hasComments = true;
    if (!expect12(b, pos))
        return Damaged;
    if (headerLength)
        *headerLength = pos;
    if (pos + 2 > b.size())
        return Damaged;
    data.selected = qint16(quint8(b[pos]) | (quint8(b[pos + 1]) << 8));
    pos += 2;
    if (!expect12(b, pos))
        return Damaged;
    while (pos < b.size()) {
        FileRecord r;
        QString name;
        if (!readText(b, pos, r.keyword) || !readText(b, pos, name))
            return Damaged;
        if (name.isEmpty())
            return Ok;  // the steps end at the first one without a name
        r.step.name = name;
        for (int k = 1; k <= kValueCount; ++k) {
            QString value;
            const bool whole = readText(b, pos, value);
            if (!whole) {
                data.records.push_back(r);
                return Damaged;
            }
            r.step.v(k) = value;
            r.valuesRead = k;
        }
        data.records.push_back(r);
        if (!expect12(b, pos))
            return Damaged;
    }
    return Ok;
}

namespace {

QByteArray headerImage(const QString &title, const QString &comments, qint16 selected)
{
    QByteArray b("SPKG");
    b.append(char(1)).append(char(0)).append(char(0)).append(char(0));
    b.append(ansi(title)).append('\0').append(char(12));
    b.append(ansi(comments)).append('\0').append(char(12));
    b.append(char(quint16(selected) & 0xFF)).append(char(quint16(selected) >> 8)).append(char(12));
    return b;
}

void appendRecord(QByteArray &b, const QString &keyword, const PackageStep &s)
{
    b.append(ansi(keyword)).append('\0');
    b.append(ansi(s.name)).append('\0');
    for (const QString &v : s.values)
        b.append(ansi(v)).append('\0');
    b.append(char(12));
}

} // namespace

QByteArray PackageFile::build(const QString &title, const QString &comments, qint16 selected,
                              const std::vector<PackageStep> &steps)
{
    QByteArray b = headerImage(title, comments, selected);
    for (const PackageStep &s : steps)
        appendRecord(b, keywordOfKind(s.kind), s);
    return b;
}

QByteArray PackageFile::build(const PackageData &data)
{
    QByteArray b = headerImage(data.title, data.comments, data.selected);
    for (const FileRecord &r : data.records)
        appendRecord(b, r.keyword, r.step);
    return b;
}

PackageFile::Status PackageFile::read(const QString &path, PackageData &data)
{
    const QString native = WinPath::toNative(path);
    QFileInfo fi(native);
    if (!fi.exists() || fi.isDir())
        return Missing;
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        return Unreadable;
    return parse(f.readAll(), data);
}

bool PackageFile::write(const QString &path, const QByteArray &image, QString *error)
{
    const QString native = WinPath::toNative(path);
    const int attrs = Files::nativeAttributes(native);
    if (attrs >= 0 && (attrs & Files::vbReadOnly)) {
        if (error)
            *error = QStringLiteral("Файл только для чтения");
        return false;
    }
    if (!AtomicFile::writeFile(native, image, error))
        return false;
    Files::setNativeAttributes(native, Files::vbHidden);
    return true;
}

QString PackageFile::statusText(Status status)
{
    switch (status) {
    case Ok: return {};
    case Missing: return QStringLiteral("Файл пакета не найден");
    case BadMagic: return QStringLiteral("Файл не является файлом пакета");
    case BadVersion: return QStringLiteral("Неизвестный формат файла пакета");
    case Damaged: return QStringLiteral("Файл пакета повреждён: прочитаны только пункты до места повреждения");
    case Unreadable: return QStringLiteral("Файл пакета не удаётся открыть");
    }
    return {};
}

QString FreePackageFileName(const QString &folder, int &start)
{
    const QString base = cQuenta::instance().PathAndSlash(folder);
    auto exists = [&](const QString &name) { return QFileInfo::exists(WinPath::toNative(base + name)); };
    if (start <= 0) {
        start = 1;
        if (!exists(QStringLiteral("package.dat")))
            return QStringLiteral("package.dat");
    }
    int n = start;
    while (exists(QStringLiteral("package%1.dat").arg(n)))
        ++n;
    start = n + 1;
    return QStringLiteral("package%1.dat").arg(n);
}

namespace {

// The header as far as it reads (headerLength grows with each part read, from 4 once "SPKG" is
// there); true when it reads to its end.
bool readHeader(const QString &file, QString &name, QString &comments, int &headerLength)
{
    QFile f(WinPath::toNative(file));
    if (!f.exists()) {
        name.clear();
        return false;
    }
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(1 << 20);
    if (b.size() < 4 || b.left(4) != "SPKG")
        return false;
    headerLength = 4;
    if (b.size() < 8 || b[4] != 1 || b[5] != 0 || b[6] != 0 || b[7] != 0)
        return false;
    headerLength = 8;
    int pos = 8;
    QString text;
    if (!readText(b, pos, text))
        return false;
    name = text;
    headerLength = pos;
    if (!expect12(b, pos))
        return false;
    headerLength = pos;
    if (!readText(b, pos, text))
        return false;
    comments = text;
    headerLength = pos;
    if (!expect12(b, pos))
        return false;
    headerLength = pos;
    return true;
}

} // namespace

void ReadPackageHeader(const QString &file, QString &name, QString &comments, int &headerLength)
{
    readHeader(file, name, comments, headerLength);
}

bool WritePackageHeader(const QString &newName, const QString &file, bool newComments, QString &target,
                        const QString &comments)
{
    QFile f(WinPath::toNative(file));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray old = f.readAll();
    f.close();
    QString oldName, oldComments;
    int headerLength = 0;
    const bool whole = readHeader(file, oldName, oldComments, headerLength);
    // A file that is no package yet gets the header in front of all it holds; a package header
    // cut short is refused: where its steps begin is not known.
    if (!whole && old.startsWith("SPKG"))
        return false;
    if (target.isEmpty())
        target = file;
    QByteArray b("SPKG");
    b.append(char(1)).append(char(0)).append(char(0)).append(char(0));
    b.append(ansi(newName)).append('\0').append(char(12));
    b.append(ansi(newComments ? comments : oldComments)).append('\0').append(char(12));
    b.append(old.mid(whole ? headerLength : 0));
    return PackageFile::write(target, b);
}

QString PackageNumberPart(const QString &fileName)
{
    if (fileName.size() <= 11)
        return {};
    return fileName.mid(7, fileName.size() - 11);
}

} // namespace Pkg
