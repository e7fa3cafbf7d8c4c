/*
 * Carries out one of three delete commands on the current letter of a data control, with
 * request.index choosing it: 1 restores from the recycle bin or hands the letter to DeleteLetter2,
 * 2 deletes it for good, 3 takes it out of one pack. Before that it checks that the control stands
 * on a row and that the letter is still in the database. The database opened here is closed before
 * Perivo deletes or the control is refreshed. True means the command ran to its end; a VbError is
 * shown and gives false.
 */
#include "Email/LetterView.h"

#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Jet/JetSql.h"

namespace LetterView {

bool cmdDel(Perivo &perivo, Dao::DataControl &Data1, const DeleteRequest &request)
{
    Dao::Recordset &cur = Data1.recordset();
    if (!cur.isValid() || !cur.isOpen() || cur.eof() || cur.bof())
        return false;
    // The key is copied out now, because a later Refresh rebuilds the recordset that cur refers
    // to.
    const qint32 key = perivo.NullConvLng(cur.value(QStringLiteral("key")));
    const QString num = QString::number(key);
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName());
        Dao::Recordset letter = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num,
                                                 Dao::dbOpenDynaset);
        // Both ends at once mean an empty recordset. The list can still show a letter that has
        // since gone from Letters.
        const bool found = !(letter.eof() && letter.bof());
        letter.Close();
        if (!found) {
            db.Close();
            Boxes::MsgBox(QStringLiteral("Письмо №") + num + QStringLiteral(" не найдено в базе!"), Boxes::vbCritical);
            return false;
        }
        switch (request.index) {
        case 1:
            if (request.inRecycleBin) {
                // Back into the folder it left (a letter that names none into the inbox, so that
                // it stays in a folder); only a pack chosen in the list is restored with it.
                try {
                    Dao::Transaction transaction(db);
                    // A letter with OldMailFolder 'Work' returns to 'Work', one with Null or an
                    // empty text goes to 'Inbox'; in both cases OldMailFolder ends as Null.
                    db.Execute(QStringLiteral("UPDATE Letters SET MailFolder = iif(IsNull(OldMailFolder) OR OldMailFolder = '', "
                                              "'Inbox', OldMailFolder), OldMailFolder = Null WHERE [key]=")
                               + num);
                    // Zero means no pack was chosen, and Packs is left alone.
                    if (request.selectedPack)
                        db.Execute(QStringLiteral("UPDATE Packs SET Deleted = False WHERE N=")
                                   + QString::number(request.selectedPack));
                    transaction.commit();
                } catch (...) {
                    // Closed here and thrown on, so that the outer handler does the reporting.
                    db.Close();
                    throw;
                }
                db.Close();
            } else {
                db.Close();
                perivo.DeleteLetter2(key, {}, false, 0, 0);
            }
            Data1.Refresh();
            return true;
        case 2:
            db.Close();
            // Without a question; the letter's parts, project links and pack items go with it, in
            // one transaction, so that none is left pointing at no letter.
            perivo.DeleteLetter(Data1, nullptr, 1);
            return true;
        case 3: {
            try {
                Dao::Transaction transaction(db);
                // Only the row of this pack goes; the letter's places in other packs stay.
                db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Pack_N=") + QString::number(request.packNumber)
                           + QStringLiteral(" AND Msg_N=") + num);
                bool added = false;
                // A letter leaving a pack that has a project gets its own link to that project.
                // The link is looked up first by letter, type, path and root flag, so that an
                // existing one is not doubled.
                if (!request.packProject.isEmpty()) {
                    const QString where = QStringLiteral("[Obj ID]=") + num + QStringLiteral(" AND ObjType=0 AND Project=")
                                          + JetSql::quote(request.packProject) + QStringLiteral(" AND InsArcPrj=")
                                          + perivo.strBoolean(request.insArc);
                    Dao::Recordset links = db.OpenRecordset(QStringLiteral("SELECT * FROM Projects WHERE ") + where,
                                                            Dao::dbOpenDynaset);
                    if (links.eof() && links.bof()) {
                        links.Close();
                        db.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (")
                                   + num + QStringLiteral(", 0, ") + JetSql::quote(request.packProject) + QStringLiteral(", ")
                                   + perivo.strBoolean(request.insArc) + u')');
                        added = true;
                    }
                }
                transaction.commit();
                db.Close();
                // Refreshed when the pack has no project or a link was inserted. If the link was
                // already there the control keeps its rows, and the result is still true.
                if (request.packProject.isEmpty() || added)
                    Data1.Refresh();
            } catch (...) {
                db.Close();
                throw;
            }
            return true;
        }
        default:
            db.Close();
            // An unknown index changes nothing.
            return false;
        }
    } catch (const Vb::VbError &e) {
        perivo.msgError(e, QStringLiteral("frmText.cmdDel_Click"));
        return false;
    }
}

} // namespace LetterView
