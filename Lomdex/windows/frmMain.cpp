/*
 * Runs the address book window: a filtered list of persons above a card with names, photo and tabs
 * of contacts and projects. ask() creates the window, fills its fields, lets loadWindow() bind the
 * data controls and lend them to dlg, shows it and returns the choice. A click on a person moves
 * the data rows, and DataPersonal_Reposition() and ShowPersonCard() refill the card from them.
 * Typed names wait in the boxes until storeNames() writes them, so it is called before the person,
 * filter or view changes. m_busy and m_loadingNames keep refills from acting like input.
 */
#include "Lomdex/windows/frmMain.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Core/Vb.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Screen.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Process/Process.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPixmap>
#include <QTimer>

using namespace Lomdex;

namespace {

constexpr double kClientWidth = 11220, kClientHeight = 8355;
// Sizes here are in twips; loadWindow() converts these two to pixels for the image the photo is
// painted into.
constexpr double kPhotoWidth = 1395, kPhotoHeight = 1860;
// The label "Средства связи:" stands above the contact tabs of the office and home pages.
constexpr double kContactsTop = 330;

void add(Forms::ImageList *list, const char *key, const char *names, int size = 16)
{
    list->Add(QString::fromLatin1(key), AbWindow::picture(names, QString::fromLatin1(key), size));
}

// Swaps the picture under a key while the key itself stays, so code that names the icon needs no
// change. A null icon leaves the old picture in place. The old entry is removed before the new one
// is added, which keeps the key unique.
void replace(Forms::ImageList *list, const QString &key, const QImage &icon, int at = 0)
{
    if (icon.isNull())
        return;
    if (list->Exists(key))
        list->Remove(key);
    list->Add(at, key, Forms::Picture(QPixmap::fromImage(icon)));
}

// The view is given the list even when the data has no rows, so a person without entries is shown
// as such and the filler is never run on an empty control.
void fill(Forms::ListView *view, Dao::DataControl &data, void (*filler)(Dao::DataControl &, AbList &))
{
    AbList list;
    if (AbWindow::anyRow(data))
        filler(data, list);
    AbWindow::show(list, view);
}

// The controls the card's tabs hold, by name; their commands live with the tabs.
const char *const kTabButtons[] = {"cmdOrgLetter",       "cmdCallOrg",         "cmdGoOrgWeb",     "cmdEditHomeAddress",
                                   "cmdLetter",          "cmdCallHome",        "cmdGoHomeWeb",    "cmdEditJobTitle",
                                   "cmdAddJobTitle",     "cmdDeleteJobTitle",  "cmdBrowseAddress", "cmdDeleteHomeAddress",
                                   "cmdAdd",             "cmdDelete",          "cmdAddHomePhone", "cmdDeleteHomePhone",
                                   "cmdAddHomeWeb",      "cmdDeleteHomeWeb",   "cmdAddOrgEmail",  "cmdDeleteOrgEmail",
                                   "cmdAddOrgPhone",     "cmdDeleteOrgPhone",  "cmdAddOrgWeb",    "cmdDeleteOrgWeb"};
// Looked up by name in loadWindow() and handed to Mirvane there. The spelling must match the names
// given to contacts() in buildTabs().
const char *const kOwnerDrawnLists[] = {"LvwEmail", "lvwEmailOrg", "lvwHomePhones", "lvwOrgPhones", "lvwHomeWeb", "LvwOrgWeb"};

} // namespace

frmMain::frmMain(QWidget *owner) : Forms::Form(QStringLiteral("frmMain"), owner)
{
    setCaption(QStringLiteral("Адресная Книга"));
    setClientSize(kClientWidth, kClientHeight);
    setKeyPreview(true);
    // The loop takes the addresses of the members so that it can assign them. It runs before
    // buildControls() because the card connects to DataPhoto and hands it to the navigator. The
    // window as parent is also what lets closeWindow() find the controls again.
    for (Dao::DataControl **c : {&DataOrgFull, &DataJobTitles, &DataAddressesOwners, &DataPostAddresses, &DataResources,
                                 &DataResourcesOwners, &DataPhoto, &DataRooms, &DataPersonal, &DataPersonalFull,
                                 &DataProjects, &DataHomeEmail, &DataEmployee, &DataOrganizations, &DataHomeWeb})
        *c = new Dao::DataControl(this);
    buildControls();
    buildCardTabs();
    connect(this, &Forms::Form::Activate, this, [this] { guarded(QStringLiteral("Form_Activate"), [this] { activateWindow(); }); });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    // m_mirvane is still empty at this point; loadWindow() creates it, and only when a theme is
    // active.
    AbWindow::connectFrame(this, m_mirvane);
    connect(this, &Forms::Form::QueryUnload, this, [this](int &cancel, int) { closeWindow(cancel); });
}

// Defined in this file, where Mirvane.h is included, so that the type held by m_mirvane is
// complete when the destructor is generated.
frmMain::~frmMain() = default;

// The image lists are made first, because the toolbars, the person list and the lists on the tabs
// are given pointers to them. FrameProp must exist before buildCard() and buildTabs(), which place
// their controls in it.
void frmMain::buildControls()
{
    ImlSelect = new Forms::ImageList(QStringLiteral("ImlSelect"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Org", "x-office-address-book go-home"}, {"SubDiv", "folder"}, {"JobTitle", "contact-new"},
             {"Phone", "call-start phone"}, {"IE", "web-browser applications-internet"}, {"Email", "mail-message"},
             {"Room", "go-home"}, {"Rooms", "folder-open"}, {"Person", "avatar-default system-users"},
             {"Employee", "contact-new avatar-default"}})
        add(ImlSelect, key, names, 32);
    ImlPhones = new Forms::ImageList(QStringLiteral("ImlPhones"), this);
    add(ImlPhones, "Phone", "call-start phone");
    add(ImlPhones, "IE", "web-browser applications-internet");
    add(ImlPhones, "Phone2", "phone call-start");
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    add(ImageList1, "Mail", "mail-message mail-unread");
    add(ImageList1, "User", "avatar-default contact-new system-users");
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    add(ImageList2, "User", "avatar-default contact-new system-users", 32);
    ImgLBrowse = new Forms::ImageList(QStringLiteral("ImgLBrowse"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Browse", "folder-open"}, {"NoPrj", "mail-unread mail-message"}, {"AllMsg", "mail-message mail-read"},
             {"CurPrj", "folder folder-documents"}, {"Projects", "folder-documents folder"},
             {"ArcProjects", "folder-remote package-x-generic"}, {"Exclamation", "dialog-warning"}})
        add(ImgLBrowse, key, names);
    ImgLBrowse2 = new Forms::ImageList(QStringLiteral("ImgLBrowse2"), this);
    add(ImgLBrowse2, "Projects", "folder-documents folder");
    add(ImgLBrowse2, "ArcProjects", "folder-remote package-x-generic");
    add(ImgLBrowse2, "Add", "list-add");
    add(ImgLBrowse2, "Del", "list-remove");
    ImlHome = new Forms::ImageList(QStringLiteral("ImlHome"), this);
    add(ImlHome, "Home", "go-home");
    add(ImlHome, "Job", "x-office-address-book");

    Label7 = AddControl<Forms::Label>(QStringLiteral("Label7"));
    Label7->setCaption(QStringLiteral("Проект:"));
    Label7->Move(60, 120, 1080, 255);
    txtPrj = AddControl<Forms::TextBox>(QStringLiteral("txtPrj"));
    txtPrj->Move(1200, 90, 5445, 285);
    // The tip repeats the whole text, so a project name longer than the box can still be read.
    connect(txtPrj, &Forms::TextBox::Change, this, [this] { txtPrj->setToolTipText(txtPrj->text()); });
    tbPrj = AddControl<Forms::Toolbar>(QStringLiteral("tbPrj"));
    tbPrj->Move(6720, 90, 2085, 390);
    tbPrj->setImageList(ImgLBrowse);
    // Each key names three things at once: the button, its picture in ImgLBrowse and the command
    // in tbPrj_ButtonClick(). loadWindow() sets the pictures again from the keys, so a new button
    // needs an icon under the same key. The three check buttons are the filters that
    // ShowFilterButtons() keeps pressed.
    const struct {
        const char *key, *tip;
        int style;
    } filters[] = {{"Browse", "Выбрать Составной проект", Forms::Button::tbrDefault},
                   {"CurPrj", "Текущий Составной проект", Forms::Button::tbrCheck},
                   {"Projects", "Проекты\\Архив законченных проектов", Forms::Button::tbrDefault},
                   {"NoPrj", "Неотсортированные Персоны", Forms::Button::tbrCheck},
                   {"AllMsg", "Все Персоны", Forms::Button::tbrCheck}};
    for (const auto &b : filters)
        tbPrj->Buttons()
            .Add(0, QString::fromLatin1(b.key), {}, b.style, QString::fromLatin1(b.key))
            ->setToolTipText(QString::fromUtf8(b.tip));
    // The key is copied into the command, so the handler does not depend on the button object
    // while it refills the window.
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        guarded(QStringLiteral("tbPrj_ButtonClick"), [this, key = b->Key()] { tbPrj_ButtonClick(key); });
    });

    LvwUser = AddControl<Forms::ListView>(QStringLiteral("LvwUser"));
    LvwUser->Move(0, 420, 9705, 2445);
    LvwUser->setView(Forms::ListView::lvwList);
    LvwUser->setIcons(ImageList2);
    LvwUser->setSmallIcons(ImageList1);
    // Several persons can be marked at once; cmdDeleteRecord_Click() deletes all that are marked,
    // not just the current one.
    LvwUser->setMultiSelect(true);
    // Keeps the chosen person marked while the focus is in the card below.
    LvwUser->setHideSelection(false);
    LvwUser->ColumnHeaders().Add(0, {}, QStringLiteral("Персона"), 3000);
    connect(LvwUser, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *it) {
        guarded(QStringLiteral("LvwUser_ItemClick"), [this, it] { LvwUser_ItemClick(it); });
    });
    connect(LvwUser, &Forms::ListView::MouseUp, this,
            [this](int button, int, double x, double y) { popup(button, x, y); });

    FrameProp = AddControl<Forms::Frame>(QStringLiteral("FrameProp"));
    FrameProp->Move(30, 2790, 10305, 5565);
    // These places hold for the card alone, where layout() returns early. In the full window
    // layout() moves both buttons to the right of the frame.
    AbWindow::okCancel(this, cmdOK, cmdCancel, {10410, 2880, 735, 765}, {10410, 3960, 735, 765});
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
    buildCard();
    buildTabs();

    mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    // Hidden as a menu of the window; it appears only where popup() opens it with PopupMenu().
    mnuPop->setVisible(false);
    AddMenu(QStringLiteral("mnuPopAddPrj"), QStringLiteral("Добавить в проект..."), mnuPop);
    mnuPopArc = AddMenu(QStringLiteral("mnuPopArc"), QStringLiteral("Отправить в архив"), mnuPop);
    AddMenu(QStringLiteral("mnuPopNoSort"), QStringLiteral("Пометить как неотсортированный"), mnuPop);
    AddMenu(QStringLiteral("lineF"), QStringLiteral("-"), mnuPop);
    connect(AddMenu(QStringLiteral("mnuPopAddPhoto"), QStringLiteral("Добавить фото"), mnuPop), &Forms::Menu::Click, this,
            [this] { guarded(QStringLiteral("mnuPopAddPhoto_Click"), [this] { cmdAddPhoto_Click(); }); });
    connect(AddMenu(QStringLiteral("mnuPopDeletePhoto"), QStringLiteral("Удалить фото"), mnuPop), &Forms::Menu::Click,
            this, [this] { guarded(QStringLiteral("mnuPopDeletePhoto_Click"), [this] { cmdDeletePhoto_Click(); }); });
    AddMenu(QStringLiteral("Line1"), QStringLiteral("-"), mnuPop);
    Forms::Menu *view = AddMenu(QStringLiteral("mnuPopView"), QStringLiteral("Вид"), mnuPop);
    mnuPopViewList = AddMenu(QStringLiteral("mnuPopViewList"), QStringLiteral("Список"), view);
    mnuPopViewPhoto = AddMenu(QStringLiteral("mnuPopViewPhoto"), QStringLiteral("Фото"), view);
    connect(mnuPopViewList, &Forms::Menu::Click, this,
            [this] { guarded(QStringLiteral("mnuPopViewList_Click"), [this] { setListView(true); }); });
    connect(mnuPopViewPhoto, &Forms::Menu::Click, this,
            [this] { guarded(QStringLiteral("mnuPopViewPhoto_Click"), [this] { setListView(false); }); });
}

void frmMain::buildCard()
{
    auto label = [this](const char *name, const char *caption, double left, double top, double width) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name), FrameProp);
        l->setCaption(QString::fromUtf8(caption));
        l->Move(left, top, width, 255);
        return l;
    };
    auto text = [this](const char *name, double top) {
        auto *t = AddControl<Forms::TextBox>(QLatin1String(name), FrameProp);
        t->Move(1800, top, 3000, 285);
        return t;
    };
    label("Label1", "Фамилия :", 120, 270, 1680);
    txtFamily = text("txtFamily", 240);
    label("Label2", "Имя :", 120, 630, 1680);
    txtName = text("txtName", 600);
    label("Label3", "Отчество :", 120, 990, 1680);
    txtMiddleName = text("txtMiddleName", 960);
    label("Label4", "Отображать как :", 120, 1350, 1680);
    Combo1 = AddControl<Forms::ComboBox>(QStringLiteral("Combo1"), FrameProp);
    Combo1->Move(1800, 1320, 3000, 315);
    Progressbar1 = AddControl<Forms::ProgressBar>(QStringLiteral("Progressbar1"), FrameProp);
    Progressbar1->Move(1800, 1680, 3000, 150);
    label("Label5", "Организация :", 4920, 270, 1500);
    txtOrg = AddControl<Forms::TextBox>(QStringLiteral("txtOrg"), FrameProp);
    txtOrg->Move(4920, 600, 3600, 285);
    // The organization is displayed here, not typed; fillNameVariants() reads it as one of the
    // parts for the display name.
    txtOrg->setLocked(true);

    // The five buttons made with this helper start in one row at 1080. ask() then moves cmdHelp,
    // depending on whether the card stands alone or under the list.
    auto pictureButton = [this](const char *name, const char *names, const char *letter, const char *tip, double left,
                                int index = -1) {
        auto *b = AddControl<Forms::CommandButton>(QLatin1String(name), FrameProp, index);
        b->setPicture(AbWindow::picture(names, QString::fromLatin1(letter), 24));
        b->setToolTipText(QString::fromUtf8(tip));
        b->Move(left, 1080, 555, 555);
        return b;
    };
    cmdAddRecord = pictureButton("cmdAddRecord", "contact-new list-add", "+", "Добавить новую персону в Адресную книгу", 4920);
    cmdDeleteRecord = pictureButton("cmdDeleteRecord", "edit-delete list-remove", "x",
                                    "Удалить выделенные персоны из Адресной книги", 5520, 1);
    cmdAddFromVCF = pictureButton("cmdAddFromVCF", "document-import document-open", "i", "Импорт из файла Визитной карточки *.vcf", 6360);
    cmdExportToVCF = pictureButton("cmdExportToVCF", "document-export document-save-as", "e",
                                   "Экспорт в файл Визитной карточки *.vcf", 6960);
    cmdHelp = pictureButton("cmdHelp", "help-browser help-contents", "?", "Помощь", 7800);
    connect(cmdAddRecord, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdAddRecord_Click"), [this] { cmdAddRecord_Click(); }); });
    connect(cmdDeleteRecord, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdDeleteRecord_Click"), [this] { cmdDeleteRecord_Click(); }); });
    connect(cmdHelp, &Forms::CommandButton::Click, this, [this] { cmdHelp_Click(); });
    HelpPages::bindF1(this, [this] { cmdHelp_Click(); });

    // loadWindow() makes the image of the same size as this box, so kPhotoWidth and kPhotoHeight
    // have to serve both.
    ScaledPicture = AddControl<Forms::PictureBox>(QStringLiteral("ScaledPicture"), FrameProp);
    ScaledPicture->Move(8760, 240, kPhotoWidth, kPhotoHeight);
    ScaledPicture->setBorderStyle(1);
    lblPhoto = AddControl<Forms::Label>(QStringLiteral("lblPhoto"), ScaledPicture);
    lblPhoto->setCaption(QStringLiteral("Место для фото"));
    lblPhoto->setAlignment(2);
    // Two lines: the caption wraps in the photo's width.
    lblPhoto->Move(0, (kPhotoHeight - 480) / 2, kPhotoWidth, 480);
    // The bar's arrows move DataPhoto through the person's photos, and each move arrives in the
    // reposition handler below, which paints the new one.
    DataPhotoBar = new Forms::DataBar(FrameProp, QStringLiteral("DataPhoto"));
    DataPhotoBar->Move(8280, 2130, 1980, 300);
    DataPhotoBar->setDataControl(DataPhoto);
    DataPhotoBar->setCaption(QStringLiteral("Нет фото"));
    cmdAddPhoto = AddControl<Forms::CommandButton>(QStringLiteral("cmdAddPhoto"), FrameProp);
    cmdAddPhoto->setCaption(QStringLiteral("+"));
    cmdAddPhoto->setToolTipText(QStringLiteral("Добавить фото"));
    cmdAddPhoto->Move(8760, 2460, 345, 300);
    cmdDeletePhoto = AddControl<Forms::CommandButton>(QStringLiteral("cmdDeletePhoto"), FrameProp);
    cmdDeletePhoto->setCaption(QStringLiteral("x"));
    cmdDeletePhoto->setToolTipText(QStringLiteral("Удалить фото"));
    cmdDeletePhoto->Move(9810, 2460, 345, 300);
    connect(cmdAddPhoto, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdAddPhoto_Click"), [this] { cmdAddPhoto_Click(); }); });
    connect(cmdDeletePhoto, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdDeletePhoto_Click"), [this] { cmdDeletePhoto_Click(); }); });
    connect(DataPhoto, &Dao::DataControl::reposition, this, [this] {
        if (!hasRow(*DataPhoto)) {
            DataPhotoBar->setCaption(QStringLiteral("Нет фото"));
            return;
        }
        // AbsolutePosition() counts from zero, so the first photo, at 0, is captioned with 1.
        DataPhotoBar->setCaption(QStringLiteral("Фото ") + QString::number(DataPhoto->recordset().AbsolutePosition() + 1));
        AddP.loadCurrent(*DataPhoto);
        // The image is reused for all photos. White goes in first so that nothing of the previous
        // photo remains where the new one does not reach.
        m_scaled.fill(Qt::white);
        // A painted photo stands without the box's border.
        ScaledPicture->setBorderStyle(AddP.ScalingPhoto() ? 0 : 1);
        ScaledPicture->setPicture(Forms::Picture(QPixmap::fromImage(m_scaled)));
    });

    for (Forms::TextBox *t : {txtFamily, txtName, txtMiddleName})
        connect(t, &Forms::TextBox::Change, this, [this] {
            // showNames() sets these texts too; without the check every person shown would count
            // as edited and be written back.
            if (!m_loadingNames)
                m_namesDirty = true;
        });
    connect(Combo1, &Forms::ComboBox::Change, this, [this] {
        if (m_loadingNames)
            return;
        m_namesDirty = true;
        // While a person is being loaded or created, the selected item may belong to somebody
        // else, so the list is renamed only when m_busy is off.
        if (!m_busy && hasRow(*DataPersonalFull))
            renameSelected();
    });
    // Choosing a ready variant counts as an edit, just like typing one. The name goes to the list
    // item at once, while the database row waits for storeNames().
    connect(Combo1, &Forms::ComboBox::Click, this, [this] {
        if (m_busy || m_loadingNames)
            return;
        m_namesDirty = true;
        cmdAddRecord->setEnabled(true);
        cmdDeleteRecord->setEnabled(true);
        // Held during the renaming, so that a change of the text arriving meanwhile does not
        // rename the item a second time.
        m_busy = true;
        if (hasRow(*DataPersonal))
            renameSelected();
        m_busy = false;
    });
    // The click on the family name and the opening of the combo box are caught in eventFilter(),
    // which needs the window installed as a filter on both.
    txtFamily->installEventFilter(this);
    Combo1->installEventFilter(this);
}

void frmMain::buildTabs()
{
    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"), FrameProp);
    SSTab1->Move(120, 2160, 8130, 3300);
    SSTab1->setProperty("TabsPerRow", 3);
    const char *tabs[] = {"Служебные", "Домашние", "Проекты"};
    for (int i = 0; i < 3; ++i)
        SSTab1->setTabCaption(i, QString::fromUtf8(tabs[i]));
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int) {
        // In the card mode showListMode() hides the person list, and the focus is then left where
        // it is.
        if (LvwUser->isVisible())
            LvwUser->setFocus();
    });
    auto button = [this](const char *name, QWidget *page, const char *names, const char *letter, double left, double top) {
        auto *b = AddControl<Forms::CommandButton>(QLatin1String(name), page);
        b->setPicture(AbWindow::picture(names, QString::fromLatin1(letter)));
        b->Move(left, top, 375, 345);
        return b;
    };
    auto list = [this](const char *name, QWidget *page, double left, double top, double width, double height) {
        auto *l = AddControl<Forms::ListView>(QLatin1String(name), page);
        l->Move(left, top, width, height);
        l->setView(Forms::ListView::lvwList);
        l->setHideSelection(false);
        return l;
    };
    // Contacts: e-mails, phones and web pages, each with its add, delete and use buttons.
    auto contacts = [&](const char *tabName, QWidget *page, double top, std::initializer_list<const char *> lists,
                        std::initializer_list<const char *> buttons) -> Forms::SSTab * {
        auto *t = AddControl<Forms::SSTab>(QLatin1String(tabName), page);
        // With top at 330 the tabs are 2640 - 330 = 2310 high and each list in them 2040 - 330 =
        // 1710, which leaves 600 for the captions and margins. Both heights shrink together when
        // top grows, so the bottom edge stays in place.
        t->Move(4260, top, 3780, 2640 - top);
        t->setProperty("Style", 1);  // the captions follow the tabs' pictures
        const char *captions[] = {"E-mail", "Телефоны", " WWW"};
        // The names are taken strictly in order: one list and three buttons (add, delete, use) for
        // each tab. For the office page the second tab takes lvwOrgPhones, cmdAddOrgPhone,
        // cmdDeleteOrgPhone and cmdCallOrg. Nothing checks the lengths, so a call must pass
        // exactly three lists and nine buttons.
        auto names = lists.begin();
        auto b = buttons.begin();
        for (int i = 0; i < 3; ++i) {
            t->setTabCaption(i, QString::fromUtf8(captions[i]));
            list(*names++, t->page(i), 60, 60, 3180, 2040 - top);
            const char *use[] = {"mail-send mail-message-new", "call-start phone", "web-browser applications-internet"};
            button(*b++, t->page(i), "list-add", "+", 3300, 60);
            button(*b++, t->page(i), "list-remove", "x", 3300, 450);
            button(*b++, t->page(i), use[i], ">", 3300, 840);
        }
        return t;
    };

    // "Средства связи:" stands above each page's contact tabs.
    auto contactsLabel = [this](const char *name, QWidget *page) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name), page);
        l->setCaption(QStringLiteral("Средства связи:"));
        l->Move(4260, 60, 3780, 255);
    };

    QWidget *office = SSTab1->page(0);
    LvwOrg = list("LvwOrg", office, 60, 60, 3660, 1740);
    LvwOrg->setIcons(ImlSelect);
    LvwOrg->setSmallIcons(ImlSelect);
    button("cmdAddJobTitle", office, "list-add", "+", 3780, 60);
    button("cmdEditJobTitle", office, "document-properties", "e", 3780, 450);
    button("cmdDeleteJobTitle", office, "list-remove", "x", 3780, 840);
    auto *frame2 = AddControl<Forms::Frame>(QStringLiteral("Frame2"), office);
    frame2->Move(60, 1860, 4080, 900);
    contactsLabel("lblOrgContacts", office);
    SSTab3 = contacts("SSTab3", office, kContactsTop, {"lvwEmailOrg", "lvwOrgPhones", "LvwOrgWeb"},
                      {"cmdAddOrgEmail", "cmdDeleteOrgEmail", "cmdOrgLetter", "cmdAddOrgPhone", "cmdDeleteOrgPhone",
                       "cmdCallOrg", "cmdAddOrgWeb", "cmdDeleteOrgWeb", "cmdGoOrgWeb"});

    QWidget *home = SSTab1->page(1);
    auto *lvwHome = list("lvwHome", home, 60, 60, 2460, 780);
    lvwHome->setIcons(ImlHome);
    lvwHome->setSmallIcons(ImlHome);
    button("cmdEditHomeAddress", home, "document-properties", "e", 2580, 60);
    button("cmdBrowseAddress", home, "list-add", "+", 2580, 450);
    button("cmdDeleteHomeAddress", home, "list-remove", "x", 3000, 60);
    auto *frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"), home);
    frame1->Move(60, 900, 4080, 1860);
    // The address boxes are locked and only display; loadWindow() hands them to sAddress. The
    // pointer to a member in each row lets one loop both create the box and store it.
    const struct {
        const char *name, *caption;
        Forms::TextBox **box;
    } address[] = {{"txtPostIndex", "Индекс:", &txtPostIndex},
                   {"txtCountry", "Страна:", &txtCountry},
                   {"txtRegion", "Область, край, респ., АО:", &txtRegion},
                   {"txtCity", "нас. пункт:", &txtCity},
                   {"txtAddrHome", "ул, дом, кв. :", &txtAddrHome}};
    // The rows stand 315 apart: 240, 555, 870, 1185 and 1500. The last box ends at 1785, just
    // inside the frame's height of 1860, so a sixth row would need a taller frame.
    double y = 240;
    for (const auto &a : address) {
        auto *l = AddControl<Forms::Label>(QLatin1String(a.name) + QStringLiteral("Label"), frame1);
        l->setCaption(QString::fromUtf8(a.caption));
        l->Move(120, y + 30, 2520, 255);
        *a.box = AddControl<Forms::TextBox>(QLatin1String(a.name), frame1);
        (*a.box)->Move(2670, y, 1320, 285);
        (*a.box)->setLocked(true);
        y += 315;
    }
    contactsLabel("lblHomeContacts", home);
    SSTab2 = contacts("SSTab2", home, kContactsTop, {"LvwEmail", "lvwHomePhones", "lvwHomeWeb"},
                      {"cmdAdd", "cmdDelete", "cmdLetter", "cmdAddHomePhone", "cmdDeleteHomePhone", "cmdCallHome",
                       "cmdAddHomeWeb", "cmdDeleteHomeWeb", "cmdGoHomeWeb"});
    // contacts() returns only the tab control, so the lists it made are fetched back by name. This
    // works only after both calls of contacts().
    LvwEmail = Controls<Forms::ListView>(QStringLiteral("LvwEmail"));
    lvwHomeWeb = Controls<Forms::ListView>(QStringLiteral("lvwHomeWeb"));
    for (const char *name : {"LvwEmail", "lvwEmailOrg"}) {
        Controls<Forms::ListView>(QLatin1String(name))->setIcons(ImageList1);
        Controls<Forms::ListView>(QLatin1String(name))->setSmallIcons(ImageList1);
    }
    for (const char *name : {"lvwHomePhones", "lvwOrgPhones", "lvwHomeWeb", "LvwOrgWeb"}) {
        Controls<Forms::ListView>(QLatin1String(name))->setIcons(ImlPhones);
        Controls<Forms::ListView>(QLatin1String(name))->setSmallIcons(ImlPhones);
    }

    QWidget *projects = SSTab1->page(2);
    const struct {
        const char *name, *tip;
    } tips[] = {{"cmdEditJobTitle", "Изменить должность"},
                {"cmdAddJobTitle", "Добавить Должность"},
                {"cmdDeleteJobTitle", "Освободить от должности"},
                {"cmdOrgLetter", "Написать письмо"},
                {"cmdAddOrgPhone", "Добавить персональный служебный телефон"},
                {"cmdDeleteOrgPhone", "Удалить персональный служебный телефон"},
                {"cmdAddOrgWeb", "Добавить web-страницу"},
                {"cmdDeleteOrgWeb", "Удалить web-страницу"},
                {"cmdGoOrgWeb", "Посетить страницу"},
                {"cmdEditHomeAddress", "Изменить адрес"},
                {"cmdBrowseAddress", "Выбрать Адрес"},
                {"cmdDeleteHomeAddress", "Удалить Адрес"},
                {"cmdLetter", "Написать письмо"},
                {"cmdAddHomePhone", "Добавить телефон"},
                {"cmdDeleteHomePhone", "Удалить телефон"},
                {"cmdAddHomeWeb", "Добавить web-страницу"},
                {"cmdDeleteHomeWeb", "Удалить web-страницу"},
                {"cmdGoHomeWeb", "Посетить страницу"}};
    // The buttons are found by name, so this loop has to follow the code that builds the office
    // and home pages.
    for (const auto &t : tips)
        Controls<Forms::CommandButton>(QLatin1String(t.name))->setToolTipText(QString::fromUtf8(t.tip));

    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"), projects);
    Toolbar1->Move(60, 60, 1500, 345);
    Toolbar1->setImageList(ImgLBrowse2);
    // ImgLBrowse2 has no picture called InsArcPrj, so that button starts with the one for
    // Projects; showArchiveButton() later switches it. The comparison goes through string_view
    // because comparing two char pointers would compare addresses, not text.
    for (const char *key : {"Add", "Del", "InsArcPrj"})
        Toolbar1->Buttons().Add(0, QString::fromLatin1(key), {}, Forms::Button::tbrDefault,
                                QString::fromLatin1(key == std::string_view("InsArcPrj") ? "Projects" : key));
    LvwProjects = list("LvwProjects", projects, 60, 450, 7920, 2340);
    // list() has set the plain list view; the report view replaces it so that the column header
    // below is shown.
    LvwProjects->setView(Forms::ListView::lvwReport);
    LvwProjects->setMultiSelect(true);
    LvwProjects->setIcons(ImgLBrowse);
    LvwProjects->setSmallIcons(ImgLBrowse);
    LvwProjects->ColumnHeaders().Add(0, {}, QStringLiteral("Проект"), 5400);
}

// Only watches: the event is passed on to the base class in any case. Because a filter runs before
// the control itself, the name variants are already in Combo1 when the press opens its list.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFamily && event->type() == QEvent::MouseButtonRelease)
        guarded(QStringLiteral("txtFamily_Click"), [this] { txtFamily_Click(); });
    else if (watched == Combo1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        guarded(QStringLiteral("Combo1_DropDown"), [this] { Combo1_DropDown(); });
    return Forms::Form::eventFilter(watched, event);
}

void frmMain::fitPhotoBar()
{
    // The navigator's caption box is what its four arrows leave; its font shrinks until the
    // longest caption fits.
    QFont font = FrameProp->font();
    // The four pixels taken off keep the text clear of the box's edges.
    const int room = Forms::DataBar::captionRect(DataPhotoBar->partsRect()).width() - 4;
    // Goes down in half points and stops at 6 even if the text is still too wide, so the loop
    // always ends. A font sized in pixels reports -1 as its point size and is left unchanged.
    while (QFontMetrics(font).horizontalAdvance(QStringLiteral("Нет фото")) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    DataPhotoBar->setFont(font);
}

void frmMain::showEvent(QShowEvent *event)
{
    fitPhotoBar();
    Forms::Form::showEvent(event);
    // The first showing runs the activation also where no window manager activates the window.
    m_activated = false;
    // A zero timer waits until the events already queued are handled. If a real activation came
    // among them, it has set m_activated and the work is not done twice. With the window as
    // context the call is dropped if the window is gone by then.
    QTimer::singleShot(0, this, [this] {
        if (!m_activated && isVisible())
            guarded(QStringLiteral("Form_Activate"), [this] { activateWindow(); });
    });
}

// Each icon is exchanged only if it could be extracted; otherwise the one put in by
// buildControls() stays. The one image variable is reused, so every replace() must follow directly
// on its own successful extraction.
void frmMain::loadIcons()
{
    QImage icon;
    auto library = [&icon](int number, IconSize size) { return ExtractLibraryIcon(number, int(size), icon) && !icon.isNull(); };
    if (library(0, IconSize::Icon32))
        replace(ImlSelect, QStringLiteral("Person"), icon);
    if (library(12, IconSize::Icon16))
        replace(ImgLBrowse, QStringLiteral("NoPrj"), icon);
    if (library(13, IconSize::Icon16))
        replace(ImgLBrowse, QStringLiteral("AllMsg"), icon);
    if (library(1, IconSize::Icon16)) {
        for (Forms::SSTab *t : {SSTab2, SSTab3})
            t->setTabIcon(2, QIcon(QPixmap::fromImage(icon)));
        replace(ImlPhones, QStringLiteral("IE"), icon);
    }
    if (library(6, IconSize::Icon16)) {
        for (Forms::SSTab *t : {SSTab2, SSTab3})
            t->setTabIcon(0, QIcon(QPixmap::fromImage(icon)));
        replace(ImageList1, QStringLiteral("Mail"), icon, 1);
    }
    if (library(5, IconSize::Icon32))
        replace(ImlSelect, QStringLiteral("Employee"), icon);
    cQuenta::instance().setAppPath(AppPath);
    if (cQuenta::instance().Get32bitIcon(1, IconSize::Icon32, icon) && !icon.isNull())
        for (const char *name : {"cmdGoHomeWeb", "cmdGoOrgWeb"})
            Controls<Forms::CommandButton>(QLatin1String(name))->setPicture(Forms::Picture(QPixmap::fromImage(icon)));
}

// Second stage of construction. ask() calls it once the mode, person, project and path are in the
// fields, since they are read here. The order matters: photo helper, look, database, data
// controls, and last dlg, which works with all of them.
void frmMain::loadWindow()
{
    CancelSelect = false;
    // The image and the helper are ready before DataPhoto is bound further down, because the
    // reposition handler paints through both. The helper keeps the image's address, so m_scaled
    // must stay the same object.
    m_scaled = QImage(Forms::Twips::toPixelsX(kPhotoWidth), Forms::Twips::toPixelsY(kPhotoHeight), QImage::Format_RGB32);
    AddP.setDataPhoto(DataPhoto);
    AddP.setPicPhoto(&picPhoto);
    AddP.setScaledPhoto(&m_scaled);
    m_themed = MakeGlimra::themeActive();
    if (m_themed) {
        // The themed look is only decoration. An error ends this block, the controls not yet
        // reached keep their plain look, and loading goes on with the database.
        try {
            loadIcons();
            MakeGlimra &g = MakeGlimra::instance();
            for (Forms::CommandButton *b : {cmdAddRecord, cmdDeleteRecord, cmdHelp})
                g.MakeXPButton(b);
            for (const char *name : kTabButtons)
                g.MakeXPButton(Controls<Forms::CommandButton>(QLatin1String(name)));
            for (Forms::CommandButton *b : {cmdAddFromVCF, cmdExportToVCF})
                g.MakeXPButton(b);
            for (Forms::SSTab *t : {SSTab1, SSTab2, SSTab3})
                g.MakeXPSStab(t);
            for (Forms::Toolbar *t : {tbPrj, Toolbar1})
                g.MakeXPToolbar(t);
            for (const char *name : {"LvwUser", "LvwEmail", "lvwHome", "lvwHomePhones", "lvwHomeWeb", "LvwOrg",
                                     "lvwOrgPhones", "LvwOrgWeb", "lvwEmailOrg", "LvwProjects"})
                g.MakeXPListview(Controls<Forms::ListView>(QLatin1String(name)));
            for (const char *name : {"Frame1", "Frame2"})
                g.MakeXPFrame(Controls<Forms::Frame>(QLatin1String(name)));
            g.MakeXPData(DataPhotoBar, FrameProp);
            // Created only under a theme, so elsewhere m_mirvane may be empty.
            m_mirvane = std::make_unique<Mirvane>();
            for (const char *name : kOwnerDrawnLists)
                m_mirvane->AddListview(Controls<Forms::ListView>(QLatin1String(name)));
        } catch (const Vb::VbError &) {
        }
    }
    // loadIcons() may have exchanged pictures in this list, so the toolbar gets the list again and
    // each button its image by key. Buttons are counted from 1.
    tbPrj->setImageList(ImgLBrowse);
    for (int i = 1; i <= tbPrj->Buttons().Count(); ++i)
        tbPrj->Buttons().Item(i)->setImage(tbPrj->Buttons().Item(i)->Key());
    // GetDatabasePath() takes no argument, so the path shared by the library is set before it is
    // asked.
    LibraryAppPath() = AppPath;
    const QString db = GetDatabasePath();
    // Runs before the tables are bound below, so that the controls open them in their upgraded
    // form.
    UpgradeDatabase(db);
    const std::pair<Dao::DataControl *, const char *> tables[] = {
        {DataOrgFull, "Organizations"}, {DataJobTitles, "JobTitles"}, {DataAddressesOwners, "AddressesOwners"},
        {DataPostAddresses, "PostAddresses"}, {DataResources, "Resources"}, {DataResourcesOwners, "ResourcesOwners"},
        {DataPhoto, "Photo"}, {DataRooms, "Rooms"}};
    for (const auto &[control, table] : tables)
        bind(*control, QString::fromLatin1(table));
    // These controls get the database but no rows yet: what they select depends on the person or
    // the filter. DataHomeEmail, for example, receives its query in showContacts().
    for (Dao::DataControl *c : {DataPersonal, DataPersonalFull, DataProjects, DataHomeEmail, DataEmployee,
                                DataOrganizations, DataHomeWeb}) {
        c->setDatabaseName(db);
        c->setConnect(QStringLiteral("Access"));
    }
    sAddress.DataAddress = DataPostAddresses;
    sAddress.txtAddress = txtAddrHome;
    sAddress.txtCity = txtCity;
    sAddress.txtCountry = txtCountry;
    sAddress.txtPostIndex = txtPostIndex;
    sAddress.txtRegion = txtRegion;
    mnuPopViewList->setChecked(true);
    mnuPopViewPhoto->setChecked(false);
    // dlg owns none of this; it works on the window's own controls and rows through pointers. All
    // of them have to be set before DbInit(), which uses them. Simple values such as rProject and
    // InsArcPrj are copied instead.
    dlg.CancelEdit = false;
    dlg.AppPath = AppPath;
    dlg.DataPersonal = DataPersonal;
    dlg.DataPersonalFull = DataPersonalFull;
    dlg.DataProjects = DataProjects;
    dlg.DataEmail = DataHomeEmail;
    dlg.DataPhoto = DataPhoto;
    // This pointer also marks the window as loaded: activateWindow() does nothing while it is
    // null.
    dlg.LvwUser = LvwUser;
    dlg.tbPrj = tbPrj;
    dlg.txtPrj = txtPrj;
    dlg.mnuPopArc = mnuPopArc;
    dlg.LvwProjects = LvwProjects;
    dlg.ExtractPhoto = false;
    dlg.picPhoto = &picPhoto;
    dlg.ScaledPhoto = &m_scaled;
    dlg.Thumbnails = ImageList2;
    dlg.rProject = rProject;
    dlg.InsArcPrj = InsArcPrj;
    dlg.DbInit(AllPersons);
    // dlg keeps its own copy of the flag and may have changed it, so it is read back, here and
    // after each toolbar command.
    InsArcPrj = dlg.InsArcPrj;
}

// cmdHelp, the names and the tabs are not in the list, as they serve both modes.
void frmMain::showListMode(bool full)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdDeleteRecord, cmdAddRecord, cmdAddFromVCF, LvwUser, txtPrj,
                                                       Label7, tbPrj})
        w->setVisible(full);
}

// Runs whenever the window becomes active, not just once, so it must be repeatable: it reloads
// everything on show. Mode 1 shows the card of Personal_ID alone, any other mode the list with its
// card.
void frmMain::activateWindow()
{
    if (!dlg.LvwUser)
        return;  // not loaded
    // What was typed into the names goes into the person's row before the card is shown again
    // from the database (a window opened from the card hands the activation back).
    storeNames();
    m_activated = true;
    Progressbar1->setVisible(true);
    Progressbar1->setMin(0);
    if (ShowMode == 1) {
        // The row is found first, then the lists that hang on it are refilled, then the names. The
        // caption is set after that, because it reads FullName from the row just found.
        LocateCardPerson();
        DataPersonal_Reposition();
        ShowPersonCard();
        setCaption((hasRow(*DataPersonal) ? fieldStr(*DataPersonal, QStringLiteral("FullName")) : QString())
                   + QStringLiteral(" - Справочные данные"));
        FrameProp->setTag(QString::number(Personal_ID));
        dlg.FillLvwProjects();
        // The person's project decides what the projects tab's archive button does.
        if (LvwProjects->ListItems().Count() > 0)
            LvwProjects_ItemClick(LvwProjects->SelectedItem());
        showListMode(false);
        DataHomeAddresses_Reposition();
        return;
    }
    setCaption(QStringLiteral("Адресная книга"));
    showListMode(true);
    // The saved value is the list's view, with the current view as the default. Zero is lvwIcon,
    // the photo view, and every other value gives the plain list. setListView() also refills the
    // persons, so the lines below work on a filled list.
    setListView(LoadListViewMode(1, LvwUser->View()) != 0);
    dlg.FillLvwProjects();
    showArchiveButton();
    setNameBoxes(LvwUser->ListItems().Count() > 0);
    cmdAddRecord->setEnabled(true);
    // Loads the card for the selected person again, which brings in what another window may have
    // changed meanwhile.
    if (Forms::ListItem *it = LvwUser->SelectedItem())
        LvwUser_ItemClick(it);
}

// The card alone has a fixed shape set by ask(), and a minimized window has no useful size, so
// both are skipped. The order counts: the frame stands on the list's bottom, txtPrj ends where
// tbPrj begins, and the buttons follow the frame.
void frmMain::layout()
{
    if (ShowMode == 1 || WindowState() == Forms::vbMinimized)
        return;
    const double W = ScaleWidth(), H = ScaleHeight();
    // A window pulled very small gives negative sizes; such a step is left out and the control
    // keeps its last value.
    auto step = [](double value, const std::function<void(double)> &set) {
        if (value >= 0)
            set(value);
    };
    step(H - FrameProp->Height() - 30 - LvwUser->Top(), [this](double v) { LvwUser->setHeight(v); });
    step(W - LvwUser->Left() - 60, [this](double v) { LvwUser->setWidth(v); });
    // At the opening width of 11220 this gives (11220 - 10305 - 735 - 120) / 2 = 30 for the frame,
    // and cmdOK then stands at 30 + 10305 + 60 = 10395.
    step((W - FrameProp->Width() - cmdOK->Width() - 120) / 2, [this](double v) { FrameProp->setLeft(v); });
    step(W - tbPrj->Width() - 60, [this](double v) { tbPrj->setLeft(v); });
    step(tbPrj->Left() - txtPrj->Left() - 60, [this](double v) { txtPrj->setWidth(v); });
    FrameProp->setTop(LvwUser->Top() + LvwUser->Height());
    // Keeps the window wide enough for the card. W is the inner width and Width() the outer one,
    // so their difference, the border, is added. With W at 10000 and Width() at 10120 the new
    // width is 10305 + 60 + 120 = 10485.
    if (FrameProp->Width() + 60 > W)
        setWidth(FrameProp->Width() + 60 + (Width() - W));
    cmdOK->setTop(FrameProp->Top() + 90);
    cmdOK->setLeft(FrameProp->Left() + FrameProp->Width() + 60);
    cmdCancel->setLeft(cmdOK->Left());
    cmdCancel->setTop(cmdOK->Top() + cmdOK->Height() + 480);
}

// Leaves the cancel argument alone, so it never refuses the closing. It saves the names, releases
// the database and hides the window; for the full window it also compacts the file.
void frmMain::closeWindow(int &)
{
    // Saving must come before the data controls are emptied, as it needs the person's row. A
    // failed save does not keep the window open.
    try {
        storeNames();
    } catch (const Vb::VbError &) {
    }
    AllPersons = false;
    // Compaction needs the file to itself, so every data control of the window lets go of it
    // first. Each has its own try, so that one failure does not leave the remaining ones bound.
    for (Dao::DataControl *c : findChildren<Dao::DataControl *>(Qt::FindDirectChildrenOnly)) {
        try {
            c->setRecordSource(QString());
            unbind(*c);
        } catch (const Vb::VbError &) {
        }
    }
    if (ShowMode == 0) {
        // The shared path is set again because it belongs to the whole library and another window
        // may have assigned it since loading.
        LibraryAppPath() = AppPath;
        // Hidden before the compaction, so the card with its emptied rows does not stay on the
        // screen while that runs.
        Hide();
        try {
            CompactAddressDatabase();
        } catch (const Vb::VbError &) {
        }
    } else {
        setCaption(QStringLiteral("Адресная книга"));
        Hide();
    }
    ShowMode = 0;
}

// --- The person list and its filter --------------------------------------------------------

bool frmMain::IsInsArcPrj() const { return dlg.IsInsArcPrj(); }

void frmMain::tbPrj_ButtonClick(const QString &key)
{
    // Names are written before the filter changes, while the rows they belong to are still at
    // hand.
    storeNames();
    dlg.ReleaseOtherFilters(key);
    dlg.tbPrj_ButtonClick(key);
    InsArcPrj = dlg.InsArcPrj;
    ShowFilterButtons();
    dlg.FillLvwProjects();
    // With nobody left to click, the card is refreshed directly: the boxes are disabled, the tabs
    // are refilled for whatever DataPersonal holds, person 0 if it has no row, and the names are
    // shown again.
    if (LvwUser->ListItems().Count() == 0) {
        setNameBoxes(false);
        DataPersonal_Reposition();
        showNames();
        return;
    }
    setNameBoxes(true);
    // If the flag were still on, DataPersonal_Reposition() under the click below would refresh
    // only the photo and leave the previous person's contacts.
    m_busy = false;
    if (Forms::ListItem *it = LvwUser->SelectedItem())
        LvwUser_ItemClick(it);
    ShowPersonPhoto();
}

void frmMain::ShowFilterButtons()
{
    // A filter mode other than these three gives null, and then no button is pressed here.
    const char *pressed = AbFilterMode() == AddrFiltr::AllPersons ? "AllMsg"
                          : AbFilterMode() == AddrFiltr::NoPrj    ? "NoPrj"
                          : AbFilterMode() == AddrFiltr::CurPrj   ? "CurPrj"
                                                                  : nullptr;
    if (pressed)
        tbPrj->Buttons().Item(QLatin1String(pressed))->setValue(Forms::Button::tbrPressed);
    showArchiveButton();
}

void frmMain::showArchiveButton()
{
    Forms::Button *arc = Toolbar1->Buttons().Item(QStringLiteral("InsArcPrj"));
    arc->setImage(InsArcPrj ? QStringLiteral("ArcProjects") : QStringLiteral("Projects"));
    arc->setToolTipText(InsArcPrj ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив"));
}

// The central step for showing a person: save the old names, let dlg move the rows, refill the
// lists, then the names. It is also called directly after refills, so a null item, meaning no
// selection, is simply ignored.
void frmMain::LvwUser_ItemClick(Forms::ListItem *item)
{
    if (!item)
        return;
    // Has to precede the call of dlg, which moves the rows. storeNames() goes by m_namesOf, so it
    // still writes to the person shown before, not to the one clicked.
    storeNames();
    setNameBoxes(true);
    Progressbar1->setValue(0);
    dlg.LvwUser_ItemClick(item);
    DataPersonal_Reposition();
    // If the row is not there, the item's Tag serves instead; it holds the same number that
    // AddRecord() looks for.
    Personal_ID = hasRow(*DataPersonal) ? fieldLng(*DataPersonal, QStringLiteral("Personal ID")) : item->Tag().toInt();
    FrameProp->setTag(QString::number(Personal_ID));
    ShowPersonCard();
}

void frmMain::ShowPersonCard()
{
    // The names come from DataPersonalFull, which keeps a position of its own apart from
    // DataPersonal, so it is moved to Personal_ID here. The test for rows comes first, since
    // MoveFirst() on an empty recordset is an error.
    if (AbWindow::anyRow(*DataPersonalFull)) {
        Dao::Recordset &full = DataPersonalFull->recordset();
        full.MoveFirst();
        full.FindFirst(QStringLiteral("[Personal ID]=") + QString::number(Personal_ID));
    }
    showNames();
    dlg.FillLvwProjects();
    showContacts(Personal_ID);
    // The card is complete, so later moves of the row do the full refill again.
    m_busy = false;
}

void frmMain::showContacts(qint32 person)
{
    DataHomeEmail->setDatabaseName(GetDatabasePath());
    DataHomeEmail->setRecordSource(EmailsOfOwnerSql(person, oPersonal_ID));
    DataHomeEmail->Refresh();
    fill(LvwEmail, *DataHomeEmail, &FillEmailList);
    bind(*DataOrganizations, JobsOfPersonSql(person));
    AbList jobs;
    if (AbWindow::anyRow(*DataOrganizations))
        FillPersonJobsList(*DataOrganizations, *DataOrgFull, jobs);
    AbWindow::show(jobs, LvwOrg);
    // Treats the selected job as clicked, so that what depends on the job follows the new person.
    if (LvwOrg->ListItems().Count() > 0)
        LvwOrg_ItemClick(LvwOrg->SelectedItem());
}

// The index counts from 1, and 0 stands for no selection. False tells the caller that the place no
// longer exists, for example 5 after a refill that left four persons.
bool frmMain::SelectPersonItem(int index)
{
    if (index <= 0 || index > LvwUser->ListItems().Count())
        return false;
    // The list allows several marks, and an old one left on would be included in the next
    // deletion.
    for (int i = 1; i <= LvwUser->ListItems().Count(); ++i)
        LvwUser->ListItems().Item(i)->setSelected(false);
    Forms::ListItem *it = LvwUser->ListItems().Item(index);
    LvwUser->setSelectedItem(it);
    it->setSelected(true);
    it->EnsureVisible();
    LvwUser_ItemClick(it);
    return true;
}

void frmMain::setListView(bool list)
{
    storeNames();
    mnuPopViewList->setChecked(list);
    mnuPopViewPhoto->setChecked(!list);
    // Remembered as a place in the list, because the refill replaces the items and a pointer to
    // the old one would not survive.
    const int position = LvwUser->SelectedItem() ? LvwUser->SelectedItem()->Index() : 0;
    LvwUser->setView(list ? Forms::ListView::lvwList : Forms::ListView::lvwIcon);
    // Set before ReFill(), so that the items are already built for the new view.
    dlg.ExtractPhoto = !list;
    dlg.ReFill();
    // If the place is gone, the item the list itself has selected is loaded; with none at all only
    // the dependent lists and the photo are refreshed.
    if (!SelectPersonItem(position)) {
        if (Forms::ListItem *it = LvwUser->SelectedItem())
            LvwUser_ItemClick(it);
        else
            DataPersonal_Reposition();
    }
    // Saved under the number 1, the same one activateWindow() loads from.
    SaveListViewMode(1, LvwUser->View());
}

void frmMain::popup(int button, double x, double y)
{
    // Beside the items only the choice of view makes sense, so the commands for a person are
    // hidden there. The two photo commands copy the state of their buttons, so deletion is offered
    // only where cmdDeletePhoto is enabled.
    const bool overItem = LvwUser->HitTest(x, y) != nullptr;
    for (const char *name : {"mnuPopAddPrj", "mnuPopArc", "mnuPopNoSort", "lineF", "mnuPopAddPhoto", "mnuPopDeletePhoto",
                             "Line1"})
        Menus(QLatin1String(name))->setVisible(overItem);
    Menus(QStringLiteral("mnuPopAddPhoto"))->setEnabled(cmdAddPhoto->isEnabled());
    Menus(QStringLiteral("mnuPopDeletePhoto"))->setEnabled(cmdDeletePhoto->isEnabled());
    if (button == Forms::vbRightButton)
        PopupMenu(mnuPop);
}

// --- The card ------------------------------------------------------------------------------

void frmMain::setNameBoxes(bool enabled)
{
    // Combo1 is not switched here, so it stays usable in both states.
    for (QWidget *w : std::initializer_list<QWidget *>{txtFamily, txtName, txtMiddleName, txtOrg})
        w->setEnabled(enabled);
}

void frmMain::showNames()
{
    const bool row = hasRow(*DataPersonalFull);
    // Setting the texts raises the same change signals as typing. The flag makes those handlers
    // ignore them, so nothing is marked as edited and no list item is renamed.
    m_loadingNames = true;
    // The columns are not named like the boxes: txtFamily is kept in FirstName, txtName in
    // MiddleName and txtMiddleName in SurName. storeNames() writes the same pairs, so a change
    // here has to be made there as well.
    txtFamily->setText(row ? fieldStr(*DataPersonalFull, QStringLiteral("FirstName")) : QString());
    txtName->setText(row ? fieldStr(*DataPersonalFull, QStringLiteral("MiddleName")) : QString());
    txtMiddleName->setText(row ? fieldStr(*DataPersonalFull, QStringLiteral("SurName")) : QString());
    Combo1->setText(row ? fieldStr(*DataPersonalFull, QStringLiteral("FullName")) : QString());
    m_loadingNames = false;
    m_namesDirty = false;
    // Remembers whose names are in the boxes, since the row may have moved on by the time they are
    // saved. Zero means nobody, and storeNames() then writes nothing.
    m_namesOf = row ? fieldLng(*DataPersonalFull, QStringLiteral("Personal ID")) : 0;
}

// Cheap to call anywhere: without an edit it returns at once. Otherwise it writes the boxes into
// the row of m_namesOf, wherever the recordset stands now.
void frmMain::storeNames()
{
    if (!m_namesDirty)
        return;
    // Cleared before the work, so that a call arriving from within the save returns immediately.
    m_namesDirty = false;
    if (!m_namesOf || !hasRow(*DataPersonalFull))
        return;
    Dao::Recordset &rs = DataPersonalFull->recordset();
    // The row has moved since the names were shown, so the right one is searched. If that person
    // is gone, the edit is dropped rather than written into another person's row.
    if (fieldLng(*DataPersonalFull, QStringLiteral("Personal ID")) != m_namesOf) {
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Personal ID]=") + QString::number(m_namesOf));
        if (rs.NoMatch())
            return;
    }
    settle(rs);
    // Values can be set only between Edit() and Update(), and it is Update() that stores them.
    rs.Edit();
    rs.setValue(QStringLiteral("FirstName"), NullConv::strConvNull(txtFamily->text()));
    rs.setValue(QStringLiteral("MiddleName"), NullConv::strConvNull(txtName->text()));
    rs.setValue(QStringLiteral("SurName"), NullConv::strConvNull(txtMiddleName->text()));
    rs.setValue(QStringLiteral("FullName"), NullConv::strConvNull(Combo1->Text()));
    rs.Update();
}

// Changes just the text in the list; the database gets the name from storeNames(). The column
// width is measured again, since the new name may be longer.
void frmMain::renameSelected()
{
    if (Forms::ListItem *it = LvwUser->SelectedItem()) {
        it->setText(Combo1->Text());
        Lvwscroll::instance().SetMaxColWidth(LvwUser);
    }
}

// Offers display names made from the current boxes and keeps the one already there. AddRecord()
// uses it as well as the opening of the combo box.
void frmMain::fillNameVariants()
{
    const QString kept = Combo1->Text();
    const QStringList variants = FillDisplayNameVariants(txtFamily->text(), txtName->text(), txtMiddleName->text(), kept,
                                                         txtOrg->text());
    // The old value is put back instead of false, because a caller may be in the middle of
    // loading. Without the flag, emptying and refilling the box would count as an edit of the
    // name.
    const bool loading = m_loadingNames;
    m_loadingNames = true;
    Combo1->Clear();
    for (const QString &v : variants)
        Combo1->AddItem(v);
    Combo1->setText(kept);
    m_loadingNames = loading;
}

// Built anew at each opening, so the variants follow names typed a moment ago and not yet saved.
void frmMain::Combo1_DropDown() { fillNameVariants(); }

// In an empty address book a click on the family name creates the first person, so there is a row
// to type into.
void frmMain::txtFamily_Click()
{
    if (!AbWindow::anyRow(*DataPersonalFull) || DataPersonalFull->recordset().RecordCount() == 0)
        cmdAddRecord_Click();
}

// Refills what hangs on the current row of DataPersonal: jobs, e-mails, web pages, home addresses
// and photo. The names are not among them; showNames() reads those from DataPersonalFull.
void frmMain::DataPersonal_Reposition()
{
    // While a refill or the creation of a person is running, a nested call renews only the photo.
    // This keeps the refills from starting one another.
    if (m_busy) {
        ShowPersonPhoto();
        return;
    }
    m_busy = true;
    // Zero stands for no person. The queries below are still run with it, so the lists are
    // refreshed for an empty filter too.
    const qint32 person = hasRow(*DataPersonal) ? fieldLng(*DataPersonal, QStringLiteral("Personal ID")) : 0;
    FrameProp->setTag(QString::number(person));
    bind(*DataEmployee, EmployeesOfPersonSql(person));
    DataHomeEmail->setRecordSource(EmailsOfOwnerSql(person, oPersonal_ID));
    DataHomeEmail->Refresh();
    bind(*DataOrganizations, JobsOfPersonSql(person));
    AbList jobs;
    if (AbWindow::anyRow(*DataOrganizations))
        FillPersonJobsList(*DataOrganizations, *DataOrgFull, jobs);
    AbWindow::show(jobs, LvwOrg);
    bind(*DataHomeWeb, PersonWebPagesSql(person));
    fill(lvwHomeWeb, *DataHomeWeb, &FillWebPageList);
    FillHomeAddresses();
    ShowPersonPhoto();
    m_busy = false;
    fill(LvwEmail, *DataHomeEmail, &FillEmailList);
    if (LvwEmail->ListItems().Count() > 0)
        LvwEmail_ItemClick();
}

// Starts from an empty white image, then covers three cases: no person, a person without photos,
// and a person with a photo. Every way out puts the mouse pointer back to 0.
void frmMain::ShowPersonPhoto()
{
    setMousePointer(11);
    m_scaled.fill(Qt::white);
    ScaledPicture->setPicture(Forms::Picture());
    if (!hasRow(*DataPersonal)) {
        ScaledPicture->setBorderStyle(1);
        lblPhoto->setVisible(true);
        DataPhoto->setRecordSource(QString());
        DataPhoto->Refresh();
        DataPhotoBar->setCaption(QStringLiteral("Нет фото"));
        cmdDeletePhoto->setEnabled(false);
        setMousePointer(0);
        return;
    }
    DataPhoto->setRecordSource(dbPhoto::PhotoOfPersonSql(fieldLng(*DataPersonal, QStringLiteral("Personal ID"))));
    DataPhoto->Refresh();
    ScaledPicture->setBorderStyle(1);
    if (!hasRow(*DataPhoto)) {
        cmdDeletePhoto->setEnabled(false);
        lblPhoto->setVisible(true);
    } else {
        // The result tells whether something was really painted. If not, the border and the label
        // for the empty place stay, though a photo row exists.
        const bool painted = AddP.ScalingPhoto();
        ScaledPicture->setBorderStyle(painted ? 0 : 1);
        lblPhoto->setVisible(!painted);
        // Depends on the row, not on the painting, so a photo that cannot be drawn can still be
        // deleted.
        cmdDeletePhoto->setEnabled(true);
    }
    lblPhoto->update();
    setMousePointer(0);
}

// Puts DataPersonal on Personal_ID for the card, where no click on the list does it. Without rows
// it does nothing.
void frmMain::LocateCardPerson()
{
    if (!AbWindow::anyRow(*DataPersonal))
        return;
    Dao::Recordset &rs = DataPersonal->recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[Personal ID]=") + QString::number(Personal_ID));
}

void frmMain::cmdAddRecord_Click()
{
    // Under the filter for unsorted persons the new one gets no project, and therefore belongs to
    // that same filter. Otherwise it joins the filter's project, in the archive if the archive is
    // being shown.
    const bool none = tbPrj->Buttons().Item(QStringLiteral("NoPrj"))->Value() == Forms::Button::tbrPressed;
    AddRecord(none ? QString() : AbFilterProject(), IsInsArcPrj());
}

// Creates an empty row, links it to the project if one is given, refills the list, selects the new
// person and puts the cursor into the family name. ask() calls it before the first showing, the
// button at any later time.
void frmMain::AddRecord(const QString &project, bool inArchive)
{
    storeNames();
    if (ShowMode == 1) {
        setLeft((Forms::Screen::Width() - Width()) / 2);
        setTop((Forms::Screen::Height() - Height()) / 2);
    }
    dlg.ReFill();
    setNameBoxes(true);
    // Holds off the full refills while the tables are changing; a move of the row in between
    // renews at most the photo.
    m_busy = true;
    Dao::Recordset &full = DataPersonalFull->recordset();
    settle(full);
    full.AddNew();
    full.Update();
    // After Update() the recordset still stands on the row it had before AddNew(). The bookmark of
    // the last change leads to the new row, whose number can then be read.
    full.setBookmark(full.LastModified());
    // Read before the Refresh() below, which reopens the rows and loses this position.
    Personal_ID = fieldLng(*DataPersonalFull, QStringLiteral("Personal ID"));
    DataPersonalFull->Refresh();
    if (!project.isEmpty()) {
        Lomdex::addProjectLink(DataProjects->recordset(), Personal_ID, oPersonal_ID, project, inArchive);
        // Reopens the project links, so that the refill of the list sees the one just added.
        DataProjects->Refresh();
    } else if (ShowMode == 1) {
        // The card alone needs just this person, so DataPersonal is narrowed to the new row.
        DataPersonal->setRecordSource(QStringLiteral("Select ") + TableFieldList(QStringLiteral("PersonalData"), GetDatabasePath())
                                      + QStringLiteral(" from PersonalData ") + QStringLiteral(" Where PersonalData.[Personal ID]=")
                                      + QString::number(Personal_ID) + QStringLiteral(";"));
    }
    m_busy = false;
    DataPersonal->Refresh();
    dlg.ReFill();
    // The new person is the one selected.
    const qint32 added = Personal_ID;
    for (int i = 1; i <= LvwUser->ListItems().Count(); ++i)
        if (LvwUser->ListItems().Item(i)->Tag().toInt() == added) {
            SelectPersonItem(i);
            break;
        }
    // SelectPersonItem() sets Personal_ID through the click handler, and if the filter hides the
    // new person no item is found at all. The number is therefore put back, and the card is loaded
    // for it in either case.
    Personal_ID = added;
    LocateCardPerson();
    DataPersonal_Reposition();
    ShowPersonCard();
    // A new person has no job yet, so the organization of the previous one must not get into the
    // name variants built next.
    txtOrg->setText(QString());
    fillNameVariants();
    txtFamily->setFocus();
}

void frmMain::cmdDeleteRecord_Click()
{
    storeNames();
    if (!AbWindow::anyRow(*DataPersonal) || DataPersonal->recordset().RecordCount() == 0)
        return;
    const int count = LvwUser->ListItems().Count();
    // The numbers are collected before anything is deleted, so the loop below does not depend on
    // the marks in the list. Unmarked items go in as 0 to keep the places aligned.
    QList<qint32> chosen;
    for (int i = count; i >= 1; --i)
        chosen << (LvwUser->ListItems().Item(i)->Selected() ? LvwUser->ListItems().Item(i)->Tag().toInt() : 0);
    Progressbar1->setMax(count);
    Progressbar1->setVisible(true);
    for (int i = count; i >= 1; --i) {
        // The numbers were gathered from the last item to the first, hence count - i: of three
        // items, item 3 is at 0, item 2 at 1 and item 1 at 2. A zero, meaning not marked, skips
        // the item.
        if (const qint32 person = chosen.at(count - i)) {
            Dao::Recordset &full = DataPersonalFull->recordset();
            // Asked again for each person, as the deletion before may have taken the last row.
            if (AbWindow::anyRow(*DataPersonalFull)) {
                full.MoveFirst();
                full.FindFirst(QStringLiteral("[Personal ID]=") + QString::number(person));
                if (!full.NoMatch())
                    DeletePersonRecord(person, *DataPersonalFull, *DataHomeEmail, *DataProjects, *DataPhoto);
            }
        }
        Progressbar1->setValue(count - i);
    }
    // The deletion worked through these shared controls, so DataProjects and, further down,
    // DataHomeEmail are set to their whole tables and reopened before the list is refilled.
    DataProjects->setRecordSource(QStringLiteral("Projects"));
    DataProjects->Refresh();
    Progressbar1->setValue(0);
    DataPersonalFull->Refresh();
    DataPersonal->Refresh();
    DataHomeEmail->setRecordSource(QStringLiteral("Resources"));
    DataHomeEmail->Refresh();
    dlg.ReFill();
    if (!hasRow(*DataPersonal))
        Combo1->Clear();
    // The same treatment as for an empty filter in tbPrj_ButtonClick(): boxes off, tabs and names
    // refreshed without a click.
    if (LvwUser->ListItems().Count() == 0) {
        setNameBoxes(false);
        DataPersonal_Reposition();
        showNames();
        return;
    }
    setNameBoxes(true);
    if (Forms::ListItem *it = LvwUser->SelectedItem())
        LvwUser_ItemClick(it);
}

void frmMain::cmdAddPhoto_Click()
{
    // Both controls must stand on a row: the number is taken from DataPersonal, and the card shows
    // DataPersonalFull.
    if (!hasRow(*DataPersonalFull) || !hasRow(*DataPersonal))
        return;
    const qint32 person = fieldLng(*DataPersonal, QStringLiteral("Personal ID"));
    AddP.setDataPhoto(DataPhoto);
    AddP.setPicPhoto(&picPhoto);
    AddP.AddPhoto(person);
    DataPersonal_Reposition();
    if (ShowMode == 1) {
        ShowPersonCard();
    } else {
        // In the photo view the list shows the pictures itself, so it has to be rebuilt; the place
        // is kept and selected again. The plain list needs no rebuilding.
        if (LvwUser->View() == Forms::ListView::lvwIcon) {
            const int position = LvwUser->SelectedItem() ? LvwUser->SelectedItem()->Index() : 0;
            dlg.ReFill();
            SelectPersonItem(position);
        }
        if (Forms::ListItem *it = LvwUser->SelectedItem())
            LvwUser_ItemClick(it);
    }
    SSTab1->setFocus();
}

void frmMain::cmdDeletePhoto_Click()
{
    setMousePointer(11);
    AddP.setDataPhoto(DataPhoto);
    // Deletes the photo DataPhoto stands on, the one shown in the card. The refills below then
    // bring up what is left.
    AddP.DeletePhoto();
    SSTab1->setFocus();
    if (ShowMode == 1) {
        DataPersonal_Reposition();
        ShowPersonCard();
    } else {
        if (LvwUser->View() == Forms::ListView::lvwIcon) {
            const int position = LvwUser->SelectedItem() ? LvwUser->SelectedItem()->Index() : 0;
            dlg.ReFill();
            SelectPersonItem(position);
        } else {
            DataPersonal_Reposition();
        }
        if (Forms::ListItem *it = LvwUser->SelectedItem())
            LvwUser_ItemClick(it);
    }
    setMousePointer(0);
}

// --- OK, Cancel, help ----------------------------------------------------------------------

void frmMain::cmdOK_Click()
{
    // Personal_ID keeps the chosen person and ask() returns it. Unloading leads through
    // closeWindow(), which saves the names.
    CancelSelect = false;
    Forms::Unload(this);
}

void frmMain::cmdCancel_Click()
{
    CancelSelect = true;
    // Only the choice is given up. Typed names are still saved by closeWindow(), because
    // storeNames() goes by m_namesOf and not by this number.
    Personal_ID = 0;
    Forms::Unload(this);
}

void frmMain::cmdHelp_Click()
{
    SSTab1->setFocus();
    // The card alone and the full window have a page each.
    const QString topic = ShowMode == 1 ? QStringLiteral("Card.htm") : QStringLiteral("index.htm");
    const QString app = WinPath::toNative(AppPath);
    // An empty address means there is no such page; the message then names the folder where the
    // book was expected.
    if (HelpPages::topicAddress(app, QStringLiteral("Lomdex"), topic).isEmpty())
        Lomdex::MsgBox(QStringLiteral("Файл справки \n") + WinPath::fromNative(HelpPages::bookFolder(app, QStringLiteral("Lomdex"))) +
                          QStringLiteral("\nне найден"),
                       Boxes::vbExclamation);
    else
        HelpPages::Show(AppPath, QStringLiteral("Lomdex"), topic);
}

// Adds the library and class to the name of the place, so the handlers pass just their own name.
void frmMain::guarded(const QString &where, const std::function<void()> &command)
{
    AbWindow::guarded(QStringLiteral("LOMDEX.Dll: frmMain.") + where, command);
}

// Opens the window and returns only after it is closed. Arguments and answer travel as maps, and
// an argument left out becomes zero, false or empty, except AppPath, which falls back to the
// library's path. The window is local to this call, so the answer is copied out before it is
// destroyed.
QVariantMap frmMain::ask(const QVariantMap &arguments)
{
    frmMain window(QApplication::activeWindow());
    window.ShowMode = arguments.value(QStringLiteral("ShowMode")).toInt();
    window.Personal_ID = arguments.value(QStringLiteral("Personal_ID")).toInt();
    window.Employee_ID = arguments.value(QStringLiteral("Employee_ID")).toInt();
    window.rProject = arguments.value(QStringLiteral("rProject")).toString();
    window.InsArcPrj = arguments.value(QStringLiteral("InsArcPrj")).toBool();
    window.AppPath = arguments.value(QStringLiteral("AppPath"), LibraryAppPath()).toString();
    window.AllPersons = arguments.value(QStringLiteral("AllPersons")).toBool();
    const bool card = window.ShowMode == 1;
    try {
        window.loadWindow();
        // The shape for the mode: the card under the list, or the card alone.
        if (card) {
            window.FrameProp->setTop(0);
            // The height is that of the frame alone, 5565, because nothing stands above it in this
            // mode.
            window.setClientSize(kClientWidth, window.FrameProp->Height());
            window.cmdHelp->setTop(window.cmdAddRecord->Top());
        } else {
            window.FrameProp->setTop(window.LvwUser->Top() + window.LvwUser->Height());
            // The list ends at 420 + 2445 = 2865, and with the frame's 5565 the inner height
            // becomes 8430.
            window.setClientSize(kClientWidth, window.FrameProp->Top() + window.FrameProp->Height());
            // Puts the help button directly under the delete button: 1080 + 555 - 15 = 1620. The
            // 15 lets their borders overlap.
            window.cmdHelp->setTop(window.cmdDeleteRecord->Top() + window.cmdDeleteRecord->Height() - 15);
        }
        // Checked for presence, since 0 is a valid tab and could not be told from a missing value.
        if (arguments.contains(QStringLiteral("Tab")))
            window.SSTab1->setTab(arguments.value(QStringLiteral("Tab")).toInt());
        if (arguments.value(QStringLiteral("AddRecord")).toBool())
            window.AddRecord(window.rProject, window.InsArcPrj);
    } catch (const Vb::VbError &e) {
        // A window that failed to load is never shown, and the caller gets the same answer as
        // after Cancel.
        NullConv::msgError(e, QStringLiteral("LOMDEX.Dll: frmMain.Form_Load"));
        return {{QStringLiteral("CancelSelect"), true}, {QStringLiteral("Personal_ID"), 0}};
    }
    // A modeless window gets no input while a modal one is open, so the modal way is also taken
    // when one is already up.
    const bool modal = arguments.value(QStringLiteral("Modal")).toBool() || QApplication::activeModalWidget();
    if (modal) {
        window.Show(Forms::vbModal);
    } else {
        // Modeless, and the caller waits until it is closed.
        window.Show(Forms::vbModeless);
        QEventLoop wait;
        connect(&window, &Forms::Form::hidden, &wait, &QEventLoop::quit);
        // If the window was closed during Show(), its signal has already passed and the loop would
        // wait forever. When the signal does come, the loop ends only after closeWindow() has
        // returned, so the compaction is finished by then.
        if (window.isVisible())
            wait.exec();
    }
    return {{QStringLiteral("CancelSelect"), window.CancelSelect}, {QStringLiteral("Personal_ID"), window.Personal_ID}};
}

// Makes ask() reachable by the window's name, so callers can open it without including this class.
void frmMain::registerDialog()
{
    Boxes::registerDialog(QStringLiteral("frmMain"), &frmMain::ask);
}
