#pragma once
// Windows command lines, split into arguments by the rules of CommandLineToArgvW, and
// joined back so that a split gives the same arguments again. The one place where a stored
// Windows command line (a user command, an archiver line, a registered command) becomes an
// argument list.

#include <QString>
#include <QStringList>

namespace Proc {

// CommandLineToArgvW: the first argument (the program) ends at the next blank or, when it
// begins with a quote, at the next quote (backslashes are plain there, and the next argument may follow that quote at once); later arguments end
// at blanks outside quotes, where 2n backslashes before a quote give n backslashes and open or
// close the quotes, 2n + 1 backslashes give n backslashes and a literal quote, two quotes
// inside quotes give a literal quote and end the quotes, and other backslashes are plain.
QStringList CommandLineToArgv(const QString &commandLine);
// The arguments of a parameter text (no program name first), by the same rules as the later
// arguments above.
QStringList SplitParameters(const QString &parameters);
// Quotes an argument so CommandLineToArgv gives it back unchanged.
QString QuoteArgument(const QString &argument);
// Program and arguments joined into one command line.
QString JoinCommandLine(const QString &program, const QStringList &arguments);

} // namespace Proc
