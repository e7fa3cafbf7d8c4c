#pragma once
// The antivirus check of a stored letter's parts: every part is written into a private folder
// and the scanner of the mail settings (clamscan when none is set and it is installed) runs on
// them with its switches as an argument list. A part counts as checked only when the scanner
// ran and said so: exit 0 marks the parts clean (AVPchecked 1), exit 1 infected (2); any other
// end, or no start, leaves the marks as they were.

#include <QString>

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

Result checkLetter(Perivo &perivo, qint32 key, const QString &program, const QString &keys, int timeoutMs = 300000);

} // namespace Antivirus
