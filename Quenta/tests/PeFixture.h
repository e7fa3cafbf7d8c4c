#pragma once
// A minimal Windows program (PE32 or PE32+) whose only section is a resource section with
// icon groups (RT_GROUP_ICON) and their pictures (RT_ICON), as a resource compiler lays
// them out: named entries first, then ids in ascending order, one language each.

#include "Quenta/IconExtract.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>

namespace PeFixture {

struct Group {
    quint32 id = 0;  // used when name is empty
    QString name;
    QList<QImage> pictures;
};

inline void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
inline void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
inline void append16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void append32(QByteArray &b, quint32 v) { append16(b, quint16(v & 0xFFFF)), append16(b, quint16(v >> 16)); }

// Offsets of the parts, for tests that damage them.
struct Layout {
    qsizetype peHeader = 0x80;
    qsizetype optionalHeader = 0x80 + 24;
    qsizetype dataDirectories = 0;  // file offset of the data directory table
    qsizetype sectionTable = 0;
    qsizetype rsrc = 0x200;         // file offset of the resource directory
    qsizetype groupDirectory = 0;   // file offset of the RT_GROUP_ICON directory
    qsizetype firstGroupData = 0;   // file offset of the first group's GRPICONDIR
    qsizetype firstDataEntry = 0;   // file offset of the first data entry
    qsizetype firstName = 0;        // file offset of the first name string (0: none)
};

inline QByteArray build(const QList<Group> &groupsIn, bool plus = false, Layout *layout = nullptr,
                        quint16 language = 0x409, bool dll = false)
{
    constexpr quint32 kRva = 0x1000;
    QList<Group> groups = groupsIn;
    std::stable_sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        if (a.name.isEmpty() != b.name.isEmpty())
            return !a.name.isEmpty();
        return a.name.isEmpty() ? a.id < b.id : a.name < b.name;
    });

    // The pictures (ids 1, 2, ...) and each group's GRPICONDIR.
    QList<QByteArray> icons, groupDirs;
    for (const Group &g : groups) {
        const QByteArray ico = IconExtract::writeIco(g.pictures);
        const int n = int(g.pictures.size());
        QByteArray dir;
        append16(dir, 0);
        append16(dir, 1);
        append16(dir, quint16(n));
        for (int i = 0; i < n; ++i) {
            const QByteArray e = ico.mid(6 + 16 * i, 16);
            const quint32 size = qFromLittleEndian<quint32>(e.constData() + 8);
            const quint32 offset = qFromLittleEndian<quint32>(e.constData() + 12);
            icons.append(ico.mid(offset, size));
            dir.append(e.left(12));
            append16(dir, quint16(icons.size()));
        }
        groupDirs.append(dir);
    }

    // Directories: root, RT_ICON names, RT_GROUP_ICON names, then one language directory
    // for every picture and every group.
    const qsizetype nIcons = icons.size(), nGroups = groups.size();
    auto dirSize = [](qsizetype entries) { return 16 + 8 * entries; };
    const qsizetype root = 0, iconDir = dirSize(2), groupDir = iconDir + dirSize(nIcons);
    qsizetype langDirs = groupDir + dirSize(nGroups);
    const qsizetype namesAt = langDirs + dirSize(1) * (nIcons + nGroups);
    QByteArray names;
    QList<qsizetype> nameOffsets;
    for (const Group &g : groups) {
        nameOffsets.append(namesAt + names.size());
        if (g.name.isEmpty())
            continue;
        append16(names, quint16(g.name.size()));
        for (QChar c : g.name)
            append16(names, c.unicode());
    }
    while (names.size() % 4)
        names.append('\0');
    const qsizetype entriesAt = namesAt + names.size();
    const qsizetype dataAt = entriesAt + 16 * (nIcons + nGroups);

    QByteArray r(dataAt, '\0');
    auto directory = [&](qsizetype at, int named, int ids) {
        put16(r, at + 12, quint16(named));
        put16(r, at + 14, quint16(ids));
    };
    auto entry = [&](qsizetype dir, int i, quint32 name, quint32 target) {
        put32(r, dir + 16 + 8 * i, name);
        put32(r, dir + 16 + 8 * i + 4, target);
    };
    directory(root, 0, 2);
    entry(root, 0, 3, 0x80000000u | quint32(iconDir));
    entry(root, 1, 14, 0x80000000u | quint32(groupDir));
    directory(iconDir, 0, int(nIcons));
    int named = 0;
    for (const Group &g : groups)
        named += g.name.isEmpty() ? 0 : 1;
    directory(groupDir, named, int(nGroups - named));

    QByteArray data;
    int entryNo = 0;
    auto leaf = [&](const QByteArray &bytes) {
        const qsizetype lang = langDirs;
        langDirs += dirSize(1);
        directory(lang, 0, 1);
        const qsizetype e = entriesAt + 16 * entryNo++;
        entry(lang, 0, language, quint32(e));
        put32(r, e, kRva + quint32(dataAt + data.size()));
        put32(r, e + 4, quint32(bytes.size()));
        data.append(bytes);
        while (data.size() % 8)
            data.append('\0');
        return lang;
    };
    for (qsizetype i = 0; i < nIcons; ++i)
        entry(iconDir, int(i), quint32(i + 1), 0x80000000u | quint32(leaf(icons[i])));
    for (qsizetype i = 0; i < nGroups; ++i) {
        const quint32 name =
            groups[i].name.isEmpty() ? groups[i].id : 0x80000000u | quint32(nameOffsets[i]);
        entry(groupDir, int(i), name, 0x80000000u | quint32(leaf(groupDirs[i])));
    }
    r.replace(namesAt, names.size(), names);
    r.append(data);

    // Headers: DOS header, PE signature, COFF header, optional header, one section.
    const qsizetype optionalSize = plus ? 240 : 224;
    QByteArray f(0x200, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    put32(f, 0x3C, 0x80);
    f.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x84;
    put16(f, coff, plus ? 0x8664 : 0x14C);
    put16(f, coff + 2, 1);
    put16(f, coff + 16, quint16(optionalSize));
    put16(f, coff + 18, quint16((plus ? 0x0022 : 0x0102) | (dll ? 0x2000 : 0)));
    const qsizetype opt = coff + 20;
    put16(f, opt, plus ? 0x20B : 0x10B);
    const quint32 rawSize = quint32((r.size() + 0x1FF) & ~0x1FF);
    const quint32 imageSize = kRva + ((quint32(r.size()) + 0xFFF) & ~0xFFFu);
    if (plus)
        qToLittleEndian<quint64>(0x140000000ull, f.data() + opt + 24);
    else
        put32(f, opt + 28, 0x400000);
    put32(f, opt + 32, 0x1000);  // section alignment
    put32(f, opt + 36, 0x200);   // file alignment
    put16(f, opt + 40, 4);       // operating system version
    put16(f, opt + 48, 4);       // subsystem version
    put32(f, opt + 56, imageSize);
    put32(f, opt + 60, 0x200);   // size of the headers
    put16(f, opt + 68, 2);       // GUI subsystem
    const qsizetype dirs = opt + (plus ? 112 : 96);
    put32(f, dirs - 4, 16);      // number of data directories
    put32(f, dirs + 16, kRva);   // directory 2: resources
    put32(f, dirs + 20, quint32(r.size()));
    const qsizetype sec = opt + optionalSize;
    f.replace(sec, 8, QByteArray(".rsrc\0\0\0", 8));
    put32(f, sec + 8, quint32(r.size()));
    put32(f, sec + 12, kRva);
    put32(f, sec + 16, rawSize);
    put32(f, sec + 20, 0x200);
    put32(f, sec + 36, 0x40000040);  // initialised data, readable
    if (layout) {
        layout->optionalHeader = opt;
        layout->dataDirectories = dirs;
        layout->sectionTable = sec;
        layout->groupDirectory = 0x200 + groupDir;
        layout->firstDataEntry = 0x200 + entriesAt;
        layout->firstGroupData = 0x200 + dataAt;
        for (qsizetype i = 0; i < nIcons; ++i)
            layout->firstGroupData += (icons[i].size() + 7) & ~7;
        layout->firstName = named ? 0x200 + namesAt : 0;
    }
    r = r.leftJustified(rawSize, '\0');
    return f + r;
}

} // namespace PeFixture
