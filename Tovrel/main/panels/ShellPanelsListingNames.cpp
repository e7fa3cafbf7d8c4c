/*
 * Keeps a table of display names for each of four panels and gives the window's code access to it
 * by panel number. The tables come from ShellNames::panelTable, not from the ShellPanels object,
 * so const methods reach the same records as the setters. Loading gathers the panel's folder, its
 * alternative folders and the project paths and passes them to PanelNames; showing loads first and
 * then writes the names onto the list's rows. Record numbers start at 1, and folder number 0 means
 * the panel's own folder.
 */
#include "Tovrel/main/panels/ShellPanels.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Names.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelNames.h"

// The display-name tables of the four panels: one NameTable a panel, loaded from the
// Newname.dat of the panel's folder and of its alternative folders, put on the panel's rows.

namespace {

bool panelNumber(int n)
{
    return n >= 1 && n <= 4;
}

// The reference points into the shared table, so assigning through it changes the stored record.
// With 5 records, i from 1 to 5 gives t[0] to t[4]; 0 or 6 raises error 9.
NameRecord &record(int n, qint32 i)
{
    NameTable &t = ShellNames::panelTable(n);
    if (!panelNumber(n) || i < 1 || i > t.size())
        Vb::raise(9, QStringLiteral("Subscript out of range"));
    return t[i - 1];
}

} // namespace

// Does not check n before indexing the panel array, so callers do that first. With two alternative
// folders, pathNumber 2 gives alt.at(1), and 3 or -1 raises error 9.
QString ShellPanels::panelFolderOf(int n, qint32 pathNumber)
{
    if (pathNumber == 0)
        return Get_Path(n);
    // An unset collection counts as empty, so every number but 0 then raises.
    const QStringList alt = panel[size_t(n)].altFolders.value_or(QStringList{});
    if (pathNumber < 1 || pathNumber > alt.size())
        Vb::raise(9, QStringLiteral("Subscript out of range"));
    return alt.at(pathNumber - 1);
}

void ShellPanels::nnLoadPanelTable(int n)
{
    if (!panelNumber(n))
        return;
    const ShellState &st = state();
    PanelNames::TableFolders f;
    f.panel = n;
    f.folder = Get_Path(n);
    f.altFolders = panel[size_t(n)].altFolders;
    f.currentProject = cQuenta::instance().GetCurrentProjectFolder();
    f.prj = st.prj;
    f.arcPrj = st.ArcPrj;
    PanelNames::LoadTable(ShellNames::panelTable(n), f);
}

void ShellPanels::nnShowPanelNames(int n)
{
    if (!panelNumber(n))
        return;
    // The load precedes the list check, so the table is refreshed even when the panel has no list
    // or no rows.
    nnLoadPanelTable(n);
    Forms::ListView *lv = list(n);
    if (!lv || lv->ListItems().Count() == 0)
        return;
    nnReplaceListNames(lv, ShellNames::panelTable(n), false, Panels::ColAlt, Panels::ColNewName,
                       {m_form.ProgressBar1(), m_form.StatusBar1()});
}

void ShellPanels::nnSavePanelTable(int n, qint32 pathNumber)
{
    if (!panelNumber(n))
        return;
    // The folder is worked out before the save is called, so a pathNumber out of range raises with
    // nothing written.
    ShellNames::nnSaveTable(ShellNames::panelTable(n), pathNumber, panelFolderOf(n, pathNumber));
}

void ShellPanels::nnPurgePanel(int n)
{
    if (!panelNumber(n))
        return;
    // The panel's own folder goes first, so a folder's position in this list equals its
    // pathNumber.
    QStringList folders{Get_Path(n)};
    folders += panel[size_t(n)].altFolders.value_or(QStringList{});
    ShellNames::nnPurgeMissing(ShellNames::panelTable(n), folders);
}

qint32 ShellPanels::nnAddItem(int n, const QString &WinName, const QString &WinExtension, const QString &NewName,
                              const QString &NewExtension, qint32 IconType, qint32 pathNumber)
{
    if (!panelNumber(n))
        return 0;
    return ShellNames::nnAddItemTo(ShellNames::panelTable(n), WinName, WinExtension, NewName, NewExtension, IconType,
                                   pathNumber);
}

qint32 ShellPanels::nnSetNames(int n, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                               const QString &NewName, const QString &NewExtension, qint32 IconType)
{
    return ShellNames::nnSetNames(n, pathNumber, WinName, WinExtension, NewName, NewExtension, IconType);
}

// An i above the count is ignored, while 0 or a negative one passes the test and raises error 9 in
// record. The other setters below behave alike.
void ShellPanels::nnSetWinName(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).WinName = text;
}

void ShellPanels::nnSetWinExtension(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).WinExtension = text;
}

void ShellPanels::nnSetNewName(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).NewName = text;
}

void ShellPanels::nnSetNewExtension(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).NewExtension = text;
}

void ShellPanels::nnSetSkipped(int n, qint32 i, bool flag)
{
    if (i <= nnCount(n))
        record(n, i).Skipped = flag;
}

// Unlike the setters, the getters raise for an i above the count too; only a wrong panel number
// gives an empty value.
QString ShellPanels::nnWinName(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i).WinName : QString();
}

QString ShellPanels::nnWinExtension(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i).WinExtension : QString();
}

NameRecord ShellPanels::nnGetRecord(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i) : NameRecord{};
}

qint32 ShellPanels::nnCount(int n) const
{
    return ShellNames::nnCount(n);
}

// For a wrong panel number the search is not run and the output arguments keep their values.
bool ShellPanels::nnFindNewName(int n, const QString &WinName, const QString &WinExtension, qint32 pathNumber,
                                qint32 IconType, QString &NewName, QString &NewExtension, qint32 &index) const
{
    return panelNumber(n) && ShellNames::nnFindNewNameIn(ShellNames::panelTable(n), WinName, WinExtension, pathNumber,
                                                         IconType, NewName, NewExtension, index);
}

bool ShellPanels::nnFindWinName(int n, QString &WinName, QString &WinExtension, qint32 pathNumber, qint32 IconType,
                                const QString &NewName, const QString &NewExtension, qint32 &index) const
{
    return panelNumber(n) && ShellNames::nnFindWinNameIn(ShellNames::panelTable(n), WinName, WinExtension, pathNumber,
                                                         IconType, NewName, NewExtension, index);
}

// IconType comes before pathNumber here but after it in nnFindNewName; both are qint32, so swapped
// arguments would compile unnoticed.
qint32 ShellPanels::nnFindNewNameIndex(int n, const QString &WinName, const QString &WinExtension, QString &NewName,
                                       QString &NewExtension, qint32 IconType, qint32 pathNumber) const
{
    qint32 index = 0;
    return nnFindNewName(n, WinName, WinExtension, pathNumber, IconType, NewName, NewExtension, index) ? index : 0;
}
