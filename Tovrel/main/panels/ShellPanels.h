#pragma once
// The four file panels of the main window: listing a place into a panel, icons, sorting, view
// modes, the navigation history, the side panels, file operations between panels and the
// panels' part of the window's layout and menus. The rows a place gives come from the logic in
// this folder (no window); this class puts them into the window's list views.

#include "Tovrel/panels/PanelHover.h"
#include "Tovrel/panels/PanelKeys.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/panels/PanelViews.h"
#include "Tovrel/panels/QuickSearch.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/main/panels/ShellPanelsProps.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Quenta/Relatives.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QVariant>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Form1;
class ShellClipboard;
class ShellFileOps;
class ShellHistory;
class PanelWorksMenu;
class QMenu;
struct ShellState;
class ArchiverTable;
class FileOperation;
class PanelArchives;
class PanelSource;
namespace PanelMenuFolder {
class Window;
}
class PanelSourceHost;
namespace Forms {
class ButtonMenu;
class Form;
class ListItem;
class ImageList;
class ListView;
class Menu;
class Panel;
class PopMenu;
class PopupMenu;
}

class ShellPanels : public QObject, public PanelSources {
    Q_OBJECT
public:
    explicit ShellPanels(Form1 &form);
    ~ShellPanels() override;

    Form1 &form() const { return m_form; }
    ShellState &state() const;
    Forms::ListView *list(int panel) const;
    // A panel of the main window's status bar by key ("Status", "Command", "Size"…), nullptr
    // when the bar has none; and setting its text.
    Forms::Panel *StatusPanel(const QString &key) const;
    void SetStatusText(const QString &key, const QString &text) const;
    // The per-panel record (1..4; 0 unused).
    std::array<PanelState, 5> panel{};
    // The works of the work.lst read last (1-based in the commands) and the relatives read last.
    WorkList Works;
    const QList<Relative> &relatives() const { return RelativesList; }

    // ---- Listing of panels 1 and 4, the panel accessors, the ".." row, display names ----
    // Lists panel 1 or 4 afresh; Ind_work is the 1-based work number (0: the folder itself).
    int Navigate(QString path, QString tmpl, int index, int Ind_work, const QString &altPath,
                 const ShellHelpers::PathCollection &altpathCol);
    QString Get_Path(int index) const;
    QString Get_Path2(int index);
    QString Get_Template(int index) const;
    qint32 Get_WorkNumber(int index) const;
    void FindTwoDots(int n);
    void AntiThreeDots(int n);
    void NavSubPrj(const QString &path, Forms::ListView *list);
    // Drag and drop of a panel: the paths on disk a drag carries (AllowedEffects 0: no drag);
    // the end of a drag with the effect the target reported (a move lists the panel again); the
    // effect shown while dragging over; a drop (files: the dropped list, nullptr for data
    // without one), which copies (no key), moves (Shift) or makes shortcuts (Ctrl) in the panel.
    QStringList ListView1_OLEStartDrag(int index, int &AllowedEffects);
    void ListView1_OLECompleteDrag(int index, int Effect);
    void ListView1_OLEDragOver(int index, bool hasFiles, int &Effect, int Button, int Shift);
    void ListView1_OLEDragDrop(int index, const QStringList *files, int &Effect, int Button, int Shift);
    // List-item routines of the commands: selects the row of a name and type ("" a file without
    // extension; tableIndex -1 any display-name record) and gives its row, 0 when none; the first
    // row whose picture key is key (exact) and whether it is selected; widens a column (from 0)
    // to fit a text, never narrower.
    static int SelectItemByNameAndType(Forms::ListView *lv, const QString &name, const QString &type, qint32 tableIndex);
    static bool FindItemByIcon(Forms::ListView *lv, const QString &key, Forms::ListItem *&item, bool &selected);
    static void FitColumnToText(const QString &text, int column, Forms::ListView *lv);
    // (listing: further members here)
    // The project key of a folder (relative to the parent of its root; "" outside both roots),
    // whether the view window's root lies in the archive of finished projects, and releasing
    // the mail database (the panels hold it only while they read it).
    QString GetrProject(const QString &path) const;
    bool IsInsArcPrj() const;
    void dbDisconnect();
    // Form1.NavigateInsMailPack: the letters of the pack numbered by the panel's packNumber in
    // the panel, after a ".." row that leads back to the folder.
    void NavigateInsMailPack(int index);
    // Form1.DataPacksSetPointer: the pack among the packs of the current project; its number and
    // name (name may be null), 0 when the project has no packs, and 0 after the box
    // "Ошибка: Пачка не найдена в базе" when the pack is not among them.
    qint32 DataPacksSetPointer(qint32 pack, QString *name);
    // The display-name tables of the panels (1..4) over Newname.dat of Get_Path and of the
    // panel's alternative folders (path numbers 0, 1, 2, ...).
    void nnLoadPanelTable(int n);
    void nnShowPanelNames(int n);
    void nnSavePanelTable(int n, qint32 pathNumber);
    void nnPurgePanel(int n);
    qint32 nnAddItem(int n, const QString &WinName, const QString &WinExtension, const QString &NewName,
                     const QString &NewExtension, qint32 IconType, qint32 pathNumber);
    qint32 nnSetNames(int n, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                      const QString &NewName, const QString &NewExtension, qint32 IconType);
    void nnSetWinName(int n, qint32 i, const QString &text);
    void nnSetWinExtension(int n, qint32 i, const QString &text);
    void nnSetNewName(int n, qint32 i, const QString &text);
    void nnSetNewExtension(int n, qint32 i, const QString &text);
    void nnSetSkipped(int n, qint32 i, bool flag);
    // Record i (1-based, within the table: others raise error 9).
    QString nnWinName(int n, qint32 i) const;
    QString nnWinExtension(int n, qint32 i) const;
    NameRecord nnGetRecord(int n, qint32 i) const;
    qint32 nnCount(int n) const;
    bool nnFindNewName(int n, const QString &WinName, const QString &WinExtension, qint32 pathNumber, qint32 IconType,
                       QString &NewName, QString &NewExtension, qint32 &index) const;
    bool nnFindWinName(int n, QString &WinName, QString &WinExtension, qint32 pathNumber, qint32 IconType,
                       const QString &NewName, const QString &NewExtension, qint32 &index) const;
    qint32 nnFindNewNameIndex(int n, const QString &WinName, const QString &WinExtension, QString &NewName,
                              QString &NewExtension, qint32 IconType, qint32 pathNumber) const;

    // ---- Icons, sorting, view modes ----
    void UpdateIcons2(int panel, bool ShowSmall, bool ShowLarge, int StartIndex);
    void srt_listview(int index);
    void Chk_mnuView(int index);
    void mnuViewGridlines_Click();
    // The number of kind images at the start of every panel image list, and dropping the
    // images a listing or the icon pass added after them.
    int kindImageCount() const { return pdIconCount; }
    void RemoveFileImages(int panel);
    // (icons and views: further members here)
    // The image lists of a panel: large (32 px: ImageList3(1), ImageList4, ImageList6,
    // ImageList3(4)) and small (16 px: Imagelist2(1), ImageList5, ImageList7, Imagelist2(4)),
    // each beginning with the kind images; the extension caches ImageList10 (32 px) and
    // ImageList9 (16 px) shared by the panels; the column headers' sort arrows ImageList8
    // ("SrtUp1", "SrtDown1").
    Forms::ImageList *LargeImages(int panel) const;
    Forms::ImageList *SmallImages(int panel) const;
    Forms::ImageList *ImageList10() const { return m_cache32; }
    Forms::ImageList *ImageList9() const { return m_cache16; }
    Forms::ImageList *ImageList8() const { return m_sortArrows; }
    // The number of kind images of one panel's lists (pdIconCount is panel 1's).
    int KindImageCount(int panel) const;
    // The panel's list view draws from its large list in icon view, and in the other views from
    // the large list while LargeIconOnly is set, else from the small one.
    void SetPanelImageLists(int panel);
    // The view state the load read (ShellState::panels): LargeIconOnly, the image lists, and the
    // direction of the sorts by SortKey until a column header is clicked.
    void ApplyViewSettings(int panel);
    // Small icons when the panel is not in icon view and its SmallIcons is not its large list.
    void GetPanelIconSize(int panel, bool &isLarge, bool &isSmall) const;
    // The key of one file's icon in the panel list that serves the panel's icon size (added
    // there when missing); ImgKey in: "Any_File", "Any_File?h" or "" (hidden read from disk);
    // out: the key, the generic key when no icon can be had, "" when nothing can be done.
    void LvwExtractIcon(int panel, const QString &FileName, const QString &FileExtension, QString &ImgKey,
                        bool UseAltPath, qint32 altNumber);
    // Gives row Listindex (1-based) the kind newIcon in both keys (an activated folder).
    void Listview_NewIcon(int panel, int Listindex, const QString &newIcon);
    // The view commands on the active panel (Ind_listview): the six modes, the arrangement,
    // the labels and the grid lines; the main-menu and context-menu entries of each.
    void ViewMode(PanelViews::Mode mode);
    void mnuViewLarge_Click() { ViewMode(PanelViews::Mode::LargeIcons); }
    void mnuViewSmall_Click() { ViewMode(PanelViews::Mode::SmallIcons); }
    void mnuViewList_Click() { ViewMode(PanelViews::Mode::List); }
    void mnuViewList2_Click() { ViewMode(PanelViews::Mode::List2); }
    void mnuViewTable_Click() { ViewMode(PanelViews::Mode::Table); }
    void mnuViewTable2_Click() { ViewMode(PanelViews::Mode::Table2); }
    void mnuPopViewLarge_Click() { mnuViewLarge_Click(); }
    void mnuPopViewSmall_Click() { mnuViewSmall_Click(); }
    void mnuPopViewList_Click() { mnuViewList_Click(); }
    void mnuPopViewList2_Click() { mnuViewList2_Click(); }
    void mnuPopViewTable_Click() { mnuViewTable_Click(); }
    void mnuPopViewTable2_Click() { mnuViewTable2_Click(); }
    void mnuViewArrLeft_Click() { setArrangement(1); }
    void mnuViewArrTop_Click() { setArrangement(2); }
    void mnuViewTransp_Click() { setLabels(0); }
    void mnuViewOpague_Click() { setLabels(1); }
    void mnuPopViewArrLeft_Click() { mnuViewArrLeft_Click(); }
    void mnuPopViewArrTop_Click() { mnuViewArrTop_Click(); }
    void mnuPopViewTransp_Click() { mnuViewTransp_Click(); }
    void mnuPopViewOpague_Click() { mnuViewOpague_Click(); }
    void mnuPopViewGridlines_Click() { mnuViewGridlines_Click(); }
    // Sort direction of a column header (0..4) in a panel (0..4): 0 ascending, 1 descending.
    int columnSortOrder(int header, int panel) const { return ColumnSortOrder[size_t(header)][size_t(panel)]; }
    // A click on column header `header` (1-based) of a panel: the same header again turns its
    // direction round; the arrow moves to the header and the panel is sorted.
    void ListView1_ColumnClick(int panel, int header);
    // The kind group of an image of the panel's serving list, by the kind images recorded last.
    int KindSortGroup(int imageIndex, int panel) const;
    void StoreKindIconIndexes(int panel);
    // Orders rows first..last (1-based) of a panel by kind group, then by the list's SortKey and
    // SortOrder, or with textSort by the type text alone, rows of one type by name in nameOrder;
    // rows move whole, with their selection, check marks and shown images.
    void QuickSortListItems(int first, int last, int panel, bool textSort = false, int nameOrder = 0);
    void RestoreKindIconsAfterSort(int panel);

    // ---- History, project-bound commands, re-listing, drives, web-site archive ----
    // The panels' navigation history: recording, Back and Forward.
    ShellHistory &history() const { return *m_history; }
    // ShellHistory::History_clear.
    void History_clear(int start, int index);
    // The one way out of an FTP site, the cache view or an archive (before the panel shows
    // anything else): the source that holds the panel's place lets it go (an FTP session ends),
    // then the panel's flags are cleared; nothing else writes them. True when the panel showed
    // the cache view, whose leaving lists the panel's own place with its template
    // (SelectNavigate).
    bool leaveSource(int index);
    void SelectNavigate(int index);
    bool IsNavigateNeeded(int oldView, int newView) const;
    QString GetPrivatePath() const;
    void CorrectMnNew();
    void EnableItems();
    void EnableTbBUttons();
    void DiskLst();
    void prepNavigate(int index, const QString &path);
    // The activation of a row of panel 1 or 4 that opens a place (folder, "..", root rows, work).
    void ListView1_DblClick(int index);
    // The view window's folder model: Dir1.Root and Dir1.Path set; true when the folder changed
    // (the change lists panel 1).
    bool dirSetRoot(const QString &root);
    bool dirSetPath(const QString &path);
    // The right panel shows the additional folders of the view window's work W.
    void openWorkAdditionalPanel(const WorkEntry &W);
    // Item n of the drive menus DrvLst1 / DrvLst2 (DiskLst fills them) is the drop-down entry n
    // of the toolbar button "Path1Visible" / "Work".
    Forms::PopupMenu *drvLst1() const { return DrvLst1; }
    void DrvLst1_Click(int ItemNumber);
    void DrvLst2_Click(int ItemNumber);
    // A drop-down entry of "Path1Visible" or "Work": a drive lists its root in panel 1 or 4,
    // "..." runs the panel's folder chooser (menu mnuLeftOpenFolder / mnuRightOpenFold).
    void DriveMenuClick(Forms::ButtonMenu *entry);
    // The web-site archive folder (SaveHTMLPath) as a plain folder view of panel 1 or 4.
    void ShowWebArchive(int index);
    // "Показать архив Web - сайтов" of the view window's menu.
    void mnuLeftWebArc_Click();
    // Wires the activation (double-click, Enter), Alt+Left / Alt+Right and the drive drop-downs.
    void connectHistory();
    // The panels' own events: the focus makes a panel the active one (quick search, the click,
    // the filter strip and the layout follow); a click shows the panel's status line and sets
    // the menus by the active panel; an item click names the fifth column by the row's kind;
    // a key release keeps the icons of the visible rows and the name column in order.
    void ListView1_GotFocus(int index);
    void ListView1_Click(int index);
    void ListView1_ItemClick(int index, Forms::ListItem *Item);
    void ListView1_KeyUp(int index, int KeyCode, int Shift);
    // A row's kind: its small-picture key, its large-picture key in icon view.
    static QString GetItemIcon(const Forms::ListItem *item, const Forms::ListView *lv);
    // (history and navigation: further members here)

    // ---- Quick Launch, application cache, filter toolbar, progress bar, information columns ----
    int Navigate2(const QString &path, const QString &tmpl);
    int Navigate3(const QString &path, const QString &tmpl);
    void Refresh_Cache();
    void Toolbar2_init(int index);
    void SetFilterButtons(int index, const QString &parDir, const QString &path);
    qint32 Toolbar2_v_width() const;
    void Progressbar_Resize();
    // Size, date and attribute columns of the rows of a panel (the table view).
    void FileInfoColumns(int index);
    // (side panels: further members here)
    // The filter toolbar's click by button key: a kind button inverts its flag of the panel the
    // strip serves (4 while the right panel is active, else 1); "ApplyFiltr" (and Enter in the
    // template box) takes the template and lists that panel again.
    void Toolbar2_ButtonClick(const QString &key);
    // The pictures of the filter buttons (by their keys, "hidden" for "ShowHidden") and the
    // arrows "Down" and "Right" beside the strip.
    Forms::ImageList *ImageListFiltr() const { return m_filterImages; }
    // Progress of a long panel operation on the status bar: the step in "Status" (kept when
    // empty), "Command" emptied, ProgressBar1 placed over "Command" showing value of 0..max, and
    // the percentage followed by " %" in "Size" once the bar has moved (value above 0). The first
    // call of a phase keeps the texts of "Status", "Command" and "Size"; HideProgress hides the
    // bar and gives "Status" and "Command" back, "Size" keeping the last percentage, or also
    // "Size" with giveBackSize (the areas' runs, whose percentage is their own). A max of 0 keeps
    // the bar's previous range.
    // wholePart: "Size" shows the whole part of the percentage, not the rounded one.
    void ShowProgress(const QString &step, double value, double max, bool wholePart = false);
    void HideProgress(bool giveBackSize = false);

    // ---- File operation between panels, refresh after moving, new folder, archives ----
    // The file operations between panels and the runner of every panel command's operation.
    ShellFileOps &fileOps() const { return *m_fileOps; }
    // The folder of panel n as the panel commands take it, and the panel listed again in the
    // way its place needs (panel 4 in folder when one is given).
    QString panelFolder(int panel) const;
    void relistPanel(int panel, const QString &folder = {});
    qint16 GetArcFlag(int index) const;
    void SetArcFlag(int index, qint16 value);
    // Opens an archive file in panel 1 or 4 as a folder; false when it is no readable archive.
    // title: what the panel calls the archive (its file name when empty).
    bool OpenArchive(int index, const QString &filePath, const QString &title = {});
    // The launcher's archive branch: the selected row of panel 1 or 4 opens as an archive, titled
    // as the row shows it with its extension, without the folder's look; false for another panel.
    bool openSelectedArchive(int index);
    // The panels' archive objects (arcFO1..arcFO4) and the archiver table they work with, made
    // on first use from the archiver settings.
    PanelArchives &archives();
    // The start-up installs each source a panel can show besides local places; make gets the
    // host the panels give it.
    void installSource(const std::function<std::unique_ptr<PanelSource>(PanelSourceHost &)> &make);
    // The source that showed panel n last (its flags tell whether it still does); the first
    // installed one when none did, nullptr when none is installed.
    PanelSource *sourceOf(int n) const;
    // The source that shows panel n now (an FTP site, the browser cache), nullptr for a local
    // place.
    PanelSource *shownSource(int n) const;
    // The installed source that shows the places of an address ("ftp://…"), nullptr when none.
    PanelSource *sourceFor(const QString &address) const override;
    // F5 from a local panel into the FTP site of the other panel: the selection goes up.
    void FTP_PutFiles(int index, int ftpPanel);
    // The properties of an FTP work's row (in the window frmFTPprop), its new name included.
    void WriteFTPProp(int index, Forms::ListItem *item, const QString &folder);
    // The site that FTP panel n shows saved as a work in the view window's folder.
    void SaveFtpPanelAsWork(int n);
    ArchiverTable &archiverTable();
    // Copies the archiver settings of the main window's cArcInfo objects into the table.
    void GetArcOptions();
    // The panel leaves the archive it shows: the listing calls it before it lists another place,
    // Back and Forward with fromHistory (the archive object is then emptied and the panel's own
    // scratch folder removed). Nothing when the panel shows no archive.
    void LeaveArchive(int panel, bool fromHistory = false);
    // The activated row of a panel that shows an archive: a folder of the archive opens, "."
    // shows its root, ".." its parent folder, and ".." at the root leaves the archive for the
    // place that holds it. False when the panel shows no archive (the caller handles the row).
    bool ArchiveDblClick(int panel);
    // Packs the selection of the active panel into a new archive of kind (0 zip, 1 rar, 2 arj,
    // 3 cab) in the same panel's folder or the other panel's (Form1.Arc).
    bool Arc(int kind, bool samePanel);
    // (file operations: further members here)

    // ---- Layout, caption, panel menus, start-up and shut-down of the panels ----
    void mnuViewInstr_Click();
    void Toolbar1_hide(bool tbVisible);
    void View();
    void Me_Caption();
    void ListView1_MouseDown(int index, int Button, int Shift, double x, double y);
    void InitExitMenu();
    void CreateItemMenu();
    // (frame: further members here)
    // The caption for a folder of the view window (the work's name while WN names one).
    void Me_Caption(const QString &Path);
    // App, Srv, Fld as the right-frame and side-frame commands pass them (Wrk has no effect).
    void View(const QVariant &App, const QVariant &Srv = {}, const QVariant &Fld = {}, const QVariant &Wrk = {});
    // The main menu (the menu bar, its pictures and states by item name through PopMenu1), the
    // panels' context menu PopMenu2, the toolbar drop-downs and their pictures; made once by the
    // window's load. Items whose command the shell does not carry out stay hidden.
    void CreateMenus();
    // While themed: the pictures of the icon library Tovrel.icl in the program folder take the
    // place of the theme's "User", "IE", "Employee", "JobTitle", "Info" and "Plans" in the panels',
    // the toolbar's and the filter strip's lists (a missing library replaces nothing).
    void TakeLibraryPictures();
    // Binds Toolbar1 to ImageList1 and gives each button its picture by key.
    void SetToolbarImages();
    // The main-menu entries' pictures by name; the picture index (from 1) of a key of ImageList1
    // (error 35601 for a key it lacks); the pictures the start-up made (the rest are run-time).
    void AssignMenuIcons();
    int ToolbarImageIndex(const QString &key) const;
    int startPictureCount() const { return pdIml1Count; }
    // The mail entry of the service menu: the shell's own mail client ("Email" picture) when
    // UseInternal of [Mail] is 1 and its program is there, else the system's default client
    // with its icon and name, disabled without one.
    void SetMailMenuItem();
    Forms::ImageList *ImageList1() const { return m_imageList1; }
    // The main menu by item name and the panels' context menu.
    Forms::PopMenu *popMenu1() const { return PopMenu1; }
    Forms::PopupMenu *popMenu2() const { return PopMenu2; }
    // The Exit drop-down and the cache view's menu.
    Forms::PopupMenu *exitMenu() const { return mnExit; }
    Forms::PopupMenu *cacheMenu() const { return mnIECache; }
    // The cache view behind panels whose ieCache is set (installed by the start-up).
    PanelSource *cacheSource() const { return cacheView; }
    void setCacheView(PanelSource *view) { cacheView = view; }
    // Where the last press in a panel went down (main-window twips) and whether it hit no item.
    double pressX() const { return pX; }
    double pressY() const { return pY; }
    bool pressMissed() const { return bFlag; }
    void setPressMissed(bool missed) { bFlag = missed; }
    // The commands behind the main menu's items by name and PopMenu2's items by key; an item
    // without a command is not shown (UpdateMenuVisibility, also run before a menu opens).
    QHash<QString, std::function<void()>> MenuCommands;
    // "План Работы" (Ctrl+P): the folder's default plan, or the plan chooser first when the
    // folder holds another plan.
    void mnuSrvSubprj_Click();
    QHash<QString, std::function<void()>> PopMenu2Commands;
    void UpdateMenuVisibility();
    // Shows PopMenu2 at pX, pY and runs the chosen item's command.
    void ShowPanelMenu();
    // The right-frame and side-frame commands of the "Вид" menu and the toolbar.
    void mnuViewSrv_Click();
    void mnuViewAppList_Click();
    void mnuViewWork_Click();
    // "Скрыть Правую панель" enabled or disabled where the menu keeps it; the state is also
    // kept here, since the item is hidden in a folder without Works and a hidden action reads
    // disabled.
    void setWorksCloseEnabled(bool on);
    bool worksCloseEnabled() const { return m_worksCloseOn; }
    // The Works of the view window's folder in "Правая" > "Рабочие каталоги": Works_mnu reads
    // the folder's work.lst into Works and fills the submenu (hidden without Works); it runs
    // after every listing of the view window's folder, so object operations rebuild it.
    void Works_mnu();
    void Clear_mnuWorks();
    // No work of the submenu keeps its check mark: the right panel shows something else now.
    void untickWorksMenu();
    // Opens work index + 1 of Works in the right panel.
    void mnuWorksList_Click(int index);
    // The Works submenu's items, installed by the start-up over "mnuWork0" (none: no submenu).
    PanelWorksMenu *worksMenu() const { return mnuWorksList; }
    void setWorksMenu(PanelWorksMenu *menu) { mnuWorksList = menu; }
    // The main toolbar's buttons "Work" (F9: the right-panel folders of the view window's work
    // shown or hidden) and "Folders" (Shift+Ctrl+F6: a composite project chosen in the browser).
    void Toolbar1_ButtonClick(const QString &key);
    // A new work from a folder picked in the browser ("Рабочий каталог", Shift+F9), and one from
    // what panel 1 or 4 shows ("Добавить текущий каталог в список Рабочих"), each through the
    // work properties window and appended to the view window's work.lst.
    bool NewWork();
    // "Редактирование списка Рабочих каталогов": the Works list editor on the view window's folder.
    void mnuWorksEdit_Click();
    // The works editor on the view window's folder (the menu's item asks for a current project
    // first, the toolbar's "Work" does not).
    void OpenWorksEditor();
    // "Составной" (Shift+F7): a composite project made in the view window's folder and opened there.
    void mnuProjNewFolder_Click();
    void AddCurrentViewAsWork(int index);
    // Choosing item k of the Exit drop-down (1 leave the program, 3 power off, 4 restart,
    // 5 log off, 6 sleep).
    void mnExit_Click(int ItemNumber);
    // The shut-down's part of the panels: running icon passes and listings are asked to stop and
    // archive views are left.
    void StopPanelWork();

    // ---- Folder view settings ----
    // Opens the folder view dialog on the active panel's folder; after OK the panel is listed
    // again. Returns whether OK stored the look.
    bool FolderView();

    // ---- Quick search ----
    // The main window's one quick search, made on first use and shared by the panels.
    QuickSearch &qSearch();
    // The quick search's view of a panel's list view (1..4).
    QuickSearch::List *quickSearchList(int panel);
    // The bar window while it is loaded, else nullptr.
    Forms::Form *quickSearchBar() const;
    // A panel is listed anew or gets the focus: the next search starts at the top of its list.
    void QuickSearchRebind(int panel);
    // Alt+F in a panel: binds the quick search to the panel and the status panel "Status" and
    // shows the bar over the main window.
    void OpenQuickSearch(int index);
    // A character typed in a panel goes to the quick search (the panel keeps control codes, the
    // keypad's plus and minus, and a blank while the bar is hidden).
    void ListView1_KeyPress(int index, int &KeyAscii);
    void connectQuickSearch();

    // ---- Item painting, icons of the visible rows, template lists, draw routing ----
    void connectPainting();
    // (painting: further members here)

    // ---- Activation of items by kind and the launchers ----
    void connectActivation();
    // Form1.ExecuteEx: opens a file by its lower-case extension (see PanelLaunch) for panel 1..4.
    // ownFtpWork: the ".url" of one of the user's FTP works (no question first).
    bool ExecuteEx(const QString &file, int showState, int panel, bool ownFtpWork = false);
    // Form1.ExecuteLnk: follows a shell link; a folder target lists in panel 1 or 4.
    bool ExecuteLnk(const QString &lnkFile, int panel);
    // Form1.Dir_Dblclick: the activated row of panel 1 or 4 while it shows an archive.
    void Dir_Dblclick(int panel);
    // (activation: further members here)

    // ---- Context menus, menu pictures, in-place renaming, folder menu ----
    void connectMenus();
    // The release of a mouse button over panel n (x, y: twips of the list view): the left button
    // closes the folder menu, Shift with the right one opens the folder menu of the selected row,
    // the right one alone the context menu with the items that fit the panel and the row hit.
    void ListView1_MouseUp(int index, int Button, int Shift, double x, double y);
    // The user commands of UserCommandList as entries of the user menu ("mnuUserCom(i)") and
    // items of PopMenu2 ("mnuPopUserCommand(i)" between "lineUc" and "lineNav2"), rebuilt
    // whole; then their pictures.
    void CreateUserMenu();
    int UserCommandCount() const;
    // Runs user command n (1-based): its program with the paths of the active panel's selected
    // objects as arguments; afterwards the panel's selection is cleared.
    void RunUserCommand(int n);
    // Drops the run-time pictures of ImageList1 (those past pdIml1Count) and sets the toolbar's.
    void ResetToolbarImageList();
    // Gives the user commands the icons of their programs, in both menus.
    void SetUserCommandIcons();
    // The user menu at the pointer (F2).
    void ShowUserMenu();
    // In-place renaming: the label is noted when the edit begins; the typed label renames the
    // object on disk and in the display-name table of its folder, a work in work.lst.
    void ListView1_BeforeLabelEdit(int index, int &Cancel);
    void ListView1_AfterLabelEdit(int index, int &Cancel, QString &NewString);
    // The label noted when the edit began.
    const QString &oldName() const { return Old_name; }
    void setOldName(const QString &name) { Old_name = name; }
    // The folder menu of the selected row of panel 1 (a folder, a work, a shortcut to a folder)
    // at the point of the release, x, y in the list view's twips; the open one, or nullptr.
    void OpenFolderMenu(int index, double x, double y);
    // "Навигация" and Alt+Space: the folder menu of the active panel's row at the mouse pointer,
    // as a release of the right button with Shift there (panel 1 when none is active).
    void mnuPopNavigate_Click();
    QMenu *FolderMenu() const;
    void CloseFolderMenu();
    // The folder-menu window (frmMenu) installed by the start-up; without one the folder menu
    // is a popup menu.
    void setFolderMenuWindow(std::shared_ptr<PanelMenuFolder::Window> window) { folderMenuWindow = std::move(window); }
    // A main-menu entry made visible and known to PopMenu1 under its name; the number of the
    // last PopMenu1 entry with that caption, case ignored (0: none).
    void ShowPopMenuItem(Forms::Menu *entry);
    int PopMenuIndexOfCaption(const QString &caption) const;
    // (menus: further members here)

    // ---- Hover information, dragging out and dropping ----
    void connectHoverDrag();
    // The pointer over a panel with no button held: the texts about the item under it, or the
    // panel over empty space, in the status bar's first three fields and the tips; read afresh
    // at every move, so a comments file changed meanwhile shows at once.
    void ListView1_MouseMove(int index, int Button, int Shift, double x, double y);
    // What the hover texts are made from for a panel; the look-ups only a text needs (the
    // program folder, the mail project key, the archive root) come from HoverLookUps.
    PanelHover::Panel HoverPanel(int index);
    void HoverLookUps(PanelHover::Panel &h);
    // The address of the cache view's folder (true) or entry number n, "" when there is none;
    // set by the cache view's start-up.
    void setCacheAddress(std::function<QString(bool folder, int n)> address) { cacheAddress = std::move(address); }
    // (hover and drag: further members here)

    // ---- Keyboard commands of the panels ----
    // The one key handler of the four panels, and the command path of menus, buttons and other
    // windows: panel, VB key code and exact shift state (0, 1 Shift, 2 Ctrl, 3 Shift+Ctrl, 4 Alt).
    void ListView1_KeyDown(int Index, int &KeyCode, int &Shift);
    // The key code of the last key the handler took.
    int lastKeyCode() const { return LastKeyCode; }
    void connectKeys();
    // The command context of a call for panel Index (its selected row's kind and folder number,
    // the target panels and folders).
    KeyCommandContext KeyContext(int Index) const;
    // A menu item or button that sends its key to the handler (PanelKeys::forwarders()).
    void KeyForward(const QString &name);
    // "Обновить": the active panel listed again in the way its place needs, then its ".." row
    // selected; the address book's lock file in the projects root is hidden first.
    void mnuPopRefresh_Click();
    // (keys: further members here)

    // ---- Copy between panels, out of and into archives, in its own folder ----
    // F5: the selection into the target panel, also out of and into an archive.
    void KeyCopy(const KeyCommandContext &c);
    // Shift+F5: a copy of the selected object in its own folder under a new name.
    void KeyCopyInFolder(const KeyCommandContext &c);
    void connectCopy();
    // The quick-launch panel's copy into the application cache (a beep while that is hidden).
    void cmdAdd2_3_Click();
    // What the last F5 out of or into an archive really did, for a move that deletes afterwards:
    // the members (inner paths) now in the target folder, or the source objects (Windows paths)
    // the archive holds now. Both are emptied at the start of every F5.
    const QStringList &copiedMembers() const { return CopiedMembers; }
    const QStringList &copiedSources() const { return CopiedSources; }
    // (copy: further members here)

    // ---- Move, shortcuts, panel-to-panel copy, moving into another project ----
    // F6: the selection moves into the target panel; Shift+Ctrl+F6: the project browser.
    void KeyMove(const KeyCommandContext &c);
    void KeyChooseProject();
    // The main toolbar's button "Folders" clicked: the composite project chosen in the browser.
    void clickFoldersButton();
    // F11: shortcuts to the selected objects in the other main panel's folder.
    void KeyShortcuts(const KeyCommandContext &c);
    // Form1.Copy: the selected objects of panel source into panel target's folder (multiply:
    // also into every other existing folder of its folder set).
    void Copy(int source, int target, bool multiply);
    void connectMove();
    // The context menu's "Создать проект-ссылку": a shell link to the focused object in the
    // current project's folder; "Добавить в Кэш" / "Добавить в Список Правой панели": the focused
    // file copied into the application cache (panels 2 and 4) or the right panel's folder (3).
    void mnuPopCreateLink_Click();
    void mnuPopCopyCacheApp_Click();
    // "Переместить в проект ...": the selection of the active panel into a composite project
    // chosen in the folder browser.
    void mnuPopRemove_Click();
    // (move: further members here)

    // ---- Delete ----
    // F8 / Del with Shift 0, 1 or 4: the selection deleted (Shift 0 to the Trash after asking).
    void KeyDelete(const KeyCommandContext &c, int &Shift);
    void Del_fso(int &Shift);
    void connectDelete();
    // A path as a user command's program gets it: native, a relative one as "./name", so no
    // name is read as a switch.
    static QString userCommandArgument(const QString &path);
    // (delete: further members here)

    // ---- Renaming of every kind of object, properties, context menu states ----
    // The renames and the properties of the panels' objects (ShellPanelsProps); the commands
    // the panels' other areas give.
    ShellPanelsProps &props() { return m_props; }
    void mnuPopProp_Click() { m_props.mnuPopProp_Click(); }
    void connectProps() { m_props.connectProps(); }
    void RenamePrj(int index) { m_props.RenamePrj(index); }
    void EnablePopItems() { m_props.EnablePopItems(); }
    // (rename and properties: further members here)

    // ---- Clipboard, pasting, special folders, folder view items ----
    // Ctrl+C and Ctrl+V of the panels.
    ShellClipboard &clipboard() const { return *m_clipboard; }
    void connectClipboard();
    // A special-folder menu item (PanelSpecial::items) shows its folder in its panel.
    void ShowSpecialFolder(const QString &menu);
    // Alt+F2: the folder (or archive folder) chosen in the browser becomes the right panel's root.
    void mnuRightOpenFold_Click();
    // Form1.mnuLeftOpenFolder_Click: the folder chooser of the view window (Alt+F1, "... 1").
    void mnuLeftOpenFolder_Click();
    // "Настроить вид папки..." of the context menu and the main menu; "Открыть в окне WEB"
    // runs Alt+Enter in the active panel.
    void mnuPopFoldView_Click();
    void mnuPopOpenInWebBrowser_Click();
    // (clipboard and special folders: further members here)

private:
    Form1 &m_form;
    // Private state of each share, in its own section.
    // (listing)
    // One listing of Navigate, step by step.
    class ListingRun;
    QList<Relative> RelativesList;
    void connectDrag();
    QString panelFolderOf(int n, qint32 pathNumber);
    // (icons and views)
    void setUpViews();
    void setArrangement(int arrange);
    void setLabels(int textBackground);
    void fitServingList(int panel);
    void markMenu(const QString &menu, const QString &popKey, bool on, bool radio);
    std::array<Forms::ImageList *, 5> m_large{};
    std::array<Forms::ImageList *, 5> m_small{};
    std::array<int, 5> m_kindCount{};
    Forms::ImageList *m_cache32 = nullptr;
    Forms::ImageList *m_cache16 = nullptr;
    Forms::ImageList *m_sortArrows = nullptr;
    std::array<QHash<int, QString>, 5> m_kindAtIndex;
    int pdIconCount = 0;
    std::array<std::array<int, 5>, 5> ColumnSortOrder{};
    // (history and navigation)
    void connectPanelEvents();
    bool m_drivesBuilt = false;
    Forms::PopupMenu *DrvLst1 = nullptr;
    Forms::PopupMenu *DrvLst2 = nullptr;
    std::unique_ptr<ShellHistory> m_history;
    // The panel's sub-folder filter from the work, shown on the filter button "CloseFold" when
    // the panel is the active one.
    void SetPanelFoldersFromWork(const WorkEntry &W, int index);
    // Leaving work wn (zero-based) of the view window closes its additional folders in the right panel.
    void closeWorkAdditionalPanel(int wn);
    void folderNavigate1(Forms::ListView *lv, Forms::ListItem *item, const QString &diskName);
    // Its steps: the view's new place for ".", ".." (both false when the row they stand on is
    // only selected) or a sub-folder, with the status text; the listing; the row that was left.
    bool viewUpToTop(Forms::ListView *lv, QString &cameFrom);
    bool viewUpOneLevel(Forms::ListView *lv, QString &cameFrom);
    void viewIntoFolder(Forms::ListItem *item, const QString &diskName);
    void moveViewAltFoldersUp(QString &cameFrom);
    void leaveProjectView(const QString &tmpl);
    void showViewStatus();
    void listViewPlace(int W0);
    void selectLeftRow(Forms::ListView *lv, const QString &cameFrom, int W0, const QString &R0);
    void folderNavigate4(Forms::ListView *lv, Forms::ListItem *item, const QString &diskName);
    void openRoot(bool archive);
    void openWork(int w);
    void listUnsortedRoot();
    // (side panels)
    void buildFilterToolbar();
    void listSidePanel(int n, const QString &path, const QString &tmpl);
    Forms::ImageList *m_filterImages = nullptr;
    struct SavedProgress {
        bool active = false;
        QString status, command, size;
    } m_progressSaved;
    // (file operations)
    class ArcHost;
    friend class ArcHost;
    class SourceHost;
    friend class SourceHost;
    ArcHost *m_arc = nullptr;  // child object; owns the archiver table and the archive objects
    std::vector<SourceHost *> m_sources;  // child objects; each owns its source
    std::array<PanelSource *, 5> m_shownBy{};  // the source that showed each panel last
    std::array<QString, 5> m_arcPlace;  // the archive file each panel shows (Windows path)
    std::unique_ptr<ShellFileOps> m_fileOps;
    // (frame)
    Forms::ImageList *m_imageList1 = nullptr;
    int pdIml1Count = 0;
    Forms::PopMenu *PopMenu1 = nullptr;
    Forms::PopupMenu *PopMenu2 = nullptr;
    Forms::PopupMenu *mnExit = nullptr;
    Forms::PopupMenu *mnIECache = nullptr;
    PanelSource *cacheView = nullptr;
    double pX = 0, pY = 0;
    bool bFlag = false;
    // The application list was on screen when the work mode last came on.
    bool AppListWasShown = false;
    PanelWorksMenu *mnuWorksList = nullptr;
    // The panel a press or release went to becomes the active one; pX, pY its point.
    Forms::ListView *pressPoint(int index, double x, double y);
    // (folder view settings)
    void connectFolderView();
    // (quick search)
    bool showsFtpSite(int index) const;
    std::shared_ptr<QuickSearch::Bar> m_qsBar;  // outlives the search, which closes it
    std::shared_ptr<QuickSearch> m_qSearch;
    std::array<std::shared_ptr<QuickSearch::List>, 5> m_qsLists{};
    // (painting)
    void PanelListScrolled(int panel);
    // (icon pass) The icon of one generic file row; its rows beyond the screen that an icon view
    // holds, done a slice at a time while the program is idle once the visible ones are done.
    void passIconRow(int panel, Forms::ListItem *item, int shown, Forms::ImageList *serving, int anyFileHidden, int altCount);
    void scheduleIconRest(int panel);
    void iconRestSlice(int panel);
    std::array<bool, 5> m_iconRestPending{};
    // (activation)
    class LaunchAdapter;
    friend class LaunchAdapter;
    void openFileRow(int index, Forms::ListItem *item, const QString &kind, int altNumber, const QString &diskName,
                     const QString &diskExt, bool hasExt);
    void openSideRow(int index, const QString &diskName, const QString &diskExt);
    void openFtpWork(int index, Forms::ListItem *item, int altNumber);
public:
    // The panel without its folder's look: no background picture, the system's colours.
    void dropFolderLook(int n);
private:
    void openRelative(int r);
    void openPackage(const QString &fileName);
    // Opens a plan of the view window's folder in the plan window; no file name shows the window
    // as it stands.
    void openPlan(const QString &fileName, const QString &title);
    void openPack(int n);
    void openLetter(int index, Forms::ListItem *item, bool edit);
    void openAddressBookItem(Forms::ListItem *item, const QString &kind);
    // The row of an address-book object read again after its window closed: its new name
    // (selected), or gone with its object.
    void refreshAddressBookItem(int index, Forms::ListItem *item, const QString &kind);
    bool openArchiveMember(int index, const QString &extracted);
    // The plan window and what it needs of the shell, made on first use.
    std::shared_ptr<class PlanHost> m_planHost;
    Forms::Form *m_planWindow = nullptr;
    // (menus)
    void applyContextStates(int index, double x, double y);
    bool folderShortcut(int index, Forms::ListItem *item, QString *target) const;
    QStringList m_userMenuBuilt;  // caption and program of each command the menus hold
    bool m_userMenuMade = false;
    // Menus of the menu bar hidden for good, whatever stands behind their items.
    QSet<QString> m_menusHiddenForGood;
    bool m_worksCloseOn = true;
    QMenu *m_folderMenu = nullptr;  // deleted when it closes
    QString Old_name;
    std::shared_ptr<PanelMenuFolder::Window> folderMenuWindow;
    std::function<QString(bool folder, int n)> cacheAddress;
    // (keys)
    int LastKeyCode = 0;
    void keyCommand(PanelKeys::Command command, const KeyCommandContext &c, int &KeyCode, int &Shift);
    void keyHome(int index, int &KeyCode);
    void keyWorkButton();
    void keyOpenInWeb(const KeyCommandContext &c, int shift);
    void keyFolderMenu(const KeyCommandContext &c);
    void keyFolderSize(const KeyCommandContext &c);
    void keyEdit(const KeyCommandContext &c);
    void keyCopyMultiply(const KeyCommandContext &c);
    void keyCopyCache(const KeyCommandContext &c);
    void keySelectByKind(int index, int shift);
    void keyDeselectAll(int index);
    void keyOpenAsArchive(const KeyCommandContext &c, int &KeyCode, int &Shift);
    PanelKeys::RowFacts keyRow(int index) const;
    // (copy)
    QStringList CopiedMembers;
    QStringList CopiedSources;
    void copyOutOfArchive(const KeyCommandContext &c);
    void copyIntoArchive(const KeyCommandContext &c);
    void copyWorkPlanPackage(const KeyCommandContext &c);
    void relistAfterCopyInFolder(int index, const QString &folder);
    // (menus)
    // The steps of CreateMenus: ImageList1 (pictures decoded when first drawn), the exit
    // drop-down, the menu bar with its commands, the user-command menu PopMenu1, the context menu
    // PopMenu2.
    void loadMenuPictures();
    void buildExitMenu();
    void buildMenuBar();
    void addMenuCommands(const QHash<QString, Forms::Menu *> &made);
    void buildUserCommandMenu();
    void buildPanelContextMenu();
    // "Показать архив Web - сайтов" of the works menu: the archive in the right panel (nothing
    // when it has no folder); "Скрыть Правую панель".
    void mnuRightWebArc_Click();
    void mnuWorksClose_Click();
    // (move)
    // The folder of a row of a panel by its alternative-folder number.
    QString rowFolder(int index, int altNumber) const;
    // One F11 over the selected rows (ShellPanelsMoveShortcut.cpp).
    struct ShortcutRun;
    void moveOrdinary(int a);
    // "<<" (the right panel's selection into the application cache) and ">>" (toList: the
    // cache's selection into the right panel's folder).
    void cmdAddClick(bool toList);
    // Links of a project folder that the disk shows moved from one place to the other.
    void followMovedFolder(const QString &from, const QString &to);
    // F6 out of an archive view (outOf) or into one: the copy, then the deletion of what the
    // copy is seen to have taken.
    void moveWithArchive(const KeyCommandContext &c, bool outOf);
    // (delete)
    // F8 / Del while the panel shows an archive: the selected members leave the archive file.
    void deleteInArchive(int index);
    // A user command's objects in a panel that shows an archive: every selected member extracted
    // into the panel's scratch folder, nullopt when a folder is selected (nothing may start).
    std::optional<QStringList> userCommandMembers(int index);
    // (rename and properties)
    void followRenamedFolder(int index, const QString &kind, const QString &oldPath, const QString &newPath)
    {
        m_props.followRenamedFolder(index, kind, oldPath, newPath);
    }
    friend class ShellPanelsProps;
    ShellPanelsProps m_props{*this, m_form};
    // (clipboard and special folders)
    std::unique_ptr<ShellClipboard> m_clipboard;
};
