/*
 * Shows the contents of an archive inside a file panel, lets the user walk through its folders and
 * open its members, and starts packing. One ArcHost, built on first use, joins the archive objects
 * to the window: they call back through it for status text, progress, folders and relisting.
 * OpenArchive puts a panel into archive mode and remembers the archive's path, ArchiveDblClick
 * moves from there, and on the way out that path finds the archive's row in the relisted folder.
 * Panel numbers run from 1 to 4, and an archive can be opened only in 1 and 4.
 */
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

// The panels' archive objects and their host, archives opened and left in a panel, packing, and
// the panels' folders as the panel commands take them.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/ArcPacker.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

using PanelFileOp::Names;
using PanelFileOp::Place;
using PanelFileOp::Row;

// What the archive objects and packing need of the main window.
class ShellPanels::ArcHost : public QObject, public ArcPanelHost, public ArcPackHost {
public:
    // The panels object becomes the QObject parent and so owns the host. The archive objects
    // receive the table and this host while the host is still being built.
    explicit ArcHost(ShellPanels &panels)
        : QObject(&panels), p(panels), archives(table, static_cast<ArcPanelHost &>(*this), this)
    {
        table.InitArchivers(p.m_form.appPath());
        // A panel without a list view is skipped, so the archive objects are given no list for it.
        for (int n = 1; n <= 4; ++n) {
            Forms::ListView *lv = p.list(n);
            if (!lv)
                continue;
            archives.setPanelList(n, lv);
        }
    }

    // ArcPanelHost
    void ArcStatusText(int, const QString &text) override { setStatusText(text); }
    void ArcProgress(int, quint8 progress, quint8, quint8 maximum) override
    {
        p.ShowProgress(QString(), progress, maximum);
    }
    void ArcToolTip(int, const QString &text) override
    {
        if (Forms::Panel *s = p.m_form.StatusBar1()->Panels().Item(QStringLiteral("Status")))
            s->setToolTipText(text);
    }
    void ArcHideProgress(int) override
    {
        p.HideProgress();
        if (Forms::Panel *size = p.m_form.StatusBar1()->Panels().Item(QStringLiteral("Size")))
            size->setText(QString());
    }
    void ArcBusy(int panel, bool busy) override
    {
        // ArchiveDblClick reads this flag to refuse activation while an archive is being read. A
        // number outside 1 to 4 is ignored, as it would index past the panel states.
        if (panel >= 1 && panel <= 4)
            p.panel[size_t(panel)].busy = busy;
    }
    void setWaitPointer(bool wait) override
    {
        if (wait)
            p.m_form.setCursor(Qt::WaitCursor);
        else
            p.m_form.unsetCursor();
    }
    QString programFolder() const override { return p.m_form.appPath(); }
    int predefinedIconCount() const override { return p.pdIconCount; }
    // True as soon as the program's end has been requested, which can be before the window itself
    // is destroyed.
    bool mainWindowGone() const override { return ProgramEnd::requested(); }

    // ArcPackHost
    int currentPanel() const override { return p.m_form.Ind_listview; }
    QString panelFolder(int panel) const override { return p.panelFolder(panel); }
    QString panelAltPath(int panel) const override
    {
        return panel >= 1 && panel <= 4 ? p.panel[size_t(panel)].altPath : QString();
    }
    QStringList panelAltFolders(int panel) const override
    {
        // Alternative folders that were never set come back as an empty list, so the packer cannot
        // tell the two cases apart.
        return panel >= 1 && panel <= 4 ? p.panel[size_t(panel)].altFolders.value_or(QStringList()) : QStringList();
    }
    // Visibility is judged relative to the form, so a shown panel still counts while the main
    // window itself is hidden.
    bool rightPanelShown() const override { return p.list(4) && p.list(4)->isVisibleTo(&p.m_form); }
    Forms::ListView *panelList(int panel) const override { return p.list(panel); }
    QString nnWinName(int panel, int index) const override { return record(panel, index).WinName; }
    QString nnWinExtension(int panel, int index) const override { return record(panel, index).WinExtension; }
    void nnAppendRecord(const QString &folder, const QString &diskName, const QString &diskExt, const QString &name,
                        const QString &ext, int iconType) override
    {
        ShellNames::nnAppendRecord(folder, diskName, diskExt, name, ext, iconType);
    }
    int nnFindPair(int panel, const QString &name, const QString &ext, const QString &diskName, const QString &diskExt,
                   int pathNumber) const override
    {
        return ShellNames::nnFindPairIn(ShellNames::panelTable(panel), name, ext, diskName, diskExt, pathNumber, 0);
    }
    void relist(int panel) override
    {
        // The widths are set after the listing because they depend on the rows it has just put in.
        p.relistPanel(panel);
        Lvwscroll::instance().SetMaxColWidth(p.list(panel));
    }
    void setStatusText(const QString &text) override
    {
        if (Forms::Panel *s = p.m_form.StatusBar1()->Panels().Item(QStringLiteral("Status")))
            s->setText(text);
    }

    // Record numbers count from 1 while the table counts from 0, so record 1 is element 0. Zero, a
    // negative number or one past the end raises the subscript error before the table is touched.
    static const NameRecord &record(int panel, int index)
    {
        const NameTable &t = ShellNames::panelTable(panel);
        if (index < 1 || index > t.size())
            Vb::raise(Vb::errSubscriptOutOfRange);
        return t.at(index - 1);
    }

    ShellPanels &p;
    // Must stay declared before archives: members are built in this order and destroyed in
    // reverse, so the table exists for as long as the archive objects refer to it.
    ArchiverTable table;
    PanelArchives archives;
};

namespace {

// Without a backslash lastIndexOf gives -1, the start becomes 0 and the whole text is returned.
// "C:\Docs\a.zip" gives "a.zip".
QString winFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

// The row becomes the only selected one and is scrolled into view.
void selectOnly(Forms::ListView *lv, Forms::ListItem *item)
{
    for (Forms::ListItem *row : lv->ListItems())
        if (row != item && row->Selected())
            row->setSelected(false);
    lv->setSelectedItem(item);
    item->setSelected(true);
    item->EnsureVisible();
}

// The file row of a listed folder that shows this on-disk name ("name.ext"), also under a
// display name; the extension compared without regard to case.
Forms::ListItem *archiveRowOf(Forms::ListView *lv, const NameTable &names, const QString &fileName)
{
    // Only the last dot splits, and not one in first place: "a.tar.gz" gives "a.tar" and "gz",
    // while ".zip" stays a name without an extension.
    const int dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot + 1) : QString();
    for (Forms::ListItem *row : lv->ListItems()) {
        if (row->Icon() == QLatin1String("DirUp") || row->Icon() == QLatin1String("CloseFold"))
            continue;
        QString diskName = row->Text(), diskExt = row->SubItems(1);
        // Column 6 holds the 1-based number of the row's name record. With a valid number the
        // on-disk name replaces the shown one; otherwise the shown text is compared.
        const int record = int(Vb::Val(row->SubItems(6)));
        if (record >= 1 && record <= names.size()) {
            diskName = names.at(record - 1).WinName;
            diskExt = names.at(record - 1).WinExtension;
        }
        // The base name must match in case too, unlike the extension.
        if (diskName == base && diskExt.compare(ext, Qt::CaseInsensitive) == 0)
            return row;
    }
    return nullptr;
}

} // namespace

// ---- archives ---------------------------------------------------------------------------------

PanelArchives &ShellPanels::archives()
{
    // m_arc is set before the options are read, so a call to archives() from there would find the
    // host instead of building a second one.
    if (!m_arc) {
        m_arc = new ArcHost(*this);
        GetArcOptions();
    }
    return m_arc->archives;
}

ArchiverTable &ShellPanels::archiverTable()
{
    // Called only to make sure that m_arc exists before it is used.
    archives();
    return m_arc->table;
}

qint16 ShellPanels::GetArcFlag(int index) const
{
    // Asking for the flag does not build the host: without one no archive has been opened, and the
    // answer is 0.
    if (index < 1 || index > 4 || !m_arc)
        return 0;
    return m_arc->archives.GetArcFlag(index);
}

void ShellPanels::SetArcFlag(int index, qint16 value)
{
    if (index < 1 || index > 4)
        return;
    // Clearing the flag when there is no host needs only the panel's own mark, so the archive
    // objects are not built for it.
    if (!m_arc && value == 0) {
        panel[size_t(index)].arcMode = false;
        return;
    }
    archives().SetArcFlag(index, value);
    // arcMode mirrors the flag and has to change with it, since LeaveArchive looks at both.
    panel[size_t(index)].arcMode = value != 0;
}

bool ShellPanels::OpenArchive(int index, const QString &filePath, const QString &shownTitle)
{
    if (index != 1 && index != 4)
        return false;
    const QString title = shownTitle.isEmpty() ? winFileName(filePath) : shownTitle;
    PanelArchives &a = archives();
    // On failure both the mark and the remembered path are cleared, so the panel is not left
    // pointing at an archive it does not show.
    if (!a.OpenArchiveFile(index, filePath, title)) {
        panel[size_t(index)].arcMode = false;
        m_arcPlace[size_t(index)].clear();
        return false;
    }
    panel[size_t(index)].arcMode = true;
    m_arcPlace[size_t(index)] = filePath;
    FindTwoDots(index);
    return true;
}

void ShellPanels::LeaveArchive(int index, bool fromHistory)
{
    if (index < 1 || index > 4 || !m_arc)
        return;
    // Nothing is done when neither the flag nor the mark says archive, except that fromHistory
    // forces the full cleanup. The remembered path is left alone here; ArchiveDblClick clears it
    // itself.
    if (m_arc->archives.GetArcFlag(index) == 0 && !panel[size_t(index)].arcMode && !fromHistory)
        return;
    m_arc->archives.LeaveArchive(index, fromHistory);
    m_arc->archives.arcFO(index).setAPath(QString());
    panel[size_t(index)].arcMode = false;
}

// Returns false only when the panel shows no archive, leaving the activation to the caller. True
// means it was dealt with here, even if nothing was opened because the panel is busy, no row is
// selected or extraction failed.
bool ShellPanels::ArchiveDblClick(int index)
{
    if (GetArcFlag(index) == 0)
        return false;
    // A panel whose archive is still being read takes no activation.
    if (panel[size_t(index)].busy)
        return true;
    Forms::ListView *lv = list(index);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return true;
    const Forms::Hourglass busy(m_form);
    ArcFileTable &o = archives().arcFO(index);
    const QString kind = item->Icon();
    // The folder inside the archive, empty at its top level. It is taken before CurrentDir changes
    // it, as the steps below need the old value.
    const QString here = o.aPath();
    // A folder row, ".." and "Root" show the open folder while the next listing is read.
    const auto opening = [&] {
        Listview_NewIcon(index, item->Index(), QStringLiteral("OpenFold"));
        lv->setSelectedItem(item);
        lv->Refresh();
    };
    const QString panelText = index == 1 ? QStringLiteral("1й панели") : QStringLiteral("4й панели");
    // ".." leaves the archive only at its top level; deeper down it goes up one folder.
    if (kind == QLatin1String("Root") || (kind == QLatin1String("DirUp") && here.isEmpty())) {
        // Out of the archive, back to the folder that holds it, with the archive's row selected.
        opening();
        // The path is copied first because it is cleared below but still needed for the row
        // search, which can only run once the folder has been listed again.
        const QString file = m_arcPlace[size_t(index)];
        LeaveArchive(index, true);
        m_arcPlace[size_t(index)].clear();
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Навигация в ") + panelText);
        relistPanel(index);
        const Forms::Panel *status = StatusPanel(QStringLiteral("Status"));
        // The status text left by the relisting is kept, so that it can be put back after the
        // search message.
        const QString listed = status ? status->Text() : QString();
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Поиск  файла - архива в ") + panelText);
        if (Forms::ListItem *row = archiveRowOf(lv, ShellNames::panelTable(index), winFileName(file))) {
            selectOnly(lv, row);
            Lvwscroll::instance().SetMaxColWidth(lv);
        }
        SetStatusText(QStringLiteral("Status"), listed);
    } else if (kind == QLatin1String("DirUp")) {
        // One level up, the folder just left selected.
        opening();
        // Either slash may separate folders. From "docs\img" the cut is 4: "docs" is opened and
        // "img" is selected. From "docs" the cut is -1: the top level is opened and "docs" is
        // selected.
        const int cut = std::max(here.lastIndexOf(u'\\'), here.lastIndexOf(u'/'));
        o.CurrentDir(cut < 0 ? QString() : here.left(cut));
        Lvwscroll::instance().SetMaxColWidth(lv);
        const QString left = here.mid(cut + 1);
        for (Forms::ListItem *row : lv->ListItems()) {
            if (row->Text() == left && row->Icon() == QLatin1String("CloseFold")) {
                selectOnly(lv, row);
                break;
            }
        }
    } else if (kind == QLatin1String("CloseFold")) {
        opening();
        // At the top level the name stands alone, so no path starts with a separator: "docs"
        // first, then "docs\img".
        o.CurrentDir(here.isEmpty() ? item->Text() : here + u'\\' + item->Text());
        FindTwoDots(index);
    } else {
        // A member: extracted into the panel's scratch folder and opened from there.
        QString extracted;
        if (archives().DeArcSelItem(index, &extracted)) {
            // The extraction gives the pointer back; the member opens under the hourglass again.
            const Forms::Hourglass opening(m_form);
            openArchiveMember(index, extracted);
        }
    }
    return true;
}

bool ShellPanels::Arc(int kind, bool samePanel)
{
    archives();
    // The packer lives for this one call and works on the same table and host as the open
    // archives.
    ArcPacker packer(m_arc->table, *m_arc);
    return packer.Arc(kind, samePanel);
}

// ---- the panels' folders ----------------------------------------------------------------------

QString ShellPanels::panelFolder(int n) const
{
    QString folder = Get_Path(n);
    // Panels 1 and 4 fall back to the path kept in the state when Get_Path gives nothing; for the
    // others the empty result stands.
    if (folder.isEmpty() && n == 1)
        folder = state().Path1;
    if (folder.isEmpty() && n == 4)
        folder = state().Path4;
    return folder;
}

// The number must be a valid panel index, since the panel's state is taken before the number is
// looked at. A given folder is used only for panel 4; panel 1 lists its stored path, and other
// panels go through SelectNavigate.
void ShellPanels::relistPanel(int n, const QString &folder)
{
    ShellState &s = state();
    PanelState &ps = panel[size_t(n)];
    if (n == 1)
        Navigate(s.Path1, s.Template, 1, int(Vb::Val(s.WN)) + 1, ps.altPath, ps.altFolders);
    else if (n == 4)
        Navigate(folder.isEmpty() ? s.Path4 : folder, s.Template4, 4, int(Vb::Val(s.WN4)) + 1, ps.altPath,
                 ps.altFolders);
    else
        SelectNavigate(n);
}
