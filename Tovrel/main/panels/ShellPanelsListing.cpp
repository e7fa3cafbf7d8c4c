#include "Tovrel/main/panels/ShellPanels.h"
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
    QuickSearchRebind(index);
    PanelState &ps = panel[size_t(index)];
    // A folder shown in place of an FTP site, the cache view or an archive leaves it first.
    leaveSource(index);
    ShellState &st = state();
    cQuenta &q = cQuenta::instance();
    ps.packNumber = 0;

    ListingGuard guard(m_form, lv, ps);
    ps.iconStop = true;
    ps.iconStart = 1;
    const bool large = lv->View() == Forms::ListView::lvwIcon || ps.largeIconOnly == 1;
    const bool ShowSmall = !large, ShowLarge = large;
    const bool right = index == Panels::RightPanel;
    const QString ParDir = right ? st.Par_dir4 : st.Par_dir;
    const QString RootDir = right ? st.Root_dir4 : st.Root_dir;

    // Preparation.
    if (ParDir.isEmpty()) {
        ps.filter.ShowHidden = false;
        if (!right && m_form.Toolbar2() && m_form.Toolbar2()->Buttons().Exists(QStringLiteral("ShowHidden")))
            m_form.Toolbar2()->Buttons().Item(QStringLiteral("ShowHidden"))->setValue(Forms::Button::tbrUnpressed);
    }
    ps.arcMode = false;
    ps.ftpMode = false;
    m_form.setMousePointer(11);
    SetFilterButtons(index, st.Par_dir, path);
    m_form.Form_Resize();
    lv->setVisible(true);
    lv->setSorted(false);
    if (tmpl.isEmpty())
        tmpl = QStringLiteral("*.*");
    if (!right && m_form.txtTemplate())
        m_form.txtTemplate()->setText(tmpl);
    setStatus(m_form, QStringLiteral("Подготовительные операции"));

    const QString place = path.isEmpty() ? ShellHelpers::FirstExistingFolder(altpathCol) : path;
    QString picture;
    qint32 fore = DesktopIni::DefaultTextColor(), back = DesktopIni::DefaultTextBackground(),
           method = DesktopIni::kDefaultMethod;
    const auto applyLook = [&] {
        ps.pictureMethod = method;
        ps.pictureFile = picture;
        m_form.PanelBackground[index] = {picture, method};
        if (!picture.isEmpty() && QFileInfo(WinPath::toNative(picture)).isFile()) {
            StretchPicture(picture, m_form.Controls<Forms::PictureBox>(QStringLiteral("Picture3")), lv, method);
        } else {
            lv->setPicture(Forms::Picture());
            lv->setPictureAlignment(Forms::ListView::lvwTile);
        }
        lv->setForeColor(fore);
        lv->setBackColor(back);
    };
    // The look of the listed folder comes before its rows when its desktop.ini has that very
    // name; one in another letter case is seen by the listing's own read of the folder and its
    // look follows the rows, so a large folder is not read twice before its first rows.
    const bool lookAfterRows = !path.isEmpty() && !QFileInfo::exists(WinPath::toNative(place) + QStringLiteral("/desktop.ini"));
    if (!place.isEmpty() && !lookAfterRows)
        DesktopIni::Read_desktop_ini(place, picture, fore, back, method);
    setStatus(m_form, QStringLiteral("Загрузка фонового рисунка"));
    applyLook();
    lv->ListItems().Clear();
    setStatus(m_form, QStringLiteral("Очистка коллекции значков"));
    RemoveFileImages(index);
    SetPanelImageLists(index);
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    setStatus(m_form, QStringLiteral("Папки"));

    // The rows of the place.
    PanelListing::Request r;
    r.panel = index;
    r.path = path;
    r.tmpl = tmpl;
    r.Ind_work = Ind_work;
    r.altPath = altPath;
    r.altpathCol = altpathCol;
    r.ParDir = ParDir;
    r.RootDir = RootDir;
    r.Par_dir = st.Par_dir;
    r.prj = st.prj;
    r.arcPrj = st.ArcPrj;
    r.dirRoot = st.DirRoot;
    r.filter = ps.filter;
    r.showSmall = ShowSmall;
    r.showLarge = ShowLarge;
    r.largeIconOnly = ps.largeIconOnly;
    r.view = lv->View();
    r.folderSize = st.foldersizeFlag;
    // The kind goes into the key of the list the panel shows.
    const bool kindInSmall = ps.largeIconOnly != 0 || !(ShowLarge && !ShowSmall);
    const QString app = m_form.appPath();
    const bool inArchive = IsInsArcPrj();
    r.mailPacks = [&](const QString &p, std::vector<PanelRow> &rows) {
        PanelMail::PackRows(app, GetrProject(p), inArchive, rows);
    };
    r.mailLetters = [&](const QString &p, std::vector<PanelRow> &rows) {
        QString root = st.DirRoot;
        const QString key = p.isEmpty() ? QString() : q.Rel_Path(p, q.Dir_parent(root));
        PanelMail::LetterRows(app, key, inArchive, rows);
    };
    r.addressBook = [&](const QString &p, std::vector<PanelRow> &rows) {
        PanelMail::AddressBookRows(app, GetrProject(p), inArchive, ps.filter.ShowUsers, ps.filter.ShowOrgs, rows);
    };
    // A large folder shows its first rows while it is read on.
    bool partialShown = false;
    r.firstRowsCount = 2000;
    r.firstRows = [&](const std::vector<PanelRow> &rows, bool partial) {
        if (!partial)
            return;
        addRows(lv, rows, kindInSmall);
        lv->setUpdatesEnabled(true);
        if (m_form.showWhileLoading && !m_form.isVisible())
            m_form.showWhileLoading();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lv->setUpdatesEnabled(false);
        partialShown = true;
    };
    // The rows of a large folder go into the list as they are made; the first rows shown
    // while it was read make way for them.
    FilesProgress files(*this);
    r.takeRows = [&](std::vector<PanelRow> &rows, size_t remaining) {
        if (partialShown)
            lv->ListItems().Clear();
        partialShown = false;
        files.expect(rows, remaining);
        addRows(lv, rows, kindInSmall, &files);
    };
    // The sub-folders' and works' progress; "Size" shows the whole part of the percentage.
    bool progressShown = false;
    r.progress = [&](const QString &step, int done, int max) {
        ShowProgress(step, double(done), double(max), true);
        progressShown = true;
    };
    r.progressEnd = [&] {
        if (progressShown)
            HideProgress();
        progressShown = false;
    };
    // A drive without its medium: its navigation rows stand before the box says so.
    r.notReady = [&](std::vector<PanelRow> &rows) {
        addRows(lv, rows, kindInSmall);
        rows.clear();
        lv->setUpdatesEnabled(true);
    };
    PanelListing::Listing L = PanelListing::List(r);
    if (lookAfterRows && !L.driveRoot && !L.desktopIni.isEmpty()) {
        DesktopIni::Read_desktop_ini(place, picture, fore, back, method);
        applyLook();
    }
    if (L.driveRoot) {
        path = L.path;
        ps.rootStatusText = ps.statusText = path;
        ps.statusToolTip.clear();
    }
    if (L.place == PanelListing::Place::Root || L.place == PanelListing::Place::Folder) {
        dbDisconnect();
        PanelMail::HideDatabaseFiles(app, st.prj);
    }
    if (partialShown)
        lv->ListItems().Clear();
    if (L.worksListed) {
        Works = L.works;
        Iw0 = L.Iw0;
    }
    if (L.relativesListed)
        RelativesList = L.relatives;
    // The view window's folder itself, listed anew after a change of folder or an object
    // operation: the Works menu follows its work.lst.
    if (!right && Ind_work == 0 && !st.DirPath.isEmpty() && WinPath::samePath(path, st.DirPath))
        Works_mnu();

    // A missing place ends at its navigation rows, the status left at "Папки".
    if (L.place == PanelListing::Place::Missing) {
        addRows(lv, L.rows, kindInSmall);
        return 0;
    }
    setStatus(m_form, QStringLiteral("Файлы"));
    files.expect(L.rows);
    addRows(lv, L.rows, kindInSmall, &files);
    std::vector<PanelRow>().swap(L.rows);  // the list holds them now
    // The file rows stand: the window gets its turn once.
    if (ps.filter.ShowFiles && (!path.isEmpty() || index != 1))
        Vb::DoEvents();
    if (files.shown())
        HideProgress();
    // Asked to end: the rows stay as they are, and nothing is sorted, named or recorded.
    if (ProgramEnd::stopping())
        return 0;
    ps.templateUsed = L.templateUsed;

    // Completion: caption and settings keys.
    const QString altJoined = altpathCol.value_or(QStringList{}).join(QLatin1Char(','));
    if (!right) {
        QString name;
        if (Ind_work >= 1 && Ind_work <= Works.size())
            name = Works.at(Ind_work - 1).Name;
        else
            name = ShellNames::nnFolderDisplayName(path);
        st.Path1 = path;
        if (path.isEmpty())
            name = QStringLiteral("Неотсортированные объекты");
        m_form.setCaption(QStringLiteral("Товрель   ") + QStringLiteral("[ ") + name + QStringLiteral(" ]"));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Path1"), path);
        if (path.isEmpty())
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString());
        EnableItems();
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("altPath1"), altJoined);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Template"), tmpl);
        QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("WorkNumber"), QString::number(Ind_work - 1));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Par_dir"), st.Par_dir);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Root"), st.Root_dir);
    } else {
        st.Template4 = tmpl;
        st.Path4 = path;
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Work"), path);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("altPath4"), altJoined);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("WorkCaption"),
                                 m_form.Frame2() ? m_form.Frame2()->Caption() : QString());
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Template4"), tmpl);
        QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("WorkNumber4"), QString::number(Ind_work - 1));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Par_dir4"), st.Par_dir4);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Root4"), st.Root_dir4);
    }
    srt_listview(index);
    CorrectMnNew();
    ps.iconStop = false;
    if (st.IconExtractFlag)
        UpdateIcons2(index, ShowSmall, ShowLarge, L.fileCount > 0 ? L.startIndex : 0);
    else
        AntiThreeDots(index);
    nnShowPanelNames(index);
    ps.folderCount = L.folderCount;
    ps.workCount = L.workCount;
    ps.fileCount = L.fileCount;
    const QString counts = ps.countsTip();
    if (Forms::Panel *p = StatusPanel(QStringLiteral("Status")))
        p->setToolTipText(counts);
    ps.statusToolTip = counts;
    lv->setTextBackground(lv->TextBackground());
    if (!right) {
        if (Forms::Toolbar *bar = m_form.Toolbar1()) {
            auto press = [bar](const char *key, bool down) {
                if (bar->Buttons().Exists(QString::fromLatin1(key)))
                    bar->Buttons().Item(QString::fromLatin1(key))->setValue(down ? Forms::Button::tbrPressed
                                                                                 : Forms::Button::tbrUnpressed);
            };
            press("HTML_PRJ", st.Par_dir.isEmpty());
            press("Path1Visible", !st.Par_dir.isEmpty());
            press("WebVisible", false);
        }
    }
    HistoryRecord(index, path, tmpl, Ind_work, altpathCol);
    if (m_form.Ind_listview == index && m_form.txtTemplate())
        m_form.txtTemplate()->setText(ps.templateUsed);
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
