#include "Tovrel/projects/PackageStep.h"

#include <QRegularExpression>
#include <cmath>

namespace Pkg {

namespace {
struct KindWord {
    const QString &kind;
    const char *word;
};
const KindWord kWords[] = {{kMsgbox, "msg"},       {kGoto, "goto"}, {kExit, "exit"}, {kPause, "pause"},
                           {kSelector, "selector"}, {kEnd, "end"},   {kNop, "nop"},   {kSelect, "select"}};
} // namespace

QString keywordOfKind(const QString &kind)
{
    for (const KindWord &w : kWords)
        if (kind == w.kind)
            return QString::fromLatin1(w.word);
    return QStringLiteral("exe");
}

QString kindOfKeyword(const QString &keyword, bool *isApplication)
{
    const QString lower = keyword.toLower();
    if (isApplication)
        *isApplication = lower == QLatin1String("exe");
    for (const KindWord &w : kWords)
        if (lower == QLatin1String(w.word))
            return w.kind;
    return {};
}

bool isBuiltinKind(const QString &kind)
{
    for (const KindWord &w : kWords)
        if (kind == w.kind)
            return true;
    return false;
}

double num(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool wholeNumber(const QString &text, double *value)
{
    static const QRegularExpression re(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)(?:[eE][+-]?[0-9]+)?)[ \\t]*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString t = m.captured(1);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (value)
        *value = t.toDouble();
    return true;
}

qint64 roundEven(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 9e15)
        return 0;
    return qint64(std::nearbyint(value));
}

QString numText(qint64 value)
{
    return QString::number(value);
}

} // namespace Pkg
