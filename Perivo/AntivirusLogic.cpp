/*
 * Finds the antivirus program of the mail settings, starts it on files, asks the user for the
 * verdict and stores the check state in the database. The pieces chain: findProgram's result goes
 * to start, and askFound's answer passes through stateOf to markRows.
 */
#include "Perivo/AntivirusLogic.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Process/Process.h"

namespace Antivirus {

Program findProgram(const std::function<void()> &openSettings)
{
    Program p;
    MailSettings::ReadAntivirusSettings(p.path, p.keys);
    if (p.path.trimmed().isEmpty() && openSettings) {
        openSettings();
        MailSettings::ReadAntivirusSettings(p.path, p.keys);
    }
    if (p.path.trimmed().isEmpty())
        p.path.clear();
    return p;
}

bool start(const Program &program, const QStringList &files, int show)
{
    if (program.path.isEmpty() || files.isEmpty())
        return false;
    // Switches are split at spaces, so "/a  /b" gives two arguments; the file paths are appended
    // whole and may contain spaces.
    return Proc::StartProgram(program.path.trimmed(), program.keys.split(u' ', Qt::SkipEmptyParts) + files, {}, show) > 0;
}

bool askFound(const QString &title)
{
    return Boxes::MsgBox(QStringLiteral("Были ли обнаружены вирусы?"), Boxes::vbYesNo | Boxes::vbDefaultButton2, title)
           == Boxes::vbYes;
}

void markRows(Perivo &perivo, qint32 key, const QList<int> &rows, int state)
{
    if (rows.isEmpty())
        return;
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
    Dao::Recordset rs = db.OpenRecordset(perivo.GetAttachRecordSource(key), Dao::dbOpenDynaset);
    try {
        Dao::Transaction transaction(db);
        // r counts the skipped rows too, so the positions must come from a listing in this
        // recordset's order.
        for (int r = 0; !rs.eof(); rs.MoveNext(), ++r) {
            if (!rows.contains(r))
                continue;
            rs.Edit();
            rs.field(QStringLiteral("AVPchecked")).setValue(state);
            rs.Update();
        }
        transaction.commit();
    } catch (...) {
        // Unwinding has already destroyed the uncommitted transaction, ahead of the recordset and
        // database closed here.
        rs.Close();
        db.Close();
        throw;
    }
    rs.Close();
    db.Close();
}

} // namespace Antivirus
