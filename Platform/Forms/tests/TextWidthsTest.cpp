// Widths of plain texts summed from their characters, against the shaped widths.

#include "Platform/Forms/TextWidths.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using Forms::TextWidths;

// Variants of the application font come first, since each changes how advances add up; installed
// families then fill the list to ten, so its tail depends on the machine.
QList<QFont> fontsToTry()
{
    QFont plain = QGuiApplication::font();
    QFont large = plain;
    // pointSize() is -1 for a font sized in pixels, hence the fallback of 21. A 9 point font gives
    // 19.
    large.setPointSize(plain.pointSize() > 0 ? plain.pointSize() * 2 + 1 : 21);
    QFont bold = plain;
    bold.setBold(true);
    QFont italic = plain;
    italic.setItalic(true);
    QFont spaced = plain;
    // The fractional step shows up rounding: letters rounded one by one would drift from the
    // shaped width.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont unkerned = plain;
    unkerned.setKerning(false);
    QList<QFont> fonts{plain, large, bold, italic, spaced, unkerned};
    for (const QString &family : QFontDatabase::families()) {
        if (fonts.size() >= 10)
            break;
        // The plain font's family is already covered by the six variants above.
        if (family != plain.family())
            fonts << QFont(family, 11);
    }
    return fonts;
}

// One TextWidths serves all the cases of a font, so whatever it keeps from one text is also tested
// on those after it.
TEST(TextWidthsTest, PlainTextsAreSummedToTheShapedWidthAndTheOthersLeftToShaping)
{
    // False in plain demands -1; true only permits a sum.
    struct Case {
        QString text;
        bool plain;
    };
    const Case cases[] = {
        {QString(), true},
        {QStringLiteral("readme.txt"), true},
        {QStringLiteral("AVATAR To Wa Yo LT P. F, \"quoted\" (1).doc"), true},
        {QStringLiteral("office fluffy affine ffi fl"), true},
        {QStringLiteral("Документ 000123 — копия (2).docx"), true},
        {QStringLiteral("ГОДОВОЙ ОТЧЁТ Ёж Гр Тд"), true},
        {QStringLiteral("Αθήνα ΑΥΤΟ ΤΑ"), true},
        {QStringLiteral("  two  spaces, and 1 234,56 ₽"), false},  // the sign lies past the plain letters
        {QStringLiteral("Отчёт (final) 2024.Docx"), true},          // runs of two scripts
        {QStringLiteral("12 Ab.Вя, (Ζω)"), true},
        {QStringLiteral("e\u0301te\u0301"), false},                // combining marks
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("soft\u00ADhyphen"), false},
        {QStringLiteral("表格 data"), false},
        {QStringLiteral("ملف.txt"), false},
        {QStringLiteral("smile \U0001F600"), false},
        {QStringLiteral("one\u009Ctwo"), false},
    };
    for (const QFont &font : fontsToTry()) {
        const QFontMetrics metrics(font);
        TextWidths widths(font);
        for (const Case &c : cases) {
            SCOPED_TRACE(font.toString().toStdString() + " / " + c.text.toStdString());
            const int w = widths.plainWidth(c.text);
            if (!c.plain) {
                EXPECT_EQ(w, -1);
                // Prefixes are skipped here because the start of a refused text can itself be
                // plain, as "tab" is in "tab\there".
                continue;
            }
            // A plain text may still be left to shaping (a glyph the face lacks, a ligature);
            // a width given is the shaped one.
            if (w >= 0)
                EXPECT_EQ(w, metrics.horizontalAdvance(c.text));
            // Each prefix too: the pairs learnt by one text serve the next.
            for (qsizetype n = 1; n < c.text.size(); n += 3) {
                // For "readme.txt" n runs 1, 4, 7, giving "r", "read" and "readme."; the empty
                // text has no prefixes to try.
                const QString part = c.text.left(n);
                const int pw = widths.plainWidth(part);
                if (pw >= 0)
                    EXPECT_EQ(pw, metrics.horizontalAdvance(part)) << part.toStdString();
            }
        }
    }
    // In the application's own font the plain Latin and Cyrillic names are summed, not shaped,
    // those with letters the font joins (fi, fl) too.
    TextWidths widths(QGuiApplication::font());
    const QFontMetrics metrics(QGuiApplication::font());
    for (const QString &name : {QStringLiteral("readme.txt"), QStringLiteral("Документ 000123.docx"),
                                QStringLiteral("file0000123"), QStringLiteral("Профиль flat fifi.fl")}) {
        // No -1 is let through here: a refusal fails the comparison.
        EXPECT_EQ(widths.plainWidth(name), metrics.horizontalAdvance(name)) << name.toStdString();
    }
}

// Generated names are measured by a single TextWidths across the three alphabets, so an entry
// wrongly kept from an early name can surface in a later one.
TEST(TextWidthsTest, ManyNamesOfOneAlphabetAgreeWithShaping)
{
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    TextWidths widths(font);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-()[]{}'!,;@#$%&+=~");
    const QString cyrillic = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789 ._-()");
    const QString mixed = QStringLiteral("AVTawyoFPL.,-ГДЁЖЛТУЯдлтуя 0123()'\"ΑΤΥΩαω");
    // The fixed seed makes each run produce the same names, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest two within four calls, which
        // would spoil next() % 4; the shift drops them.
        return seed >> 8;
    };
    // Pieces the fonts kern or join.
    const QStringList pieces{QStringLiteral("fi"), QStringLiteral("fl"), QStringLiteral("ff"), QStringLiteral("ffi"),
                             QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("--"), QStringLiteral("Ty."),
                             QStringLiteral("Гд"), QStringLiteral("ТА"), QStringLiteral("Уа"), QStringLiteral("1/2")};
    int summed = 0;
    for (const QString &letters : {alphabet, cyrillic, mixed}) {
        for (int i = 0; i < 2000; ++i) {
            QString name;
            // This counts draws, not characters: 24 draws of three-letter pieces give 72.
            const int length = 1 + int(next() % 24);
            for (int k = 0; k < length; ++k) {
                // About one draw in four takes a whole piece, so kerned and joined pairs turn up
                // far more often than single letters would make them.
                if (next() % 4 == 0)
                    name += pieces.at(qsizetype(next() % quint32(pieces.size())));
                else
                    name += letters.at(qsizetype(next() % quint32(letters.size())));
            }
            const int w = widths.plainWidth(name);
            if (w < 0)
                continue;
            ++summed;
            // ASSERT stops at the first mismatch, which the message names, instead of reporting
            // thousands.
            ASSERT_EQ(w, metrics.horizontalAdvance(name)) << name.toStdString();
        }
    }
    // Over half of the 6000 names must be summed; otherwise a plainWidth that always answered -1
    // would pass.
    EXPECT_GT(summed, 3000);
}

} // namespace
