#pragma once
// The mail client's logic without windows: the command line, the letter filter and the rows of
// the letter list, read marking, the connection state of the "Connection" button, and the small
// helpers the windows share.

#include "Perivo/formats/MailRecords.h"
#include "Platform/Jet/Dao.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class Perivo;
struct SortMark;

namespace EmailLogic {

// --- Command line ------------------------------------------------------------------------------

// What the program does with its command line: an empty line opens the main window, any other
// line the composer with the address of a "mailto:" link and the text after "?subject=", both
// taken as written: no escape is decoded and nothing is validated.
struct CommandLine {
    bool composer = false;
    QString address;
    QString subject;
};
CommandLine parseCommandLine(const QString &line);
// The program's arguments as one line, joined with blanks.
QString joinArguments(const QStringList &arguments);

// --- Letter filter -----------------------------------------------------------------------------

// The tree's folders: node text, image key and the stored folder name ("" for the packs).
struct MailFolderNode {
    QString text;
    QString image;
    QString stored;
};
const QList<MailFolderNode> &folderNodes();

// The suffix of the letter count for a filter mode.
QString GetFiltrText(int prjfiltr);
// "Всего сообщений: " + count + the mode's suffix.
QString countText(int count, int prjfiltr);

// The project key of CurPrjPath: the path relative to the folder above the projects root.
// An empty CurPrjPath becomes the projects root first.
QString CurrentProjectRelPath(QString &CurPrjPath);
// The full path of a project key: the folder above the projects root joined with the key.
QString projectPathOfKey(const QString &key);

// --- Letter list rows --------------------------------------------------------------------------

// One row of the letter list, as the refill writes it.
struct LetterRow {
    qint32 key = 0;
    QString subject;
    QString icon;      // "Inbox", "Outbox", "Sent", "Rough copies"
    QString project;
    QString from;
    QString received;  // local time in the general date form
    QString wrote;
    QString size;
    QString to;
    bool attachment = false;
    QString packName;
    qint32 packN = 0;
    bool unread = false;
};

struct RowsResult {
    QList<LetterRow> rows;
    int error = 0;           // a database error that ended the reading (rows so far are kept)
    QString description;
};

// The rows of a letters recordset, last record first. packNames: fill the pack column.
// packProject: the project column of every row (a pack's letters), or null to take the
// letter's own Project field when showProjectField is set.
RowsResult readLetterRows(Perivo &perivo, Dao::Recordset &rs, bool packNames, const QString *packProject = nullptr,
                          bool showProjectField = true);

// A size with digit grouping and no decimals.
QString sizeText(qint64 size);

// The letters among keys with a stored part that is an attachment (Content-Disposition holds
// the word), asked a block of keys a query.
QSet<qint32> lettersWithAttachments(Dao::Database &db, const QList<qint32> &keys);

// The Projects rows of a letter or pack.
QString ProjectLinksQuery(Perivo &perivo, qint32 objKey, int objType);

// Moves the recordset to the letter (key=) or record (N=); false without a current record or
// a match.
bool FindLetterInRecordset(qint32 key, Dao::Recordset &rs);
bool FindRecordByN(qint32 n, Dao::Recordset &rs);

// --- Sort acceptance ---------------------------------------------------------------------------

// Files every letter a sort run marked: into its rule's pack (no second PackItems row) or
// linked to its rule's project folder (exactly one Projects row, with the rule's tree). Stops
// at a letter that is no longer stored and returns its key; 0 when all were filed.
qint32 acceptSortMarks(Dao::Database &db, const QList<SortMark> &marks);

// --- Read marking ----------------------------------------------------------------------------

// The letter on view is marked read once it has been on view for three seconds.
class ReadMarker {
public:
    // The view has shown a letter: an unread one starts the wait when enabled; else it stops.
    void shown(qint32 key, bool read, bool enableTimer, const QDateTime &nowGmt);
    void stop() { m_waiting = false; }
    // After a receive run: the wait for the letter on view starts again from now.
    void resume(const QDateTime &nowGmt)
    {
        m_st = nowGmt;
        m_waiting = m_key != 0;
    }
    bool waiting() const { return m_waiting; }
    qint32 key() const { return m_key; }
    // One tick: true when it marked the letter (the wait then ends). A letter already read in
    // the database ends the wait; one no longer stored keeps it.
    bool tick(const QString &databasePath, const QDateTime &nowGmt);

private:
    bool m_waiting = false;
    qint32 m_key = 0;
    QDateTime m_st;
};

// --- Connection state ----------------------------------------------------------------------------

// The picture of the "Connection" button for the system's state: "Connect" online,
// "Disconnect" offline.
QString connectionImage();
// Switches the state from the picture shown; the new picture, or the old one when the switch
// was refused.
QString switchConnection(const QString &image);

} // namespace EmailLogic
