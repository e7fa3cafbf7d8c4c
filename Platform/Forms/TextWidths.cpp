/*
 * Works out text widths from remembered advances and kernings in 1/64 pixel. plainWidth turns each
 * character into a token with slotOf, assigns it to a script run, then walks the tokens, asking
 * kernOf about neighbours and joinedOf for ligatures. What is not yet known is measured once by
 * shaping a short sample, then kept for the life of the object. A character or pair that cannot be
 * predicted makes the whole text -1.
 */
#include "Platform/Forms/TextWidths.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QVarLengthArray>

#include <limits>

namespace Forms {

namespace {

// Marks stored among the kernings, at the very bottom of the range where no real kerning lies.
// They must be tested for before a value is added to a sum.
constexpr qint32 kPairUnknown = std::numeric_limits<qint32>::min();
constexpr qint32 kNotPlainPair = std::numeric_limits<qint32>::min() + 1;
constexpr qint32 kJoined = std::numeric_limits<qint32>::min() + 2;

// The gaps leave out control characters, the soft hyphen (0xAD) and the Cyrillic combining marks
// (0x483 to 0x489).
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

// The first kFirstJoined tokens are set aside for characters, so the first joined pair pushed
// after them gets id 256.
TextWidths::TextWidths(const QFont &font)
    : m_metrics(font), m_font(font), m_slot(size_t(kLastPlain) + 1, kUnknown), m_tokens(size_t(kFirstJoined))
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
    // slot refers into the table, so each early return below leaves the character remembered as
    // not plain.
    slot = kNotPlain;
    // Ids run from 1 to 254, because 0 and 255 mean unknown and not plain in the same byte.
    if (!plainRange(c) || m_characters >= kFirstJoined - 1)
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
    Token t;
    t.text = QString(ch);
    t.glyphs = glyphsOf(t.text, m_font);
    if (t.glyphs.size() != 1)
        return slot;
    t.advance = shaped(t.text);
    t.script = script;
    slot = quint8(m_characters++);
    m_tokens[slot] = std::move(t);
    return slot;
}

// The kerning is what the pair's width has beyond its parts: if a and b are 640 each and the pair
// 1216, it is -64, one pixel closer. This holds only if shaping gives the same glyphs as the
// parts, hence the comparison.
qint32 TextWidths::measure(quint16 a, quint16 b, quint8 run)
{
    // A pair of neutral characters is kerned as the letters around it are: it is learnt after
    // a letter of that script.
    const Token &ta = m_tokens[a];
    const Token &tb = m_tokens[b];
    const bool inRun = run && !ta.script && !tb.script;
    QString text;
    QList<quint32> glyphs;
    qint32 before = ta.advance;
    if (inRun) {
        static constexpr char16_t kLetterOf[] = {0, u'n', u'\u03BD', u'\u043D'};
        // slotOf may fill a token here but does not resize m_tokens, so ta and tb stay valid.
        const quint8 x = slotOf(kLetterOf[run]);
        if (x == kNotPlain)
            return kNotPlainPair;
        text = m_tokens[x].text + ta.text;
        glyphs = m_tokens[x].glyphs;
        // The letter and its kerning with a are in this width, so that taking it off leaves the
        // kerning of a and b alone.
        before = shaped(text);
    } else {
        text = ta.text;
    }
    text += tb.text;
    glyphs << ta.glyphs << tb.glyphs;
    const QList<quint32> got = glyphsOf(text, m_font);
    if (got == glyphs)
        return shaped(text) - before - tb.advance;
    // Two characters alone that the font makes one glyph of.
    if (!inRun && a < kFirstJoined && b < kFirstJoined && got.size() == 1 && m_tokens.size() < size_t(kMaxTokens))
        return kJoined;
    return kNotPlainPair;
}

qint32 TextWidths::kernOf(quint16 a, quint16 b, quint8 run)
{
    if (a < kFirstJoined && b < kFirstJoined) {
        // The run matters only to a pair of neutral characters; other pairs share table 0 whatever
        // their run.
        const bool inRun = run && !m_tokens[a].script && !m_tokens[b].script;
        std::vector<qint32> &table = m_pair[inRun ? run : 0];
        if (table.empty())
            table.assign(size_t(kFirstJoined) * size_t(kFirstJoined), kPairUnknown);
        // Stays valid across measure, which does not touch m_pair.
        qint32 &kern = table[size_t(a) * kFirstJoined + b];
        if (kern == kPairUnknown)
            kern = measure(a, b, inRun ? run : 0);
        return kern;
    }
    // The run sits above bit 32, a in bits 16 to 31 and b in the low 16, so no two triples share a
    // key.
    const quint64 key = (quint64(run) << 32) | (quint64(a) << 16) | b;
    auto known = m_joinedPair.constFind(key);
    if (known == m_joinedPair.constEnd()) {
        qint32 kern = measure(a, b, run);
        if (kern == kJoined)
            kern = kNotPlainPair;  // three characters joined
        known = m_joinedPair.insert(key, kern);
    }
    return *known;
}

// Expects a pair for which kernOf gave kJoined. The token takes the script of whichever character
// is a letter, so it is neutral only if both are.
quint16 TextWidths::joinedOf(quint16 a, quint16 b)
{
    const quint32 key = (quint32(a) << 16) | b;
    auto known = m_joined.constFind(key);
    if (known != m_joined.constEnd())
        return *known;
    Token t;
    t.text = m_tokens[a].text + m_tokens[b].text;
    t.glyphs = glyphsOf(t.text, m_font);
    t.advance = shaped(t.text);
    t.script = m_tokens[a].script ? m_tokens[a].script : m_tokens[b].script;
    const quint16 id = quint16(m_tokens.size());
    // May move the whole vector, so no reference to a token may be held across this call.
    m_tokens.push_back(std::move(t));
    m_joined.insert(key, id);
    return id;
}

int TextWidths::plainWidth(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Neutral characters (digits, spaces, punctuation) go with the letters before them, those
    // at the start with the first letters; each script is shaped apart, kerned within itself.
    struct Place {
        quint8 slot;
        quint8 run;
        bool starts;  // a run of another script starts here
    };
    QVarLengthArray<Place, 128> places;
    quint8 first = 0;
    for (const QChar ch : text) {
        const quint8 slot = slotOf(ch.unicode());
        if (slot == kNotPlain)
            return -1;
        if (!first)
            first = m_tokens[slot].script;
        places.append({slot, 0, false});
    }
    // In "12aβ" the digits and the a get the Latin run, and β starts the Greek one.
    quint8 run = first;
    for (Place &p : places) {
        const quint8 script = m_tokens[p.slot].script;
        p.starts = script && script != run;
        if (script)
            run = script;
        p.run = run;
    }
    // Rounded once at the end: two advances of 7.5 pixels (480 each) make 960, which is 15 pixels
    // and not twice 8.
    qint64 sum = 0;
    quint16 previous = 0;
    for (qsizetype i = 0; i < places.size();) {
        const Place &p = places[i];
        quint16 token = p.slot;
        qsizetype length = 1;
        // Looks ahead first, since a joined pair must be kerned with the token before it as one.
        // Joining goes from the left: in "ffi" an ff ligature is taken first, then measured
        // against the i.
        if (i + 1 < places.size() && !places[i + 1].starts) {
            const qint32 k = kernOf(p.slot, places[i + 1].slot, places[i + 1].run);
            if (k == kNotPlainPair)
                return -1;
            if (k == kJoined) {
                token = joinedOf(p.slot, places[i + 1].slot);
                length = 2;
            }
        }
        // No token has id 0, so 0 means there is none before. Runs of different scripts are not
        // kerned with each other.
        if (previous && !p.starts) {
            const qint32 k = kernOf(previous, token, p.run);
            if (k == kNotPlainPair || k == kJoined)
                return -1;
            sum += k;
        }
        sum += m_tokens[token].advance;
        previous = token;
        i += length;
    }
    // Rounded as QFontMetrics rounds its 1/64 pixel sum.
    return int(((sum + 32) & ~qint64(63)) >> 6);
}

} // namespace Forms
