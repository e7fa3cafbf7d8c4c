#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelSource.h"

#include "Platform/Core/ProgramEnd.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Background.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelNames.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

// Listing of panels 1 and 4: the window's part. The rows come from PanelListing; here they are
// put into the list view, and the panel's state, the caption, the settings keys and the history
// follow the listing.

namespace {

void setStatus(Form1 &form, const QString &status)
{
    form.panels().SetStatusText(QStringLiteral("Status"), status);
    form.panels().SetStatusText(QStringLiteral("Command"), QString());
}

// The list's screen updates stay off, its rows' changes reach its views as one notice, the
// mouse pointer shows the hourglass and the panel is busy until the listing leaves by any way.
class ListingGuard {
public:
    ListingGuard(Form1 &form, Forms::ListView *list, PanelState &state)
        : m_form(form), m_list(list), m_state(state), m_changes(list)
    {
        m_list->setUpdatesEnabled(false);
        m_state.busy = true;
    }
    ~ListingGuard()
    {
        m_list->setUpdatesEnabled(true);
        m_form.setMousePointer(0);
        m_state.busy = false;
    }
    ListingGuard(const ListingGuard &) = delete;
    ListingGuard &operator=(const ListingGuard &) = delete;

private:
    Form1 &m_form;
    Forms::ListView *m_list;
    PanelState &m_state;
    Forms::ListView::ChangeBatch m_changes;
};

// The progress of the file rows as each folder's files are added: the first file row of a
// folder (the panel's own 0, alternative n) names the folder in "Status" and gives the bar that
// folder's number of files; after every row the bar moves and "Size" shows the whole part of the
// percentage (written when it changes).
class FilesProgress {
public:
    explicit FilesProgress(ShellPanels &panels) : m_panels(panels) {}
    // The file rows to come are counted from rows; more: further entries of the folder of the
    // last file row, still to be read.
    void expect(const std::vector<PanelRow> &rows, size_t more = 0)
    {
        int last = -1;
        for (const PanelRow &r : rows)
            if (r.isFile)
                ++m_total[last = altOf(r)];
        if (last >= 0 || more == 0) {
            m_more = more;
            m_moreAlt = last;
        }
        if (m_alt >= 0)
            m_current = totalOf(m_alt);
    }
    void row(const PanelRow &r)
    {
        const int alt = altOf(r);
        if (alt != m_alt) {
            m_alt = alt;
            m_done = 0;
            m_percent = -1;
            m_current = totalOf(alt);
            m_panels.ShowProgress(alt == 0 ? QStringLiteral("Файлы ")
                                           : QStringLiteral("Файлы ") + QStringLiteral("альтернативного каталога №") + QString::number(alt),
                                  0, double(m_current), true);
            m_shown = true;
        }
        ++m_done;
        const size_t max = std::max(m_current, m_done);
        const int percent = int(m_done * 100 / max);
        if (percent != m_percent) {
            m_percent = percent;
            m_panels.ShowProgress(QString(), double(m_done), double(max), true);
        }
    }
    bool shown() const { return m_shown; }

private:
    static int altOf(const PanelRow &r) { return r.sub[Panels::ColAlt].toInt(); }
    size_t totalOf(int alt) const
    {
        const auto it = m_total.find(alt);
        return (it == m_total.end() ? 0 : it->second) + (alt == m_moreAlt ? m_more : 0);
    }
    ShellPanels &m_panels;
    std::map<int, size_t> m_total;
    size_t m_more = 0;
    int m_moreAlt = -1;
    int m_alt = -1;
    size_t m_done = 0, m_current = 0;
    int m_percent = -1;
    bool m_shown = false;
};

// Rows at the end of a list; a file's kind in the key of the list the panel shows, the plain
// kind in the other.
void addRows(Forms::ListView *lv, const std::vector<PanelRow> &rows, bool kindInSmall, FilesProgress *files = nullptr)
{
    auto &items = lv->ListItems();
    size_t done = 0;
    for (const PanelRow &row : rows) {
        if ((++done & 4095) == 0 && ProgramEnd::stopping())
            break;
        if (files && row.isFile)
            files->row(row);
        const QString &other = row.otherKind.isEmpty() ? row.kind : row.otherKind;
        Forms::ListItem *it = items.Add(0, row.key, row.text, kindInSmall ? other : row.kind, kindInSmall ? row.kind : other);
        if (row.tag.isValid())
            it->setTag(row.tag);
        if (!row.toolTip.isEmpty())
            it->setToolTipText(row.toolTip);
        if (row.bold)
            it->setBold(true);
        for (int j = 1; j < Panels::ColumnCount; ++j)
            if (!row.sub[size_t(j)].isEmpty())
                it->setSubItems(j, row.sub[size_t(j)]);
    }
}

} // namespace

void ShellPanels::NavigateInsMailPack(int index)
{
    Forms::ListView *lv = list(index);
    PanelState &ps = panel[size_t(index)];
    if (!lv || ps.packNumber <= 0)
        return;
    {
        ListingGuard guard(m_form, lv, ps);
        lv->ListItems().Clear();
        lv->setSorted(false);
        lv->ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("ReturnFolder"), QStringLiteral("ReturnFolder"));
        std::vector<PanelRow> rows;
        PanelMail::PackLetterRows(m_form.appPath(), ps.packNumber, IsInsArcPrj(), rows);
        const bool large = lv->View() == Forms::ListView::lvwIcon || ps.largeIconOnly == 1;
        addRows(lv, rows, ps.largeIconOnly != 0 || !large);
    }
    srt_listview(index);
    Lvwscroll::instance().SetMaxColWidth(lv);
    // The caption names the pack as one of the current project's packs (of no project's when
    // there is none): a pack outside them is reported and the caption stays.
    QString name;
    if (DataPacksSetPointer(ps.packNumber, &name) == ps.packNumber)
        m_form.setCaption(QStringLiteral("Товрель - пачка писем ") + u'"' + name + u'"');
    dbDisconnect();
}

qint32 ShellPanels::DataPacksSetPointer(qint32 pack, QString *name)
{
    std::vector<PanelRow> packs;
    PanelMail::PackRows(m_form.appPath(), GetrProject(cQuenta::instance().GetCurrentProjectFolder()).trimmed(), IsInsArcPrj(),
                        packs);
    if (packs.empty())
        return 0;
    const auto own = std::find_if(packs.cbegin(), packs.cend(), [pack](const PanelRow &r) { return r.tag.toInt() == pack; });
    if (own == packs.cend()) {
        Boxes::MsgBox(QStringLiteral("Ошибка: Пачка не найдена в базе"), Boxes::vbCritical);
        return 0;
    }
    if (name)
        *name = own->text;
    return pack;
}

// One listing of panel 1 or 4, its steps in the order Navigate runs them; it holds what the
// steps share (the place, the look read from desktop.ini, the rows already shown).
class ShellPanels::ListingRun {
public:
    ListingRun(ShellPanels &panels, int index, Forms::ListView *lv, QString path, QString tmpl, int Ind_work,
               const QString &altPath, const ShellHelpers::PathCollection &altpathCol)
        : m_panels(panels), m_form(panels.m_form), m_st(panels.state()), m_ps(panels.panel[size_t(index)]), m_lv(lv),
          m_index(index), m_right(index == Panels::RightPanel), m_path(std::move(path)), m_tmpl(std::move(tmpl)),
          m_work(Ind_work), m_altPath(altPath), m_altpathCol(altpathCol), m_files(panels)
    {
    }
    PanelState &panelState() const { return m_ps; }
    const QString &path() const { return m_path; }
    const QString &tmpl() const { return m_tmpl; }

    // The quick search starts afresh and an FTP site, the cache view or an archive shown in
    // the panel is left before the folder is shown in its place.
    void leavePreviousPlace()
    {
        m_panels.QuickSearchRebind(m_index);
        m_panels.leaveSource(m_index);
        m_ps.packNumber = 0;
    }

    // The icon pass stops, the hidden filter of a root is reset, the filter buttons and the
    // template follow the place.
    void prepare()
    {
        m_ps.iconStop = true;
        m_ps.iconStart = 1;
        const bool large = m_lv->View() == Forms::ListView::lvwIcon || m_ps.largeIconOnly == 1;
        m_showSmall = !large;
        m_showLarge = large;
        m_parDir = m_right ? m_st.Par_dir4 : m_st.Par_dir;
        m_rootDir = m_right ? m_st.Root_dir4 : m_st.Root_dir;
        if (m_parDir.isEmpty()) {
            m_ps.filter.ShowHidden = false;
            if (!m_right && m_form.Toolbar2() && m_form.Toolbar2()->Buttons().Exists(QStringLiteral("ShowHidden")))
                m_form.Toolbar2()->Buttons().Item(QStringLiteral("ShowHidden"))->setValue(Forms::Button::tbrUnpressed);
        }
        m_ps.arcMode = false;
        m_ps.ftpMode = false;
        m_form.setMousePointer(11);
        m_panels.SetFilterButtons(m_index, m_st.Par_dir, m_path);
        m_form.Form_Resize();
        m_lv->setVisible(true);
        m_lv->setSorted(false);
        if (m_tmpl.isEmpty())
            m_tmpl = QStringLiteral("*.*");
        if (!m_right && m_form.txtTemplate())
            m_form.txtTemplate()->setText(m_tmpl);
        setStatus(m_form, QStringLiteral("Подготовительные операции"));
    }

    // The look of the listed folder comes before its rows when its desktop.ini has that very
    // name; one in another letter case is seen by the listing's own read of the folder and its
    // look follows the rows, so a large folder is not read twice before its first rows.
    void readLook()
    {
        m_place = m_path.isEmpty() ? ShellHelpers::FirstExistingFolder(m_altpathCol) : m_path;
        m_lookAfterRows = !m_path.isEmpty() && !QFileInfo::exists(WinPath::toNative(m_place) + QStringLiteral("/desktop.ini"));
        if (!m_place.isEmpty() && !m_lookAfterRows)
            DesktopIni::Read_desktop_ini(m_place, m_picture, m_fore, m_back, m_method);
        setStatus(m_form, QStringLiteral("Загрузка фонового рисунка"));
        applyLook();
    }

    // The rows and the file images of the last listing go.
    void clearPanel()
    {
        m_lv->ListItems().Clear();
        setStatus(m_form, QStringLiteral("Очистка коллекции значков"));
        m_panels.RemoveFileImages(m_index);
        m_panels.SetPanelImageLists(m_index);
        if (m_path.endsWith(QLatin1Char('\\')))
            m_path.chop(1);
        setStatus(m_form, QStringLiteral("Папки"));
    }

    // The rows of the place from PanelListing; a large folder shows its first rows while it is
    // read on.
    PanelListing::Listing listRows()
    {
        PanelListing::Request r;
        r.panel = m_index;
        r.path = m_path;
        r.tmpl = m_tmpl;
        r.Ind_work = m_work;
        r.altPath = m_altPath;
        r.altpathCol = m_altpathCol;
        r.ParDir = m_parDir;
        r.RootDir = m_rootDir;
        r.Par_dir = m_st.Par_dir;
        r.prj = m_st.prj;
        r.arcPrj = m_st.ArcPrj;
        r.dirRoot = m_st.DirRoot;
        r.filter = m_ps.filter;
        r.showSmall = m_showSmall;
        r.showLarge = m_showLarge;
        r.largeIconOnly = m_ps.largeIconOnly;
        r.view = m_lv->View();
        r.folderSize = m_st.foldersizeFlag;
        // The kind goes into the key of the list the panel shows.
        m_kindInSmall = m_ps.largeIconOnly != 0 || !(m_showLarge && !m_showSmall);
        m_app = m_form.appPath();
        m_inArchive = m_panels.IsInsArcPrj();
        r.mailPacks = [this](const QString &p, std::vector<PanelRow> &rows) {
            PanelMail::PackRows(m_app, m_panels.GetrProject(p), m_inArchive, rows);
        };
        r.mailLetters = [this](const QString &p, std::vector<PanelRow> &rows) {
            cQuenta &q = cQuenta::instance();
            QString root = m_st.DirRoot;
            const QString key = p.isEmpty() ? QString() : q.Rel_Path(p, q.Dir_parent(root));
            PanelMail::LetterRows(m_app, key, m_inArchive, rows);
        };
        r.addressBook = [this](const QString &p, std::vector<PanelRow> &rows) {
            PanelMail::AddressBookRows(m_app, m_panels.GetrProject(p), m_inArchive, m_ps.filter.ShowUsers,
                                       m_ps.filter.ShowOrgs, rows);
        };
        r.firstRowsCount = 2000;
        r.firstRows = [this](const std::vector<PanelRow> &rows, bool partial) {
            if (!partial)
                return;
            addRows(m_lv, rows, m_kindInSmall);
            m_lv->setUpdatesEnabled(true);
            if (m_form.showWhileLoading && !m_form.isVisible())
                m_form.showWhileLoading();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_lv->setUpdatesEnabled(false);
            m_partialShown = true;
        };
        // The rows of a large folder go into the list as they are made; the first rows shown
        // while it was read make way for them.
        r.takeRows = [this](std::vector<PanelRow> &rows, size_t remaining) {
            if (m_partialShown)
                m_lv->ListItems().Clear();
            m_partialShown = false;
            m_files.expect(rows, remaining);
            addRows(m_lv, rows, m_kindInSmall, &m_files);
        };
        // The sub-folders' and works' progress; "Size" shows the whole part of the percentage.
        r.progress = [this](const QString &step, int done, int max) {
            m_panels.ShowProgress(step, double(done), double(max), true);
            m_progressShown = true;
        };
        r.progressEnd = [this] {
            if (m_progressShown)
                m_panels.HideProgress();
            m_progressShown = false;
        };
        // A drive without its medium: its navigation rows stand before the box says so.
        r.notReady = [this](std::vector<PanelRow> &rows) {
            addRows(m_lv, rows, m_kindInSmall);
            rows.clear();
            m_lv->setUpdatesEnabled(true);
        };
        return PanelListing::List(r);
    }

    // What the listing found beside its rows: the look read late, a drive's root, the databases
    // let go, the works and relatives of the place; the view window's own folder rebuilds the
    // Works menu from its work.lst.
    void takeListing(const PanelListing::Listing &L)
    {
        if (m_lookAfterRows && !L.driveRoot && !L.desktopIni.isEmpty()) {
            DesktopIni::Read_desktop_ini(m_place, m_picture, m_fore, m_back, m_method);
            applyLook();
        }
        if (L.driveRoot) {
            m_path = L.path;
            m_ps.rootStatusText = m_ps.statusText = m_path;
            m_ps.statusToolTip.clear();
        }
        if (L.place == PanelListing::Place::Root || L.place == PanelListing::Place::Folder) {
            m_panels.dbDisconnect();
            PanelMail::HideDatabaseFiles(m_app, m_st.prj);
        }
        if (m_partialShown)
            m_lv->ListItems().Clear();
        if (L.worksListed)
            m_panels.Works = L.works;
        if (L.relativesListed)
            m_panels.RelativesList = L.relatives;
        if (!m_right && m_work == 0 && !m_st.DirPath.isEmpty() && WinPath::samePath(m_path, m_st.DirPath))
            m_panels.Works_mnu();
    }

    // A missing place ends at its navigation rows, the status left at "Папки".
    void addNavigationRows(const PanelListing::Listing &L) { addRows(m_lv, L.rows, m_kindInSmall); }

    // The file rows with their progress; the window gets its turn once they stand.
    void addFileRows(PanelListing::Listing &L)
    {
        setStatus(m_form, QStringLiteral("Файлы"));
        m_files.expect(L.rows);
        addRows(m_lv, L.rows, m_kindInSmall, &m_files);
        std::vector<PanelRow>().swap(L.rows);  // the list holds them now
        if (m_ps.filter.ShowFiles && (!m_path.isEmpty() || m_index != 1))
            Vb::DoEvents();
        if (m_files.shown())
            m_panels.HideProgress();
    }

    // The caption and the settings keys of the listed place.
    void writeCaptionAndSettings()
    {
        const QString altJoined = m_altpathCol.value_or(QStringList{}).join(QLatin1Char(','));
        if (!m_right) {
            QString name;
            if (m_work >= 1 && m_work <= m_panels.Works.size())
                name = m_panels.Works.at(m_work - 1).Name;
            else
                name = ShellNames::nnFolderDisplayName(m_path);
            m_st.Path1 = m_path;
            if (m_path.isEmpty())
                name = QStringLiteral("Неотсортированные объекты");
            m_form.setCaption(QStringLiteral("Товрель   ") + QStringLiteral("[ ") + name + QStringLiteral(" ]"));
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Path1"), m_path);
            if (m_path.isEmpty())
                QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString());
            m_panels.EnableItems();
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("altPath1"), altJoined);
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Template"), m_tmpl);
            QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("WorkNumber"), QString::number(m_work - 1));
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Par_dir"), m_st.Par_dir);
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Root"), m_st.Root_dir);
        } else {
            m_st.Template4 = m_tmpl;
            m_st.Path4 = m_path;
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Work"), m_path);
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("altPath4"), altJoined);
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("WorkCaption"),
                                     m_form.Frame2() ? m_form.Frame2()->Caption() : QString());
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Template4"), m_tmpl);
            QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("WorkNumber4"), QString::number(m_work - 1));
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Par_dir4"), m_st.Par_dir4);
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Root4"), m_st.Root_dir4);
        }
    }

    // The rows sorted, their icons or the ".." row's place, the display names and the counts
    // of the panel with their tip.
    void finishRows(const PanelListing::Listing &L)
    {
        m_panels.srt_listview(m_index);
        m_panels.CorrectMnNew();
        m_ps.iconStop = false;
        if (m_st.IconExtractFlag)
            m_panels.UpdateIcons2(m_index, m_showSmall, m_showLarge, L.fileCount > 0 ? L.startIndex : 0);
        else
            m_panels.AntiThreeDots(m_index);
        m_panels.nnShowPanelNames(m_index);
        m_ps.folderCount = L.folderCount;
        m_ps.workCount = L.workCount;
        m_ps.fileCount = L.fileCount;
        const QString counts = m_ps.countsTip();
        if (Forms::Panel *p = m_panels.StatusPanel(QStringLiteral("Status")))
            p->setToolTipText(counts);
        m_ps.statusToolTip = counts;
        m_lv->setTextBackground(m_lv->TextBackground());
    }

    // The view window's toolbar buttons show whether a project or a folder is listed.
    void pressPlaceButtons()
    {
        if (m_right)
            return;
        if (Forms::Toolbar *bar = m_form.Toolbar1()) {
            auto press = [bar](const char *key, bool down) {
                if (bar->Buttons().Exists(QString::fromLatin1(key)))
                    bar->Buttons().Item(QString::fromLatin1(key))->setValue(down ? Forms::Button::tbrPressed
                                                                                 : Forms::Button::tbrUnpressed);
            };
            press("HTML_PRJ", m_st.Par_dir.isEmpty());
            press("Path1Visible", !m_st.Par_dir.isEmpty());
            press("WebVisible", false);
        }
    }

    // The step goes into the history; the active panel's template box shows what was used.
    void recordStep()
    {
        m_panels.history().HistoryRecord(m_index, m_path, m_tmpl, m_work, m_altpathCol);
        if (m_form.Ind_listview == m_index && m_form.txtTemplate())
            m_form.txtTemplate()->setText(m_ps.templateUsed);
    }

private:
    void applyLook()
    {
        m_ps.pictureMethod = m_method;
        m_ps.pictureFile = m_picture;
        m_form.PanelBackground[m_index] = {m_picture, m_method};
        if (!m_picture.isEmpty() && QFileInfo(WinPath::toNative(m_picture)).isFile()) {
            StretchPicture(m_picture, m_form.Controls<Forms::PictureBox>(QStringLiteral("Picture3")), m_lv, m_method);
        } else {
            m_lv->setPicture(Forms::Picture());
            m_lv->setPictureAlignment(Forms::ListView::lvwTile);
        }
        m_lv->setForeColor(m_fore);
        m_lv->setBackColor(m_back);
    }

    ShellPanels &m_panels;
    Form1 &m_form;
    ShellState &m_st;
    PanelState &m_ps;
    Forms::ListView *m_lv;
    const int m_index;
    const bool m_right;
    QString m_path, m_tmpl;
    const int m_work;
    const QString &m_altPath;
    const ShellHelpers::PathCollection &m_altpathCol;
    bool m_showSmall = true, m_showLarge = false;
    QString m_parDir, m_rootDir;
    // The folder whose desktop.ini gives the look, and the look.
    QString m_place, m_picture;
    bool m_lookAfterRows = false;
    qint32 m_fore = DesktopIni::DefaultTextColor(), m_back = DesktopIni::DefaultTextBackground(),
           m_method = DesktopIni::kDefaultMethod;
    bool m_kindInSmall = true;
    QString m_app;
    bool m_inArchive = false;
    bool m_partialShown = false;
    bool m_progressShown = false;
    FilesProgress m_files;
};

int ShellPanels::Navigate(QString path, QString tmpl, int index, int Ind_work, const QString &altPath,
                          const ShellHelpers::PathCollection &altpathCol)
{
    if (index == 0)
        index = 1;
    if (index != Panels::ViewPanel && index != Panels::RightPanel)
        return 0;
    Forms::ListView *lv = list(index);
    if (!lv)
        return 0;
    ListingRun run(*this, index, lv, std::move(path), std::move(tmpl), Ind_work, altPath, altpathCol);
    run.leavePreviousPlace();
    ListingGuard guard(m_form, lv, run.panelState());
    run.prepare();
    run.readLook();
    run.clearPanel();
    PanelListing::Listing L = run.listRows();
    run.takeListing(L);
    if (L.place == PanelListing::Place::Missing) {
        run.addNavigationRows(L);
        return 0;
    }
    run.addFileRows(L);
    // Asked to end: the rows stay as they are, and nothing is sorted, named or recorded.
    if (ProgramEnd::stopping())
        return 0;
    run.panelState().templateUsed = L.templateUsed;
    run.writeCaptionAndSettings();
    run.finishRows(L);
    run.pressPlaceButtons();
    run.recordStep();
    return 0;
}

QString ShellPanels::Get_Path(int index) const
{
    const ShellState &st = m_form.state();
    cQuenta &q = cQuenta::instance();
    switch (index) {
    case Panels::ViewPanel: return st.Path1;
    case Panels::RightPanel: return st.Path4;
    case Panels::QuickLaunchPanel: {
        // The value is taken as it is, missing or not.
        const QString appData = QuentaSettings::RegReadString(
            Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("AppData"));
        return q.PathAndSlash(appData) + QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch");
    }
    case Panels::CachePanel: return q.PathAndSlash(st.DirPath) + QStringLiteral("Cache");
    default: return {};
    }
}

QString ShellPanels::Get_Path2(int index)
{
    const QString p = Get_Path(index);
    if (!p.isEmpty())
        return p;
    if (index < 1 || index > 4)
        return {};
    ShellHelpers::PathCollection &alt = panel[size_t(index)].altFolders;
    if (!alt)
        alt = QStringList{};
    return ShellHelpers::FirstExistingFolder(alt);
}

QString ShellPanels::Get_Template(int index) const
{
    switch (index) {
    case Panels::ViewPanel: return m_form.state().Template;
    case Panels::RightPanel: return m_form.state().Template4;
    default: return QStringLiteral("*.*");
    }
}

qint32 ShellPanels::Get_WorkNumber(int index) const
{
    switch (index) {
    case Panels::ViewPanel: return qint32(std::nearbyint(Vb::Val(m_form.state().WN)));
    case Panels::RightPanel: return qint32(std::nearbyint(Vb::Val(m_form.state().WN4)));
    default: return -1;
    }
}

void ShellPanels::FindTwoDots(int n)
{
    if (Forms::ListView *lv = list(n))
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
}

void ShellPanels::AntiThreeDots(int n)
{
    Forms::ListView *lv = list(n);
    if (!lv)
        return;
    const int v = lv->View();
    const int f = panel[size_t(n)].largeIconOnly;
    const bool sidePanel = n == Panels::QuickLaunchPanel || n == Panels::CachePanel;
    auto flip = [lv](int through, int back) {
        lv->setView(through);
        lv->setView(back);
    };
    if (v == Forms::ListView::lvwReport || (v == Forms::ListView::lvwList && !sidePanel))
        Lvwscroll::instance().SetMaxColWidth(lv);
    else if (v == Forms::ListView::lvwList && sidePanel)
        flip(Forms::ListView::lvwReport, Forms::ListView::lvwList);
    else if (v == Forms::ListView::lvwSmallIcon && f == 0)
        flip(Forms::ListView::lvwList, Forms::ListView::lvwSmallIcon);
    lv->Refresh();
}

void ShellPanels::NavSubPrj(const QString &path, Forms::ListView *lv)
{
    if (!lv)
        return;
    std::vector<PanelRow> rows;
    PanelListing::PlanRows(PanelListing::ScanFolder(path), rows);
    for (const PanelRow &row : rows) {
        Forms::ListItem *it = lv->ListItems().Add(0, QString(), row.text, row.kind, row.kind);
        it->setSubItems(Panels::ColType, row.sub[Panels::ColType]);
        it->setToolTipText(row.toolTip);
        it->setTag(row.tag);
    }
}

QString ShellPanels::GetrProject(const QString &path) const
{
    return PanelMail::ProjectKey(path, m_form.state().prj, m_form.state().ArcPrj);
}

bool ShellPanels::IsInsArcPrj() const
{
    return PanelMail::InArchive(m_form.state().DirRoot, m_form.state().prj, m_form.state().ArcPrj);
}

void ShellPanels::dbDisconnect()
{
    // The panels open the mail database only for the time of one read.
}

// ---- List-item routines ------------------------------------------------------------------------

int ShellPanels::SelectItemByNameAndType(Forms::ListView *lv, const QString &name, const QString &type, qint32 tableIndex)
{
    if (!lv || lv->ListItems().Count() == 0)
        return 0;
    const QString wanted = type.isEmpty() ? Panels::kNoExtension : type;
    const int columns = lv->ColumnHeaders().Count();
    for (Forms::ListItem *item : lv->ListItems()) {
        if (item->Text().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if ((columns > 1 ? item->SubItems(1) : QString()).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (tableIndex != -1 && qint32(std::nearbyint(Vb::Val(columns > 6 ? item->SubItems(6) : QString()))) != tableIndex)
            continue;
        item->setSelected(true);
        item->EnsureVisible();
        return item->Index();
    }
    return 0;
}

bool ShellPanels::FindItemByIcon(Forms::ListView *lv, const QString &key, Forms::ListItem *&item, bool &selected)
{
    if (!lv)
        return false;
    for (Forms::ListItem *it : lv->ListItems()) {
        if (GetItemIcon(it, lv) == key) {
            item = it;
            selected = it->Selected();
            return true;
        }
    }
    return false;
}

void ShellPanels::FitColumnToText(const QString &text, int column, Forms::ListView *lv)
{
    if (!lv)
        return;
    const int needed = lv->StringWidth(text) + 48;
    if (lv->ColumnWidthPixels(column) < needed)
        lv->SetColumnWidthPixels(column, needed);
}
