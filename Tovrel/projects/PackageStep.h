#pragma once
// One step of a package: its name, its kind (the picture key of its row) and its seven stored
// values, with the kinds, their file keywords and the number readings the steps use.

#include <QString>
#include <array>

namespace Pkg {

constexpr int kValueCount = 7;

// Picture keys of the built-in kinds; any other key (or none) is an application step.
inline const QString kMsgbox = QStringLiteral("Msgbox");
inline const QString kGoto = QStringLiteral("Goto");
inline const QString kExit = QStringLiteral("Exit");
inline const QString kPause = QStringLiteral("Pause");
inline const QString kSelector = QStringLiteral("Selector");
inline const QString kEnd = QStringLiteral("End");
inline const QString kNop = QStringLiteral("Nop");
inline const QString kSelect = QStringLiteral("Select");

// A step row. values[k - 1] is value k (list column k + 1).
struct PackageStep {
    QString name;
    QString kind;
    std::array<QString, kValueCount> values;

    QString &v(int k) { return values[size_t(k - 1)]; }
    const QString &v(int k) const { return values[size_t(k - 1)]; }
    bool operator==(const PackageStep &o) const = default;
};

// The file keyword of a kind (exact comparison; anything else is "exe").
QString keywordOfKind(const QString &kind);
// The built-in kind of a file keyword (any letter case); "" for "exe" and for unknown words.
// isApplication tells "exe" apart from an unknown word.
QString kindOfKeyword(const QString &keyword, bool *isApplication = nullptr);
bool isBuiltinKind(const QString &kind);

// The decimal number at the start of a text after leading blanks; 0 when there is none.
double num(const QString &text);
// The whole text (blanks around it allowed) as a number; false when it is not one.
bool wholeNumber(const QString &text, double *value);
// Half to even, as the stored numbers are rounded.
qint64 roundEven(double value);
// Decimal text of a number as the steps store it.
QString numText(qint64 value);

} // namespace Pkg
