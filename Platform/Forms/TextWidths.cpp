#include "Platform/Forms/TextWidths.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QVarLengthArray>

#include <limits>

namespace Forms {

namespace {

constexpr qint32 kPairUnknown = std::numeric_limits<qint32>::min();
constexpr qint32 kPairNotPlain = std::numeric_limits<qint32>::min() + 1;

bool plainRange(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F && c != 0xAD) || (c >= 0x370 && c <= 0x3FF)
           || (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x4FF);
}

// The glyphs the font gives text, shaped as a whole.
QList<quint32> glyphsOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

} // namespace

TextWidths::TextWidths(const QFont &font)
    : m_metrics(font), m_slot(size_t(kLastPlain) + 1, kUnknown), m_char(1), m_advance(1), m_script(1), m_glyph(1), m_font(font)
{
}

qint32 TextWidths::shaped(const QString &text) const
{
    return qint32(qRound(m_metrics.horizontalAdvance(text) * 64));
}

quint8 TextWidths::slotOf(char16_t c)
{
    if (c > kLastPlain)
        return kNotPlain;
    quint8 &slot = m_slot[c];
    if (slot != kUnknown)
        return slot;
    slot = kNotPlain;
    if (!plainRange(c) || m_char.size() > size_t(kMaxSlots))
        return slot;
    const QChar ch(c);
    const QChar::Category category = ch.category();
    if (category == QChar::Other_NotAssigned || category == QChar::Other_Control || category == QChar::Other_Format
        || ch.isMark())
        return slot;
    quint8 script = 0;
    switch (ch.script()) {
    case QChar::Script_Common:
        break;
    case QChar::Script_Latin:
        script = 1;
        break;
    case QChar::Script_Greek:
        script = 2;
        break;
    case QChar::Script_Cyrillic:
        script = 3;
        break;
    default:
        return slot;
    }
    // A character of another face, or one the font shapes into other than one glyph of its own.
    if (!m_metrics.inFont(ch))
        return slot;
    const QString text(ch);
    const QList<quint32> glyphs = glyphsOf(text, m_font);
    if (glyphs.size() != 1)
        return slot;
    slot = quint8(m_char.size());
    m_char.push_back(c);
    m_advance.push_back(shaped(text));
    m_script.push_back(script);
    m_glyph.push_back(glyphs.front());
    return slot;
}

qint32 TextWidths::pairOf(quint8 a, quint8 b, quint8 run)
{
    // A pair of neutral characters is kerned as the letters around it are: it is learnt after
    // a letter of that script.
    const bool inRun = run && !m_script[a] && !m_script[b];
    std::vector<qint32> &table = m_pair[inRun ? run : 0];
    if (table.empty())
        table.assign(size_t(kMaxSlots + 1) * size_t(kMaxSlots + 1), kPairUnknown);
    qint32 &kern = table[size_t(a) * (kMaxSlots + 1) + b];
    if (kern != kPairUnknown)
        return kern;
    kern = kPairNotPlain;
    // A pair the font shapes into other glyphs (a ligature, a contextual form) is not summed.
    static constexpr char16_t kLetterOf[] = {0, u'n', u'\u03BD', u'\u043D'};
    QString text;
    QList<quint32> glyphs;
    qint32 before = 0;
    if (inRun) {
        const quint8 x = slotOf(kLetterOf[run]);
        if (x == kNotPlain)
            return kern;
        text = QString(QChar(m_char[x])) + QChar(m_char[a]);
        before = shaped(text);
        glyphs << m_glyph[x];
    } else {
        before = m_advance[a];
        text = QChar(m_char[a]);
    }
    text += QChar(m_char[b]);
    glyphs << m_glyph[a] << m_glyph[b];
    if (glyphsOf(text, m_font) == glyphs)
        kern = shaped(text) - before - m_advance[b];
    return kern;
}

int TextWidths::plainWidth(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Neutral characters (digits, spaces, punctuation) go with the letters before them, those
    // at the start with the first letters; each script is shaped apart, kerned within itself.
    QVarLengthArray<quint8, 128> seen;
    quint8 run = 0;
    for (const QChar ch : text) {
        const quint8 slot = slotOf(ch.unicode());
        if (slot == kNotPlain)
            return -1;
        if (!run)
            run = m_script[slot];
        seen.append(slot);
    }
    qint64 sum = 0;
    quint8 previous = 0;
    for (const quint8 slot : seen) {
        const quint8 script = m_script[slot];
        const bool boundary = script && script != run;
        if (script)
            run = script;
        sum += m_advance[slot];
        if (previous && !boundary) {
            const qint32 kern = pairOf(previous, slot, run);
            if (kern == kPairNotPlain)
                return -1;
            sum += kern;
        }
        previous = slot;
    }
    // Rounded as QFontMetrics rounds its 1/64 pixel sum.
    return int(((sum + 32) & ~qint64(63)) >> 6);
}

} // namespace Forms
