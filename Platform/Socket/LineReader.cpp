#include "Platform/Socket/LineReader.h"

void LineReader::append(QByteArrayView data)
{
    if (m_overflow || data.isEmpty())
        return;
    if (m_pos > 0) {
        // Lines taken so far go before the new bytes come; what stays is one unfinished line
        // (or lines the caller has not asked for yet).
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    m_buf.append(data);
}

bool LineReader::next(QByteArrayView &line)
{
    if (m_overflow)
        return false;
    const qsizetype from = m_pos + m_scan;
    const qsizetype lf = m_buf.indexOf('\n', from);
    if (lf < 0) {
        m_scan = m_buf.size() - m_pos;
        if (m_scan > m_maxLine)
            m_overflow = true;
        return false;
    }
    qsizetype end = lf;
    if (end > m_pos && m_buf.at(end - 1) == '\r')
        --end;
    if (end - m_pos > m_maxLine) {
        m_overflow = true;
        return false;
    }
    line = QByteArrayView(m_buf.constData() + m_pos, end - m_pos);
    m_pos = lf + 1;
    m_scan = 0;
    return true;
}

void LineReader::clear()
{
    m_buf.clear();
    m_pos = 0;
    m_scan = 0;
    m_overflow = false;
}
