#pragma once
// The antivirus check of the letter windows: the program named in the mail settings is started
// on the files, each file an argument of its own (its switches, when set, before them), and is not
// waited for; the user, who reads its verdict in its own window, answers "Были ли обнаружены
// вирусы?", and that answer is the check state the callers keep (AVPchecked: 1 none found,
// 2 found). The program's own exit is never looked at.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Perivo;

namespace Antivirus {

// The antivirus program of the mail settings (a Windows path or a name) and its switches.
struct Program {
    QString path;
    QString keys;
};
// The program of the mail settings; with none, openSettings (the mail settings on their first
// tab) is given the chance to name one. path is "" when there is still none.
Program findProgram(const std::function<void()> &openSettings);

// Starts the program on the files (native paths) in a window shown as show says (a Windows
// show command), not waited for; false when it could not start (nobody is told).
bool start(const Program &program, const QStringList &files, int show);

// "Были ли обнаружены вирусы?" with Yes and No, No preset, under the title given (empty: the
// program's): true for Yes.
bool askFound(const QString &title = {});

// The check state of an answer.
inline int stateOf(bool found) { return found ? 2 : 1; }

// Writes state into AVPchecked of the letter's Files rows at the 0-based positions rows, in one
// transaction.
void markRows(Perivo &perivo, qint32 key, const QList<int> &rows, int state);

} // namespace Antivirus
