#pragma once
// Writes RAR 1.5-4.x archives block by block (stored members), for the reader's tests.

#include <QByteArray>
#include <QList>
#include <QString>

class RarWriter {
public:
    struct Member {
        QByteArray name;             // stored name bytes (OEM code page unless unicode is set)
        QByteArray data;
        quint32 attributes = 0x20;
        quint32 dosTime = 0x5A8B6000;  // DOS date (high 16 bits) and time (low 16 bits)
        quint8 host = 0;             // 0 DOS, 2 Win32, 3 Unix
        bool folder = false;
        QString unicode;             // non-empty: flag 0x200 with the encoded name after a zero
        bool utf8Name = false;       // flag 0x200 with the name in UTF-8 and no zero byte
        quint32 highUnpacked = 0;    // non-zero: flag 0x100 with 64-bit sizes
    };

    void add(const Member &m) { m_blocks.append(fileHeader(m, 0x74)); }
    void addFile(const QByteArray &name, const QByteArray &data = "x")
    {
        Member m;
        m.name = name;
        m.data = data;
        add(m);
    }
    void addFolder(const QByteArray &name)
    {
        Member m;
        m.name = name;
        m.data.clear();
        m.folder = true;
        m.attributes = 0x10;
        add(m);
    }
    // A comment sub-block (type 0x7A, name "CMT").
    void addComment(const QByteArray &text);
    // A block of another type with its header size and added data (flag 0x8000).
    void addRawBlock(quint8 type, const QByteArray &body, const QByteArray &added = {});

    // The archive: marker, archive header (flags as given), the blocks, the end block.
    QByteArray build(quint16 archiveFlags = 0, bool endBlock = true) const;

    // The unicode form of a name as RAR stores it after the zero byte.
    static QByteArray encodeUnicode(const QString &name);

private:
    static QByteArray fileHeader(const Member &m, quint8 type);
    static QByteArray finish(QByteArray header);

    QList<QByteArray> m_blocks;
};
