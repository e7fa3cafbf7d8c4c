/*
 * Works on the rows that tie one letter to its projects and packs, with the record sources coming
 * from Perivo and the row changes going through Dao recordsets. Every function that touches the
 * database opens it for itself and closes it before it returns, so nothing is shared between
 * calls. linkCriterion alone says which link is meant; the rewriting of a link and the change of
 * its root both search with it.
 */
#include "Email/LetterList.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailRecords.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"

namespace LetterList {

namespace {

Dao::Database openMail(Perivo &perivo)
{
    return Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
}

// Deletes from the current row to the end, so it has to be given a recordset freshly opened on its
// first row. A deleted row stays current in DAO until the cursor moves, hence MoveNext after each
// Delete. Three rows give 3, an empty recordset 0.
int deleteAll(Dao::Recordset &rs)
{
    int n = 0;
    while (!rs.eof()) {
        rs.Delete();
        ++n;
        rs.MoveNext();
    }
    return n;
}

} // namespace

QString linkCriterion(Perivo &perivo, const QString &path, bool insArc)
{
    // The root flag belongs to the criterion because the same path can be linked under either
    // root. Only the path searched for is trimmed, not the stored one.
    return QStringLiteral("Project=") + JetSql::quote(path.trimmed()) + QStringLiteral(" and InsArcPrj=") +
           perivo.strBoolean(insArc);
}

int markUnsorted(Perivo &perivo, qint32 letterKey)
{
    Dao::Database db = openMail(perivo);
    int n = 0;
    try {
        // One transaction covers pack items and links, so both deletions are committed together.
        // It and the recordsets are declared inside the try, so they are gone before the handler
        // closes the database.
        Dao::Transaction transaction(db);
        Dao::Recordset items = db.OpenRecordset(perivo.GetPackItemsRSbyLetter(letterKey), Dao::dbOpenDynaset);
        n += deleteAll(items);
        items.Close();
        Dao::Recordset links = db.OpenRecordset(perivo.GetDataPrjRS(letterKey, objLetter), Dao::dbOpenDynaset);
        n += deleteAll(links);
        links.Close();
        transaction.commit();
    } catch (...) {
        db.Close();
        throw;
    }
    db.Close();
    return n;
}

void setCompositeProject(Perivo &perivo, qint32 letterKey, const QString &currentProject, bool insArc,
                         const QString &newPath)
{
    Dao::Database db = openMail(perivo);
    Dao::Recordset rs = db.OpenRecordset(perivo.GetDataPrjRS(letterKey, objLetter), Dao::dbOpenDynaset);
    bool found = false;
    // With an empty project name or a letter without links there is nothing to search for; found
    // stays false and a new row is added.
    if (!currentProject.trimmed().isEmpty() && !rs.eof()) {
        rs.FindFirst(linkCriterion(perivo, currentProject, insArc));
        found = !rs.NoMatch();
    }
    if (found) {
        rs.Edit();
    } else {
        // A new row needs the letter's key and object type, or the letter's own link query would
        // not find it again. A row being edited was found by that query and has them already.
        rs.AddNew();
        rs.setValue(QStringLiteral("Obj ID"), letterKey);
        rs.setValue(QStringLiteral("ObjType"), int(objLetter));
    }
    rs.setValue(QStringLiteral("Project"), newPath);
    // The browser chose under the projects root: an archive link keeps no archive flag.
    rs.setValue(QStringLiteral("InsArcPrj"), false);
    // Edit and AddNew only fill a buffer; without Update the new path would be lost.
    rs.Update();
    rs.Close();
    db.Close();
}

LinkMove moveLinkToOtherRoot(Perivo &perivo, qint32 letterKey, const QString &currentProject, bool insArc)
{
    if (currentProject.trimmed().isEmpty())
        return LinkMove::NotFound;
    Dao::DataControl links;
    links.setDatabaseName(perivo.GetDatabaseName());
    links.setConnect(QStringLiteral("Access"));
    links.setRecordSource(perivo.GetDataPrjRS(letterKey, objLetter));
    links.Refresh();
    // Bound by reference: FindFirst must move the control's own current row, since the control is
    // what ArcPrjOp receives.
    Dao::Recordset &rs = links.recordset();
    if (rs.eof()) {
        links.close();
        return LinkMove::NoLinks;
    }
    rs.FindFirst(linkCriterion(perivo, currentProject, insArc));
    if (rs.NoMatch()) {
        links.close();
        return LinkMove::NotFound;
    }
    perivo.ArcPrjOp(links, QStringLiteral("Project"));
    links.close();
    return LinkMove::Moved;
}

int htmlPartVirusState(Perivo &perivo, qint32 letterKey)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, true, QStringLiteral("Access"));
    Dao::Recordset rs = db.OpenRecordset(perivo.GetAttachRecordSource(letterKey), Dao::dbOpenSnapshot);
    int state = -1;
    // Ends at the first match, as state then leaves -1. With a plain part, an html attachment and
    // an inline html part whose AVPchecked is 2, the first two are passed over and 2 is returned.
    for (; !rs.eof() && state < 0; rs.MoveNext()) {
        const bool html = perivo.NullConvStr(rs.value(QStringLiteral("subtype"))).compare(u"html", Qt::CaseInsensitive) == 0;
        const bool attachment = perivo.NullConvStr(rs.value(QStringLiteral("Content-Disposition")))
                                    .contains(u"attachment", Qt::CaseInsensitive);
        if (html && !attachment)
            state = perivo.NullConvLng(rs.value(QStringLiteral("AVPchecked")));
    }
    rs.Close();
    db.Close();
    return state;
}

} // namespace LetterList
