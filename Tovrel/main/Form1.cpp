/*
 * Builds the shell's main window, restores its four list panels from the saved settings, lays it
 * out on each resize and saves its layout on close. The constructor creates the controls and
 * connects the signals; Form_Load then runs guarded steps that read keys into m_state and a
 * RestoreValues record and list folders through m_panels. Dir1_Change is the shared path for a new
 * project folder, and it resets panel 1's saved values, so callers copy what they need beforehand.
 * Form_QueryUnload ends panel work, unloads other windows and saves; the power buttons run it
 * before asking the system to act.
 */
#include "Tovrel/main/Form1.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Quenta/LAN.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/commands/MainToolbarLayout.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1Background.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/PanelWorksMenu.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/PowerSession.h"
#include "Tovrel/services/ShellDatabases.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/frmSplash.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The empty test comes first, so an empty path counts as missing before any conversion. The path
// is in Windows form and has to go through WinPath::toNative before Qt can look it up.
bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

// The loaded windows of the program other than the main window.
QList<Forms::Form *> otherLoadedForms(const Forms::Form *main)
{
    // The list is built afresh on each call, which lets Form_QueryUnload poll it until it is
    // empty. Top-level widgets that are no Forms::Form, and forms that are not loaded, are passed
    // over.
    QList<Forms::Form *> list;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Forms::Form *>(w);
        if (f && f != main && f->Loaded())
            list.append(f);
    }
    return list;
}

// The alternative folders of a panel from their comma-separated list in the settings.
void fillAltFolders(ShellHelpers::PathCollection &c, const QString &list)
{
    // SplitStarList needs a place for the first item, but just the item list is used here. The
    // assignment replaces whatever the collection held before.
    QString first;
    QStringList items;
    QString separator = QStringLiteral(",");
    Works::SplitStarList(list, first, items, separator, true);
    c = items;
}

} // namespace

// buildControls runs before wirePanels because the latter connects to m_toolbar1 and m_lv, and
// m_panels is made before it because the connected handlers use that pointer without a test. The
// form's own signals are connected last, when the objects their handlers touch exist.
Form1::Form1(ShellInstance *instance, QWidget *owner) : Forms::Form(QStringLiteral("Form1"), owner), m_instance(instance)
{
    setCaption(QStringLiteral("Товрель"));
    // A title without a control box: the shell closes through its own commands.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWidth(11895);
    setHeight(6585);
    setKeyPreview(true);
    buildControls();
    m_panels = new ShellPanels(*this);
    // Both hooks capture this and read m_panels and m_appPath when they are called, so a program
    // folder set after construction is the one used.
    m_state.Save_Arc_ini = [this] { return m_panels->archiverTable().Save_Arc_ini(); };
    m_state.InitArchivers = [this] { m_panels->archiverTable().InitArchivers(m_appPath); };
    m_panels->CreateMenus();
    wirePanels();
    // The four power requests are replaceable function objects. For the first three a result other
    // than 0 means accepted, as sideButton reads it; for suspend a negative result means failure,
    // as Command5_Click reads it.
    shutDown = [](bool atx) { return PowerSession::ShutDownPC(atx); };
    reboot = [] { return PowerSession::RebootPC(); };
    logOff = [] { return PowerSession::LogOffUser(); };
    suspend = [] { return PowerSession::SuspendPC(); };
    // The entry's visual-style check: the themed flag of the whole program.
    themed = MakeGlimra::themeActive();
    connect(this, &Forms::Form::Load, this, &Form1::Form_Load);
    connect(this, &Forms::Form::Activate, this, &Form1::Form_Activate);
    connect(this, &Forms::Form::Resize, this, &Form1::Form_Resize);
    connect(this, &Forms::Form::QueryUnload, this, &Form1::Form_QueryUnload);
    connect(this, &Forms::Form::KeyDown, this, &Form1::Form_KeyDown);
}

// With key preview on, the form gets a key before the focused control. KeyCode is passed by
// reference, and setting it to 0 consumes the key. Letter codes equal the ASCII capitals, so 72 is
// H, 69 is E, 67 is C, 78 is N and 65 is A; in the Visual Basic shift mask 2 is Ctrl and 4 is Alt.
void Form1::Form_KeyDown(int &KeyCode, int Shift)
{
    // Zero means that no panel has been chosen yet; the view window, panel 1, then stands in, so
    // the commands below have a panel to work on.
    if (Ind_listview == 0)
        Ind_listview = 1;
    // A shortcut whose command is not wired yet leaves the key to the control that has it.
    auto run = [&KeyCode](const std::function<void()> &command) {
        // Returning before KeyCode is cleared is what lets an unassigned command's key travel on
        // to the control.
        if (!command)
            return;
        // The key is consumed after the command returns, so a command that throws leaves KeyCode
        // as it was.
        command();
        KeyCode = 0;
    };
    if (KeyCode == 113 && Shift == 0) {
        // Not over the cache view, whose rows are no files for a command.
        const bool cacheShown = m_panels && Ind_listview >= 1 && Ind_listview <= 4 && m_panels->panel[size_t(Ind_listview)].ieCache;
        // The menu opens just when there are user commands to show, the current panel is not a
        // cache view and the popupUserMenu hook has been assigned.
        if (!m_state.UserCommandList.isEmpty() && !cacheShown && popupUserMenu)
            popupUserMenu();
    } else if (KeyCode == 72 && Shift == 4) {
        run(mnuSrvHistory_Click);
    } else if (KeyCode == 69 && Shift == 2) {
        // The same key serves both sides: panel 4 opens the right-hand cache command, any other
        // current panel the left-hand one.
        run(Ind_listview == 4 ? mnuRightIECache_Click : mnuLeftIECache_Click);
    } else if (KeyCode == 67 && Shift == 4) {
        run(mnuAppAddtoCash_Click);
    } else if (KeyCode == 69 && Shift == 4) {
        run(mnuSrvMail_Click);
    } else if (KeyCode == 78 && Shift == 2) {
        run(mnuProjNewSample_Click);
    } else if (KeyCode == 65 && Shift == 2 && m_panels) {
        // "Список приложений": its Ctrl+A comes before the lists' own select-all.
        run(m_panels->MenuCommands.value(QStringLiteral("mnuViewAppList")));
    }
}

Form1::~Form1()
{
    // The splash is created without an owner window that would delete it, so one still alive when
    // the form goes is freed here.
    if (m_splash)
        delete m_splash.data();
}

// Controls are found by the names given in buildControls. Callers use the result without a null
// test, so renaming a button means changing each string that asks for it.
Forms::CommandButton *Form1::button(const QString &name) const
{
    return Controls<Forms::CommandButton>(name);
}

// Positions and sizes are in twips. A container is created before its children because it is
// passed to AddControl as their parent. The index of each ListView1 is also its place in m_lv, and
// the rest of the form relies on panels 1 to 4 being found there.
void Form1::buildControls()
{
    m_toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"));
    m_toolbar1->Move(0, 0, 11775, 360);
    // The buttons with their pictures and tool tips (the pictures come with the image list).
    for (const MainToolbar::Entry &e : MainToolbar::entries()) {
        Forms::Button *button = m_toolbar1->Buttons().Add(0, QString::fromUtf8(e.key), QString(), e.style);
        // An empty tip string means no tool tip. The pointer is dereferenced untested, so each
        // table entry needs a string, even an empty one.
        if (*e.tip)
            button->setToolTipText(QString::fromUtf8(e.tip));
    }

    m_status = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    m_status->Move(0, 5880, 11775, 270);
    // The order and number of these panels matter: scaleToScreen and Form_Resize add up the widths
    // of items 2 to 6 and give item 1 the remainder. A panel added or moved here needs both loops
    // changed. The timer finds its panels by key instead.
    static const std::pair<const char *, double> panels[] = {
        {"Status", 5000}, {"Command", 1500}, {"Size", 800}, {"WeekDay", 500}, {"Data", 1150}, {"Time", 950}};
    for (const auto &p : panels)
        m_status->Panels().Add(0, QString::fromLatin1(p.first))->setWidth(p.second);

    m_frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    m_frame1->Move(0, 360, 1335, 5955);
    m_picture5 = AddControl<Forms::PictureBox>(QStringLiteral("Picture5"), m_frame1);
    m_picture5->Move(0, 30, 1365, 1395);
    m_picture5->setBorderStyle(0);
    // One row describes a button and the picture box laid over it. Both tops are measured inside
    // the containing picture box, and a null theme means that no picture is loaded.
    struct SideButton { const char *name; const char *caption; double top; const char *pic; double picTop; bool smallFace = false; const char *theme = nullptr; };
    // The pictures of the side buttons come from the icon theme.
    auto picture = [](Forms::PictureBox *box, const char *theme) {
        // A missing theme name or an icon the theme does not have gives a null image, and the box
        // then stays empty rather than receiving a blank picture.
        const QImage img = theme ? IconExtract::themeIcon(QString::fromLatin1(theme), 16) : QImage();
        if (!img.isNull())
            box->setPicture(Forms::Picture(QPixmap::fromImage(img)));
    };
    static const SideButton power[] = {
        {"Command1", "    Выключить", 0, "piccmdPower", 60, false, "system-shutdown"},
        {"Command4", "        Перезагрузить", 350, "piccmdReload", 390, true, "view-refresh"},
        {"Command6", "       Пользователь", 690, "piccmdUser", 750, true, "system-users"},
        {"Command5", " Усыпить", 1030, "piccmdSleep", 1080, false, "preferences-desktop-screensaver"},
    };
    for (const SideButton &b : power) {
        // The picture box overlaps the left end of its button: Command4 covers 350 to 710
        // vertically, and its picture covers 390 to 630, from 60 to 300 across.
        auto *c = AddControl<Forms::CommandButton>(QString::fromLatin1(b.name), m_picture5);
        c->Move(0, b.top, 1335, 360);
        c->setCaption(QString::fromUtf8(b.caption));
        if (b.smallFace) {
            QFont small(QStringLiteral("Small Fonts"));
            small.setPointSizeF(6.75);
            c->setFont(small);
        }
        auto *pic = AddControl<Forms::PictureBox>(QString::fromLatin1(b.pic), m_picture5);
        pic->Move(60, b.picTop, 240, 240);
        pic->setBorderStyle(0);
        picture(pic, b.theme);
    }
    // Panel 2 lies inside Frame1, between the power buttons above and Picture4 below, so hiding
    // the frame hides all three together.
    m_lv[2] = AddControl<Forms::ListView>(QStringLiteral("ListView1"), m_frame1, 2);
    m_lv[2]->Move(0, 1410, 1335, 2325);
    // Carries the copy button over the top right corner of panel 2; Form_Resize moves it back to
    // that corner when the list changes width.
    m_picture6 = AddControl<Forms::PictureBox>(QStringLiteral("Picture6"), m_frame1);
    m_picture6->Move(1050, 1440, 255, 315);
    m_picture6->setBorderStyle(0);
    auto *add23 = AddControl<Forms::CommandButton>(QStringLiteral("cmdAdd2_3"), m_picture6);
    add23->Move(0, 0, 255, 315);
    add23->setCaption(QStringLiteral(">"));
    add23->setToolTipText(QStringLiteral("Скопировать файл в Кэш"));
    m_picture4 = AddControl<Forms::PictureBox>(QStringLiteral("Picture4"), m_frame1);
    m_picture4->Move(60, 4215, 1275, 1125);
    m_picture4->setBorderStyle(0);
    static const SideButton lower[] = {
        {"cmdStart", "Пуск  ", 0, "piccmdStart", 60, false, "start-here"},
        {"Command3", "Архив", 360, "piccmdArch", 420, false, "package-x-generic"},
        {"Command2", "     Проекты", 720, "piccmdPrj", 780, false, "folder"},
    };
    // The piccmd pictures here are lined up again by Form_Resize, 60 below the top of their
    // buttons, the same offset as in this table.
    for (const SideButton &b : lower) {
        auto *c = AddControl<Forms::CommandButton>(QString::fromLatin1(b.name), m_picture4);
        c->Move(0, b.top, 1275, 375);
        c->setCaption(QString::fromUtf8(b.caption));
        auto *pic = AddControl<Forms::PictureBox>(QString::fromLatin1(b.pic), m_picture4);
        pic->Move(60, b.picTop, 240, 240);
        pic->setBorderStyle(0);
        picture(pic, b.theme);
    }

    // Panels 3 and 1 are given no container, so they stand directly on the form and are laid out
    // against the form's client area, unlike panels 2 and 4 in their frames.
    m_lv[3] = AddControl<Forms::ListView>(QStringLiteral("ListView1"), nullptr, 3);
    m_lv[3]->Move(1320, 3960, 1755, 1935);
    m_lv[1] = AddControl<Forms::ListView>(QStringLiteral("ListView1"), nullptr, 1);
    m_lv[1]->Move(3060, 780, 7035, 5115);
    m_picture2 = AddControl<Forms::PictureBox>(QStringLiteral("Picture2"));
    m_picture2->Move(3000, 420, 4935, 330);
    m_picture2->setBorderStyle(0);
    m_txtTemplate = AddControl<Forms::TextBox>(QStringLiteral("txtTemplate"), m_picture2);
    m_txtTemplate->Move(0, 0, 795, 330);
    m_txtTemplate->setText(QStringLiteral("*.*"));
    m_toolbar2 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar2"), m_picture2);
    m_toolbar2->Move(780, 0, 4545, 330);
    m_imgArr = AddControl<Forms::Image>(QStringLiteral("ImgArr"));
    m_imgArr->Move(8100, 420, 240, 240);
    struct CopyButton { const char *name; const char *caption; double left; double width; const char *tip; };
    static const CopyButton copies[] = {
        {"cmdAddApp", ">>", 2700, 315, "Добавить ярлык Приложения в список Правого фрейма"},
        {"cmdAdd1_4", ">", 9120, 255, "Скопировать файлы в список Правой Панели"},
        {"cmdAdd", "<<", 9390, 375, "Добавить ярлык Приложения в Кэш"},
        {"cmdAddMainW", "<", 9780, 255, "Скопировать файлы в Окно просмотра"}};
    for (const CopyButton &b : copies) {
        auto *c = AddControl<Forms::CommandButton>(QString::fromLatin1(b.name));
        // The left positions in the table are just starting values: placeCopyButtons sets them
        // again from the edges of the view window.
        c->Move(b.left, 420, b.width, 315);
        // Captions are plain ASCII and can be read as Latin-1, while the tips are Cyrillic and
        // have to be read as UTF-8.
        c->setCaption(QString::fromLatin1(b.caption));
        c->setToolTipText(QString::fromUtf8(b.tip));
    }
    m_frame2 = AddControl<Forms::Frame>(QStringLiteral("Frame2"));
    m_frame2->Move(10080, 420, 1815, 5475);
    m_frame2->setCaption(QStringLiteral("Список Приложений"));
    m_lv[4] = AddControl<Forms::ListView>(QStringLiteral("ListView1"), m_frame2, 4);
    m_lv[4]->Move(0, 360, 1755, 5115);
    m_progress = AddControl<Forms::ProgressBar>(QStringLiteral("ProgressBar1"));
    m_progress->Move(7800, 5910, 1215, 255);
    m_progress->hide();
    // A box that is kept hidden; Form_Resize hands it to StretchPicture when it fits the panel
    // backgrounds.
    m_picture3 = AddControl<Forms::PictureBox>(QStringLiteral("Picture3"));
    m_picture3->Move(1830, 720, 615, 345);
    m_picture3->hide();
    // Created switched off, so no tick comes during the long load. startClockAndPaint sets the
    // interval and enables it.
    m_timer1 = new Forms::Timer(this, QStringLiteral("Timer1"));
    m_timer1->setEnabled(false);
    connect(m_timer1, &Forms::Timer::Tick, this, &Form1::Timer1_Timer);

    // The seven columns of every panel: name, type, size, date, attributes and the two working
    // columns (alternative-folder number, display-name index), which are never shown.
    for (int panel = 1; panel <= 4; ++panel) {
        // The two narrow panels have their own date caption and a narrower attribute column.
        // Column order must stay the same in all four, since applyLayoutSettings and collectLayout
        // address the first four by position.
        const bool side = panel == 2 || panel == 3;
        auto &cols = m_lv[panel]->ColumnHeaders();
        cols.Add(0, QStringLiteral("Name"), QStringLiteral("Имя"), 3000);
        cols.Add(0, QStringLiteral("Type"), panel == 2 ? QStringLiteral("тип") : QStringLiteral("Тип"), 2000);
        cols.Add(0, QStringLiteral("Size"), QStringLiteral("Размер"), 1440);
        cols.Add(0, QStringLiteral("Date"), side ? QStringLiteral("Дата") : QStringLiteral("Изменён"), 2000);
        cols.Add(0, QStringLiteral("Attr"), QStringLiteral("Атрибуты"), side ? 800 : 1000);
        cols.Add(0, QStringLiteral("AltFlag"), QStringLiteral("AltFlag"), 0);
        cols.Add(0, QStringLiteral("NewName"), QStringLiteral("NewNameList№"), 0);
    }
    // Every panel works on all its selected rows: Ctrl and Shift clicks and keys extend it.
    for (int panel = 1; panel <= 4; ++panel) {
        m_lv[panel]->setView(Forms::ListView::lvwList);
        m_lv[panel]->setMultiSelect(true);
    }

    connect(button(QStringLiteral("Command1")), &Forms::CommandButton::Click, this, &Form1::Command1_Click);
    connect(button(QStringLiteral("Command4")), &Forms::CommandButton::Click, this, &Form1::Command4_Click);
    connect(button(QStringLiteral("Command6")), &Forms::CommandButton::Click, this, &Form1::Command6_Click);
    connect(button(QStringLiteral("Command5")), &Forms::CommandButton::Click, this, &Form1::Command5_Click);
    // The hook is tested at the click, not at connection time, so it can be assigned after the
    // form has been built.
    connect(button(QStringLiteral("cmdStart")), &Forms::CommandButton::Click, this, [this] {
        if (cmdStart_Click)
            cmdStart_Click();
    });
}

// Signals are passed on to m_panels here. Each panel handler gets its number by value, since the
// loop variable is gone by the time a signal arrives.
void Form1::wirePanels()
{
    connect(m_toolbar1, &Forms::Toolbar::ButtonDropDown, this, [this](Forms::Button *b) {
        // Other buttons with a drop-down are left alone, and so is Exit while there is no exit
        // menu.
        if (b->Key() != QLatin1String("Exit") || !m_panels->exitMenu())
            return;
        // The toolbar's position is added to the button's because the latter is relative to the
        // toolbar; the menu then opens under the button, at the toolbar's lower edge.
        m_panels->exitMenu()->ShowPopupMenu(m_toolbar1->Left() + b->Left(), m_toolbar1->Top() + m_toolbar1->Height());
    });
    connect(m_toolbar1, &Forms::Toolbar::ButtonMenuClick, this, [this](Forms::ButtonMenu *m) {
        if (m->Parent() && m->Parent()->Key() == QLatin1String("Exit"))
            m_panels->mnExit_Click(m->Index());
    });
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *lv = m_lv[n];
        connect(lv, &Forms::ListView::MouseDown, this, [this, n](int button, int shift, double x, double y) {
            m_panels->ListView1_MouseDown(n, button, shift, x, y);
        });
        // Double clicks are passed on for the two large panels, the view window and the right one.
        if (n == 1 || n == 4)
            connect(lv, &Forms::ListView::DblClick, this, [this, n] { m_panels->ListView1_DblClick(n); });
    }
}

bool Form1::secondCopy() const
{
    // With no instance object the program counts as the first copy and loads in full.
    return m_instance && m_instance->isSecondCopy();
}

void Form1::caption(const QString &text)
{
    // Progress texts are dropped without error when there is no splash, so load steps can report
    // freely.
    if (m_splash)
        m_splash->setStatus(text);
}

// Scales horizontal positions and widths from a design width of 12000 and records the results as
// the base for later layout. A screen of 24000 twips gives k = 2: the view window's left edge goes
// from 3060 to 6120. It multiplies current values, so a second call would scale twice. showFrames
// and frame2StandardWidth need the recorded bases, so this has to run before them.
void Form1::scaleToScreen(double screenWidthTwips)
{
    const double k = screenWidthTwips / 12000.0;
    // On a screen narrower than 12000 twips the form keeps its width, while the controls below are
    // still scaled down.
    if (k >= 1)
        setWidth(Width() * k);
    // Vertical values are recorded without scaling; heights are worked out in Form_Resize.
    wt0 = m_lv[1]->Top();
    ww0 = m_lv[1]->Width() * k;
    m_lv[1]->setWidth(ww0);
    wh0 = m_lv[1]->Height();
    wl0 = m_lv[1]->Left() * k;
    m_lv[1]->setLeft(wl0);
    f1l0 = m_frame1->Left() * k;
    m_frame1->setLeft(f1l0);
    const double w = m_frame1->Width() * k;
    m_frame1->setWidth(w);
    m_lv[2]->setWidth(w);
    // The side buttons get the width of Frame1, which holds them, so they still fill it from edge
    // to edge.
    for (const char *name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "cmdStart"})
        button(QString::fromLatin1(name))->setWidth(w);
    w3l0 = m_lv[3]->Left() * k;
    m_lv[3]->setLeft(w3l0);
    // The cache label exists once addCacheLabel has run; it shares the left edge of panel 3, whose
    // heading it is.
    if (m_label4)
        m_label4->setLeft(w3l0);
    m_lv[3]->setWidth(m_lv[3]->Width() * k);
    f2l0 = m_frame2->Left() * k;
    m_frame2->setLeft(f2l0);
    f2w0 = m_frame2->Width() * k;
    m_frame2->setWidth(f2w0);
    m_lv[4]->setWidth(f2w0);
    double others = 0;
    for (int i = 2; i <= 6; ++i)
        others += m_status->Panels().Item(i)->Width();
    // The built widths of items 2 to 6 add up to 4900, so a status bar 11775 wide leaves 11775 -
    // 4900 - 80 = 6795 for the status text. With no room left the old width stays.
    const double first = m_status->Width() - others - 80;
    if (first > 0)
        m_status->Panels().Item(1)->setWidth(first);
}

void Form1::Form_Load()
{
    // A second copy loads nothing; its first activation closes it.
    if (secondCopy())
        return;
    // Paired with unregisterService in Form_QueryUnload. sideButton registers again when the
    // system refuses a power request.
    if (m_instance)
        m_instance->registerService();
    // The array index and the archive type are the same number, so an entry can be found by its
    // type.
    for (int i = 0; i < 4; ++i) {
        ArcInfoObjects[i] = std::make_unique<cArcInfo>();
        ArcInfoObjects[i]->setArcType(Archive(i));
    }
    cQuenta::instance().setAppPath(m_appPath);
    cOptions().setAppPath(m_appPath);
    // The icon library's pictures, then the toolbars' and the item menu.
    m_panels->TakeLibraryPictures();
    m_panels->SetToolbarImages();
    m_panels->CreateItemMenu();
    applyThemedDrawing();
    // From here on a failing step is reported and the next one runs.
    const auto step = [](const std::function<void()> &run) {
        // Catches VbError alone; any other exception leaves the step and ends the load. Steps
        // after a reported failure run with whatever values the failed one left.
        try {
            run();
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("Form1.Form_load"), e.number(), e.description());
        }
    };
    // The mail entry once the program folder is known: its own client lies there.
    step([this] { m_panels->SetMailMenuItem(); });
    step([this] { addCacheLabel(); });
    // Cleared before showFrames, which records the first pressed states through setToolbarValue.
    ToolbarButtonValues.fill(0);

    // Shown modeless so that the load goes on behind it. DoEvents lets it be painted before the
    // database check and the folder listings keep the thread busy.
    m_splash = new frmSplash();
    m_splash->Show(Forms::vbModeless);
    Vb::DoEvents();

    // The mail database, when the projects root exists already.
    step([this] { ShellDatabases::CheckMailDatabase(m_appPath, [this](const QString &t) { caption(t); }); });
    resetPanelFilters();
    isIE3 = QuentaSettings::IsOldIE();

    step([this] {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            scaleToScreen(Forms::Twips::fromPixelsX(screen->geometry().width()));
    });

    // Leaving here keeps m_loadedSettings false, and Form_QueryUnload then skips the save, so
    // default values do not replace the user's settings.
    if (!ensureSettings())
        return;
    m_loadedSettings = true;
    // Restoring the panels writes their settings key by key: one write of the file for them all.
    QuentaSettings::WriteBatch settingsBatch;
    // The pointer refers to a local object and is valid just for the rest of this function. The
    // guard is declared after the batch and so runs before the batch is destroyed, which leaves no
    // moment when showMainWindow could reach a dead batch.
    m_loadSettings = &settingsBatch;
    const auto batchEnds = qScopeGuard([this] { m_loadSettings = nullptr; });
    restorePanels(step);
    closeSplash();
}

void Form1::applyThemedDrawing()
{
    // A status bar the library refuses leaves the whole shell unthemed; later failures are ignored.
    if (!themed)
        return;
    MakeGlimra &g = MakeGlimra::instance();
    try {
        g.MakeXPStatusBar(m_status);
    } catch (const Vb::VbError &) {
        // Clearing the flag also turns MakeXPButtons into a no-op for the rest of the run.
        themed = false;
        return;
    }
    // All of these share one try block, so the first failure skips the calls after it; a refused
    // progress bar, for instance, leaves the lists, buttons and toolbars plain. The themed flag
    // stays set.
    try {
        g.MakeXPProgressbar(m_progress);
        for (int i = 1; i <= 4; ++i)
            g.MakeXPListview(m_lv[i]);
        MakeXPButtons();
        g.MakeXPToolbar(m_toolbar1);
        g.MakeXPToolbar(m_toolbar2);
    } catch (const Vb::VbError &) {
    }
}

// Runs before scaleToScreen, which moves the label together with panel 3. The height comes from
// the font, text height plus 2 pixels turned into twips, so a larger system font is not cut off.
void Form1::addCacheLabel()
{
    m_label4 = AddControl<Forms::Label>(QStringLiteral("Label4"));
    m_label4->setCaption(QStringLiteral(" Кэш:"));
    m_label4->setAlignment(0);
    m_label4->setAutoFillBackground(true);
    m_label4->Move(1380, 480, 1215, Forms::Twips::fromPixelsY(m_label4->fontMetrics().height() + 2));
    m_label4->show();
}

void Form1::resetPanelFilters()
{
    // Every panel starts with no icon pass running and the filter showing everything but hidden
    // objects.
    for (int i = 1; i <= 4; ++i) {
        PanelState &p = m_panels->panel[i];
        // A finished pass is the resting state: resizeIconPass returns at once while iconDone is
        // true, so a resize before the first listing asks for no icons.
        p.iconDone = true;
        panelFiltr &f = p.filter;
        // UseTemplate is on together with the pattern *.*, so a later change of the pattern takes
        // effect without touching the flag.
        f.ShowFolders = f.ShowPackages = f.ShowPlans = f.ShowRelatives = f.ShowWorks = f.ShowFiles = f.UseTemplate = true;
        f.Template = QStringLiteral("*.*");
        f.ShowMailPacks = f.ShowMailFolders = f.ShowUsers = f.ShowOrgs = true;
        f.ShowHidden = false;
        f.UseTemplateForSubfolders = false;
    }
}

// Returns false when the load has to stop, either because EnsureSettings reports 0 passes or
// because the program was asked to end meanwhile. The hooks let that loop show progress, open the
// settings dialog and ask whether the splash is still up.
bool Form1::ensureSettings()
{
    ShellSettings::StartupHooks hooks;
    hooks.caption = [this](const QString &text) { caption(text); };
    hooks.openSettings = [this] { return AppProp(0); };
    hooks.splashShown = [this] { return m_splash && m_splash->Loaded(); };
    const int passes = ShellSettings::EnsureSettings(m_state, m_appPath, isIE3, hooks);
    // Asked to end during the settings loop: nothing is restored, and the close saves nothing.
    if (passes == 0 || ProgramEnd::requested()) {
        // Records that startup was cut short, then takes the splash away, since Form_Load returns
        // without reaching its own closeSplash call.
        startupEnded = true;
        closeSplash();
        return false;
    }
    return true;
}

void Form1::closeSplash()
{
    if (m_splash) {
        // Deletion is left to the event loop with deleteLater, because events for the splash may
        // still be on the way when this is called.
        Forms::Unload(m_splash);
        m_splash->deleteLater();
    }
}

// RestoreValues carries saved values past showCurrentProject, whose Dir1_Change overwrites Path1,
// Template, WN and WN4 in m_state. The keys must therefore be read first, the works list must be
// read before either panel looks up a work in it, and the view window's own folder comes after the
// project.
void Form1::restorePanels(const LoadStep &step)
{
    // The panels as the last run left them: each step on its own, a failing one reported.
    RestoreValues v;
    readPathKeys(step, v);
    readViewKeys(step, v);
    showFrames(step, v);
    readWorks(step, v);
    restoreRightPanel(step, v);
    showCurrentProject(step, v);
    // Asked to end meanwhile: no further listing.
    if (!ProgramEnd::stopping())
        step([&] { restoreViewWindow(v); });
    // This step and restoreViewWindow exclude each other: with a saved path this one returns at
    // once, without one the other does.
    if (!ProgramEnd::stopping())
        step([&] { showUnsortedObjects(v); });
    markRightPanelWork(step);
    startClockAndPaint(step);
    step([&] { showQuickLaunch(); });
    // A configured application folder that does not exist yet is created, so later commands have a
    // place to work in; an empty setting creates nothing.
    step([&] {
        if (!m_state.AppList.isEmpty() && !folderExists(m_state.AppList))
            Vb::MkDir(m_state.AppList);
    });
    step([&] { m_panels->UpdateMenuVisibility(); });
    // Last of all, the view window becomes the current panel and the layout is computed once more,
    // now that frames, toolbars and widths have their restored values.
    step([&] {
        Ind_listview = 1;
        m_panels->ListView1_Click(1);
        m_panels->FindTwoDots(1);
        Form_Resize();
        m_panels->InitExitMenu();
    });
}

// Each group of keys has its own step, so a read that throws costs just that group. Panel 4's
// alternative folders are filled in at once, while panel 1's stay as text in v.altPath1, because
// Dir1_Change will clear that collection.
void Form1::readPathKeys(const LoadStep &step, RestoreValues &v)
{
    cOptions copt;
    ShellPanels &panels = *m_panels;
    step([&] { v.cur = copt.Path().CurrentProject(); });
    step([&] { m_state.Path4 = copt.Path().iPath(4); });
    step([&] { m_state.WorkCaption = ShellSettings::ReadKey(QStringLiteral("Path"), QStringLiteral("WorkCaption"), QString()); });
    step([&] {
        m_state.Path1 = copt.Path().iPath(1);
        // The copy tells later steps what was really saved: m_state.Path1 is filled with the
        // current project when the key is empty, whereas v.p1 stays empty and leads to
        // showUnsortedObjects.
        v.p1 = m_state.Path1;
    });
    step([&] {
        v.altPath1 = ShellSettings::ReadKey(QStringLiteral("Path"), QStringLiteral("altPath1"), QString(), 4096);
        const QString altPath4 = ShellSettings::ReadKey(QStringLiteral("Path"), QStringLiteral("altPath4"), QString(), 4096);
        if (!altPath4.isEmpty())
            fillAltFolders(panels.panel[4].altFolders, altPath4);
    });
    step([&] {
        // Kept twice for the same reason: Dir1_Change sets m_state.Template back to *.*, and
        // restoreViewWindow takes the saved pattern from v.tmpl.
        v.tmpl = copt.Path().Templates(1);
        m_state.Template = v.tmpl;
        m_state.Template4 = copt.Path().Templates(4);
        m_state.Root_dir = copt.Path().Roots(1);
        m_state.Root_dir4 = copt.Path().Roots(4);
    });
    step([&] {
        m_state.Par_dir4 = ShellSettings::ReadKey(QStringLiteral("Path"), QStringLiteral("Par_dir4"), QString());
        m_state.Par_dir = ShellSettings::ReadKey(QStringLiteral("Path"), QStringLiteral("Par_dir"), QString());
    });
}

void Form1::readViewKeys(const LoadStep &step, RestoreValues &v)
{
    step([&] {
        // The toolbar is shown by default, since a missing key reads as 1. The menu mark and the
        // visibility are both set from the one flag.
        m_state.Instr = QuentaSettings::iniNumber(ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("Instr"), QStringLiteral("1"))) != 0;
        Menus(QStringLiteral("mnuViewInstr"))->setChecked(m_state.Instr);
        m_toolbar1->setVisible(m_state.Instr);
    });
    step([&] { m_state.history.Create(m_state.NumPrj); });
    step([&] {
        // Text and number are both kept: the numbers decide what is shown, while showFrames passes
        // the texts to IsOffFlag when it works out the freed width.
        v.srvText = ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("Srv"), QString());
        v.appText = ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("App"), QString());
        v.srv = QuentaSettings::iniNumber(v.srvText);
        v.app = QuentaSettings::iniNumber(v.appText);
        const QString work = ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("Work"), QString());
        m_state.ViewWork = QuentaSettings::iniNumber(work) == 1;
    });
    step([&] {
        // -1 stands for no work chosen, so missing keys lead to a plain folder in both panels.
        m_state.WN = ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("WorkNumber"), QStringLiteral("-1"), 255);
        m_state.WN4 = ShellSettings::ReadKey(QStringLiteral("View"), QStringLiteral("WorkNumber4"), QStringLiteral("-1"), 255);
    });
    step([&] {
        // The layout is read into m_state before applyLayoutSettings copies it to the lists;
        // swapped, the lists would get the values from before the read.
        ShellSettings::ReadLayout(m_state);
        applyLayoutSettings();
    });
    step([&] { m_panels->GetArcOptions(); });
}

// For each frame the toolbar button, the menu mark and the frame's visibility are set from one
// saved number, so the three agree. Any number other than 0 shows the frame.
void Form1::showFrames(const LoadStep &step, const RestoreValues &v)
{
    // The built-in browser is the shell's own engine, whatever external browser there is:
    // an old or missing one does not turn it off.
    step([&] {
        m_state.View_App = qint16(v.app);
        m_state.View_Srv = qint16(v.srv);
    });
    step([&] {
        setToolbarValue(QStringLiteral("Service"), v.srv != 0);
        Menus(QStringLiteral("mnuViewSrv"))->setChecked(v.srv != 0);
        m_frame1->setVisible(v.srv != 0);
    });
    step([&] {
        // The folders button and its menu entry start switched off whatever was saved.
        setToolbarValue(QStringLiteral("Folders"), false);
        Menus(QStringLiteral("mnuViewFold"))->setChecked(false);
    });
    step([&] {
        setToolbarValue(QStringLiteral("App"), v.app != 0);
        Menus(QStringLiteral("mnuViewAppList"))->setChecked(v.app != 0);
        m_frame2->setVisible(v.app != 0);
    });
    // Hidden frames give their room to the view window.
    step([&] {
        // Each flag is multiplied by its frame's width. With a factor of 1 for the service frame,
        // 1335 wide, and 0 for the other, the view window becomes 1335 wider and starts 1335
        // further left. It starts from the recorded bases ww0 and wl0, but panel 3 and the label
        // move from where they stand, so this step must run once.
        const double offSrv = ShellHelpers::IsOffFlag(v.srvText) * m_frame1->Width();
        const double offApp = ShellHelpers::IsOffFlag(v.appText) * m_frame2->Width();
        m_lv[1]->setWidth(ww0 + offSrv + offApp);
        m_lv[1]->setLeft(wl0 - offSrv);
        m_lv[3]->setLeft(m_lv[3]->Left() - offSrv);
        m_label4->setLeft(m_label4->Left() - offSrv);
    });
    step([&] {
        if (!Menus(QStringLiteral("mnuViewInstr"))->Checked())
            m_panels->Toolbar1_hide(false);
    });
}

void Form1::readWorks(const LoadStep &step, RestoreValues &v)
{
    cQuenta &q = cQuenta::instance();
    ShellPanels &panels = *m_panels;
    step([&] { ShellDatabases::CheckAddressBook(m_appPath, [this](const QString &t) { caption(t); }); });
    // Path of the application list under the settings folder; restoreRightPanel lists it when the
    // saved mode asks for it and the folder exists.
    v.apps = q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Applications");
    step([&] {
        // Both the current and the previous folder start at the projects root, so the first
        // Dir1_Change has a value to move into fold_old.
        fold = m_state.prj;
        fold_old = m_state.prj;
        Chk_work = false;
        panels.setWorksCloseEnabled(false);
    });
    step([&] {
        caption(QStringLiteral("Чтение списка Рабочих каталогов ..."));
        // Fills the works from the current project. restoreViewWindow later uses the saved work
        // number as an index into this list.
        Works::Works_read(v.cur, panels.Works);
    });
}

// Chooses between three outcomes: the work view, the application list when the saved flag is
// exactly 1 and its folder exists, or leaving the panel as it is.
void Form1::restoreRightPanel(const LoadStep &step, const RestoreValues &v)
{
    // A work of the current project, or the application list.
    cQuenta &q = cQuenta::instance();
    ShellPanels &panels = *m_panels;
    step([&] {
        if (m_state.ViewWork) {
            wFlag = true;
            // The saved work number belongs to the project in Par_dir4. When that differs from the
            // current project, ignoring case, the number would point into another list, so it is
            // dropped.
            if (m_state.Par_dir4.toUpper() != v.cur.toUpper())
                m_state.WN4 = QStringLiteral("-1");
            caption(QuentaSettings::iniNumber(m_state.WN4) != -1 ? QStringLiteral("Обзор Рабочего каталога в Правой панели...")
                                                                 : QStringLiteral("Обзор папки в Правой панели ..."));
            // The right panel's work mode switched on as the menu does, on the saved folder or work.
            if (m_state.Path4.isEmpty())
                m_state.Path4 = v.cur;
            // The mark is cleared so that the menu handler starts from the off state. The saved
            // caption is set after the handler has run, so the caption that remains is the saved
            // one.
            Menus(QStringLiteral("mnuViewWork"))->setChecked(false);
            panels.mnuViewWork_Click();
            m_frame2->setCaption(m_state.WorkCaption);
            Chk_work = true;
            panels.setWorksCloseEnabled(true);
            wFlag = false;
            if (QuentaSettings::iniNumber(m_state.WN4) == -1 && !m_state.Root_dir4.isEmpty() && !m_state.SaveHTMLPath.isEmpty() &&
                q.PathAndSlash(m_state.Root_dir4).toLower() == q.PathAndSlash(m_state.SaveHTMLPath).toLower()) {
                QString rel = q.Rel_Path(m_state.Path4, m_state.Root_dir4);
                if (!rel.isEmpty())
                    rel.prepend(QLatin1Char('\\'));
                panels.panel[4].statusText = QStringLiteral("WebArchive") + rel;
                panels.panel[4].rootStatusText = QStringLiteral("WebArchive");
            }
        } else if (v.app == 1 && folderExists(v.apps)) {
            m_state.WN4 = QStringLiteral("-1");
            caption(QStringLiteral("Формирование Списка Приложений ..."));
            m_state.Template4 = QStringLiteral("*.*");
            m_state.Path4 = v.apps;
            panels.Navigate(v.apps, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
        }
    });
}

// Opens the current project in panel 1. The saved work numbers are taken aside in the middle of
// the second step, before any branch reaches Dir1_Change, and the last step puts them back.
void Form1::showCurrentProject(const LoadStep &step, RestoreValues &v)
{
    cQuenta &q = cQuenta::instance();
    PanelState &one = m_panels->panel[1];
    step([&] {
        setTop(0);
        Form_Resize();
    });
    step([&] {
        if (v.p1.isEmpty())
            m_state.Path1 = v.cur;
        // Dir1_Change sets both work numbers to -1, so from here on the saved ones live in v alone
        // until the last step.
        v.wn = QuentaSettings::iniNumber(m_state.WN);
        v.wn4Kept = m_state.WN4;
        const QString &cur = v.cur;
        if (!WinPath::samePath(cur, m_state.DirPath)) {
            if (folderExists(cur)) {
                caption(QStringLiteral("Обзор текущего Составного Проекта ..."));
                // The folder model lists its new root first, then the project: the history
                // holds both, so Back steps from the project to its root.
                const QString root = ShellHelpers::RootOfProject(cur, m_state.prj, m_state.ArcPrj);
                // With projects in C:\Prj and C:\Prj\House as the current one, the root C:\Prj is
                // listed first and House second. setDir1Root also moves DirPath, so when the
                // project is the root itself the second test finds nothing left to do.
                if (!root.isEmpty() && !WinPath::samePath(root, m_state.DirRoot))
                    setDir1Root(root);
                if (!WinPath::samePath(cur, m_state.DirPath))
                    setDir1Path(cur);
            } else if (folderExists(m_state.prj)) {
                caption(QStringLiteral("Обзор текущего Составного Проекта ..."));
                // The project folder is gone but the projects root is there, so the root is shown
                // instead. With neither, the user gets a message and the panel keeps what it had.
                setDir1Root(m_state.prj);
            } else {
                Boxes::MsgBox(QStringLiteral("Указанный в файле инициализации каталог ") + QStringLiteral("\r\n") +
                                  m_state.prj + QStringLiteral("\r\n") + QStringLiteral("не существует "),
                              Boxes::vbCritical);
            }
        } else {
            caption(QStringLiteral("Обзор текущего Составного Проекта ..."));
            // The folder is already the current one, so no path is set; the change handler is
            // called directly because the panel still has to be listed.
            Dir1_Change();
        }
    });
    step([&] {
        // Replaces the status text that Dir1_Change has just written, and stores the same text for
        // panel 1.
        const QString rel = q.Rel_Path(m_state.DirPath, m_state.DirRoot);
        m_status->Panels().Item(QStringLiteral("Status"))->setText(rel);
        one.statusText = rel;
        one.rootStatusText = rel;
    });
    step([&] {
        // The project listing is over, so the saved numbers can return; restoreViewWindow and
        // markRightPanelWork depend on them.
        m_state.WN = QString::number(v.wn);
        if (m_state.Template.isEmpty())
            m_state.Template = QStringLiteral("*.*");
        m_state.WN4 = v.wn4Kept;
    });
}

// Lists the saved folder over the project listing when the two differ. An empty path, the project
// folder itself or a folder that cannot be found leaves the project on view.
void Form1::restoreViewWindow(const RestoreValues &v)
{
    // The view window's saved folder or work.
    cQuenta &q = cQuenta::instance();
    ShellPanels &panels = *m_panels;
    PanelState &one = panels.panel[1];
    const QString &p1 = v.p1;
    const int wn = v.wn;
    if (p1.isEmpty() || WinPath::samePath(q.PathAndSlash(p1), q.PathAndSlash(m_state.DirPath)))
        return;
    // A folder on a network share is connected before it is looked for: a share's folders
    // can be seen only once it is mounted.
    if (p1.startsWith(QLatin1String("\\\\")))
        LAN().Connect(p1, QString());
    if (!folderExists(p1))
        return;
    m_state.Path1 = p1;
    // A number of -1, or one past the end of a works list that has become shorter, falls back to a
    // plain folder. The saved number counts from 0, while Navigate takes it from 1 with 0 for no
    // work, hence wn + 1 below.
    const bool inWork = wn >= 0 && wn < panels.Works.size();
    if (inWork) {
        const WorkEntry &w = panels.Works.at(wn);
        one.altPath.clear();
        // A transparent work hides its folders even when its own setting would show them.
        one.filter.ShowFolders = w.Transparent ? false : w.ShowSubFolders;
        one.filter.UseTemplateForSubfolders = w.TemplateInSubFolders;
        caption(QStringLiteral("Обзор Рабочего каталога в Окне Просмотра ..."));
    } else {
        caption(QStringLiteral("Обзор папки в Окне Просмотра ..."));
    }
    m_state.Template = v.tmpl;
    // The collection was emptied when the project was opened, so it is filled again from the saved
    // text before Navigate receives it.
    if (!v.altPath1.isEmpty())
        fillAltFolders(one.altFolders, v.altPath1);
    panels.Navigate(p1, v.tmpl, 1, inWork ? wn + 1 : 0, QString(), one.altFolders);
    QString rel = m_state.Root_dir.isEmpty() ? QString() : q.Rel_Path(p1, m_state.Root_dir);
    if (!rel.isEmpty())
        rel.prepend(QLatin1Char('\\'));
    // Both names are references into panel 1's state, so the branches below write straight to the
    // panel. A work named Docs with the relative path \2003 shows Docs\2003 and is titled Docs; a
    // folder outside the web archive shows its full path.
    QString &text = one.statusText;
    QString &title = one.rootStatusText;
    if (inWork) {
        text = panels.Works.at(wn).Name + rel;
        title = panels.Works.at(wn).Name;
    } else if (m_state.Par_dir.isEmpty()) {
        text = rel;
        title.clear();
    } else if (q.PathAndSlash(m_state.Root_dir).toLower() != q.PathAndSlash(m_state.SaveHTMLPath).toLower()) {
        text = m_state.Path1;
        title = m_state.Root_dir;
    } else {
        text = QStringLiteral("WebArchive") + rel;
        title = QStringLiteral("WebArchive");
    }
}

void Form1::showUnsortedObjects(const RestoreValues &v)
{
    // No saved folder: the objects that belong to no project.
    if (!v.p1.isEmpty())
        return;
    caption(QStringLiteral("Обзор неотсортированных объектов ..."));
    // The cache panel belongs to a project, so its rows and picture go. The stored background is
    // reset as well, since Form_Resize stretches whatever is stored there and would bring the old
    // picture back.
    m_lv[3]->ListItems().Clear();
    m_lv[3]->setPicture(Forms::Picture());
    PanelBackground[3] = {};
    // The works menu and the works list are emptied together, because menu positions are used as
    // work numbers.
    m_panels->Clear_mnuWorks();
    m_panels->Works.clear();
    m_panels->Navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
}

// Runs after the project listing, when WN4 has its saved value again. The mark is set just when
// restoreRightPanel switched the work view on, the number parses, and the menu has an entry at
// that place.
void Form1::markRightPanelWork(const LoadStep &step)
{
    ShellPanels &panels = *m_panels;
    step([&] {
        if (Menus(QStringLiteral("mnuViewAppList"))->Checked())
            panels.setWorksCloseEnabled(false);
    });
    // The right panel's saved work gets its mark in the works menu again.
    step([&] {
        bool wn4Number = false;
        const int wn4 = m_state.WN4.toInt(&wn4Number);
        if (wn4Number && Chk_work && panels.worksMenu() && wn4 >= 0 && wn4 < panels.worksMenu()->count())
            panels.worksMenu()->checkOnly(wn4);
    });
}

void Form1::startClockAndPaint(const LoadStep &step)
{
    // The clock, the lists painted in their backgrounds, the right panel's icons.
    ShellPanels &panels = *m_panels;
    step([&] {
        // The handler is also called directly, so the clock shows the time at once instead of
        // staying blank for the first second.
        m_timer1->setInterval(1000);
        m_timer1->setEnabled(true);
        Timer1_Timer();
    });
    step([&] {
        // Each list's own value is written back to run its setter again; nothing changes in the
        // settings. Panel 1 is just repainted.
        for (int n = 2; n <= 4; ++n)
            m_lv[n]->setTextBackground(m_lv[n]->TextBackground());
        for (int n = 1; n <= 4; ++n)
            m_lv[n]->update();
    });
    step([&] {
        // Goes on with an icon pass that the listing left unfinished, from the row where it
        // stopped. The two calls take the size flags in opposite order, large first and then small
        // first.
        if (!panels.panel[4].iconDone && !m_state.Path4.isEmpty()) {
            bool large = false, small = false;
            panels.GetPanelIconSize(4, large, small);
            panels.UpdateIcons2(4, small, large, panels.panel[4].iconStart);
        }
    });
}

void Form1::showQuickLaunch()
{
    // The quick-launch folder of the desktop.
    cQuenta &q = cQuenta::instance();
    const QString appData = Registry::readString(Registry::HKEY_CURRENT_USER,
                                                 QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                                 QStringLiteral("AppData"));
    const QString quick = q.PathAndSlash(appData) + QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch");
    // Navigate2 fills the quick-launch panel. Without the folder a notice is shown on the splash
    // instead, and the load goes on.
    if (folderExists(quick)) {
        caption(QStringLiteral("Обзор папки Быстрый запуск ..."));
        if (!ProgramEnd::stopping())
            m_panels->Navigate2(quick, QString());
    } else {
        caption(QStringLiteral("В реестре отсутствуют сведения о Панели быстрого запуска. Возможно, что Вы используете "
                               "платформу Windows 95 и версию Internet Explorer более старую, чем 4.0"));
        // Holds the load so that the notice can be read before the next splash text replaces it; a
        // request to end cuts the wait short.
        Vb::WaitUntil([] { return ProgramEnd::stopping(); }, quickLaunchNoticeMs);
    }
}

// While the load is still running, the settings gathered so far are committed to the file before
// the window appears. Outside the load m_loadSettings is null and there is nothing to commit.
void Form1::showMainWindow()
{
    if (m_loadSettings)
        m_loadSettings->commit();
    // Without a window manager the screen's size is taken directly.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and is in pixels, so it is turned into twips for
        // the form. These become the window's normal size beneath the maximised state.
        const QRect r = screen->availableGeometry();
        setLeft(Forms::Twips::fromPixelsX(r.x()));
        setTop(Forms::Twips::fromPixelsY(r.y()));
        setWidth(Forms::Twips::fromPixelsX(r.width()));
        setHeight(Forms::Twips::fromPixelsY(r.height()));
    }
    showMaximized();
}

// The counterpart of collectLayout: a layout value added to one has to be added to the other, or
// it is lost between runs.
void Form1::applyLayoutSettings()
{
    for (int panel = 1; panel <= 4; ++panel) {
        const PanelView &v = m_state.panels[panel];
        // A view outside 0 to 3 is reported and the list keeps the view it had; the panel's
        // remaining settings are still applied.
        if (v.View >= 0 && v.View <= 3)
            m_lv[panel]->setView(v.View);
        else
            Boxes::moduleError(QStringLiteral("Form1.Form_load"), 380, QStringLiteral("Invalid property value"));
        m_lv[panel]->setSortKey(v.SortKey);
        m_lv[panel]->setSortOrder(v.SortOrder);
        m_lv[panel]->setTextBackground(v.TextBackground);
        // Widths are kept for the two large panels, and for the first four columns only, name to
        // date. ColumnHeaders counts from 1 and Widths from 0.
        if (panel == 1 || panel == 4) {
            auto &cols = m_lv[panel]->ColumnHeaders();
            for (int c = 0; c < 4 && c < cols.Count(); ++c)
                cols.Item(c + 1)->setWidth(v.Widths[c]);
        }
        m_panels->ApplyViewSettings(panel);
    }
    applyToolbarStyle();
}

void Form1::applyToolbarStyle()
{
    m_toolbar1->setStyle(m_state.ToolbarStyle);
    // The border follows the style the toolbar reports after it has been set, not the requested
    // value.
    m_toolbar1->setBorderStyle(m_toolbar1->Style() == 1 ? 1 : 0);
}

// Copies the live layout into m_state just before Save_ini writes it, since the lists, not
// m_state, hold what the user changed during the run.
void Form1::collectLayout()
{
    for (int panel = 1; panel <= 4; ++panel) {
        PanelView &v = m_state.panels[panel];
        v.View = m_lv[panel]->View();
        v.SortKey = m_lv[panel]->SortKey();
        v.SortOrder = m_lv[panel]->SortOrder();
        v.TextBackground = m_lv[panel]->TextBackground();
        if (panel == 1 || panel == 4) {
            auto &cols = m_lv[panel]->ColumnHeaders();
            for (int c = 0; c < 4 && c < cols.Count(); ++c)
                v.Widths[c] = cols.Item(c + 1)->Width();
        }
    }
    m_state.WorkCaption = m_frame2->Caption();
    m_state.ToolbarStyle = m_toolbar1->Style();
}

// Runs on each activation. Repainting and column fitting are repeated every time, while
// m_activated limits the tool tip and the firstShown hook to the first one.
void Form1::Form_Activate()
{
    if (secondCopy()) {
        if (!m_activated) {
            m_activated = true;
            // The unload is queued so that it runs after this activation event has finished,
            // instead of destroying the window inside its own event. The flag keeps a second
            // activation from queueing another one.
            QMetaObject::invokeMethod(this, [this] { Forms::Unload(this); }, Qt::QueuedConnection);
        }
        return;
    }
    for (const char *name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "cmdStart"})
        button(QString::fromLatin1(name))->update();
    m_status->update();
    Lvwscroll::instance().SetMaxColWidth(m_lv[1]);
    // isVisibleTo tells whether the frame itself is switched on, even while the form is not on the
    // screen, which isVisible would not.
    if (m_frame2->isVisibleTo(this))
        Lvwscroll::instance().SetMaxColWidth(m_lv[4]);
    Form_Resize();
    if (!m_activated) {
        m_activated = true;
        if (Forms::Button *dial = m_toolbar1->Buttons().Item(QStringLiteral("Dial-Up")))
            dial->setToolTipText(QStringLiteral("Соединения"));
        if (firstShown)
            firstShown();
    }
}

// Splits the span from the view window's left edge to the frame's right edge in two equal halves.
// With the list at 3000 and the frame from 9000 to 12000, the span is 9000: both become 4500 wide
// and the frame starts at 7500, still ending at 12000.
void Form1::shareWidthWithFrame2()
{
    const double d = m_frame2->Left() + m_frame2->Width() - m_lv[1]->Left();
    m_frame2->setWidth(d * 0.5);
    m_lv[4]->setWidth(m_frame2->Width());
    m_lv[1]->setWidth(d * 0.5);
    m_frame2->setLeft(d * 0.5 + m_lv[1]->Left());
    placeCopyButtons();
}

// The copy buttons between the view window and the right frame follow the view window's edges.
void Form1::placeCopyButtons()
{
    auto *addMainW = button(QStringLiteral("cmdAddMainW"));
    auto *add = button(QStringLiteral("cmdAdd"));
    auto *addApp = button(QStringLiteral("cmdAddApp"));
    auto *add14 = button(QStringLiteral("cmdAdd1_4"));
    // Each button is placed against the one set just before it, so the order matters. With the
    // right edge at 10095 and the built widths 255, 375 and 255, the left edges are 9840, 9465 and
    // 9210. cmdAddApp ends at the view window's left edge instead.
    addMainW->setLeft(m_lv[1]->Left() + m_lv[1]->Width() - addMainW->Width());
    add->setLeft(addMainW->Left() - add->Width());
    addApp->setLeft(m_lv[1]->Left() - addApp->Width());
    add14->setLeft(add->Left() - add14->Width());
}

// Gives the right frame its recorded width back while its right edge stays in place. From 4500
// down to 1815 the frame moves 2685 to the right and the view window grows by the same 2685. It
// needs f2w0 from scaleToScreen.
void Form1::frame2StandardWidth()
{
    const double w = m_frame2->Width();
    m_frame2->setWidth(f2w0);
    m_lv[4]->setWidth(m_frame2->Width());
    m_frame2->setLeft(m_frame2->Left() - f2w0 + w);
    m_lv[1]->setWidth(std::max(0.0, m_lv[1]->Width() + w - f2w0));
}

void Form1::resizeIconPass(int panel)
{
    // The rows a larger panel shows get their icons now; a listing under way or a finished pass
    // has nothing to add.
    PanelState &ps = m_panels->panel[size_t(panel)];
    Forms::ListView *lv = m_lv[panel];
    // iconStart counts rows from 1; a value outside the list would ask for a row that does not
    // exist, so it ends the call before ItemRect.
    if (ps.iconStop || ps.iconDone || ps.iconStart < 1 || ps.iconStart > lv->ListItems().Count())
        return;
    // Only when the row where the pass stopped has come into the pass's reach.
    const QSize client = lv->ClientSizePixels();
    const QRect next = lv->ItemRect(lv->ListItems().Item(ps.iconStart));
    // The reach is a quarter more than the visible area. In a list 400 pixels high the limit is
    // 500: a next row at 480 continues the pass, one at 520 leaves it for a later resize.
    if (next.left() > client.width() * 1.25 || next.top() > client.height() * 1.25)
        return;
    // The status text the user saw (a row's name under the pointer) comes back after the pass.
    Forms::Panel *status = m_status->Panels().Item(QStringLiteral("Status"));
    const QString shown = status->Text();
    bool large = false, small = false;
    m_panels->GetPanelIconSize(panel, large, small);
    m_panels->UpdateIcons2(panel, small, large, ps.iconStart);
    status->setText(shown);
}

// Recomputes the whole layout from the client area. Later lines read positions that earlier ones
// have just set, so the order is part of the calculation. A height or width that would come out
// negative is either skipped, keeping the old value, or held at 0.
void Form1::Form_Resize()
{
    // Moving or sizing the form in here can raise Resize again, and the flag turns such nested
    // calls away. The pointer test covers a resize that comes before the controls exist.
    if (m_inResize || !m_lv[1])
        return;
    m_inResize = true;
    // A shown normal window stands at the screen's top left corner (a maximised or minimised one
    // cannot be moved). No yield here: events let through inside the window system's own resize
    // undo a maximise in progress.
    if (isVisible() && WindowState() == Forms::vbNormal && !isFullScreen() && (Left() != 0 || Top() != 0)) {
        setLeft(0);
        setTop(0);
    }
    // The bars aligned to the top and the bottom follow the client area.
    const double innerW = ScaleWidth();
    const double innerH = ScaleHeight();
    m_toolbar1->setWidth(innerW);
    m_status->setWidth(innerW);
    m_status->setTop(std::max(0.0, innerH - m_status->Height()));
    // The outer width includes the window's borders, unlike innerW; the margins of 150 and 200
    // below are taken from this larger figure.
    const double outerW = Width();
    const double statusH = m_status->Height();
    try {
        // Each panel reaches from its top to the status bar: a client height of 6000 with the list
        // at 780 and a status bar of 270 gives 4950.
        double h = innerH - m_lv[1]->Top() - statusH;
        if (h >= 0)
            m_lv[1]->setHeight(h);
        h = innerH - m_lv[3]->Top() - statusH;
        if (h >= 0)
            m_lv[3]->setHeight(h);
        // Taken now because panel 3 gets the view window's height further down, while panel 4 uses
        // this value.
        const double lv3Height = m_lv[3]->Height();
        // The applications' frame ends above the status bar, like the panels beside it.
        h = innerH - m_frame2->Top() - statusH;
        if (h >= 0)
            m_frame2->setHeight(h);
        h = innerH - m_frame1->Top() - statusH;
        if (h >= 0)
            m_frame1->setHeight(h);
        // Panel 2 fills what is left in the frame above Picture4, which is set against the frame's
        // bottom edge near the end of this method.
        m_lv[2]->setHeight(std::max(0.0, m_frame1->Height() - m_picture4->Height() - m_lv[2]->Top()));
        const bool frame2Visible = m_frame2->isVisibleTo(this);
        if (frame2Visible)
            m_lv[1]->setWidth(std::max(0.0, m_frame2->Left() - m_lv[1]->Left()));
        else
            m_lv[1]->setWidth(std::max(0.0, m_frame2->Left() + m_frame2->Width() - m_lv[1]->Left()));
        m_lv[4]->setHeight(lv3Height);
        m_lv[3]->setTop(m_lv[1]->Top());
        m_lv[3]->setHeight(m_lv[1]->Height());
        m_picture2->setLeft(m_lv[1]->Left());
        m_picture2->setWidth(m_txtTemplate->Width() + m_panels->Toolbar2_v_width());
        m_imgArr->setLeft(m_picture2->Left() + m_picture2->Width());
        // Centres the image on the template bar: with the built heights of 330 and 240 it sits
        // (330 - 240) * 0.5 = 45 below the bar's top.
        m_imgArr->setTop(m_picture2->Top() + m_toolbar2->Top() + (m_picture2->Height() - m_imgArr->Height()) * 0.5);
        Controls<Forms::PictureBox>(QStringLiteral("piccmdArch"))->setTop(button(QStringLiteral("Command3"))->Top() + 60);
        Controls<Forms::PictureBox>(QStringLiteral("piccmdStart"))->setTop(button(QStringLiteral("cmdStart"))->Top() + 60);
        Controls<Forms::PictureBox>(QStringLiteral("piccmdPrj"))->setTop(button(QStringLiteral("Command2"))->Top() + 60);
        if (frame2Visible) {
            // The right frame takes the rest of the window: an outer width of 11895 with the frame
            // at 10080 leaves 1665.
            const double w = outerW - m_frame2->Left() - 150;
            if (w > 0) {
                m_frame2->setWidth(w);
                m_lv[4]->setWidth(std::max(0.0, m_frame2->Width() - m_lv[4]->Left()));
            }
            if (m_state.IconExtractFlag) {
                resizeIconPass(4);
                Lvwscroll::instance().SetMaxColWidth(m_lv[4]);
            }
        } else {
            const double w = innerW - m_lv[1]->Left();
            if (w > 0)
                m_lv[1]->setWidth(w);
        }
        // Has to follow the last change to the view window's width in either branch, because the
        // buttons are placed from its edges.
        placeCopyButtons();
        double others = 0;
        for (int i = 2; i <= 6; ++i)
            others += m_status->Panels().Item(i)->Width();
        // The status text takes what the five other items leave: 11895 - 4900 - 200 = 6795 with
        // the built widths.
        const double w = outerW - others - 200;
        if (w > 0)
            m_status->Panels().Item(1)->setWidth(w);
        if (m_state.IconExtractFlag) {
            resizeIconPass(1);
            Lvwscroll::instance().SetMaxColWidth(m_lv[1]);
        }
        // Each panel's background fitted again to its new size; an archive, an FTP site or the
        // cache keeps what it shows.
        for (int n = 1; n <= 4; ++n) {
            const PanelState &ps = m_panels->panel[n];
            if (m_panels->GetArcFlag(n) == 0 && !ps.ftpConnected && !ps.ieCache)
                StretchPicture(PanelBackground[n].picture, m_picture3, m_lv[n], PanelBackground[n].method);
        }
        m_picture4->setTop(m_frame1->Height() - m_picture4->Height());
        m_picture4->setLeft(0);
        m_picture4->setWidth(m_frame1->Width());
        m_picture5->setWidth(m_frame1->Width());
        // Uses panel 2's current width, so the small copy button stays flush with the list's right
        // side.
        m_picture6->setLeft(m_lv[2]->Width() - m_picture6->Width());
        m_panels->Progressbar_Resize();
    } catch (const Vb::VbError &e) {
        Boxes::moduleError(QStringLiteral("Form1.Form_Resize"), e.number(), e.description());
    }
    // A VbError from the layout is caught above, so the flag is cleared after such a failure too
    // and later resizes still work.
    m_inResize = false;
}

void Form1::MakeXPButtons()
{
    if (!themed)
        return;
    // Pairs each side button with the picture box lying over it. The first pair also serves as the
    // trial registration below.
    static const std::pair<const char *, const char *> buttons[] = {
        {"Command1", "piccmdPower"}, {"Command4", "piccmdReload"}, {"Command6", "piccmdUser"}, {"Command5", "piccmdSleep"},
        {"cmdStart", "piccmdStart"}, {"Command3", "piccmdArch"},   {"Command2", "piccmdPrj"}};
    MakeGlimra &g = MakeGlimra::instance();
    auto themedButton = [&](const char *button, const char *picture) {
        auto *box = Controls<Forms::PictureBox>(QString::fromLatin1(picture));
        g.MakeXPButtonEx(this->button(QString::fromLatin1(button)), MakeGlimra::MiddleLeft, MakeGlimra::MiddleCenter, box);
        return box;
    };
    // A first registration that fails leaves every side button plain, its picture box shown.
    try {
        // The trial runs before any picture box is hidden, so a refusal leaves the plain buttons
        // complete with their pictures.
        themedButton(buttons[0].first, buttons[0].second);
    } catch (const Vb::VbError &) {
        return;
    }
    // The themed buttons draw their pictures themselves.
    try {
        for (const auto &[button, picture] : buttons) {
            Controls<Forms::PictureBox>(QString::fromLatin1(picture))->hide();
            // The first button is already registered and is skipped here. Comparing the pointers
            // is enough, since both come from the same table entry.
            if (button != buttons[0].first)
                themedButton(button, picture);
        }
    } catch (const Vb::VbError &) {
    }
}

// Sets the button and keeps its state in ToolbarButtonValues, as 1 or 0 at the button's index. A
// key the toolbar does not have is ignored.
void Form1::setToolbarValue(const QString &key, bool pressed)
{
    if (!m_toolbar1 || !m_toolbar1->Buttons().Exists(key))
        return;
    Forms::Button *b = m_toolbar1->Buttons().Item(key);
    b->setValue(pressed ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
    ToolbarButtonValues[size_t(b->Index())] = qint16(pressed);
}

// Root and current folder are both set before Dir1_Change, which picks the status text and the
// archive captions by comparing the two.
void Form1::setDir1Root(const QString &root)
{
    m_state.DirRoot = root;
    m_state.DirPath = root;
    Dir1_Change();
}

void Form1::setDir1Path(const QString &path)
{
    QString p = path;
    while (p.size() > 3 && p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    m_state.DirPath = p;
    Dir1_Change();
}

// Makes m_state.DirPath the folder on view: it resets panel 1's pattern, work and alternative
// folders, stores the path as the current project, and lists the cache panel and then the folder.
// Callers that want the earlier Path1, Template, WN or WN4 must save them first and put them back
// afterwards.
void Form1::Dir1_Change()
{
    fold_old = fold;
    fold = m_state.DirPath;
    m_state.Path1 = m_state.DirPath;
    m_state.WN = QStringLiteral("-1");
    m_state.Template = QStringLiteral("*.*");
    m_state.WN4 = QStringLiteral("-1");
    PanelState &one = m_panels->panel[1];
    one.filter.ShowHidden = false;
    one.altPath.clear();
    ShellHelpers::ClearCollection(one.altFolders);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), m_state.DirPath);
    cQuenta &q = cQuenta::instance();
    // The application cache of the folder, then the folder itself.
    const QString cache = q.PathAndSlash(m_state.DirPath) + QStringLiteral("Cache");
    // An empty DirPath is ruled out first, since there is then no project whose cache could be
    // shown. Without a cache folder panel 3 is emptied and its stored background reset, so nothing
    // of the previous project stays on view.
    if (!m_state.DirPath.isEmpty() && QFileInfo::exists(WinPath::toNative(cache))) {
        m_panels->Navigate3(cache, QString());
    } else {
        m_lv[3]->ListItems().Clear();
        m_lv[3]->setPicture(Forms::Picture());
        PanelBackground[3] = {};
        m_lv[3]->setBackColor(DesktopIni::DefaultTextBackground());
    }
    m_panels->Navigate(m_state.DirPath, m_state.Template, 1, 0, QString(), std::nullopt);
    m_panels->FindTwoDots(1);
    // The second toolbar follows the current panel, so it is left alone while the right panel is
    // the current one.
    if (Ind_listview != 4)
        m_panels->Toolbar2_init(1);
    // The status text and the archive items by the tree's root: the projects root sends to the
    // archive, the archive's root restores from it; another root leaves them as they are.
    Forms::Panel *status = m_status->Panels().Item(QStringLiteral("Status"));
    Forms::PopMenu *menu = m_panels->popMenu1();
    auto sendCaption = [menu](const QString &caption) {
        // Guards against a menu that does not exist yet or lacks the entry, so the callers below
        // need no tests of their own.
        if (menu && menu->ItemExists(QStringLiteral("mnuProjSendRepostry")))
            menu->setCaption(QStringLiteral("mnuProjSendRepostry"), caption);
    };
    if (!m_state.DirRoot.isEmpty() && WinPath::samePath(m_state.DirRoot, m_state.prj)) {
        if (WinPath::samePath(m_state.DirPath, m_state.DirRoot))
            status->setText(QStringLiteral("Проекты"));
        else
            status->setText(q.Rel_Path(m_state.DirPath, m_state.DirRoot));
        sendCaption(QStringLiteral("Отправить в Архив"));
    } else if (!m_state.DirRoot.isEmpty() && WinPath::samePath(m_state.DirRoot, m_state.ArcPrj)) {
        QString root = m_state.DirRoot;
        // Measured from the archive's parent, so the archive folder's own name stays in the text.
        // Dir_parent works on a local copy, which keeps m_state.DirRoot unchanged.
        status->setText(q.Rel_Path(m_state.DirPath, q.Dir_parent(root)));
        if (Forms::PopupMenu *items = m_panels->popMenu2()) {
            // Index 0 means that the key is not in the menu, so item positions start at 1.
            if (const int i = items->IndexForKey(QStringLiteral("mnuPopArc")))
                items->setCaption(i, QStringLiteral("Восстановить из Архива"));
            if (const int i = items->IndexForKey(QStringLiteral("mnuPopRez")))
                items->setEnabled(i, false);
        }
        sendCaption(QStringLiteral("Восстановить из Архива"));
    }
    // Read back from the status bar, so panel 1 remembers whichever text the branches above have
    // set, or the earlier one when neither applied.
    m_panels->panel[1].statusText = status->Text();
    m_panels->Progressbar_Resize();
}

void Form1::Timer1_Timer()
{
    const ShellHelpers::ClockTexts t = ShellHelpers::clockTexts(QDateTime::currentDateTime());
    // The time is written on each tick; the weekday and the date are compared first and written
    // just when they change, which spares a needless update every second.
    m_status->Panels().Item(QStringLiteral("Time"))->setText(t.Time);
    Forms::Panel *day = m_status->Panels().Item(QStringLiteral("WeekDay"));
    if (day->Text() != t.WeekDay)
        day->setText(t.WeekDay);
    Forms::Panel *date = m_status->Panels().Item(QStringLiteral("Data"));
    if (date->Text() != t.Data)
        date->setText(t.Data);
}

// Opens the settings dialog on the given tab and returns its result, which ensureSettings also
// passes to the settings loop. The old roots and the project's relative path are read before the
// dialog, because after an accepted change the old values are gone.
qint32 Form1::AppProp(int tab)
{
    cOptions copt;
    copt.setAppPath(m_appPath);
    cQuenta &q = cQuenta::instance();
    const QString oldPrj = copt.Path().ProjectsRoot();
    const QString oldArc = copt.Path().ArchiveProjectsRoot();
    const QString cur = copt.Path().CurrentProject();
    // Tells which root the tree stands in, so that the comparison after the dialog uses the
    // archive's old and new folders or those of the projects.
    const bool inArc = !m_state.ArcPrj.isEmpty() && !m_state.DirRoot.isEmpty() &&
                       WinPath::isAtOrUnder(m_state.DirRoot, m_state.ArcPrj);
    const QString rel = cur.isEmpty() ? QString() : q.GetPrjRelPath(cur);
    setMousePointer(11);
    const qint32 result = copt.ChangeDlg(tab, cOptions::vbModal);
    // The archivers' settings reach the panels' table whatever the answer.
    m_panels->GetArcOptions();
    if (result == 1) {
        ShellSettings::GetOptions(m_state, isIE3);
        applyToolbarStyle();
        RefreshAfterChangeOptions();
        if (cur.isEmpty()) {
            // The view window refreshed as its "Обновить" does.
            Ind_listview = 1;
            m_panels->mnuPopRefresh_Click();
        } else {
            const QString oldRoot = inArc ? oldArc : oldPrj;
            const QString newRoot = inArc ? m_state.ArcPrj : m_state.prj;
            // When the root has moved from C:\Prj to D:\Prj and the project was House, the new
            // root is listed and then D:\Prj\House if that folder exists; otherwise the root stays
            // on view.
            if (!WinPath::samePath(oldRoot, newRoot)) {
                setDir1Root(newRoot);
                const QString target = q.PathAndSlash(newRoot) + rel;
                if (!rel.isEmpty() && folderExists(target))
                    setDir1Path(target);
            }
        }
    }
    setMousePointer(0);
    return result;
}

void Form1::RefreshAfterChangeOptions()
{
    cQuenta &q = cQuenta::instance();
    try {
        // Taken before anything changes, as the relative path makes sense just against the old
        // root. The other copies are needed because setDir1Path resets those values through
        // Dir1_Change.
        const QString rel = m_state.DirRoot.isEmpty() ? QString() : q.Rel_Path(m_state.DirPath, m_state.DirRoot);
        const QString keptTemplate = m_state.Template;
        const QString keptPath1 = m_state.Path1;
        const QString keptWN = m_state.WN;
        const QString keptParDir = m_state.Par_dir;
        ShellHelpers::PathCollection keptAlt;
        ShellHelpers::CopyCollection(keptAlt, m_panels->panel[1].altFolders);
        const QString ini = WinPath::toNative(ShellSettings::IniPath());
        // Waits for the settings file to appear, for settingsWaitMs at most, before the path
        // change below writes to it.
        Vb::WaitUntil([&ini] { return QFileInfo::exists(ini); }, settingsWaitMs);
        const QString root = m_state.DirRoot;
        // A tree that stood at the old projects or archive root moves to the new one; an empty
        // root becomes the projects root, and any other root is kept.
        if (root.isEmpty() || WinPath::samePath(root, m_state.prevPrj))
            m_state.DirRoot = m_state.prj;
        else if (WinPath::samePath(root, m_state.prevArcPrj))
            m_state.DirRoot = m_state.ArcPrj;
        setDir1Path(q.PathAndSlash(m_state.DirRoot) + rel);
        // A saved parent folder means that the view window was showing something of its own, so
        // that view is put back over the project listing. A WN of -1 becomes 0 for Navigate, its
        // value for no work.
        if (!keptParDir.isEmpty()) {
            m_state.Template = keptTemplate;
            m_state.Path1 = keptPath1;
            m_state.WN = keptWN;
            m_state.Par_dir = m_state.DirPath;
            ShellHelpers::CopyCollection(m_panels->panel[1].altFolders, keptAlt);
            m_panels->Navigate(m_state.Path1, m_state.Template, 1, int(Vb::Val(m_state.WN)) + 1, QString(),
                               m_panels->panel[1].altFolders);
        }
        // The right panel follows a changed application folder just when it is visible and was
        // showing the old one.
        if (m_frame2->isVisibleTo(this) && WinPath::samePath(m_state.Path4, m_state.prevAppList))
            m_panels->Navigate(m_state.AppList, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("Form1.RefreshAfterChangeOptions"), e.description());
    }
}

// A second copy closes at once without touching service, windows or settings. For the first copy
// the order is: stop panel work, unload the other windows, then save the layout.
void Form1::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    if (secondCopy())
        return;
    if (m_instance)
        m_instance->unregisterService();
    // Refuses the close while the work below lets events through; each return after this point
    // sets Cancel back to 0.
    Cancel = 1;
    m_panels->StopPanelWork();
    Vb::DoEvents();
    // sideButton has already run this method in full before it unloads the form, so the second
    // pass stops here instead of saving again.
    if (pbFlag) {
        Cancel = 0;
        return;
    }
    try {
        for (Forms::Form *f : otherLoadedForms(this))
            Forms::Unload(f);
        // A window that refuses to unload does not hold the close for ever.
        Vb::WaitUntil([this] { return otherLoadedForms(this).isEmpty(); }, unloadWaitMs);
    } catch (const Vb::VbError &e) {
        // Error 364 is passed over without a message; any other is reported, and in both cases the
        // close goes on.
        if (e.number() != 364)
            Boxes::moduleError(QStringLiteral("Form1.QueryUnload"), e.number(), e.description());
    }
    // Saves just when auto_s is 1 and the load got as far as restoring settings; otherwise m_state
    // does not hold a complete set to write.
    if (m_state.auto_s != 1 || !m_loadedSettings) {
        Cancel = 0;
        return;
    }
    collectLayout();
    // Starts at a value other than 0, so the wait below is not satisfied before Save_ini has set
    // it to 0.
    int busy = -1;
    ShellSettings::Save_ini(m_state, busy, true);
    Vb::WaitUntil([&busy] { return busy == 0; }, -1);
    Cancel = 0;
}

// Does the whole closing work first, so the settings are on disk before the system is asked to end
// the session. The local cancel value is not used afterwards; the request's result decides whether
// the form is unloaded or the shell goes on.
void Form1::sideButton(const char *name, std::function<qint32()> request, const QString &refusal)
{
    Q_UNUSED(name);
    int cancel = 1;
    Form_QueryUnload(cancel, 0);
    // Set after the full pass and before the request, so that a close arriving from the system
    // meanwhile takes the short way through Form_QueryUnload.
    pbFlag = true;
    const qint32 accepted = request();
    Vb::DoEvents();
    if (accepted != 0) {
        setMousePointer(11);
        Forms::Unload(this);
        return;
    }
    // Refused: the shell goes on, so its later close runs in full again (the service back,
    // the settings saved).
    pbFlag = false;
    if (m_instance)
        m_instance->registerService();
    Boxes::MsgBox(refusal, Boxes::vbOKOnly);
}

void Form1::Command1_Click()
{
    // ATXFlag is read when the button is pressed, so a change made in the settings dialog counts
    // without a restart.
    sideButton("Command1", [this] { return shutDown(m_state.ATXFlag); },
               QStringLiteral("Выключение компьютера не возможно. Одна или несколько задач не отвечают"));
}

void Form1::Command4_Click()
{
    sideButton("Command4", [this] { return reboot(); },
               QStringLiteral("Перезагрузка компьютера не возможна. Одна или несколько задач не отвечают"));
}

void Form1::Command6_Click()
{
    sideButton("Command6", [this] { return logOff(); },
               QStringLiteral("Завершение сеанса текущего пользователя не возможно. Одна или несколько задач не отвечают"));
}

void Form1::Command5_Click()
{
    // Sleeping does not end the session, so this button skips sideButton: nothing is saved or
    // unloaded, and a message appears for a negative result alone.
    if (suspend() < 0)
        Boxes::MsgBox(QStringLiteral("Программа systemctl, нужная для перевода в спящий режим, не найдена в папках поиска "
                                     "программ (PATH). Перевод в спящий режим невозможен"),
                      Boxes::vbCritical);
}

void Form1::raiseSplash()
{
    if (m_splash)
        m_splash->raise();
}
