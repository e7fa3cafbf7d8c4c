/*
 * Splits a Windows-style command line into arguments and builds one from a program and its
 * arguments. Splitting treats the program name apart: there a backslash is an ordinary character
 * and a quote only delimits, while splitRest applies the backslash and quote rules to what
 * follows. Quoting is the inverse of splitRest, so a change to the escape rules on one side needs
 * the same change on the other.
 */
#include "Platform/Process/CommandLine.h"

namespace Proc {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Splits from position i on with the rules of the arguments after the program.
void splitRest(const QString &s, int i, QStringList &out)
{
    // Each pass yields one argument; i is left on the blank that ended it or at the end of the
    // text.
    const int n = int(s.size());
    while (i < n) {
        while (i < n && isBlank(s.at(i)))
            ++i;
        if (i >= n)
            break;
        QString arg;
        bool quoted = false;
        while (i < n) {
            const QChar c = s.at(i);
            if (isBlank(c) && !quoted)
                break;
            if (c == u'\\') {
                int slashes = 0;
                while (i < n && s.at(i) == u'\\') {
                    ++slashes;
                    ++i;
                }
                // Backslashes are special only before a quote: three and a quote give one
                // backslash and a literal quote, two give one backslash and a quote that opens or
                // closes.
                if (i < n && s.at(i) == u'"') {
                    arg += QString(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++i;
                    }
                    // An even count leaves the quote to the quote rule below.
                } else {
                    arg += QString(slashes, u'\\');
                }
                continue;
            }
            if (c == u'"') {
                ++i;
                if (quoted && i < n && s.at(i) == u'"') {
                    // Two quotes inside quotes: a literal quote, and the quotes end.
                    arg += u'"';
                    ++i;
                    quoted = false;
                    continue;
                }
                quoted = !quoted;
                continue;
            }
            arg += c;
            ++i;
        }
        // Appended even when empty, so a bare pair of quotes yields an empty argument.
        out << arg;
    }
}

} // namespace

QStringList CommandLineToArgv(const QString &commandLine)
{
    QStringList out;
    const QString &s = commandLine;
    const int n = int(s.size());
    int i = 0;
    while (i < n && isBlank(s.at(i)))
        ++i;
    if (i >= n)
        return out;
    QString program;
    if (s.at(i) == u'"') {
        ++i;
        while (i < n && s.at(i) != u'"')
            program += s.at(i++);
        if (i < n)
            ++i;  // the next argument may follow the closing quote at once
    } else {
        while (i < n && !isBlank(s.at(i)))
            program += s.at(i++);
    }
    out << program;
    splitRest(s, i, out);
    return out;
}

// Has no program name to set apart, so the first piece follows the backslash rules too.
QStringList SplitParameters(const QString &parameters)
{
    QStringList out;
    splitRest(parameters, 0, out);
    return out;
}

QString QuoteArgument(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') && !argument.contains(u'"'))
        return argument;
    QString out = QStringLiteral("\"");
    int slashes = 0;
    for (QChar c : argument) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        if (c == u'"') {
            // Doubled so the run survives splitting, plus one to escape the quote: one backslash
            // before a quote becomes three.
            out += QString(slashes * 2 + 1, u'\\');
            out += u'"';
        } else {
            out += QString(slashes, u'\\');
            out += c;
        }
        slashes = 0;
    }
    // A trailing run now stands before the closing quote, and undoubled it could escape it.
    out += QString(slashes * 2, u'\\');
    out += u'"';
    return out;
}

QString JoinCommandLine(const QString &program, const QStringList &arguments)
{
    QString out = program.contains(u' ') || program.contains(u'\t') || program.isEmpty()
                      ? u'"' + program + u'"'
                      : program;
    for (const QString &a : arguments)
        out += u' ' + QuoteArgument(a);
    return out;
}

} // namespace Proc
