/*
 * Builds RAR archives in memory from stored, uncompressed members. Each add call turns its block
 * into bytes at once and appends them to m_blocks; build puts the marker and archive header in
 * front and leaves the list unchanged, so it can be called again. Block headers open with the same
 * seven bytes (CRC, type, flags, size), written with zeros for CRC and size. finish fills these
 * in, so it must run on the complete header and before any data is attached.
 */
#include "RarWriter.h"

#include "Druve/ArcInput.h"

namespace {

void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

QByteArray RarWriter::finish(QByteArray header)
{
    // Header size at offset 5, then the CRC of everything after the CRC field.
    const quint32 size = quint32(header.size());
    header[5] = char(size & 0xFF);
    header[6] = char(size >> 8);
    // The size has to be in place by now, because the CRC covers it. Only the low 16 bits of the
    // CRC-32 are kept.
    const quint32 crc = arcCrc32(header.constData() + 2, header.size() - 2) & 0xFFFF;
    header[0] = char(crc & 0xFF);
    header[1] = char(crc >> 8);
    return header;
}

QByteArray RarWriter::encodeUnicode(const QString &name)
{
    // The high byte shared by most non-Latin letters of a name, taken from the first character
    // above 0xFF; it stays 0 if there is none.
    quint32 high = 0;
    for (QChar c : name)
        if (c.unicode() > 0xFF) {
            high = c.unicode() >> 8;
            break;
        }
    QByteArray out;
    out.append(char(high));
    // Each group of up to four characters is a flag byte and then its data. For "Отчёт №5" the
    // high byte is 04; the first group gives 55 1E 42 47 51, the second (т, space, №, 5) gives 48
    // 42 20 16 21 35.
    for (qsizetype i = 0; i < name.size(); i += 4) {
        quint32 flags = 0;
        QByteArray data;
        for (int k = 0; k < 4 && i + k < name.size(); ++k) {
            const quint32 u = name.at(i + k).unicode();
            quint32 op;
            if ((u >> 8) == 0) {
                op = 0;
                data.append(char(u));
            } else if ((u >> 8) == high) {
                op = 1;
                data.append(char(u & 0xFF));
            } else {
                op = 2;
                data.append(char(u & 0xFF));
                data.append(char(u >> 8));
            }
            // Two bits per character, the first in the top pair: codes 1, 0, 2, 0 make 0x48. A
            // short last group leaves its unused pairs zero.
            flags |= op << (6 - 2 * k);
        }
        out.append(char(flags));
        out.append(data);
    }
    return out;
}

QByteArray RarWriter::fileHeader(const Member &m, quint8 type)
{
    QByteArray nameField = m.name;
    quint32 flags = 0x8000;
    if (m.folder)
        flags |= 0xE0;
    // A unicode name takes precedence over utf8Name. Both set flag 0x200, and only the zero byte
    // tells the two forms apart.
    if (!m.unicode.isEmpty()) {
        flags |= 0x200;
        nameField = m.name + QByteArray(1, '\0') + encodeUnicode(m.unicode);
    } else if (m.utf8Name) {
        flags |= 0x200;
    }
    if (m.highUnpacked)
        flags |= 0x100;
    QByteArray h;
    put16(h, 0);
    h.append(char(type));
    put16(h, flags);
    put16(h, 0);  // header size, set by finish
    // Packed and unpacked size are equal for stored data.
    put32(h, quint32(m.data.size()));
    put32(h, quint32(m.data.size()));
    h.append(char(m.host));
    put32(h, arcCrc32(m.data.constData(), m.data.size()));
    put32(h, m.dosTime);
    h.append(char(29));    // version needed
    h.append(char(0x30));  // stored
    put16(h, quint32(nameField.size()));
    put32(h, m.attributes);
    // The high halves, packed then unpacked, belong between the attributes and the name.
    if (m.highUnpacked) {
        put32(h, 0);
        put32(h, m.highUnpacked);
    }
    h.append(nameField);
    return finish(h) + m.data;
}

void RarWriter::addComment(const QByteArray &text)
{
    Member m;
    m.name = "CMT";
    m.data = text;
    m.attributes = 0;
    m_blocks.append(fileHeader(m, 0x7A));
}

void RarWriter::addRawBlock(quint8 type, const QByteArray &body, const QByteArray &added)
{
    QByteArray h;
    put16(h, 0);
    h.append(char(type));
    put16(h, added.isEmpty() ? 0 : 0x8000);
    put16(h, 0);
    // The added size directly follows the seven common bytes and counts as header: with an 8-byte
    // body the header size is 7 + 4 + 8 = 19.
    if (!added.isEmpty())
        put32(h, quint32(added.size()));
    h.append(body);
    m_blocks.append(finish(h) + added);
}

QByteArray RarWriter::build(quint16 archiveFlags, bool endBlock) const
{
    // The explicit length keeps the final zero byte of the marker.
    QByteArray out("Rar!\x1A\x07\x00", 7);
    QByteArray main;
    put16(main, 0);
    main.append(char(0x73));
    put16(main, archiveFlags);
    put16(main, 0);
    put16(main, 0);
    put32(main, 0);
    out += finish(main);
    for (const QByteArray &b : m_blocks)
        out += b;
    if (endBlock) {
        QByteArray end;
        put16(end, 0);
        end.append(char(0x7B));
        put16(end, 0x4000);
        put16(end, 0);
        out += finish(end);
    }
    return out;
}
