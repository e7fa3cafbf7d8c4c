/*
 * Takes a raw message file through parsing, folder choice and storing. ImportLetter drives the
 * path: the bytes become a mailHeader, FindAccountByEmail turns its addresses into the option
 * preselected in the dialog, and the user's answer decides the folder, pack and project handed to
 * StoreLetter. WarnLongTo speaks up just before that last step, so StoreLetter is reached only
 * after the dialog was confirmed.
 */
#include "Email/core/LetterImport.h"

#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"

#include <QFile>

// Each row is tested against To before From, and the first hit from the end wins. With row 1 equal
// to To and row 2 equal to From the result is 3, because row 2 is met first.
qint32 LetterImport::FindAccountByEmail(Perivo &p, const mailHeader &h)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenDynaset);
    qint32 result = 0;
    // Tested before MoveLast, which needs at least one row.
    if (rs.eof() && rs.bof()) {
        result = 1;
    } else {
        const QString to = p.GetEmail(h.to), from = p.GetEmail(h.from);
        rs.MoveLast();
        for (; !rs.bof(); rs.MovePrevious()) {
            const QString address = p.NullConvStr(rs.value(QStringLiteral("User"))) + u'@'
                                    + p.NullConvStr(rs.value(QStringLiteral("@after")));
            if (address.compare(to, Qt::CaseInsensitive) == 0) {
                result = 1;
                break;
            }
            if (address.compare(from, Qt::CaseInsensitive) == 0) {
                result = 3;
                break;
            }
        }
    }
    rs.Close();
    db.Close();
    return result;
}

// A column size of 0 or less turns the check off. With a size of 255, a text of 255 characters
// passes silently and one of 256 brings the box.
void LetterImport::WarnLongTo(Perivo &p, const QString &to, const QString &account)
{
    if (to.isEmpty() || !to.contains(account, Qt::CaseInsensitive))
        return;
    const int size = p.LettersFieldSize(QStringLiteral("To"));
    if (size > 0 && to.size() > size)
        Boxes::MsgBox(QStringLiteral("Размер поля \"To\" слишком велик и будет усечён до ") + QString::number(size)
                          + QStringLiteral(" символов"),
                      Boxes::vbExclamation | Boxes::vbOKOnly);
}

qint32 LetterImport::ImportLetter(Perivo &p, const QString &FilePath, bool InsArcPrj,
                                  const std::function<void(bool)> &busyPointer)
{
    QFile f(WinPath::toNative(FilePath));
    // 70 (permission denied) when the file is there but can't be opened, 53 (file not found)
    // otherwise.
    if (!f.open(QIODevice::ReadOnly))
        Vb::raise(f.exists() ? 70 : 53);
    const QByteArray text = f.readAll();
    f.close();

    mailHeader h;
    if (busyPointer)
        busyPointer(true);
    // The pointer is reset on the failing path too, then the error goes on to the caller
    // unchanged.
    try {
        p.GetSubItems(text, h);
    } catch (...) {
        if (busyPointer)
            busyPointer(false);
        throw;
    }
    if (busyPointer)
        busyPointer(false);
    const qint32 k = FindAccountByEmail(p, h);
    // A result of 0, no account matched, still needs a valid option, so it becomes 1.
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectMailFolder"),
                                             {{QStringLiteral("txtReceiver"), h.to},
                                              {QStringLiteral("txtSender"), h.from},
                                              {QStringLiteral("txtSubject"), h.subject},
                                              {QStringLiteral("txtDate"), h.strDate},
                                              {QStringLiteral("Option"), k > 0 ? k : 1}});
    // An answer without "dlgCancel" counts as cancelled, since the default is true.
    if (answer.isEmpty() || answer.value(QStringLiteral("dlgCancel"), true).toBool())
        return 0;
    QString folder = answer.value(QStringLiteral("MailFolder"), QStringLiteral("Inbox")).toString();
    // A pack other than 0 takes precedence: the project path from the dialog is then dropped.
    const qint32 pack = qint32(Vb::Val(answer.value(QStringLiteral("PackTag"), QStringLiteral("0")).toString()));
    const QString project = pack != 0 ? QString() : answer.value(QStringLiteral("txtPathPack")).toString();
    // CRLF is reduced to LF first so that the second step can't double a CR: "a\r\nb\nc" ends as
    // "a\r\nb\r\nc".
    h.Message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    WarnLongTo(p, h.to, h.to);
    // The size stored is that of the raw file in bytes, not the length of the parsed message.
    return p.StoreLetter(h, folder, qint32(text.size()), project, InsArcPrj, pack, h.to);
}
