#pragma once
// TextWidths: the pixel width of a plain text in one font, as QFontMetrics::horizontalAdvance
// gives it, without shaping the text. A plain text is made of Latin, Greek and Cyrillic letters,
// digits, spaces and punctuation, all of them in the font's own face; its width is the sum of the advances of its characters and
// of the kerning of each pair of neighbours in one run, each learnt once by shaping that
// character or pair. Other texts are left to shaping.
// Not for use on more than one thread at a time.

#include <QFont>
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
    static constexpr int kMaxSlots = 255;
    enum : quint8 { kUnknown = 0, kNotPlain = 0xFF };
    // The slot of a character (1..kMaxSlots), kNotPlain when it cannot be summed.
    quint8 slotOf(char16_t c);
    // The kerning of a pair (1/64 pixel) within a run of the script run, kPairNotPlain when
    // the pair cannot be summed.
    qint32 pairOf(quint8 a, quint8 b, quint8 run);
    qint32 shaped(const QString &text) const;  // in 1/64 pixel

    QFontMetricsF m_metrics;
    std::vector<quint8> m_slot;         // by character, up to kLastPlain
    std::vector<char16_t> m_char;       // by slot
    std::vector<qint32> m_advance;      // by slot, 1/64 pixel
    std::vector<quint8> m_script;       // by slot: 0 common, else the letters' script
    std::vector<quint32> m_glyph;       // by slot
    // By slot pair: the kerning, 1/64 pixel; [0] alone, [script] of neutral pairs in its run.
    std::array<std::vector<qint32>, 4> m_pair;
    QFont m_font;
};

} // namespace Forms
