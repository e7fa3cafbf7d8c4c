/*
 * Loads the keys and folder numbers of the letters a viewer steps through, and puts the viewer on
 * one of them. The openers fill the settings first and then call position, which loads the list on
 * first use, moves to the key, takes over that letter's folder and calls show. The list is built
 * from the settings in force at that first load and is reused afterwards.
 */
#include "Perivo/windows/LetterViewerLogic.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Core/Vb.h"
#include "Platform/Jet/Dao.h"

namespace LetterViewer {

// Fills m_keys and m_folders in step, one entry each per row, so that one index serves both.
void List::load(Perivo &perivo, const Settings &s)
{
    m_keys.clear();
    m_folders.clear();
    m_current = -1;
    m_loaded = true;
    const QString source =
        // A pack's letters: the list's flags are handed over as the deleted-letters switch.
        s.PackNumber != 0 ? perivo.GetPackMsgRecordSource(s.PackNumber, s.dbFlags, s.InsArcPrj)
                          : perivo.GetRecordSource(MailSettings::MailFolderName(s.MailFolder), s.rProject, s.dbFlags,
                                                   QStringLiteral("DateReceived"), s.InsArcPrj);
    // Opened shared and read-only, with a snapshot, since the rows are only copied out.
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, true);
    Dao::Recordset rs = db.OpenRecordset(source, Dao::dbOpenSnapshot);
    const bool hasOld = rs.fieldIndex(QStringLiteral("OldMailFolder")) >= 0;
    for (; !rs.eof(); rs.MoveNext()) {
        // The key column is called "key" in some sources and "Msg_N" in others, so its presence is
        // tested first.
        const QVariant key = rs.fieldIndex(QStringLiteral("key")) >= 0 ? rs.value(QStringLiteral("key"))
                                                                      : rs.value(QStringLiteral("Msg_N"));
        m_keys << perivo.NullConvLng(key);
        QString folder = perivo.NullConvStr(rs.value(QStringLiteral("MailFolder")));
        if (folder == u"Recycle" && hasOld)
            folder = perivo.NullConvStr(rs.value(QStringLiteral("OldMailFolder")));
        m_folders << MailSettings::MailFolderIndex(folder);
    }
    rs.Close();
    db.Close();
}

// Moves to the first letter before searching, so an unknown key leaves that one current although
// the result is false. With keys 7, 12, 30 the text "12" gives index 1 and true, "99" index 0 and
// false.
bool List::SetDataLettesPosition(const QString &keyText)
{
    if (m_keys.isEmpty())
        return false;
    m_current = 0;
    const qint32 key = qint32(Vb::Val(keyText));
    const qsizetype at = m_keys.indexOf(key);
    if (at < 0)
        return false;
    m_current = int(at);
    return true;
}

bool List::move(int by)
{
    const int to = m_current + by;
    // m_current is tested too: with no letter current it is -1, and a step of 1 would otherwise
    // land on 0 and pass.
    if (m_current < 0 || to < 0 || to >= count())
        return false;
    m_current = to;
    return true;
}

namespace {
void position(Perivo &perivo, Viewer &viewer, const QString &key)
{
    if (!viewer.list.loaded())
        viewer.list.load(perivo, viewer.settings);
    viewer.list.SetDataLettesPosition(key);
    // An empty list gives -1, and the folder set by the caller then stays.
    if (viewer.list.currentFolder() >= 0)
        viewer.settings.MailFolder = viewer.list.currentFolder();
    viewer.settings.msgKey = key;
    if (viewer.show)
        viewer.show();
}
} // namespace

void ShowLetter(Perivo &perivo, Viewer &viewer, const QString &Message_key)
{
    viewer.settings.dbFlags = AllmFolders | NotDeleted;
    viewer.settings.PackNumber = 0;
    viewer.settings.rProject.clear();
    viewer.settings.InsArcPrj = false;
    position(perivo, viewer, Message_key);
}

// The folder's name is turned into its number for the settings, and back into a name after
// position may have changed it.
void ShowLetter2(Perivo &perivo, Viewer &viewer, const QString &Message_key, const QString &rProject, bool InsArcPrj,
                 qint32 PackNumber, int dbFlags, QString &strMailFolder)
{
    viewer.settings.dbFlags = dbFlags;
    viewer.settings.PackNumber = PackNumber;
    viewer.settings.rProject = rProject;
    viewer.settings.InsArcPrj = InsArcPrj;
    viewer.settings.MailFolder = MailSettings::MailFolderIndex(strMailFolder);
    position(perivo, viewer, Message_key);
    strMailFolder = MailSettings::MailFolderName(viewer.settings.MailFolder);
}

} // namespace LetterViewer
