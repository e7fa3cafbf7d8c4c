/*
 * Searches for files, folders and project objects by name and takes the main window to the chosen
 * hit. Loading copies the current panel's place into StartPlace, which the browse button can
 * change; a run passes its path to m_search, whose callbacks add rows and status text. When the
 * run ends, StartPlace is copied to RezPlace, against which the hits are shown and, if need be,
 * the main window is restored. The window can be closed while a run is going, so m_closed and
 * UnloadAfterSearch decide who finishes the unload. The icon key of a row doubles as the kind of
 * the hit, on which navigation depends.
 */
#include "Tovrel/dialogs/frmFind.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/HelpPages.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"

#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

namespace Dialogs {

namespace {

// The order is shared: kindPicture() uses the same index for its table, and the constructor adds
// the pictures in this order, so they take places 1 to 6 of ImageList1. cmdGoSearch_Click() relies
// on that when it drops the others.
const QStringList kKindKeys = {QStringLiteral("Any_File"), QStringLiteral("CloseFold"), QStringLiteral("Work"),
                               QStringLiteral("Relative"), QStringLiteral("Package"), QStringLiteral("Plans")};

bool startsWithText(const QString &text, const QString &root)
{
    // The test for an empty root is needed because every string starts with an empty one; an unset
    // root would otherwise claim all paths.
    return !root.isEmpty() && text.startsWith(root, Qt::CaseInsensitive);
}

// A file row may carry its own relative path as key instead of Any_File, so a file is recognised
// as whatever is not one of the other five kinds.
bool isFileKind(const QString &key)
{
    return !kKindKeys.mid(1).contains(key);
}

// Stands in the type column for a file without an extension; goTo() treats it as equal to an empty
// type.
QString noExtText()
{
    return QStringLiteral(" ?файл без расширения");
}

// The picture of a kind of hit: the panels' own, else the icon theme's (a letter without one).
Forms::Picture kindPicture(int kind)
{
    if (Forms::ImageList *panels = shell().kindImages(); panels && panels->Exists(kKindKeys.at(kind)))
        return panels->Item(kKindKeys.at(kind))->Picture();
    // One row for each entry of kKindKeys, in the same order: icon names for the theme, then the
    // letter to draw if the theme has none of them.
    static const char *const themed[][2] = {
        {"text-x-generic", "Ф"},  {"folder", "П"},           {"folder-templates applications-system folder", "Р"},
        {"folder-publicshare emblem-shared folder", "С"}, {"package-x-generic application-x-addon", "К"},
        {"x-office-calendar x-office-spreadsheet", "Л"}};
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(themed[kind][0]),
                                                                            QString::fromUtf8(themed[kind][1]), 16)));
}

} // namespace

// Builds the controls in twips, then sets the callbacks of m_search and connects the events. The
// callbacks capture this, so the destructor stops the search.
frmFind::frmFind(QWidget *owner) : Forms::Form(QStringLiteral("frmFind"), owner)
{
    setCaption(QStringLiteral("Поиск проекта, файла или папки (Только по именам формата Windows)"));
    // Wide enough for its long title.
    setWidth(9300);
    setHeight(6645);
    setKeyPreview(true);
    auto *label1 = new Forms::Label(this, QStringLiteral("Label1"));
    label1->setCaption(QStringLiteral("Образец для поиска:"));
    label1->Move(120, 60, 2175, 195);
    txtTemplate = new Forms::TextBox(this, QStringLiteral("txtTemplate"));
    txtTemplate->Move(2340, 0, 4875, 315);
    auto button = [this](const QString &name, const QString &caption, double l, double t, double w, double h) {
        auto *b = new Forms::CommandButton(this, name);
        b->setCaption(caption);
        b->Move(l, t, w, h);
        return b;
    };
    cmdGoSearch = button(QStringLiteral("cmdGoSearch"), QStringLiteral("Начать поиск"), 7260, 0, 1575, 315);
    cmdCancelSearch = button(QStringLiteral("cmdCancelSearch"), QStringLiteral("Прервать поиск"), 7260, 450, 1575, 315);
    cmdHelp = button(QStringLiteral("cmdHelp"), QStringLiteral("Справка"), 7260, 840, 1575, 315);
    auto *frame = new Forms::Frame(this, QStringLiteral("Frame1"));
    frame->setCaption(QStringLiteral("Искать среди:"));
    frame->Move(60, 360, 6255, 1035);
    // The check boxes stand in a borderless box that fills the frame below its caption.
    auto *picture1 = new Forms::PictureBox(frame, QStringLiteral("Picture1"));
    picture1->setBorderStyle(0);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(4, 0, 4, 0);
    inFrame->addWidget(picture1);
    auto check = [picture1](const QString &name, const QString &caption, double l, double t, double w) {
        auto *c = new Forms::CheckBox(picture1, name);
        c->setCaption(caption);
        c->Move(l, t, w, 195);
        // All boxes start ticked, so an untouched window searches for every kind.
        c->setValue(1);
        return c;
    };
    chkSimplePrj = check(QStringLiteral("chkSimplePrj"), QStringLiteral("Простых проектов и файлов"), 0, 0, 3405);
    chkFold = check(QStringLiteral("chkFold"), QStringLiteral("Составных проектов и папок"), 0, 240, 3405);
    chkWork = check(QStringLiteral("chkWork"), QStringLiteral("Рабочих каталогов"), 0, 510, 3405);
    chkRelatives = check(QStringLiteral("chkRelatives"), QStringLiteral("Родственных проектов"), 3720, 0, 2175);
    chkPlans = check(QStringLiteral("chkPlans"), QStringLiteral("Планов работы"), 3720, 240, 2175);
    chkPackage = check(QStringLiteral("chkPackage"), QStringLiteral("Пакетов"), 3720, 480, 2175);
    auto *label3 = new Forms::Label(this, QStringLiteral("Label3"));
    label3->setCaption(QStringLiteral("Стартовая папка:"));
    label3->Move(120, 1500, 1815, 195);
    cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("..."), 1980, 1440, 315, 285);
    cmdBrowse->setToolTipText(QStringLiteral("Выбрать Составной проект"));
    txtStartPath = new Forms::TextBox(this, QStringLiteral("txtStartPath"));
    txtStartPath->Move(2340, 1440, 6495, 285);
    // Locked because the text may be a shortened path for display. The folder really searched is
    // StartPlace.Path, which has to change together with this box.
    txtStartPath->setLocked(true);
    auto *lblPathRez = new Forms::Label(this, QStringLiteral("lblPathRez"));
    lblPathRez->setCaption(QStringLiteral("Результаты поиска в папке"));
    lblPathRez->Move(60, 2160, 2235, 195);
    txtRezPath = new Forms::TextBox(this, QStringLiteral("txtRezPath"));
    txtRezPath->Move(2340, 2100, 6495, 285);
    txtRezPath->setLocked(true);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (int i = 0; i < kKindKeys.size(); ++i)
        ImageList1->Add(kKindKeys.at(i), kindPicture(i));
    ListView1 = new Forms::ListView(this, QStringLiteral("ListView1"));
    ListView1->Move(0, 2400, 8835, 3615);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 3000);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Тип"), 500);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Путь"), 7000);
    ListView1->setIcons(ImageList1);
    ListView1->setSmallIcons(ImageList1);
    // Clicking a hit does not start editing its name.
    ListView1->setLabelEdit(Forms::ListView::lvwManual);
    cmdGoSelPrj = button(QStringLiteral("cmdGoSelPrj"), QStringLiteral("Перейти"), 60, 6060, 1455, 315);
    cmdGoSelPrj->setToolTipText(QStringLiteral("Перейти к выделенному проекту"));
    cmdOpenPrj = button(QStringLiteral("cmdOpenPrj"), QStringLiteral("Запустить"), 1500, 6060, 1455, 315);
    cmdOpenPrj->setToolTipText(QStringLiteral("Перейти к выделенному проекту"));
    cmdList = button(QStringLiteral("cmdList"), QStringLiteral("Список"), 7140, 6060, 855, 315);
    cmdList->setToolTipText(QStringLiteral("Список"));
    cmdReport = button(QStringLiteral("cmdReport"), QStringLiteral("Таблица"), 7980, 6060, 855, 315);
    cmdReport->setToolTipText(QStringLiteral("Таблица"));
    StatusBar1 = new Forms::StatusBar(this, QStringLiteral("StatusBar1"));
    StatusBar1->Panels().Clear();
    StatusBar1->Panels().Add()->setWidth(6600);
    StatusBar1->Panels().Add()->setWidth(2300);
    Forms::Menu *mnuView = AddMenu(QStringLiteral("mnuView"), QStringLiteral("Вид"));
    mnuViewList = AddMenu(QStringLiteral("mnuViewList"), QStringLiteral("Список"), mnuView);
    mnuViewList->setShortcut(QStringLiteral("Ctrl+L"));
    mnuViewRep = AddMenu(QStringLiteral("mnuViewRep"), QStringLiteral("Таблица"), mnuView);
    mnuViewRep->setShortcut(QStringLiteral("Ctrl+T"));

    // The search fetches its options through this call, so it gets the boxes as they stand at that
    // moment. Any value other than 1 counts as off.
    m_search.options = [this] {
        FindOptions o;
        o.files = chkSimplePrj->Value() == 1;
        o.folders = chkFold->Value() == 1;
        o.works = chkWork->Value() == 1;
        o.relatives = chkRelatives->Value() == 1;
        o.plans = chkPlans->Value() == 1;
        o.packages = chkPackage->Value() == 1;
        return o;
    };
    m_search.onHit = [this](const FindHit &h) { addHit(h); };
    m_search.onStatus = [this](int panel, const QString &text) {
        // A stopped run may still report while it winds up, when the window is already closed.
        if (!m_closed)
            StatusBar1->Panels().Item(panel)->setText(text);
    };

    connect(this, &Forms::Form::Load, this, &frmFind::onLoad);
    connect(this, &Forms::Form::Resize, this, &frmFind::onResize);
    connect(this, &Forms::Form::QueryUnload, this, &frmFind::onQueryUnload);
    connect(this, &Forms::Form::KeyDown, this, &frmFind::onKeyDown);
    connect(this, &Forms::Form::Activate, this, [this] {
        // Selects the old pattern, so typing replaces it at once.
        txtTemplate->selectAll();
        txtTemplate->SetFocus();
    });
    connect(cmdGoSearch, &Forms::CommandButton::Click, this, &frmFind::cmdGoSearch_Click);
    connect(cmdCancelSearch, &Forms::CommandButton::Click, this, &frmFind::cmdCancelSearch_Click);
    connect(cmdGoSelPrj, &Forms::CommandButton::Click, this, &frmFind::cmdGoSelPrj_Click);
    connect(cmdOpenPrj, &Forms::CommandButton::Click, this, &frmFind::cmdOpenPrj_Click);
    connect(cmdBrowse, &Forms::CommandButton::Click, this, &frmFind::cmdBrowse_Click);
    connect(cmdHelp, &Forms::CommandButton::Click, this, &frmFind::cmdHelp_Click);
    // Mode 2 is the list and mode 3 the table; the second argument tells setViewMode() whether a
    // menu asked for the change.
    connect(cmdList, &Forms::CommandButton::Click, this, [this] { setViewMode(2, false); });
    connect(cmdReport, &Forms::CommandButton::Click, this, [this] { setViewMode(3, false); });
    connect(mnuViewList, &Forms::Menu::Click, this, [this] { setViewMode(2, true); });
    connect(mnuViewRep, &Forms::Menu::Click, this, [this] { setViewMode(3, true); });
    connect(txtTemplate, &Forms::TextBox::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyReturn && Shift == 0)
            cmdGoSearch_Click();
    });
    connect(ListView1, &Forms::ListView::DblClick, this, &frmFind::cmdOpenPrj_Click);
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyReturn && Shift == 0)
            cmdOpenPrj_Click();
    });
    // The list view shows names alone, so the place of the clicked hit goes to the status bar; the
    // table has a path column and the text is cleared. The path is relative to RezPlace, the place
    // of the finished run, because StartPlace may have been changed for the next one.
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) {
        StatusBar1->Panels().Item(1)->setText(
            ListView1->View() == 2 && item ? cQuenta::instance().Rel_Path(item->SubItems(2), RezPlace.Path) : QString());
    });
    connect(ListView1, &Forms::ListView::MouseMove, this, [this](int, int, double x, double y) {
        // The table shows the path already, so the tooltip is emptied there. In the other views it
        // follows the row under the pointer.
        if (ListView1->View() == 3) {
            ListView1->setToolTipText({});
            return;
        }
        Forms::ListItem *item = ListView1->HitTest(x, y);
        ListView1->setToolTipText(item ? cQuenta::instance().Rel_Path(item->SubItems(2), RezPlace.Path) : QString());
    });
}

frmFind::~frmFind()
{
    // Set before stop(), so that a status report arriving while the run winds up leaves the status
    // bar alone.
    m_closed = true;
    m_search.stop();
}

QString frmFind::iniFile() const
{
    cQuenta &q = cQuenta::instance();
    return q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini");
}

// Takes the starting place from the shell and the view from the ini file, where setViewMode()
// keeps it.
void frmFind::onLoad()
{
    UnloadAfterSearch = false;
    if (shell().themed()) {
        MakeGlimra::instance().MakeXPStatusBar(StatusBar1);
        MakeGlimra::instance().MakeXPListview(ListView1);
        // Attached to the list here and detached in onQueryUnload(), while the list still exists.
        m_mirvane = std::make_unique<Mirvane>();
        m_mirvane->AddListview(ListView1);
    }
    InitStWindows(shell().vars().Ind_listview);
    const QString text = Profile::GetPrivateProfileString(QStringLiteral("Find"), QStringLiteral("View"),
                                                         QStringLiteral("2"), 255, iniFile());
    // The setting is text that anyone can edit, so the number is used only from 0 to 3; with "7",
    // say, the list keeps its current view.
    const int mode = int(std::lround(Vb::Val(text)));
    if (mode >= 0 && mode <= 3)
        ListView1->setView(mode);
    if (mode == 2) {
        mnuViewRep->setChecked(false);
        mnuViewList->setChecked(true);
    } else if (mode == 3) {
        mnuViewRep->setChecked(true);
        mnuViewList->setChecked(false);
    }
}

// Copies the place of panel 4, or of panel 1 for any other number. The copy is taken once, so
// later moves in the main window do not shift the search. WN is text in the shell and a number
// here: "-1" becomes -1.
void frmFind::InitStWindows(int panel)
{
    ShellLink &s = shell();
    ShellVars &v = s.vars();
    if (panel == 4) {
        StartPlace = {v.Path4, v.Par_dir4, v.Root_dir4, qint16(Vb::Val(v.WN4)), v.Template4, s.Dir1Root()};
        txtStartPath->setText(v.Path4);
    } else {
        StartPlace = {v.Path1, v.Par_dir, v.Root_dir, qint16(Vb::Val(v.WN)), v.Template, s.Dir1Root()};
        // Without a Par_dir the path is shown relative to the parent of the root, not to the root
        // itself, so the name of the root stays visible.
        if (v.Par_dir.isEmpty()) {
            QString root = s.Dir1Root();
            const QString parent = cQuenta::instance().Dir_parent(root);
            // A drive root has no parent folder: the path is shown whole.
            txtStartPath->setText(parent.isEmpty() || parent == root ? v.Path1
                                                                      : cQuenta::instance().Rel_Path(v.Path1, parent));
        } else {
            txtStartPath->setText(v.Path1);
        }
    }
}

// Adds one row while the run is going. Other kinds use their own name as the picture key; a file
// tries for its own icon, stored under its path relative to the start folder.
void frmFind::addHit(const FindHit &h)
{
    cQuenta &q = cQuenta::instance();
    QString key = h.kind;
    if (h.kind == QLatin1String("File")) {
        key = QStringLiteral("Any_File");
        QString rel = q.Rel_Path(h.path, m_search.startFolder());
        // A relative path equal to a built-in key would take that image: it gets a mark.
        if (kKindKeys.contains(rel, Qt::CaseInsensitive))
            rel.prepend(u'\\');
        QImage icon;
        // If the relative path is empty, is already in the list or yields no icon, the row keeps
        // the general file picture.
        if (!rel.isEmpty() && !ImageList1->Exists(rel) && q.Icon_Extract2(h.path, icon, IconSize::Icon16) &&
            !icon.isNull()) {
            ImageList1->Add(rel, Forms::Picture(QPixmap::fromImage(icon)));
            key = rel;
        }
    }
    // The key is more than a picture: goTo() and cmdOpenPrj_Click() read it back as the kind of
    // the hit. They also rely on column 1 holding the type, column 2 the full path and the tag the
    // identity of a listed object.
    Forms::ListItem *item = ListView1->ListItems().Add(0, {}, h.name, key, key);
    item->setSubItems(1, h.type);
    item->setSubItems(2, h.path);
    if (!h.tag.isEmpty())
        item->setTag(h.tag);
}

// Runs a whole search inside the click. Events can arrive during run(): a second click, a cancel,
// even the closing of this window. Everything after run() must therefore first make sure that the
// window is still there.
void frmFind::cmdGoSearch_Click()
{
    if (m_search.Searching())
        return;  // one run at a time: the list, the count and the flags belong to it
    ListView1->ListItems().Clear();
    // The rows are gone and the list is parted from its pictures before any picture is removed, so
    // nothing refers to an entry being deleted.
    ListView1->setIcons(nullptr);
    ListView1->setSmallIcons(nullptr);
    // Drops the icons of the previous run and keeps the six built-in ones. Going down keeps the
    // indexes valid: with 9 entries it removes 9, 8 and 7.
    for (int i = ImageList1->Count(); i > 6; --i)
        ImageList1->Remove(i);
    ListView1->setIcons(ImageList1);
    ListView1->setSmallIcons(ImageList1);
    txtRezPath->setText(txtStartPath->Text());
    QPointer<frmFind> self(this);
    m_search.run(txtTemplate->Text(), StartPlace.Path);
    // self is tested first, because m_closed is itself a member and cannot be read once the window
    // is destroyed.
    if (!self || m_closed)
        return;
    // The user tried to close the window during the run and onQueryUnload() put it off; it is done
    // now. The flag is cleared first, and since the search has ended the unload is not put off
    // again.
    if (UnloadAfterSearch) {
        UnloadAfterSearch = false;
        Forms::Unload(this);
        return;
    }
    // Happens after a cancelled run too, so the hits found so far can still be followed.
    RezPlace = StartPlace;
    if (ListView1->View() == 2) {
        ListView1->setView(3);
        ListView1->setView(2);
    }
    ListView1->SetFocus();
}

void frmFind::cmdCancelSearch_Click()
{
    // Asks the run to end; cmdGoSearch_Click(), which is waiting in run(), then carries on with
    // its closing steps.
    m_search.stop();
    ListView1->SetFocus();
}

// Keeps the list, the two menu marks and the ini file in agreement, whether a button or a menu
// made the change. The value saved is the one the list reports, not the one asked for.
void frmFind::setViewMode(int mode, bool byMenu)
{
    ListView1->setView(mode);
    mnuViewList->setChecked(mode == 2);
    mnuViewRep->setChecked(mode == 3);
    if (mode == 3 && !byMenu)
        StatusBar1->Panels().Item(1)->setText({});
    Profile::WritePrivateProfileString(QStringLiteral("Find"), QStringLiteral("View"),
                                       QString::number(ListView1->View()), iniFile());
    ListView1->SetFocus();
}

void frmFind::onResize()
{
    // A minimised window has no useful size; laying out for it would squeeze the controls.
    if (WindowState() == Forms::vbMinimized)
        return;
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    ListView1->setWidth(std::max(0.0, w - ListView1->Left()));
    txtRezPath->setWidth(std::max(0.0, w - txtRezPath->Left() - 30));
    txtStartPath->setWidth(std::max(0.0, w - txtStartPath->Left() - 30));
    // The list takes the height left by the button row and the status bar. With h = 6000, a button
    // of 315 and a bar of 300 it is 6000 - 2400 - 315 - 300 - 45 = 2940. The buttons then start at
    // 5370 and end at 5685, just above the bar at 5700.
    ListView1->setHeight(std::max(0.0, h - ListView1->Top() - cmdGoSelPrj->Height() - StatusBar1->Height() - 45));
    cmdGoSelPrj->setTop(ListView1->Top() + ListView1->Height() + 30);
    cmdOpenPrj->setTop(cmdGoSelPrj->Top());
    cmdList->setTop(cmdGoSelPrj->Top());
    cmdReport->setTop(cmdGoSelPrj->Top());
    // The second panel keeps its width and the first takes the rest: 9000 wide with a second panel
    // of 2300 leaves 6670.
    StatusBar1->Panels().Item(1)->setWidth(std::max(0.0, w - StatusBar1->Panels().Item(2)->Width() - 30));
    cmdList->setLeft(w - (cmdList->Width() + cmdReport->Width()) - 30);
    cmdReport->setLeft(cmdList->Left() + cmdList->Width());
    // Placed before the template box is sized, since that box ends 30 before this button. At a
    // width of 9000 the button goes to 7395 and the box becomes 7395 - 2340 - 30 = 5025 wide.
    cmdGoSearch->setLeft(w - cmdGoSearch->Width() - 30);
    cmdCancelSearch->setLeft(cmdGoSearch->Left());
    cmdHelp->setLeft(cmdGoSearch->Left());
    txtTemplate->setWidth(std::max(0.0, cmdGoSearch->Left() - txtTemplate->Left() - 30));
}

// A window cannot go away under its own running search. If the closing does not come from code, it
// is refused for now and cmdGoSearch_Click() unloads the window when the run returns. An unload
// from code is not refused; m_closed then tells the run to leave the controls alone.
void frmFind::onQueryUnload(int &Cancel, int UnloadMode)
{
    if (m_mirvane) {
        m_mirvane->UnSubClassContainer(ListView1->parentWidget());
        m_mirvane.reset();
    }
    if (!m_search.Searching())
        return;
    m_search.stop();
    UnloadAfterSearch = true;
    if (UnloadMode != Forms::vbFormCode)
        Cancel = 1;
    else
        m_closed = true;  // the stopped run must not reach the closed window
}

void frmFind::onKeyDown(int &KeyCode, int Shift)
{
    // F11 switches between normal and maximised. The key is used up in any window state, so the
    // focused control does not see it.
    if (KeyCode == (Forms::vbKeyF1 + 10) && Shift == 0) {
        if (WindowState() == Forms::vbNormal)
            setWindowStateValue(Forms::vbMaximized);
        else if (WindowState() == Forms::vbMaximized)
            setWindowStateValue(Forms::vbNormal);
        KeyCode = 0;
    }
}

// Brings the main window to the folder of a hit and selects the hit in the panel that lists it.
// lookedIn returns the number of that panel and movedOutside tells whether the folder lay under
// neither root; cmdOpenPrj_Click() needs both. If no row matches, the folder has still been
// changed.
void frmFind::goTo(Forms::ListItem *hit, int &lookedIn, bool &movedOutside)
{
    ShellLink &s = shell();
    ShellVars &v = s.vars();
    const QString kind = hit->Icon();
    const bool isFolder = kind == QLatin1String("CloseFold");
    const bool isFile = isFileKind(kind);
    const bool isListed = !isFolder && !isFile;
    QString hitPath = hit->SubItems(2);
    // F is the folder to show. For a file or folder it is the parent: D:\P\A\x.doc gives D:\P\A. A
    // work, relative, plan or package is looked for in the path it carries, so F is that path
    // itself.
    QString F = hitPath;
    if (!isListed)
        F = Fso::GetParentFolderName(hitPath);
    // A file in a Cache folder is reached through the folder above: for D:\P\A\Cache\x.doc the
    // main window goes to D:\P\A and the file is looked for in panel 3.
    const bool inCache = isFile && Fso::GetFileName(F).compare(QLatin1String("Cache"), Qt::CaseInsensitive) == 0;
    movedOutside = false;
    int P = 1;
    // If panel 1 already shows F, nothing is moved and the place variables stay as they are.
    if (!WinPath::samePath(F, v.Path1) && F.compare(v.Path1, Qt::CaseInsensitive) != 0) {
        auto underRoot = [&](const QString &root) {
            // The variables are reset before the path is set, because a new path runs the main
            // window's change handler. The root comes before the path and is set only if it
            // differs.
            v.Par_dir.clear();
            v.Root_dir.clear();
            v.Template = QStringLiteral("*.*");
            v.WN = QStringLiteral("-1");
            if (s.Dir1Root().compare(root, Qt::CaseInsensitive) != 0)
                s.setDir1Root(root);
            s.setDir1Path(inCache ? Fso::GetParentFolderName(F) : F);
        };
        // The archive root is tested first, so it wins if it lies inside the project root.
        if (startsWithText(F, v.ArcPrj)) {
            underRoot(v.ArcPrj);
        } else if (startsWithText(F, v.prj)) {
            underRoot(v.prj);
        } else {
            // Under neither root: the place of the last run is put back and F listed there.
            // Works, relatives, plans and packages go the same way as folders and files.
            movedOutside = true;
            if (v.Ind_listview == 4) {
                P = 4;
                v.Par_dir4 = RezPlace.Par_dir;
                v.Template4 = RezPlace.Template;
                v.WN4 = QString::number(RezPlace.WN);
                v.Root_dir4 = RezPlace.Root_dir;
                v.Frame2Caption = v.Root_dir4;
            } else {
                v.Par_dir = RezPlace.Par_dir;
                v.Template = RezPlace.Template;
                v.WN = QString::number(RezPlace.WN);
                v.Root_dir = RezPlace.Root_dir;
                s.setDir1Root(RezPlace.Root);
                s.setDir1Path(RezPlace.Par_dir);
            }
            const QString T = P == 4 ? v.Template4 : v.Template;
            const int N = int(Vb::Val(P == 4 ? v.WN4 : v.WN));
            // WN counts from 0 with -1 for none, while Navigate() counts from 1 with 0 for none:
            // -1 becomes 0 and 2 becomes 3.
            s.Navigate(F, T, P, N + 1);
        }
    }
    // Panel 1 is the usual place. A cached file under a root is in panel 3, and a hit outside both
    // roots is in the panel that Navigate() filled, which is 4 or 1.
    lookedIn = 1;
    if (isListed)
        lookedIn = movedOutside ? P : 1;
    else if (inCache && !movedOutside)
        lookedIn = 3;
    else if (movedOutside)
        lookedIn = P;
    // There may be no such panel; the caller still gets lookedIn, but nothing is selected.
    Forms::ListView *panel = s.panel(lookedIn);
    if (!panel)
        return;
    const QString noExt = noExtText();
    int start = 1;
    // Several rows can share a name, so the search goes on after each row that fails the test.
    // Looking for the package A with a folder A in row 3 and the package in row 7: row 3 has the
    // wrong icon, start becomes 4, and row 7 matches.
    while (start <= panel->ListItems().Count()) {
        Forms::ListItem *found = panel->FindItem(hit->Text(), Forms::ListView::lvwText, start);
        if (!found)
            return;
        bool match = false;
        if (isFolder) {
            match = found->Icon() == QLatin1String("CloseFold");
        } else if (isListed) {
            // Objects of one kind may also share a name; the tag tells them apart.
            match = found->Icon() == kind && found->Tag().toString() == hit->Tag().toString();
        } else {
            // Files are told apart by type. The text for a missing extension is emptied on both
            // sides, so it equals a blank cell.
            QString a = found->SubItems(1);
            QString b = hit->SubItems(1);
            if (a == noExt)
                a.clear();
            if (b == noExt)
                b.clear();
            match = a == b;
        }
        if (match && found->Text().compare(hit->Text(), Qt::CaseInsensitive) == 0) {
            s.ListView1_KeyDown(lookedIn, 109, 0);
            // Scrolling and selecting come after the panel's key handler has run, so the hit is
            // what stays selected.
            found->EnsureVisible();
            found->setSelected(true);
            // A hidden panel is not given the focus, though its row is still selected.
            if (s.panelVisible(lookedIn))
                panel->SetFocus();
            return;
        }
        start = found->Index() + 1;
    }
}

void frmFind::cmdGoSelPrj_Click()
{
    if (ListView1->ListItems().Count() == 0 || !ListView1->SelectedItem())
        return;
    int lookedIn = 1;
    bool moved = false;
    goTo(ListView1->SelectedItem(), lookedIn, moved);
}

// Goes to the hit as cmdGoSelPrj_Click() does, then runs the double click of the panel concerned,
// so the main window opens the object by its own rules.
void frmFind::cmdOpenPrj_Click()
{
    Forms::ListItem *hit = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !hit)
        return;
    int lookedIn = 1;
    bool moved = false;
    goTo(hit, lookedIn, moved);
    const QString kind = hit->Icon();
    int panel = shell().vars().Ind_listview == 4 ? 4 : 1;
    // A work, relative, plan or package is activated where it was looked for: the view window,
    // or the panel that listed its folder when that lay under neither root.
    if (kind == QLatin1String("Work") || kind == QLatin1String("Relative") || kind == QLatin1String("Plans") ||
        kind == QLatin1String("Package"))
        panel = moved ? lookedIn : 1;
    else if (lookedIn == 3)
        panel = 3;
    else if (moved)
        panel = lookedIn;
    shell().ListView1_DblClick(panel);
}

void frmFind::cmdBrowse_Click()
{
    ShellLink &s = shell();
    ShellVars &v = s.vars();
    // Noted before the dialog opens, as it decides later whose path replaces an empty answer and
    // whether Par_dir is updated.
    const int noted = v.Ind_listview == 4 ? 4 : 1;
    const QString oldStart = StartPlace.Path;
    Hide();
    // Over the main window: the search window is hidden meanwhile.
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmBrowse"),
                                             {{QStringLiteral("title"), QStringLiteral("Выбор Составного проекта, в котором начать поиск")},
                                              {QStringLiteral("Path"), oldStart},
                                              {QStringLiteral("showHidden"), true},
                                              {QStringLiteral("owner"), QVariant::fromValue<QObject *>(s.mainWindow())}});
    // Without OK, StartPlace and the text box stay as they were.
    if (answer.value(QStringLiteral("OKFlag")).toBool()) {
        QString S = answer.value(QStringLiteral("Path")).toString();
        if (S.isEmpty())
            S = noted == 4 ? v.Path4 : v.Path1;
        StartPlace.Path = S;
        // The chosen folder no longer belongs to the place copied from the panel, so its Par_dir,
        // Root_dir, template and work number are reset. The text is shown relative to the parent
        // of the root, as in InitStWindows().
        auto underRoot = [&](const QString &root) {
            StartPlace.Par_dir.clear();
            QString r = root;
            txtStartPath->setText(cQuenta::instance().Rel_Path(S, cQuenta::instance().Dir_parent(r)));
            StartPlace.Root = root;
            StartPlace.Root_dir.clear();
            StartPlace.Template = QStringLiteral("*.*");
            StartPlace.WN = -1;
        };
        // Archive root first, in the same order as in goTo(), so a folder is assigned to the same
        // root in both.
        if (startsWithText(S, v.ArcPrj)) {
            underRoot(v.ArcPrj);
        } else if (startsWithText(S, v.prj)) {
            underRoot(v.prj);
        } else if (S.compare(oldStart, Qt::CaseInsensitive) != 0) {
            // goTo() gives Par_dir back to the folder model when a hit lies outside both roots, so
            // the model's current path is kept here. Panel 4 does not use the model and keeps its
            // Par_dir.
            if (noted != 4)
                StartPlace.Par_dir = s.Dir1Path();
            StartPlace.Root_dir = S;
            StartPlace.Template = QStringLiteral("*.*");
            StartPlace.WN = -1;
            StartPlace.Root = s.Dir1Root();
            txtStartPath->setText(S);
        }
    }
    // Reached after OK and after cancelling alike, because the window was hidden before the
    // dialog.
    Show(Forms::vbModeless);
}

void frmFind::cmdHelp_Click()
{
    HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Find.htm"),
                    QStringLiteral("frmFind.cmdHelp_click"));
}

} // namespace Dialogs
