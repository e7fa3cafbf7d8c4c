#include "Quenta/ShellLink.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/ByteText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr quint32 kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// {20D04FE0-3AEA-1069-A2D8-08002B30309D}, My Computer.
constexpr unsigned char kMyComputer[16] = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                           0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
constexpr quint32 kVolumeIdAndLocalBasePath = 0x1;
constexpr quint32 kCommonNetworkRelativeLink = 0x2;
constexpr quint32 kEnvBlockSize = 0x314;
constexpr quint32 kComputedFlags = ShellLink::HasLinkTargetIDList | ShellLink::HasLinkInfo | ShellLink::HasName
                                   | ShellLink::HasRelativePath | ShellLink::HasWorkingDir | ShellLink::HasArguments
                                   | ShellLink::HasIconLocation | ShellLink::IsUnicode | ShellLink::HasExpString
                                   | ShellLink::HasExpIcon;

[[noreturn]] void damaged()
{
    Vb::raise(Vb::errInvalidProcedureCall, QStringLiteral("Файл не является ярлыком или повреждён"));
}

// Little-endian reads that refuse to leave the image.
class In {
public:
    explicit In(const QByteArray &b, qsizetype begin = 0, qsizetype end = -1)
        : m_b(b), m_pos(begin), m_end(end < 0 ? b.size() : end)
    {
        if (m_end > b.size() || m_pos > m_end)
            damaged();
    }
    qsizetype pos() const { return m_pos; }
    qsizetype left() const { return m_end - m_pos; }
    void seek(qsizetype p)
    {
        if (p < 0 || p > m_end)
            damaged();
        m_pos = p;
    }
    void need(qsizetype n) const
    {
        if (n < 0 || n > left())
            damaged();
    }
    quint8 u8()
    {
        need(1);
        return quint8(m_b[m_pos++]);
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (quint16(u8()) << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    quint64 u64()
    {
        const quint64 lo = u32();
        return lo | (quint64(u32()) << 32);
    }
    QByteArray bytes(qsizetype n)
    {
        need(n);
        QByteArray out = m_b.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    // A NUL-terminated text in code page 1251.
    QString ansiz()
    {
        const qsizetype k = m_b.indexOf('\0', m_pos);
        if (k < 0 || k >= m_end)
            damaged();
        const QString s = ByteText::fromBytes(m_b.mid(m_pos, k - m_pos));
        m_pos = k + 1;
        return s;
    }
    // A NUL-terminated UTF-16 text.
    QString unicodez()
    {
        QString s;
        for (;;) {
            const quint16 c = u16();
            if (c == 0)
                return s;
            s.append(QChar(c));
        }
    }

private:
    const QByteArray &m_b;
    qsizetype m_pos;
    qsizetype m_end;
};

void put16(QByteArray &o, quint32 v)
{
    o.append(char(v & 0xFF));
    o.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray &o, quint32 v)
{
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}
void put64(QByteArray &o, quint64 v)
{
    put32(o, quint32(v));
    put32(o, quint32(v >> 32));
}
void putAnsiz(QByteArray &o, const QString &s)
{
    o.append(ByteText::toBytes(s));
    o.append('\0');
}
void putUnicodez(QByteArray &o, const QString &s)
{
    for (QChar c : s)
        put16(o, c.unicode());
    put16(o, 0);
}
bool isAnsi(const QString &s)
{
    for (QChar c : s) {
        if (ByteText::toByte(c) < 0)
            return false;
    }
    return true;
}
bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A fixed-size field: text up to its first NUL.
QString ansiField(const QByteArray &b)
{
    const qsizetype k = b.indexOf('\0');
    return ByteText::fromBytes(k < 0 ? b : b.left(k));
}
QString unicodeField(const QByteArray &b)
{
    QString s;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2) {
        const quint16 c = quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8));
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}

QByteArray envBlock(quint32 signature, const QString &text)
{
    QByteArray o;
    put32(o, kEnvBlockSize);
    put32(o, signature);
    QByteArray ansi = ByteText::toBytes(text.left(259));
    ansi.resize(260, '\0');
    o.append(ansi);
    QByteArray wide;
    putUnicodez(wide, text.left(259));
    wide.resize(520, '\0');
    o.append(wide);
    return o;
}

quint64 fileTime(const QDateTime &t)
{
    if (!t.isValid())
        return 0;
    return quint64(t.toMSecsSinceEpoch()) * 10000 + 116444736000000000ULL;
}

// DOS date and time (date in the low word).
quint32 dosDateTime(const QDateTime &utc)
{
    if (!utc.isValid())
        return 0;
    const QDateTime t = utc.toLocalTime();
    const int year = qBound(1980, t.date().year(), 2107);
    const quint32 date = quint32(((year - 1980) << 9) | (t.date().month() << 5) | t.date().day());
    const quint32 time = quint32((t.time().hour() << 11) | (t.time().minute() << 5) | (t.time().second() / 2));
    return date | (time << 16);
}

QStringList components(const QString &path)
{
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    return parts;
}

// The long name of a file system item's extension block, when it has a readable one.
QString longNameOf(const QByteArray &item)
{
    if (item.size() < 4)
        return {};
    In last(item, item.size() - 2);
    const quint16 extOffset = last.u16();
    if (extOffset < 14 || extOffset + 20 > item.size())
        return {};
    In ext(item, extOffset, item.size());
    const quint16 size = ext.u16();
    const quint16 version = ext.u16();
    if (ext.u32() != 0xBEEF0004 || extOffset + size > item.size())
        return {};
    qsizetype nameAt = 0;
    switch (version) {
    case 3: nameAt = 20; break;
    case 7: nameAt = 38; break;
    case 8: nameAt = 42; break;
    case 9: nameAt = 46; break;
    default: return {};
    }
    try {
        In n(item, extOffset + nameAt, extOffset + size);
        const QString s = n.unicodez();
        for (QChar c : s) {
            if (c.unicode() < 0x20 || c == u'\\')
                return {};
        }
        return s;
    } catch (const Vb::VbError &) {
        return {};
    }
}

} // namespace

ShellLink ShellLink::parse(const QByteArray &bytes)
{
    ShellLink l;
    In in(bytes);
    if (in.u32() != kHeaderSize || in.bytes(16) != QByteArray(reinterpret_cast<const char *>(kLinkClsid), 16))
        damaged();
    l.flags = in.u32();
    l.fileAttributes = in.u32();
    l.creationTime = in.u64();
    l.accessTime = in.u64();
    l.writeTime = in.u64();
    l.fileSize = in.u32();
    l.iconIndex = qint32(in.u32());
    l.showCommand = qint32(in.u32());
    l.hotKey = in.u16();
    in.bytes(10);

    if (l.flags & HasLinkTargetIDList) {
        const quint16 size = in.u16();
        const qsizetype end = in.pos() + size;
        in.need(size);
        // Walk the items so that a broken list is found here, not by its readers.
        In items(bytes, in.pos(), end);
        for (;;) {
            const quint16 itemSize = items.u16();
            if (itemSize == 0)
                break;
            if (itemSize < 2)
                damaged();
            items.bytes(itemSize - 2);
        }
        l.idList = bytes.mid(in.pos(), items.pos() - 2 - in.pos());
        in.seek(end);
    }

    if ((l.flags & HasLinkInfo) && !(l.flags & ForceNoLinkInfo)) {
        const qsizetype start = in.pos();
        const quint32 size = in.u32();
        if (size < 0x1C)
            damaged();
        in.need(qsizetype(size) - 4);
        const qsizetype end = start + size;
        In info(bytes, start + 4, end);
        const quint32 headerSize = info.u32();
        const quint32 infoFlags = info.u32();
        const quint32 volumeOffset = info.u32();
        const quint32 baseOffset = info.u32();
        const quint32 netOffset = info.u32();
        const quint32 suffixOffset = info.u32();
        quint32 baseOffsetW = 0, suffixOffsetW = 0;
        if (headerSize >= 0x24) {
            baseOffsetW = info.u32();
            suffixOffsetW = info.u32();
        }
        auto at = [&](quint32 offset) {
            In s(bytes, start, end);
            s.seek(start + offset);
            return s;
        };
        if (infoFlags & kVolumeIdAndLocalBasePath) {
            In v = at(volumeOffset);
            const qsizetype vStart = v.pos();
            v.u32();
            l.driveType = v.u32();
            l.driveSerial = v.u32();
            const quint32 labelOffset = v.u32();
            if (labelOffset == 0x14) {
                const quint32 labelOffsetW = v.u32();
                v.seek(vStart + labelOffsetW);
                l.volumeLabel = v.unicodez();
            } else {
                v.seek(vStart + labelOffset);
                l.volumeLabel = v.ansiz();
            }
            l.localBasePath = baseOffsetW ? at(baseOffsetW).unicodez() : at(baseOffset).ansiz();
        }
        if (infoFlags & kCommonNetworkRelativeLink) {
            In n = at(netOffset);
            const qsizetype nStart = n.pos();
            n.u32();
            const quint32 netFlags = n.u32();
            const quint32 netNameOffset = n.u32();
            const quint32 deviceOffset = n.u32();
            n.u32();
            quint32 netNameOffsetW = 0, deviceOffsetW = 0;
            if (netNameOffset > 0x14) {
                netNameOffsetW = n.u32();
                deviceOffsetW = n.u32();
            }
            In nn(bytes, start, end);
            nn.seek(nStart + (netNameOffsetW ? netNameOffsetW : netNameOffset));
            l.netName = netNameOffsetW ? nn.unicodez() : nn.ansiz();
            if (netFlags & 0x1) {
                nn.seek(nStart + (deviceOffsetW ? deviceOffsetW : deviceOffset));
                l.deviceName = deviceOffsetW ? nn.unicodez() : nn.ansiz();
            }
        }
        l.commonPathSuffix = suffixOffsetW ? at(suffixOffsetW).unicodez() : at(suffixOffset).ansiz();
        in.seek(end);
    } else if (l.flags & HasLinkInfo) {
        const quint32 size = in.u32();
        in.bytes(qsizetype(size) - 4);
    }

    const bool unicode = l.flags & IsUnicode;
    auto str = [&]() {
        const quint16 count = in.u16();
        if (unicode) {
            const QByteArray b = in.bytes(qsizetype(count) * 2);
            QString s(count, Qt::Uninitialized);
            for (int i = 0; i < count; ++i)
                s[i] = QChar(quint16(quint8(b[2 * i]) | (quint8(b[2 * i + 1]) << 8)));
            return s;
        }
        return ByteText::fromBytes(in.bytes(count));
    };
    if (l.flags & HasName)
        l.name = str();
    if (l.flags & HasRelativePath)
        l.relativePath = str();
    if (l.flags & HasWorkingDir)
        l.workingDir = str();
    if (l.flags & HasArguments)
        l.arguments = str();
    if (l.flags & HasIconLocation)
        l.iconLocation = str();

    // Extra data: blocks until the terminal block (a size below 4) or the end of the file.
    while (in.left() >= 4) {
        const qsizetype start = in.pos();
        const quint32 size = in.u32();
        if (size < 4)
            break;
        in.seek(start);
        const QByteArray block = in.bytes(size);
        if (size < 8)
            damaged();
        In b(block, 4);
        const quint32 signature = b.u32();
        if ((signature == EnvironmentBlock || signature == IconEnvironmentBlock) && size >= kEnvBlockSize) {
            const QString wide = unicodeField(block.mid(268, 520));
            const QString text = wide.isEmpty() ? ansiField(block.mid(8, 260)) : wide;
            (signature == EnvironmentBlock ? l.envTarget : l.envIcon) = text;
        } else {
            l.otherBlocks.append(block);
        }
    }
    return l;
}

QByteArray ShellLink::build() const
{
    quint32 f = flags & ~kComputedFlags;
    f |= IsUnicode;
    if (!idList.isEmpty())
        f |= HasLinkTargetIDList;
    const bool local = !localBasePath.isEmpty();
    const bool net = !netName.isEmpty();
    if (local || net)
        f |= HasLinkInfo;
    if (!name.isEmpty())
        f |= HasName;
    if (!relativePath.isEmpty())
        f |= HasRelativePath;
    if (!workingDir.isEmpty())
        f |= HasWorkingDir;
    if (!arguments.isEmpty())
        f |= HasArguments;
    if (!iconLocation.isEmpty())
        f |= HasIconLocation;
    if (!envTarget.isEmpty())
        f |= HasExpString;
    if (!envIcon.isEmpty())
        f |= HasExpIcon;

    QByteArray o;
    put32(o, kHeaderSize);
    o.append(reinterpret_cast<const char *>(kLinkClsid), 16);
    put32(o, f);
    put32(o, fileAttributes);
    put64(o, creationTime);
    put64(o, accessTime);
    put64(o, writeTime);
    put32(o, fileSize);
    put32(o, quint32(iconIndex));
    put32(o, quint32(showCommand));
    put16(o, hotKey);
    o.append(10, '\0');

    if (f & HasLinkTargetIDList) {
        put16(o, quint32(idList.size() + 2));
        o.append(idList);
        put16(o, 0);
    }

    if (f & HasLinkInfo) {
        // Unicode copies of paths beyond ASCII, so that a system of another code page reads them.
        const bool wide = !isAscii(localBasePath) || !isAscii(commonPathSuffix);
        const quint32 headerSize = wide ? 0x24 : 0x1C;
        QByteArray body;
        quint32 volumeOffset = 0, baseOffset = 0, netOffset = 0, suffixOffset = 0, baseOffsetW = 0,
                suffixOffsetW = 0;
        if (local) {
            volumeOffset = headerSize + body.size();
            QByteArray v;
            put32(v, 0);  // size, set below
            put32(v, driveType);
            put32(v, driveSerial);
            put32(v, 0x10);
            putAnsiz(v, volumeLabel);
            v[0] = char(v.size());
            body.append(v);
            baseOffset = headerSize + body.size();
            putAnsiz(body, localBasePath);
        }
        if (net) {
            netOffset = headerSize + body.size();
            QByteArray n;
            const bool device = !deviceName.isEmpty();
            put32(n, 0);
            put32(n, kCommonNetworkRelativeLink | (device ? 0x1 : 0x0));
            put32(n, 0x14);
            put32(n, 0);
            put32(n, 0x00020000);  // WNNC_NET_LANMAN
            putAnsiz(n, netName);
            if (device) {
                n[12] = char(n.size());
                putAnsiz(n, deviceName);
            }
            n[0] = char(n.size() & 0xFF);
            n[1] = char((n.size() >> 8) & 0xFF);
            body.append(n);
        }
        suffixOffset = headerSize + body.size();
        putAnsiz(body, commonPathSuffix);
        if (wide) {
            if (local) {
                baseOffsetW = headerSize + body.size();
                putUnicodez(body, localBasePath);
            }
            suffixOffsetW = headerSize + body.size();
            putUnicodez(body, commonPathSuffix);
        }
        QByteArray info;
        put32(info, headerSize + body.size());
        put32(info, headerSize);
        put32(info, (local ? kVolumeIdAndLocalBasePath : 0) | (net ? kCommonNetworkRelativeLink : 0));
        put32(info, volumeOffset);
        put32(info, baseOffset);
        put32(info, netOffset);
        put32(info, suffixOffset);
        if (wide) {
            put32(info, baseOffsetW);
            put32(info, suffixOffsetW);
        }
        o.append(info);
        o.append(body);
    }

    auto str = [&](const QString &s) {
        put16(o, quint32(s.size()));
        for (QChar c : s)
            put16(o, c.unicode());
    };
    if (f & HasName)
        str(name);
    if (f & HasRelativePath)
        str(relativePath);
    if (f & HasWorkingDir)
        str(workingDir);
    if (f & HasArguments)
        str(arguments);
    if (f & HasIconLocation)
        str(iconLocation);

    if (f & HasExpString)
        o.append(envBlock(EnvironmentBlock, envTarget));
    if (f & HasExpIcon)
        o.append(envBlock(IconEnvironmentBlock, envIcon));
    for (const QByteArray &b : otherBlocks)
        o.append(b);
    put32(o, 0);
    return o;
}

QString ShellLink::targetPath() const
{
    if ((flags & HasExpString) && !envTarget.isEmpty())
        return envTarget;
    if (!netName.isEmpty()) {
        if (commonPathSuffix.isEmpty())
            return netName;
        return netName.endsWith(u'\\') ? netName + commonPathSuffix : netName + u'\\' + commonPathSuffix;
    }
    if (!localBasePath.isEmpty())
        return localBasePath + commonPathSuffix;
    return pathFromIdList(idList);
}

QString ShellLink::pathFromIdList(const QByteArray &list)
{
    QString path;
    try {
        In in(list);
        bool first = true;
        while (in.left() >= 2) {
            const quint16 size = in.u16();
            if (size == 0)
                break;
            if (size < 3)
                return {};
            const QByteArray item = QByteArray(2, '\0') + in.bytes(size - 2);
            const quint8 type = quint8(item[2]);
            if (first && type == 0x1F) {
                // A root folder: only My Computer leads to file system paths.
                if (item.size() < 20 || item.mid(4, 16) != QByteArray(reinterpret_cast<const char *>(kMyComputer), 16))
                    return {};
            } else if ((type & 0x70) == 0x20 && path.isEmpty()) {
                if (item.size() < 6 || !QChar(item[3]).isLetter() || item[4] != ':')
                    return {};  // a volume named by class, not by letter
                In n(item, 3);
                path = n.ansiz();  // "C:\"
            } else if ((type & 0x70) == 0x40 && path.isEmpty()) {
                In n(item, 5);
                path = n.ansiz();  // "\\server\share"
            } else if ((type & 0x70) == 0x30 && !path.isEmpty()) {
                QString name = longNameOf(item);
                if (name.isEmpty()) {
                    In n(item, 14);
                    name = (type & 0x04) ? n.unicodez() : n.ansiz();
                }
                if (!path.endsWith(u'\\'))
                    path += u'\\';
                path += name;
            } else {
                return {};
            }
            first = false;
        }
    } catch (const Vb::VbError &) {
        return {};
    }
    return path;
}

QByteArray ShellLink::idListForPath(const QString &path)
{
    if (path.size() < 2 || path[1] != u':')
        return {};
    QByteArray o;
    // My Computer.
    put16(o, 0x14);
    o.append(char(0x1F));
    o.append(char(0x50));
    o.append(reinterpret_cast<const char *>(kMyComputer), 16);
    // The drive: "C:\" in a 22-byte field.
    QByteArray drive = path.left(2).toUpper().toLatin1() + "\\";
    drive.resize(22, '\0');
    put16(o, 0x19);
    o.append(char(0x2F));
    o.append(drive);

    const QStringList parts = components(path.mid(2));
    QString sofar = path.left(2);
    for (int i = 0; i < parts.size(); ++i) {
        sofar += u'\\' + parts[i];
        const QFileInfo fi(WinPath::toNative(sofar));
        const bool folder = fi.exists() ? fi.isDir() : i + 1 < parts.size();
        const bool ansi = isAnsi(parts[i]);
        QByteArray item;
        put16(item, 0);
        item.append(char((folder ? 0x31 : 0x32) | (ansi ? 0 : 0x04)));
        item.append('\0');
        put32(item, folder || !fi.exists() ? 0 : quint32(qMin<qint64>(fi.size(), 0xFFFFFFFF)));
        put32(item, fi.exists() ? dosDateTime(fi.lastModified().toUTC()) : 0);
        put16(item, folder ? 0x10 : 0x20);
        if (ansi)
            putAnsiz(item, parts[i]);
        else
            putUnicodez(item, parts[i]);
        if (item.size() % 2)
            item.append('\0');
        item[0] = char(item.size() & 0xFF);
        item[1] = char((item.size() >> 8) & 0xFF);
        o.append(item);
    }
    return o;
}

ShellLink ShellLink::forTarget(const QString &target, const QString &linkPath)
{
    ShellLink l;
    const bool drive = target.size() >= 3 && target[1] == u':' && target[2] == u'\\';
    const bool unc = target.startsWith(QStringLiteral("\\\\"));
    if (drive) {
        l.idList = idListForPath(target);
        l.localBasePath = target;
    } else if (unc) {
        const QStringList parts = components(target);
        if (parts.size() >= 2) {
            l.netName = QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1];
            l.commonPathSuffix = QStringList(parts.mid(2)).join(u'\\');
        }
    }
    if (!drive && !unc) {
        // A name to look for on the search path, or one holding environment strings.
        l.envTarget = target;
    }
    const QFileInfo fi(WinPath::toNative(target));
    if ((drive || unc) && fi.exists()) {
        l.fileAttributes = fi.isDir() ? 0x10 : 0x20;
        l.fileSize = fi.isDir() ? 0 : quint32(qMin<qint64>(fi.size(), 0xFFFFFFFF));
        l.creationTime = fileTime(fi.birthTime().isValid() ? fi.birthTime() : fi.lastModified());
        l.accessTime = fileTime(fi.lastRead());
        l.writeTime = fileTime(fi.lastModified());
    }

    // The path from the link's folder to the target, when both lie on one drive or share.
    if (drive || unc) {
        QStringList from = components(linkPath);
        if (!from.isEmpty())
            from.removeLast();
        const QStringList to = components(target);
        const int rootParts = unc ? 2 : 1;
        if (from.size() >= rootParts && to.size() > rootParts && (unc == linkPath.startsWith(QStringLiteral("\\\\")))) {
            int common = 0;
            while (common < from.size() && common < to.size() - 1
                   && QString::compare(from[common], to[common], Qt::CaseInsensitive) == 0)
                ++common;
            if (common >= rootParts) {
                QString rel;
                for (int i = common; i < from.size(); ++i)
                    rel += QStringLiteral("..\\");
                if (rel.isEmpty())
                    rel = QStringLiteral(".\\");
                rel += QStringList(to.mid(common)).join(u'\\');
                l.relativePath = rel;
            }
        }
    }
    return l;
}
