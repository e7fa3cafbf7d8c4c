#pragma once
// TextWidths: the pixel width of a plain text in one font, as QFontMetrics::horizontalAdvance
// gives it, without shaping the text. A plain text is made of Latin, Greek and Cyrillic letters,
// digits, spaces and punctuation, all of them in the font's own face. Its width is the sum of
// the advances of its characters and of the kerning of each pair of neighbours within a run of
// one script, each learnt once by shaping that character or pair; two characters the font
// joins into one glyph (a ligature) count as one. Other texts are left to shaping.
// Not for use on more than one thread at a time.

#include <QFont>
#include <QHash>
#include <QList>
#include <QFontMetricsF>
#include <QStringView>

#include <array>
#include <vector>

namespace Forms {

class TextWidths {
public:
    explicit TextWidths(const QFont &font);
    // The width of text in pixels, -1 when it is not plain (the caller shapes it).
    int plainWidth(QStringView text);

private:
    static constexpr char16_t kLastPlain = 0x04FF;
    // Tokens: a character (ids below kFirstJoined) or two the font joins into one glyph.
    static constexpr int kFirstJoined = 256;
    static constexpr int kMaxTokens = 4096;
    enum : quint8 { kUnknown = 0, kNotPlain = 0xFF };
    // The token of a character (1..kFirstJoined - 2), kNotPlain when it cannot be summed.
    quint8 slotOf(char16_t c);
    // The kerning (1/64 pixel) of token b after token a within a run of the script run;
    // kJoined when the two characters a and b are one glyph, kNotPlainPair when the font
    // shapes them otherwise than as their own glyphs.
    qint32 kernOf(quint16 a, quint16 b, quint8 run);
    quint16 joinedOf(quint16 a, quint16 b);
    qint32 measure(quint16 a, quint16 b, quint8 run);
    qint32 shaped(const QString &text) const;  // in 1/64 pixel

    struct Token {
        QString text;
        QList<quint32> glyphs;
        qint32 advance = 0;  // 1/64 pixel
        quint8 script = 0;   // 0 common, else the letters' script
    };
    QFontMetricsF m_metrics;
    QFont m_font;
    std::vector<quint8> m_slot;  // by character, up to kLastPlain
    std::vector<Token> m_tokens;  // by id; [1, kFirstJoined) the characters, then the joined pairs
    quint16 m_characters = 1;
    // By character pair: the kerning; [0] alone, [script] of neutral pairs in its run.
    std::array<std::vector<qint32>, 4> m_pair;
    QHash<quint64, qint32> m_joinedPair;  // (run, a, b) with a joined token
    QHash<quint32, quint16> m_joined;    // (a, b) -> its token
};

} // namespace Forms
