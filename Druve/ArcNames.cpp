/*
 * Picks a reading for name bytes whose code page is not known, by decoding them in several ways
 * and rating each result. decode() takes the candidates in the caller's order and hands each text
 * to score(), which goes through it once and remembers the alphabet, case and lower-case form of
 * the letter before. The small character tests ahead of score() hold the letter classes it rates
 * by. Nothing is kept between calls.
 */
#include "Druve/ArcNames.h"

#include <QChar>
#include <QList>

#include <climits>

namespace ArcNames {

namespace {

enum Alphabet { None, Latin, Cyrillic };

bool russian(char32_t c)
{
    return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
}

// Serbian and Macedonian letters: Cyrillic, but not what a Russian name holds.
bool southSlavic(char32_t c)
{
    switch (c) {
    case u'Ђ': case u'Ѓ': case u'Ј': case u'Љ': case u'Њ': case u'Ћ': case u'Ќ': case u'Џ':
    case u'ђ': case u'ѓ': case u'ј': case u'љ': case u'њ': case u'ћ': case u'ќ': case u'џ':
        return true;
    default:
        return false;
    }
}

bool vowel(char32_t lower)
{
    switch (lower) {
    case u'а': case u'е': case u'ё': case u'и': case u'о': case u'у': case u'ы': case u'э': case u'ю': case u'я':
        return true;
    default:
        return false;
    }
}

// "ъ", "ь", "ы": never first in a word, never after a vowel, "й" or one of themselves.
bool sign(char32_t lower)
{
    return lower == u'ъ' || lower == u'ь' || lower == u'ы';
}

} // namespace

int score(const QString &text)
{
    int total = 0;
    Alphabet prevAlphabet = None;
    bool prevLower = false;
    char32_t prev = 0;  // the previous letter, lower case; 0 at the start of a word
    // Whole code points are walked, so a character stored as two surrogates costs its 3 points
    // once.
    for (const char32_t c : text.toUcs4()) {
        Alphabet alphabet = None;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                total -= 3;
            else if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')
                alphabet = Latin;
        } else if (russian(c)) {
            // "Привет" scores 6 * 2 = 12; "пРивет" loses one point for the capital after a small
            // letter and scores 11.
            total += 2;
            alphabet = Cyrillic;
        } else if ((c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491) {
            if (southSlavic(c))
                total -= 1;
            alphabet = Cyrillic;
        } else if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) {
            alphabet = Latin;
        } else if (c != 0x2116) {  // "№" is at home in a name
            total -= 3;
        }
        // A character of no alphabet ends the word, so the pair rules below do not reach across
        // it: "a_Б" scores 2, but "aБ" scores 2 - 3 = -1.
        if (alphabet == None) {
            prevAlphabet = None;
            prevLower = false;
            prev = 0;
            continue;
        }
        const bool upper = QChar::isUpper(c);
        const char32_t lower = QChar::toLower(c);
        if (prevAlphabet != None && prevAlphabet != alphabet)
            total -= 3;
        else if (prevAlphabet == alphabet && prevLower && upper)
            total -= 1;
        if (alphabet == Cyrillic && sign(lower) && (prev == 0 || vowel(prev) || sign(prev) || prev == u'й'))
            total -= 2;
        prevAlphabet = alphabet;
        prevLower = QChar::isLower(c);
        prev = lower;
    }
    return total;
}

QString decode(const QByteArray &bytes, std::initializer_list<QuentaShim::Code> order)
{
    QString best;
    // The lowest int lets the first candidate win even with a negative score. When the UTF-8 test
    // skips the sole candidate, the result is an empty string.
    int bestScore = INT_MIN;
    for (const QuentaShim::Code code : order) {
        if (code == QuentaShim::UTF8 && !QuentaShim::IsUtf8NonAscii(bytes))
            continue;
        QString text = QuentaShim::DecodeName(bytes, code);
        const int s = score(text);
        if (s > bestScore) {
            best = std::move(text);
            bestScore = s;
        }
    }
    return best;
}

} // namespace ArcNames
