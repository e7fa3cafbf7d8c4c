#include "Perivo/AntivirusLogic.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Process/Process.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace Antivirus {

QString scannerProgram(const QString &settingsPath)
{
    const QString set = settingsPath.trimmed();
    if (!set.isEmpty())
        return set.contains(u'\\') ? WinPath::toNative(set) : set;
    return QStandardPaths::findExecutable(QStringLiteral("clamscan"));
}

Scanner findScanner(const std::function<void()> &openSettings)
{
    QString path, keys;
    MailSettings::ReadAntivirusSettings(path, keys);
    if (scannerProgram(path).isEmpty() && openSettings) {
        openSettings();
        MailSettings::ReadAntivirusSettings(path, keys);
    }
    return {scannerProgram(path), keys};
}

Result checkFiles(const QString &program, const QString &keys, const QStringList &files, int timeoutMs)
{
    Result out;
    const QString native = Proc::resolveProgram(program);
    if (native.isEmpty()) {
        out.report = QStringLiteral("Антивирусная программа не найдена: ") + program;
        return out;
    }
    if (files.isEmpty()) {
        out.verdict = Verdict::Clean;
        return out;
    }
    Proc::StartRequest request;
    request.program = native;
    request.arguments = keys.split(u' ', Qt::SkipEmptyParts) + files;
    request.captureOutput = true;
    int code = -1;
    QByteArray printed;
    if (!Proc::RunRequest(request, timeoutMs, &code, &printed)) {
        out.report = QStringLiteral("Антивирусная программа не выполнила проверку");
        return out;
    }
    out.report = QString::fromLocal8Bit(printed);
    if (code == 0 || code == 1)
        out.verdict = code == 0 ? Verdict::Clean : Verdict::Infected;
    return out;
}

Result checkParts(Perivo &perivo, qint32 key, const QList<int> &rows, const QString &program, const QString &keys,
                  int timeoutMs)
{
    Result out;
    if (Proc::resolveProgram(program).isEmpty())
        return checkFiles(program, keys, {}, timeoutMs);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        out.report = QStringLiteral("Нет места для проверки частей письма");
        return out;
    }
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
    QStringList files;
    QList<int> checked;
    {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Data FROM Files WHERE [N]=%1").arg(key),
                                             Dao::dbOpenSnapshot);
        for (int r = 0; !rs.eof(); rs.MoveNext(), ++r) {
            if (!rows.contains(r))
                continue;
            const QString path = folder.filePath(QStringLiteral("part%1").arg(r + 1));
            if (!AtomicFile::writeFile(path, rs.value(QStringLiteral("Data")).toByteArray())) {
                out.report = QStringLiteral("Нет места для проверки частей письма");
                rs.Close();
                db.Close();
                return out;
            }
            files << path;
            checked << r;
        }
        rs.Close();
    }
    if (files.isEmpty()) {
        db.Close();
        out.verdict = Verdict::Clean;
        return out;
    }
    out = checkFiles(program, keys, files, timeoutMs);
    out.report.replace(folder.path() + u'/', QString());
    if (out.verdict != Verdict::NotChecked) {
        const int mark = out.verdict == Verdict::Clean ? 1 : 2;
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE [N]=%1").arg(key),
                                             Dao::dbOpenDynaset);
        db.BeginTrans();
        try {
            for (int r = 0; !rs.eof(); rs.MoveNext(), ++r) {
                if (!checked.contains(r))
                    continue;
                rs.Edit();
                rs.field(QStringLiteral("AVPchecked")).setValue(mark);
                rs.Update();
            }
            db.CommitTrans();
        } catch (...) {
            db.Rollback();
            db.Close();
            throw;
        }
        rs.Close();
    }
    db.Close();
    return out;
}

Result checkLetter(Perivo &perivo, qint32 key, const QString &program, const QString &keys, int timeoutMs)
{
    QList<int> all;
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT N FROM Files WHERE [N]=%1").arg(key),
                                             Dao::dbOpenSnapshot);
        for (int r = 0; !rs.eof(); rs.MoveNext(), ++r)
            all << r;
        rs.Close();
        db.Close();
    }
    return checkParts(perivo, key, all, program, keys, timeoutMs);
}

} // namespace Antivirus
