#pragma once
// Positioned reads of an archive file through a read-ahead window (internal to Druve).

#include <QByteArray>
#include <QFile>

class ArcInput {
public:
    ArcInput(QFile &file, qint64 size) : m_file(file), m_size(size) {}

    qint64 size() const { return m_size; }
    // Pointer to n bytes at pos, valid until the next read; null when the file ends first.
    const uchar *at(qint64 pos, qint64 n);
    // The bytes at pos, fewer (or none) at the end of the file.
    QByteArray read(qint64 pos, qint64 n);
    bool u8(qint64 pos, quint32 &v);
    bool u16(qint64 pos, quint32 &v);
    bool u32(qint64 pos, quint32 &v);
    bool u64(qint64 pos, quint64 &v);
    // First position >= from where one of the 4-byte signatures stands, or -1.
    qint64 findSignature(qint64 from, quint32 sigA, quint32 sigB);

private:
    QFile &m_file;
    qint64 m_size;
    QByteArray m_window;
    qint64 m_windowPos = -1;
};

inline quint32 le16(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8); }
inline quint32 le32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline quint64 le64(const uchar *p) { return quint64(le32(p)) | (quint64(le32(p + 4)) << 32); }

// CRC-32 (the ZIP and RAR polynomial).
quint32 arcCrc32(const char *data, qsizetype size, quint32 crc = 0);
