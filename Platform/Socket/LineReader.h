#pragma once
// The lines of a server's replies as the bytes arrive: bytes are appended as they come and
// complete lines (ended by LF, a CR before it dropped) are taken one by one. It holds only what
// has arrived and has not been taken yet, and a line may not grow past its limit: a longer one,
// finished or not, is an overflow, after which nothing more is taken until clear().

#include <QByteArray>
#include <QByteArrayView>

class LineReader {
public:
    explicit LineReader(qsizetype maxLine) : m_maxLine(maxLine) {}

    // The longest line accepted, in bytes without its line end.
    void setMaxLine(qsizetype maxLine) { m_maxLine = maxLine; }
    qsizetype maxLine() const { return m_maxLine; }

    void append(QByteArrayView data);
    // Takes the next complete line (without its line end); the view lasts until the next
    // append or clear. False when no complete line waits, or on an overflow.
    bool next(QByteArrayView &line);
    // True once a line longer than the limit has arrived (wholly or in part).
    bool overflow() const { return m_overflow; }
    // Bytes that have arrived and have not been taken.
    qsizetype pending() const { return m_buf.size() - m_pos; }
    void clear();

private:
    QByteArray m_buf;
    qsizetype m_pos = 0;   // the first byte not taken
    qsizetype m_scan = 0;  // bytes after m_pos already searched for LF
    qsizetype m_maxLine;
    bool m_overflow = false;
};
