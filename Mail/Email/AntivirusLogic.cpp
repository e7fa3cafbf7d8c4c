/*
 * Copies one letter's attachments from the database to disk, runs a scanner over all of them in a
 * single call and turns its exit code into one verdict for the whole letter. checkLetter carries a
 * Result that starts as NotChecked, so each early failure return needs to fill in only the report.
 * The marks in Files are written last, after the scanner has ended.
 */
#include "Mail/Email/AntivirusLogic.h"

#include "Mail/MailDll/Perivo.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Process/Process.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace Antivirus {

QString scannerProgram(const QString &settingsPath)
{
    const QString set = settingsPath.trimmed();
    if (!set.isEmpty())
        return set.contains(u'\\') ? WinPath::toNative(set) : set;
    return QStandardPaths::findExecutable(QStringLiteral("clamscan"));
}

Result checkLetter(Perivo &perivo, qint32 key, const QString &program, const QString &keys, int timeoutMs)
{
    Result out;
    const QString native = Proc::resolveProgram(program);
    if (native.isEmpty()) {
        out.report = QStringLiteral("Антивирусная программа не найдена: ") + program;
        return out;
    }
    // The folder is deleted with its contents when this object goes out of scope, on every return
    // path, so it must outlive the scanner run.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        out.report = QStringLiteral("Нет места для проверки частей письма");
        return out;
    }
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
    QStringList files;
    {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Data FROM Files WHERE [N]=%1").arg(key),
                                             Dao::dbOpenSnapshot);
        for (int i = 1; !rs.eof(); rs.MoveNext(), ++i) {
            // Names come from a counter, part1, part2 and so on, so no stored name reaches the
            // disk or the scanner's arguments.
            const QString path = folder.filePath(QStringLiteral("part%1").arg(i));
            if (!AtomicFile::writeFile(path, rs.value(QStringLiteral("Data")).toByteArray())) {
                out.report = QStringLiteral("Нет места для проверки частей письма");
                rs.Close();
                db.Close();
                return out;
            }
            files << path;
        }
        rs.Close();
    }
    // A letter without parts is Clean without starting the scanner, and no row is updated.
    if (files.isEmpty()) {
        db.Close();
        out.verdict = Verdict::Clean;
        return out;
    }
    Proc::StartRequest request;
    request.program = native;
    // Repeated spaces yield no empty arguments: "-a  -b" gives two switches, followed by the file
    // paths.
    request.arguments = keys.split(u' ', Qt::SkipEmptyParts) + files;
    request.captureOutput = true;
    int code = -1;
    QByteArray printed;
    if (!Proc::RunRequest(request, timeoutMs, &code, &printed)) {
        db.Close();
        out.report = QStringLiteral("Антивирусная программа не выполнила проверку");
        return out;
    }
    // Cutting the temporary path leaves short names in the report, such as "part1".
    out.report = QString::fromLocal8Bit(printed).replace(folder.path() + u'/', QString());
    // With an exit code of 2, for instance, the verdict stays NotChecked, but the report still
    // holds the printed text.
    if (code == 0 || code == 1) {
        out.verdict = code == 0 ? Verdict::Clean : Verdict::Infected;
        db.Execute(QStringLiteral("UPDATE Files SET AVPchecked=%1 WHERE [N]=%2").arg(code == 0 ? 1 : 2).arg(key));
    }
    db.Close();
    return out;
}

} // namespace Antivirus
