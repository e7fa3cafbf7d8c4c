#pragma once
// The antivirus check of files and of a stored letter's parts: the parts are written into a
// private folder and the scanner of the mail settings (clamscan when none is set and it is
// installed) runs on them with its switches as an argument list. A part counts as checked only
// when the scanner ran and said so: exit 0 marks the parts clean (AVPchecked 1), exit 1 infected
// (2); any other end, or no start, leaves the marks as they were.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Perivo;

namespace Antivirus {

enum class Verdict { NotChecked, Clean, Infected };

struct Result {
    Verdict verdict = Verdict::NotChecked;
    QString report;  // what the scanner printed, or why it did not run
};

// The scanner to run: the settings' program (a Windows path or a name), else clamscan when it
// is on PATH; "" when there is none.
QString scannerProgram(const QString &settingsPath);

// The scanner of the mail settings and its switches; with none, openSettings (the mail settings
// on their first tab) is given the chance to name one. program is "" when there is still none.
struct Scanner {
    QString program;
    QString keys;
};
Scanner findScanner(const std::function<void()> &openSettings);

// Runs the scanner on the files (native paths).
Result checkFiles(const QString &program, const QString &keys, const QStringList &files, int timeoutMs = 300000);

// Checks the parts of letter key at the 0-based positions rows of its Files rows and marks
// those rows; the report names the parts "part<row + 1>".
Result checkParts(Perivo &perivo, qint32 key, const QList<int> &rows, const QString &program, const QString &keys,
                  int timeoutMs = 300000);
// All parts of the letter.
Result checkLetter(Perivo &perivo, qint32 key, const QString &program, const QString &keys, int timeoutMs = 300000);

} // namespace Antivirus
