/*
 * Runs the mail program's main window: it builds the toolbars and the three child panes (folder
 * tree, letter list, letter view) and turns button keys into commands on a shared Perivo object.
 * The project filter lives in prjfiltr, CurPrjPath, the text box and the pictures of the project
 * toolbar; a command changes these and then refills the list by clicking the selected folder
 * again. The list and the view meet in Data1, whose current record is the letter that commands act
 * on. Sending and receiving run inside a counter, so that closing the window during a run puts off
 * the teardown until the run returns. Loading corrects the databases before the panes read them,
 * and the teardown drops the users of the database before it is compacted.
 */
#include "Email/MDIForm1.h"
#include "Email/MDIForm1Split.h"
#include "Email/MDIForm1Menus.h"

#include "Lomdex/cAddressbook.h"
#include "Perivo/AntivirusLogic.h"
#include "Email/EmailClose.h"
#include "Email/LetterSaveLogic.h"
#include "Perivo/windows/frmLetter2.h"
#include "Email/frmFolders.h"
#include "Email/frmList.h"
#include "Email/frmSelectMailFolder.h"
#include "Email/frmSortOk.h"
#include "Email/frmText.h"
#include "Email/core/LetterImport.h"
#include "Email/core/MailReceiveRun.h"
#include "Email/core/MailSendRun.h"
#include "Email/core/MailSocketEvents.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailSettings.h"
#include "Email/core/SortRun.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/Animation.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Process/Process.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/IconExtract.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cPath.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QEventLoop>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

namespace Email {

// Goes through the icon lookup with a size of 16, so toolbar, menu and status pictures share one
// size. The names are read as Latin-1, the fallback is a QString and may hold other letters.
Forms::Picture themePicture(const char *names, const QString &fallback)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), fallback, 16)));
}

// Puts the antivirus program's own icon in place of the themed one. The path comes from the mail
// settings; with an empty path, no "AVP" entry in the list or no usable icon, the list keeps the
// picture it has.
void useAntivirusIcon(Forms::ImageList &images)
{
    QString path, keys;
    MailSettings::ReadAntivirusSettings(path, keys);
    const int at = images.IndexOf(QStringLiteral("AVP"));
    QImage icon;
    // The icon is extracted before anything is removed, so a failure here cannot leave the list
    // without its "AVP" entry. List positions count from 1, hence the test for less than 1.
    if (path.isEmpty() || at < 1 || !cQuenta::instance().Icon_Extract2(path, icon, IconSize::Icon16) || icon.isNull())
        return;
    // Removed and added at the same position, so the pictures after it keep their numbers for
    // users that go by index.
    images.Remove(at);
    images.Add(at, QStringLiteral("AVP"), Forms::Picture(QPixmap::fromImage(icon)));
}

namespace {

// One row of the main toolbar's table. The pointers refer to string literals. The tip is read as
// UTF-8, the other texts as Latin-1, so Russian text belongs in the tip and not in a key.
struct ToolButtonSpec {
    const char *key;
    const char *tip;
    // Key of the picture in ImageList1. It may differ from the button's key: button "NewPack"
    // shows picture "Pack", and "avp" shows "AVP".
    const char *image;
    const char *icons;  // theme names, the first present is taken
    bool dropdown;
};

// Key of the button whose picture is also its state: a click hands the present picture to
// switchConnection and shows the one that comes back.
const QString kConnection = QStringLiteral("Connection");

// A letter's text as it is printed: every line indented by one tab.
QString printedText(const QString &text)
{
    // The pair "\r\n" stands first in the pattern, so a Windows line end counts as one break and
    // not as two. "a\r\nb" becomes "\ta\n\tb"; an empty text becomes a single tab.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return u'\t' + text.split(lineBreak).join(QStringLiteral("\n\t"));
}

} // namespace

// --- About window ------------------------------------------------------------------------------

frmAbout::frmAbout(QWidget *owner) : Forms::Form(QStringLiteral("frmAbout"), owner)
{
    setCaption(QStringLiteral("О программе"));
    setClientSize(5730, 2400);
    setFixedDialog(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    picIcon = AddControl<Forms::PictureBox>(QStringLiteral("picIcon"));
    picIcon->Move(240, 240, 540, 540);
    picIcon->setPicture(Forms::Picture(QIcon(QStringLiteral(":/icons/email.png")), QSize(32, 32)));
    lblTitle = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    lblTitle->Move(1050, 120, 4500, 330);
    lblVersion = AddControl<Forms::Label>(QStringLiteral("lblVersion"));
    lblVersion->Move(1050, 480, 4500, 250);
    lblDescription = AddControl<Forms::Label>(QStringLiteral("lblDescription"));
    lblDescription->Move(1050, 800, 4500, 800);
    lblDescription->setWordWrap(true);
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(4245, 1700, 1260, 345);
    // The one button answers both Enter, as the default, and Escape, as the cancel button.
    // showProgress has to take the second role away when the window serves as a progress display.
    cmdOK->setDefaultButton(true);
    cmdOK->setCancel(true);
    cmdSysInfo = AddControl<Forms::CommandButton>(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setCaption(QStringLiteral("&System Info..."));
    cmdSysInfo->Move(2850, 1700, 1260, 345);
    Animation1 = AddControl<Forms::Animation>(QStringLiteral("Animation1"));
    Animation1->Move(1050, 1650, 3600, 600);
    // Stays hidden in the About and loading windows; tearDown shows it after it has opened a clip.
    Animation1->hide();
    lblTitle->setCaption(QStringLiteral("Почта"));
    // The date shown after the version is the modification time of the program file on disk, so
    // copying or touching the file can change it.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    lblVersion->setCaption(QStringLiteral("Версия ") + QStringLiteral(TOVREL_VERSION_TEXT) + QStringLiteral(" от ")
                           + Vb::FormatDate(exe.lastModified(), QStringLiteral("General Date")));
    lblDescription->setCaption(QStringLiteral("Почтовый клиент: письма, пачки и Составные проекты"));
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { runUnload(Forms::vbFormCode); });
    connect(cmdSysInfo, &Forms::CommandButton::Click, this, [] {
        Proc::ShellExecute({}, QStringLiteral("hardinfo"));
    });
}

// Turns the About window into a progress window without buttons, so the user cannot dismiss it
// while its owner works. Loading and tearDown both use it and later change the caption themselves.
void frmAbout::showProgress(const QString &caption)
{
    // Hidden, the button answers no Escape either.
    cmdOK->hide();
    cmdOK->setCancel(false);
    cmdSysInfo->hide();
    setCaption(caption);
    if (!isVisible())
        Show(Forms::vbModeless);
    // The caller goes on with long work in the same thread. Without this pass through the events
    // the window would not be painted before that work starts.
    QCoreApplication::processEvents();
}

// --- Main window -------------------------------------------------------------------------------

MDIForm1::MDIForm1(QWidget *owner)
    : Forms::Form(QStringLiteral("MDIForm1"), owner), m_perivo(std::make_unique<Perivo>()),
      m_winsock(std::make_unique<Winsock>())
{
    setCaption(QStringLiteral("Почта"));
    setClientSize(11880, 7500);
    // The controls must exist before Resize is connected below, since layout uses their pointers
    // without testing them. The hooks set by wireTransfer reach the controls through this window
    // when they are called, not when they are set.
    buildControls();
    wireTransfer();
    connect(this, &Forms::Form::Load, this, [this] { loadWindow(); });
    // Queued: the first activation shows the current letter, and the HTML engine made for it
    // replaces native windows, which must not happen while the toolkit is still handing the
    // activation to the window that had the focus.
    connect(this, &Forms::Form::Activate, this, [this] { Form_Activate(); }, Qt::QueuedConnection);
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    HelpPages::bindF1(this, [this] { Toolbar1_ButtonClick(QStringLiteral("Help")); });
    // Cancel is set to 0, so the unload goes ahead, and the closing work is done here, inside the
    // query. The second argument, the reason of the unload, makes no difference.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &Cancel, int) {
        Cancel = 0;
        closeWindow();
    });
    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int) {
        if (KeyCode == 122) {
            // KeyCode comes by reference, so the zero is what the sender of the signal finds
            // afterwards: the key counts as used.
            KeyCode = 0;
            MaximizeForm();
        }
    });
    // With key preview the window gets KeyUp while the focus is in a control. The tree, the list
    // or the text normally have the focus, so the handler above would otherwise miss the key.
    setKeyPreview(true);
}

// Defined here because the unique_ptr members can be destroyed only where Perivo, Winsock and the
// transfer classes are complete types.
MDIForm1::~MDIForm1() = default;

// Builds the controls in order of dependence: picture lists, then the toolbars that name their
// pictures, then the menus made from the toolbar's items, then the panes and the split that holds
// them. Moving a step up leaves it with an empty list or an unset pointer.
void MDIForm1::buildControls()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    ImgLBrowse = new Forms::ImageList(QStringLiteral("ImgLBrowse"), this);

    // The order of the rows is the order of the buttons on the toolbar. The row's last value gives
    // the button an arrow; Send and Get get theirs set again by fillAccountMenus from the number
    // of accounts.
    static const ToolButtonSpec buttons[] = {
        {"New", "Создать сообщение", "New", "mail-message-new document-new", true},
        {"Re", "Ответить", "Re", "mail-reply-sender mail-reply-all", true},
        {"NewPack", "Создать Пачку", "Pack", "package-x-generic folder-new", true},
        {"Send", "Отправить", "Send", "mail-send mail-send-receive", true},
        {"Stop", "Остановить", "Stop", "process-stop media-playback-stop", false},
        {"Connection", "Автономный/Подключённый", "Connect", "network-wired network-connect", false},
        {"Get", "Получить", "Get", "mail-receive mail-send-receive", true},
        {"Sort", "Отсортировать по Составным проектам и Пачкам", "Sort", "view-sort-ascending view-sort", true},
        {"Save", "Сохранить на диск", "Save", "document-save document-save-as", false},
        {"Print", "Напечатать", "Print", "document-print printer", false},
        {"avp", "Проверить на наличие вирусов", "AVP", "security-high dialog-password", false},
        {"Restore", "Восстановить", "Restore", "edit-undo", false},
        {"ReDistrPack", "Расформировать Пачку", "ReDistrPack", "edit-cut", false},
        {"Del", "Удалить в Корзину", "Del", "user-trash edit-delete", false},
        {"Del1", "Удалить без возможности восстановления", "Del1", "edit-delete process-stop", false},
        {"Adjustment", "Настройка", "Adjustment", "preferences-system preferences-other", false},
        {"Help", "Помощь", "Help", "help-browser help-contents", true},
        {"Exit", "Выход", "Exit", "application-exit system-log-out", false},
    };
    for (const ToolButtonSpec &b : buttons)
        ImageList1->Add(QString::fromLatin1(b.image), themePicture(b.icons, QString::fromLatin1(b.key)));
    // No row of the table names this picture, so the loop above does not add it.
    ImageList1->Add(QStringLiteral("Disconnect"), themePicture("network-offline network-error", QStringLiteral("D")));
    // Pictures for the drop-down menus and the status bar. InitMenu turns the key into a position;
    // setStatus looks here when ImgLBrowse lacks the key.
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"OK", "dialog-ok emblem-ok emblem-default"}, {"Exclamation", "dialog-warning"}, {"No", "dialog-error"},
             {"Stop", "process-stop"}, {"Send", "mail-send"}, {"Get", "mail-receive mail-send-receive network-receive"},
             {"Info", "help-about dialog-information"}, {"Open", "document-open"},
             {"Lomdex", "x-office-address-book contact-new"}})
        ImageList2->Add(QString::fromLatin1(key), themePicture(names, QString::fromLatin1(key)));
    // The pairs "Projects"/"ArcProjects" and "HidePackItems"/"ShowPackItems" are more than
    // pictures: the key a button shows is the stored state that IsInsArc and HidePackItemsFlag
    // read. Renaming one here without the comparisons changes which projects and letters are
    // listed.
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Browse", "folder-open"}, {"NoPrj", "mail-unread mail-message"},
             {"AllMsg", "mail-message mail-read"}, {"CurPrj", "folder folder-documents"},
             {"HidePackItems", "view-list view-list-text format-justify-fill"},
             {"ShowPackItems", "view-list-details view-list-tree format-indent-more"},
             {"Projects", "folder-documents folder"}, {"ArcProjects", "package-x-generic folder-saved-search"},
             {"Exclamation", "dialog-warning"}})
        ImgLBrowse->Add(QString::fromLatin1(key), themePicture(names, QString::fromLatin1(key)));
    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    for (const ToolButtonSpec &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        Forms::Button *button = Toolbar1->Buttons().Add(0, key, {}, b.dropdown ? Forms::Button::tbrDropdown
                                                                               : Forms::Button::tbrDefault,
                                                        QString::fromLatin1(b.image));
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    // Adds an item to a button's menu, or nothing when the toolbar lacks the button. The order of
    // the calls gives the item numbers that reach Toolbar1_ButtonMenuClick.
    auto menu = [this](const char *button, const char *key, const char *text) {
        if (Forms::Button *b = Toolbar1->Buttons().Exists(QLatin1String(button))
                                   ? Toolbar1->Buttons().Item(QLatin1String(button)) : nullptr)
            b->ButtonMenus().Add(0, QLatin1String(key), QString::fromUtf8(text));
    };
    menu("New", "SelectTemplate", "Выбрать шаблон");
    // The "-" entry has no key but takes a number like the others: SelectTemplate is item 1, this
    // is item 2 and ImportLetterFromFile is item 3.
    menu("New", "", "-");
    menu("New", "ImportLetterFromFile", "Импорт писем ...");
    menu("Re", "AddrBook", "Адресная книга");
    menu("NewPack", "PackProp", "Свойства Пачки");
    menu("NewPack", "PacksList", "Список пачек");
    menu("NewPack", "Sorvik", "Сорвик");
    menu("NewPack", "MailList", "Список писем в пачке Shift+Enter");
    menu("Sort", "AllRules", "Список Правил");
    menu("Sort", "SortReport", "Отчёт о Сортировке");
    menu("Help", "About", "О программе");
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    connect(Toolbar1, &Forms::Toolbar::ButtonMenuClick, this, [this](Forms::ButtonMenu *m) {
        Toolbar1_ButtonMenuClick(m->Parent()->Key(), m->Key(), m->Index());
    });
    // The drop-downs the user sees carry pictures; the toolbar keeps their items as its button
    // menus, item n of a menu standing for button menu n.
    for (const char *k : {"New", "Re", "NewPack", "Send", "Get", "Sort", "Help"}) {
        const QString key = QLatin1String(k);
        if (!Toolbar1->Buttons().Exists(key))
            continue;
        auto *menu = new Forms::PopupMenu(this);
        menu->setOwner(Toolbar1);
        menu->setStyleSwitch(true);
        menu->setImageList(ImageList2);
        m_menus[key] = menu;
        // The key is captured by value, since the loop's variable is gone when the user clicks. n
        // counts from 1 and is checked against the present items, because fillAccountMenus clears
        // and refills two of these menus.
        connect(menu, &Forms::PopupMenu::Click, this, [this, key](int n) {
            Forms::ButtonMenuCollection &items = Toolbar1->Buttons().Item(key)->ButtonMenus();
            if (n >= 1 && n <= items.Count())
                Toolbar1_ButtonMenuClick(key, items.Item(n)->Key(), n);
        });
        // For Send and Get there is nothing to copy yet; fillAccountMenus calls InitMenu again
        // once the accounts have been read.
        InitMenu(key);
    }
    connect(Toolbar1, &Forms::Toolbar::ButtonDropDown, this, [this](Forms::Button *b) {
        // Opens at the button's left edge, just under it. A button without a drawn menu opens
        // nothing.
        if (Forms::PopupMenu *menu = dropDownMenu(b->Key()))
            menu->ShowPopupMenu(b->Left(), b->Top() + b->Height());
    });

    Label1 = AddControl<Forms::Label>(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Проект:"));
    txtPrj = AddControl<Forms::TextBox>(QStringLiteral("txtPrj"));
    connect(txtPrj, &Forms::TextBox::KeyDown, this, [this](int &KeyCode, int) { txtPrj_KeyDown(KeyCode); });
    tbPrj = AddControl<Forms::Toolbar>(QStringLiteral("tbPrj"));
    tbPrj->setImageList(ImgLBrowse);
    // The three check buttons are the filter choices, of which showFilterMode presses one. The
    // other buttons act once or switch their picture.
    static const struct { const char *key, *tip; int style; } prjButtons[] = {
        {"Browse", "Выбрать Составной проект", Forms::Button::tbrDefault},
        {"wp", "", Forms::Button::tbrSeparator},
        {"CurPrj", "Текущий Составной проект", Forms::Button::tbrCheck},
        {"Projects", "Проекты/Архив законченных проектов", Forms::Button::tbrDefault},
        {"NoPrj", "Неотсортированные сообщения", Forms::Button::tbrCheck},
        {"AllMsg", "Все сообщения", Forms::Button::tbrCheck},
        {"HidePackItems", "Показать/Скрыть сообщения, входящие в Пачки", Forms::Button::tbrDefault},
    };
    for (const auto &b : prjButtons) {
        const QString key = QString::fromLatin1(b.key);
        // The picture has the same key as the button, so the two names must stay equal in
        // ImgLBrowse. A separator gets an empty picture key.
        Forms::Button *button = tbPrj->Buttons().Add(0, key, {}, b.style,
                                                     b.style == Forms::Button::tbrSeparator ? QString() : key);
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { tbPrj_ButtonClick(b->Key()); });

    // The three children: the view first, since the list and the tree refer to it.
    Text = new frmText(*this, client());
    // The view may bring its own data control. If it has none, this window makes one and owns it
    // through m_data1, while the view gets a plain pointer.
    if (!Text->Data1) {
        m_data1 = std::make_unique<Dao::DataControl>();
        Text->Data1 = m_data1.get();
    }
    // The same object, not a copy: moving the record here moves the letter view as well, and
    // commands on the current record act on what the view stands on.
    Data1 = Text->Data1;
    Folders = new frmFolders(*this, client());
    List = new frmList(*this, *Folders, *Text, client());
    // Shortcuts to controls owned by the panes; they hold good as long as the panes exist.
    TreeView1 = Folders->TreeView1;
    ListView1 = List->ListView1;
    for (Forms::Form *child : std::initializer_list<Forms::Form *>{Folders, List, Text})
        child->show();
    m_split = new MDIForm1Split(client(), Folders, List, Text);

    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    // Panel 1 carries the status text and picture, panel 2 is the place over which layout puts the
    // progress bar.
    StatusBar1->Panels().Add()->setWidth(8000);
    StatusBar1->Panels().Add()->setWidth(3000);
    Progressbar1 = AddControl<Forms::ProgressBar>(QStringLiteral("Progressbar1"));
    Progressbar1->hide();
    Timer1 = new Forms::Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // Off until there is a letter waiting to be marked as read: the readMarking hook enables it
    // when the marker waits, and Timer1_Tick turns it off.
    Timer1->setEnabled(false);
    connect(Timer1, &Forms::Timer::Tick, this, [this] { Timer1_Tick(); });
    frmSelectMailFolder::registerWindow(*this);
    ToolbarMenus::registerRuleList(*this);
}

// Prepares paths and pictures, corrects the structure of the mail database and of the address
// book, and then loads the panes. The panes come after the corrections because they read the
// corrected tables; the account menus come last for the same reason.
void MDIForm1::loadWindow()
{
    const QString appPath = WinPath::fromNative(QCoreApplication::applicationDirPath());
    cQuenta &q = cQuenta::instance();
    q.setAppPath(appPath);
    themed = MakeGlimra::themeActive();
    if (themed) {
        // In a visual style the two filter pictures come from the shell's icon library when
        // it is there; any failure leaves the standard pictures and drawing.
        try {
            MakeGlimra::instance().MakeXPToolbar(tbPrj);
            MakeGlimra::instance().MakeXPToolbar(Toolbar1);
            for (const auto &[number, key] : {std::pair{12, "NoPrj"}, std::pair{13, "AllMsg"}}) {
                QImage icon;
                // The old picture is removed only after the new one has been read and found not
                // null, so a missing shell icon leaves the themed picture.
                if (q.Get32bitIcon(number, IconSize::Icon16, icon) && !icon.isNull()) {
                    ImgLBrowse->Remove(QLatin1String(key));
                    ImgLBrowse->Add(QLatin1String(key), Forms::Picture(QPixmap::fromImage(icon)));
                }
            }
        } catch (const Vb::VbError &) {
        }
    }
    // Set again by key because two pictures may just have been replaced. It also fixes the
    // starting state: "Projects" means the tree of current projects, and "HidePackItems" makes
    // HidePackItemsFlag return its flag. The separator "wp" has no picture and is left out.
    for (const char *key : {"Browse", "CurPrj", "Projects", "NoPrj", "AllMsg", "HidePackItems"})
        tbPrj->Buttons().Item(QLatin1String(key))->setImage(QLatin1String(key));
    m_about = new frmAbout(this);
    m_about->showProgress(QStringLiteral("О программе"));
    m_perivo->setAppPath(appPath);
    // A failed correction of the mail database is reported and loading goes on, so the window
    // still opens.
    try {
        const QString db = m_perivo->GetDatabaseName();
        m_about->setCaption(QStringLiteral("Корректировка структуры базы ..."));
        m_perivo->CorrectDB(db);
    } catch (const Vb::VbError &e) {
        m_perivo->msgError(e, QStringLiteral("MDIForm1.Load"));
    }
    m_about->setCaption(QStringLiteral("Адресная книга: корректировка структуры базы ..."));
    {
        // The block ends the address book object before the panes load.
        cAddressbook book;
        book.setAppPath(appPath);
        book.CorrectDB(book.GetDatabasename());
    }
    // Makes the next Form_Activate do the first selection of the inbox.
    isActivated = false;
    Progressbar1->hide();
    Progressbar1->setValue(0);
    m_about->setCaption(QStringLiteral("Формирование интерфейса ..."));
    if (Toolbar1->Buttons().Exists(kConnection))
        Toolbar1->Buttons().Item(kConnection)->setImage(EmailLogic::connectionImage());
    m_about->hide();
    m_about->setCaption(QStringLiteral("О программе"));
    m_about->runUnload(Forms::vbFormCode);
    // deleteLater leaves the object alive until control is back in the event loop, so events still
    // on their way to the window find it.
    m_about->deleteLater();
    for (Forms::Form *child : std::initializer_list<Forms::Form *>{Folders, List, Text})
        child->runLoad();
    // The tree 2000 twips wide (wider where a folder's name needs it) and the upper row 2000
    // high; from here on only the user changes them.
    int names = 0;
    for (int i = 1; i <= TreeView1->Nodes().Count(); ++i)
        names = qMax(names, TreeView1->fontMetrics().horizontalAdvance(TreeView1->Nodes().Item(i)->Text()));
    // Adds to the longest name what the tree draws beside it: one indentation, the icon, both
    // frames and 16 pixels to spare. A name of 100 pixels with indentation 20, icon 16 and frame 1
    // needs 100 + 20 + 16 + 2 + 16 = 154 pixels.
    names += TreeView1->indentation() + TreeView1->iconSize().width() + 2 * TreeView1->frameWidth() + 16;
    // At 96 dots per inch 2000 twips are 133 pixels. A need of 154 pixels therefore widens the
    // tree to 154, while a need of 120 leaves it at 133.
    m_split->setSizes(qMax(Forms::Twips::toPixelsX(2000), names), Forms::Twips::toPixelsY(2000));
    List->Form_Load();
    fillAccountMenus();
}

// Brings the buttons in line with CurPrjPath: the root picture by the tree the path lies in, and
// NoPrj or CurPrj pressed by whether the path is empty. prjfiltr and the AllMsg button are left as
// they are, so a caller that changes the filter sets those itself.
void MDIForm1::setProjectButtons()
{
    cQuenta &q = cQuenta::instance();
    tbPrj->Buttons().Item(QStringLiteral("Projects"))
        ->setImage(!CurPrjPath.isEmpty() && q.IsInsArcPrjbyPath(CurPrjPath) ? QStringLiteral("ArcProjects")
                                                                            : QStringLiteral("Projects"));
    const bool none = CurPrjPath.isEmpty();
    tbPrj->Buttons().Item(QStringLiteral("NoPrj"))->setValue(none ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
    tbPrj->Buttons().Item(QStringLiteral("CurPrj"))->setValue(none ? Forms::Button::tbrUnpressed : Forms::Button::tbrPressed);
}

// Sets the text box and prjfiltr as a pair, then the buttons. showFilterMode must come last, as it
// takes the pressed button from prjfiltr. The list is not refilled here.
void MDIForm1::prepareFilter()
{
    // The folder the shell's view window showed last (the current project, else the projects
    // root) decides: the filter then names the current project, or the projects root itself.
    if (!cPath().iPath(1).isEmpty()) {
        txtPrj->setText(EmailLogic::CurrentProjectRelPath(CurPrjPath));
        prjfiltr = CurPrj;
    } else {
        txtPrj->setText({});
        prjfiltr = NoPrj;
    }
    tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->setValue(Forms::Button::tbrUnpressed);
    showFilterMode();
}

// The button's picture is where this state is kept; there is no separate flag to hold in step.
// Whatever changes the picture therefore also changes the root used for paths and the archive flag
// passed to Perivo.
bool MDIForm1::IsInsArc() const
{
    return tbPrj->Buttons().Item(QStringLiteral("Projects"))->Image() == u"ArcProjects";
}

// Gives the flag value while the button shows "HidePackItems" and 0 after a click has changed it
// to "ShowPackItems".
int MDIForm1::HidePackItemsFlag() const
{
    return tbPrj->Buttons().Item(QStringLiteral("HidePackItems"))->Image() == u"HidePackItems" ? HidePackItems : 0;
}

// Switches between normal and maximized. A minimized window is left alone, since neither test
// matches.
void MDIForm1::MaximizeForm()
{
    if (WindowState() == Forms::vbNormal)
        setWindowStateValue(Forms::vbMaximized);
    else if (WindowState() == Forms::vbMaximized)
        setWindowStateValue(Forms::vbNormal);
}

// Runs at each activation, but only the first one selects the inbox; later ones must not take the
// user's folder and letter away.
void MDIForm1::Form_Activate()
{
    EnableTimer = true;
    if (Toolbar1->Buttons().Exists(kConnection))
        Toolbar1->Buttons().Item(kConnection)->setImage(EmailLogic::connectionImage());
    if (isActivated)
        return;
    TreeView1->setFocus();
    Forms::Node *inbox = TreeView1->Nodes().Item(1);
    TreeView1->setSelectedItem(inbox);
    // Setting the selection is followed by an explicit click call, which runs the pane's handler
    // for the folder.
    NodeClick(inbox);
    ListView1->setFocus();
    // Set last, so followMovedFolder does not refill the list before this first selection is done.
    isActivated = true;
}

// Places the controls by hand, in pixels: toolbar, project row, panes, status bar. It runs at each
// resize, so sizes are worked out from the client area and not from earlier positions.
void MDIForm1::layout()
{
    const QSize s = client()->size();
    const int w = s.width(), h = s.height();
    const int tb = qMax(Toolbar1->sizeHint().height(), 26);
    Toolbar1->setGeometry(0, 0, w, tb);
    const int row = 24;
    const int prjWidth = qMax(tbPrj->sizeHint().width(), 150);
    Label1->setGeometry(4, tb + 4, 60, row - 4);
    tbPrj->setGeometry(w - prjWidth, tb, prjWidth, row);
    // Fills the space between label and project toolbar. With a width of 800 and a toolbar of 200
    // the box starts at 66 and is 528 wide, ending at 594, 6 pixels before the buttons. In a very
    // narrow window the width stops at 0 instead of going negative.
    txtPrj->setGeometry(66, tb + 2, qMax(0, w - prjWidth - 72), row - 4);
    // With a toolbar 26 high the panes start at 26 + 24 + 2 = 52. In a client area 500 high they
    // get 500 - 52 - 22 = 426 pixels above the status bar.
    const int top = tb + row + 2;
    const int status = 22;
    StatusBar1->setGeometry(0, h - status, w, status);
    const int panel2 = 220;
    // Panel widths are given in twips, while the rest of this method counts in pixels, hence the
    // conversion.
    StatusBar1->Panels().Item(1)->setWidth(Forms::Twips::fromPixelsX(qMax(0, w - panel2)));
    StatusBar1->Panels().Item(2)->setWidth(Forms::Twips::fromPixelsX(panel2));
    // Lies over panel 2 with a margin: 4 pixels at the left and right, 3 above and below. The bar
    // is a control of its own and not part of the status bar, so it must be moved along with it.
    Progressbar1->setGeometry(w - panel2 + 4, h - status + 3, panel2 - 8, status - 6);
    // The children keep the sizes of the split; a minimised window moves nothing.
    if (WindowState() != Forms::vbMinimized)
        m_split->place(QRect(0, top, w, h - top - status));
}

// The kind of the selected folder as a text. Commands compare it with "Inbox", "Пачки" and
// "RecycleBin" to decide whether they apply.
QString MDIForm1::selectedFolderImage() const
{
    return Folders->folderKind();
}

// Passes the call on to the tree's click handler. Form_Activate and the outbox hook set the tree's
// selection before they call it.
void MDIForm1::NodeClick(Forms::Node *node)
{
    Folders->TreeView1_NodeClick(node);
}

// A key the toolbar does not have is ignored, so callers need not know which buttons exist.
void MDIForm1::showButton(const char *key, bool on)
{
    if (Toolbar1->Buttons().Exists(QLatin1String(key)))
        Toolbar1->Buttons().Item(QLatin1String(key))->setVisible(on);
}

// Nothing happens for a button without a drawn menu or for an item key that is not in it;
// IndexForKey gives 0 then.
void MDIForm1::showButtonMenu(const char *button, const char *item, bool on)
{
    // The drawn menu alone: the toolbar's own items stay hidden, or the toolbar would open its
    // plain menu of them after the drawn one.
    if (Forms::PopupMenu *menu = dropDownMenu(QLatin1String(button)))
        if (const int n = menu->IndexForKey(QLatin1String(item)))
            menu->setVisible(n, on);
}

// The plain text of the current letter, or an empty string when the recordset is unusable or has
// no current record (a negative position). saveLetter takes an empty result as the sign to derive
// the text from the HTML body.
QString MDIForm1::letterText()
{
    Dao::Recordset &rs = Data1->recordset();
    if (!rs.isValid() || !rs.isOpen() || rs.AbsolutePosition() < 0)
        return {};
    return m_perivo->NullConvStr(rs.value(QStringLiteral("Message")));
}

// The common frame of the toolbar commands: a VbError ends the command and is shown to the user.
// Other exceptions pass through. Code after the call runs in both cases, which transfer relies on
// to count down.
void MDIForm1::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Vb::VbError &e) {
        m_perivo->msgError(e, QStringLiteral("MDIForm1.Toolbar1_ButtonClick"));
    }
}

// Runs a send or receive and counts it while it lasts. Events are handled during a run, so the
// window can be closed in the middle: closeWindow then finds the counter at 1, sets the pending
// flag and returns. When the run comes back the counter falls to 0 and the teardown happens here,
// where the run's objects are no longer in use.
void MDIForm1::transfer(const std::function<void()> &run)
{
    ++m_transfers;
    guarded(run);
    if (--m_transfers == 0 && m_tearDownPending) {
        // Cleared before the call, so the put-off teardown is started once.
        m_tearDownPending = false;
        tearDown();
    }
}

// Both run objects exist from wireTransfer until tearDown resets them; outside that span there is
// nothing to set.
void MDIForm1::setReplyTimeout(int ms)
{
    m_send->setReplyTimeout(ms);
    m_receive->setReplyTimeout(ms);
}

// Creates the socket's event handler and the two runs over the same Perivo and the same socket,
// then gives them hooks to this window's controls. The three are built on *m_perivo, so they have
// to go before m_perivo is replaced, as tearDown does.
void MDIForm1::wireTransfer()
{
    m_events = std::make_unique<MailSocketEvents>(*m_perivo, *m_winsock);
    m_send = std::make_unique<MailSendRun>(*m_perivo, *m_winsock);
    m_receive = std::make_unique<MailReceiveRun>(*m_perivo, *m_winsock);
    // Asked at the time of use, so the event handler sees the flag that the receive run sets
    // through its windowOpen hook.
    m_events->setPop3WindowOpen([this] { return m_pop3Open; });
    auto progress = [this](qint32 sent, qint32 remaining) {
        Progressbar1->show();
        Progressbar1->setMin(0);
        // The whole is what has been sent plus what remains: 30 sent and 70 remaining give a
        // maximum of 100 with the value at 30. With both at zero the maximum is 1, so the range
        // does not become empty.
        Progressbar1->setMax(double(qMax(1, sent + remaining)));
        Progressbar1->setValue(double(sent));
    };
    m_events->setProgressBar(progress);
    MailSendRun::Hooks send;
    send.statusText = [this](const QString &text) { StatusBar1->Panels().Item(1)->setText(text); };
    send.statusPicture = [this](const QString &key) {
        // An empty key clears the picture, and so does a key that ImageList2 lacks.
        StatusBar1->Panels().Item(1)->setPicture(key.isEmpty() || !ImageList2->Exists(key)
                                                     ? Forms::Picture()
                                                     : Forms::Picture(ImageList2->iconOf(key).pixmap(16)));
    };
    send.progressVisible = [this, progress](bool on) {
        Progressbar1->setVisible(on);
        // Connects the bar again when it is shown, because the receive run can have released it
        // through releaseProgressBar.
        if (on)
            m_events->setProgressBar(progress);
    };
    // The send run takes its letters from the list as shown: the outbox is selected, the click
    // handler fills the list and the rows are read back. The user's folder changes as a result.
    // The list must be filled before the loop, so the order of these steps counts.
    send.outboxRows = [this] {
        Forms::Node *outbox = TreeView1->Nodes().Item(QStringLiteral("Outbox"));
        TreeView1->setSelectedItem(outbox);
        NodeClick(outbox);
        QList<OutboxRow> out;
        for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
            Forms::ListItem *it = ListView1->ListItems().Item(i);
            // A row without a letter key (0) is no letter to send and is left out.
            if (const qint32 key = List->letterKey(it))
                out << OutboxRow{key, it->SubItems(2)};
        }
        return out;
    };
    send.refillList = [this] { refreshList(); };
    // Looks the letter up by key, since positions may shift when the list is refilled. If it is
    // not in the list, the selection stays as it was.
    send.showLetter = [this](qint32 key) {
        for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
            Forms::ListItem *it = ListView1->ListItems().Item(i);
            if (List->letterKey(it) == key) {
                ListView1->setSelectedItem(it);
                ItemClick(it);
                return;
            }
        }
    };
    m_send->setHooks(std::move(send));
    MailReceiveRun::Hooks receive;
    // Stops or resumes the marking of letters as read around a receive run. On resuming, the
    // marker gets the present GMT time, and the timer is started only if a letter is waiting.
    receive.readMarking = [this](bool on) {
        EnableTimer = on;
        if (on) {
            marker.resume(DateTime::NowGMT());
            Timer1->setEnabled(marker.waiting());
        } else {
            marker.stop();
            Timer1->setEnabled(false);
        }
    };
    receive.releaseProgressBar = [this] { m_events->setProgressBar({}); };
    receive.hideProgress = [this] { Progressbar1->hide(); };
    receive.refillList = [this] { refreshList(); };
    receive.showTextTab = [this] { Text->SSTab1->setTab(0); };
    // Shows the unsorted letters of the first folder. The button click sets the filter and refills
    // the folder selected so far; the click on the first node then moves on to that folder. An
    // empty tree ends after the filter.
    receive.showUnsortedInbox = [this] {
        Text->SSTab1->setTab(0);
        for (const char *k : {"CurPrj", "AllMsg"})
            tbPrj->Buttons().Item(QLatin1String(k))->setValue(Forms::Button::tbrUnpressed);
        tbPrj_ButtonClick(QStringLiteral("NoPrj"));
        Forms::Node *first = TreeView1->Nodes().Count() > 0 ? TreeView1->Nodes().Item(1) : nullptr;
        if (first)
            NodeClick(first);
    };
    receive.clearStatusPicture = [this] { StatusBar1->Panels().Item(1)->setPicture({}); };
    // Selects the first folder without running the click handler; the letters are refreshed
    // through the data control instead.
    receive.showFirstFolder = [this] {
        Text->Data1->Refresh();
        Folders->TreeView1->setFocus();
        if (TreeView1->Nodes().Count() > 0)
            TreeView1->setSelectedItem(TreeView1->Nodes().Item(1));
    };
    receive.windowOpen = [this](bool open) { m_pop3Open = open; };
    m_receive->setHooks(std::move(receive));
}

// Refills the list by clicking the selected folder again. Rows from before should not be used
// afterwards: deleteOrRestore and sortLetters keep the row's index over this call, not its item
// pointer.
void MDIForm1::refreshList()
{
    NodeClick(TreeView1->SelectedItem());
}

// Follows a project that was moved or renamed. The project keys are turned into full paths, and
// followMovedFolder does the rest.
void MDIForm1::followMovedProject(const QString &oldrProject, const QString &newrProject, bool oldArc, bool newArc)
{
    cQuenta &q = cQuenta::instance();
    // A key includes the name of the root folder, so it is joined to the root's parent. With root
    // "C:\D\Projects" the key "Projects\A" gives "C:\D\Projects\A".
    const auto pathOf = [&q](const QString &key, bool arc) {
        QString root = arc ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        return q.PathAndSlash(q.Dir_parent(root)) + key;
    };
    const QString oldPath = pathOf(oldrProject, oldArc), newPath = pathOf(newrProject, newArc);
    // A project moved into the other tree takes the root button with it.
    if (oldArc != newArc && !CurPrjPath.isEmpty()
        && q.PathAndSlash(CurPrjPath).startsWith(q.PathAndSlash(oldPath), Qt::CaseInsensitive))
        tbPrj->Buttons().Item(QStringLiteral("Projects"))->setImage(newArc ? QStringLiteral("ArcProjects")
                                                                           : QStringLiteral("Projects"));
    // Comes after the change of picture, because followMovedFolder asks IsInsArc which root the
    // new key is measured from.
    followMovedFolder(oldPath, newPath);
}

// Changes the current project only if it is the moved folder or lies inside it; otherwise neither
// path, text nor list is touched.
void MDIForm1::followMovedFolder(const QString &oldPath, const QString &newPath)
{
    cQuenta &q = cQuenta::instance();
    // Both paths are compared with a closing slash. Without it a move of "C:\P\A" would also catch
    // the project "C:\P\AB". Letter case is ignored.
    const QString old = q.PathAndSlash(oldPath);
    const QString current = q.PathAndSlash(CurPrjPath);
    if (CurPrjPath.isEmpty() || !current.startsWith(old, Qt::CaseInsensitive))
        return;
    // Keeps the part below the moved folder. With old "C:\P\A", new "C:\P\B" and current
    // "C:\P\A\Sub", the first 6 characters are replaced and the result is "C:\P\B\Sub". Both
    // arguments must agree on whether they end in a slash, or the joint gets one too many or none.
    CurPrjPath = newPath + CurPrjPath.mid(qMin(CurPrjPath.size(), oldPath.size()));
    // An empty text box means that no project is named in the filter, and it stays empty.
    if (!txtPrj->Text().isEmpty()) {
        // The key names the project from the folder above its root.
        QString root = IsInsArc() ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        txtPrj->setText(q.Rel_Path(CurPrjPath, q.Dir_parent(root)));
    }
    // Before the first activation no folder has been selected yet, and Form_Activate will fill the
    // list anyway.
    if (isActivated)
        refreshList();
}

void MDIForm1::RereadData()
{
    List->RereadData();
}

void MDIForm1::ItemClick(Forms::ListItem *item)
{
    List->ListView1_ItemClick(item);
}

// Lets the marker decide whether the shown letter has been open long enough, then brings the view
// and the list row up to date. Errors are swallowed, since a message box from a timer would come
// up again and again.
void MDIForm1::Timer1_Tick()
{
    if (ListView1->ListItems().Count() == 0)
        return;
    try {
        if (marker.tick(m_perivo->GetDatabaseName(), DateTime::NowGMT())) {
            // The view's letters read anew, so that they carry the mark, on the same record.
            Dao::Recordset &rs = Data1->recordset();
            if (rs.isValid() && rs.isOpen()) {
                // Requery starts the recordset anew, so the position is noted first. A negative
                // value means there was no current record and is not put back.
                const int at = rs.AbsolutePosition();
                rs.Requery();
                try {
                    // The letter set may have shrunk in the meantime. A position that no longer
                    // exists raises an error, which is ignored, and the record stays where Requery
                    // put it.
                    if (at >= 0)
                        rs.setAbsolutePosition(at);
                } catch (const Vb::VbError &) {
                }
            }
            if (Forms::ListItem *sel = ListView1->SelectedItem())
                frmList::SetListItemBold(*sel, false);
        }
    } catch (const Vb::VbError &) {
    }
    // Outside the try block, so a marker with nothing left to wait for also stops the timer after
    // an error.
    if (!marker.waiting())
        Timer1->setEnabled(false);
}

// Text and picture are set together, so a call without a picture removes the one of the previous
// message. ImgLBrowse is searched first: "Exclamation" exists in both lists and is taken from
// there.
void MDIForm1::setStatus(const QString &text, const QString &picture)
{
    Forms::Panel *p = StatusBar1->Panels().Item(1);
    p->setText(text);
    p->setPicture(picture.isEmpty() ? Forms::Picture() : Forms::Picture(ImgLBrowse->Exists(picture)
                                                                            ? ImgLBrowse->iconOf(picture).pixmap(16)
                                                                            : ImageList2->iconOf(picture).pixmap(16)));
}

QString MDIForm1::statusText() const
{
    return StatusBar1->Panels().Item(1)->Text();
}

// Presses the button that belongs to prjfiltr and releases the other two. A check button can
// change its own look when clicked, so the branches of tbPrj_ButtonClick call this even where the
// filter stays the same.
void MDIForm1::showFilterMode()
{
    static const char *keys[] = {"AllMsg", "NoPrj", "CurPrj"};
    // prjfiltr is used as an index into the keys: 0 is AllMsg, 1 is NoPrj, 2 is CurPrj. Any other
    // value leaves the buttons as they are. The order of the array has to follow those constants.
    if (prjfiltr < 0 || prjfiltr > 2)
        return;
    for (int i = 0; i < 3; ++i)
        tbPrj->Buttons().Item(QLatin1String(keys[i]))->setValue(i == prjfiltr ? Forms::Button::tbrPressed
                                                                             : Forms::Button::tbrUnpressed);
}

// Handles the project toolbar. A branch that changes what is listed sets the filter, the text box
// and CurPrjPath first and refills the list after that, because the refill works from these
// values.
void MDIForm1::tbPrj_ButtonClick(const QString &key)
{
    cQuenta &q = cQuenta::instance();
    if (key == u"Browse") {
        q.setAppPath(m_perivo->AppPath());
        OpenFolderDlg dlg;
        dlg.AppPath = m_perivo->AppPath();
        dlg.Root = IsInsArc() ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        dlg.Path = txtPrj->Text();
        dlg.ShowPanelFiltr = false;
        dlg.Title = QStringLiteral("Выбор Составного проекта");
        dlg.Show();
        // Nothing has been changed at this point, so a cancelled choice only needs the buttons put
        // right.
        if (dlg.Cancel) {
            showFilterMode();
            return;
        }
        txtPrj->setText(dlg.Path);
        // The dialog's path begins with the root folder's own name, so it is joined to the parent
        // of the root, as in followMovedProject.
        CurPrjPath = q.PathAndSlash(q.Dir_parent(dlg.Root)) + dlg.Path;
        prjfiltr = CurPrj;
        refreshList();
        showFilterMode();
    } else if (key == u"CurPrj") {
        txtPrj->setText(EmailLogic::CurrentProjectRelPath(CurPrjPath));
        prjfiltr = CurPrj;
        showFilterMode();
        // With a single project on show the project column would repeat one name, so it is closed.
        // NoPrj and AllMsg give it its default width back.
        ListView1->ColumnHeaders().Item(2)->setWidth(0);
        refreshList();
    } else if (key == u"NoPrj" || key == u"AllMsg") {
        // CurPrjPath is kept while the text box is cleared, so a later click on CurPrj can bring
        // the same project back.
        prjfiltr = key == u"NoPrj" ? NoPrj : Allmsg;
        showFilterMode();
        txtPrj->setText({});
        ListView1->ColumnHeaders().Item(2)->setWidth(List->ColPrjDefwidth);
        refreshList();
    } else if (key == u"Projects") {
        Forms::Button *b = tbPrj->Buttons().Item(QStringLiteral("Projects"));
        bool toArc;
        // The picture tells which tree is on show, and the click goes to the other. The target
        // folder must exist before anything changes; if it does not, the button and the path stay.
        if (b->Image() == u"Projects") {
            if (!Fso::FolderExists(q.GetArchiveProjectsRoot())) {
                Boxes::MsgBox(QStringLiteral("Архив пуст!"), Boxes::vbInformation | Boxes::vbOKOnly);
                showFilterMode();
                return;
            }
            toArc = true;
        } else {
            if (!Fso::FolderExists(q.GetProjectsRoot())) {
                showFilterMode();
                return;
            }
            toArc = false;
        }
        const QString oldRoot = toArc ? q.GetProjectsRoot() : q.GetArchiveProjectsRoot();
        const QString newRoot = toArc ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        b->setImage(toArc ? QStringLiteral("ArcProjects") : QStringLiteral("Projects"));
        // Looks for the same project in the other tree. With "C:\D\Projects\A" and roots
        // "C:\D\Projects" and "C:\D\Archive", rel is "A", the key becomes "Archive\A" and the path
        // "C:\D\Archive\A". A current path outside the old root gives an empty rel, and the new
        // root itself is shown.
        const QString rel = CurPrjPath.startsWith(oldRoot, Qt::CaseInsensitive) ? q.Rel_Path(CurPrjPath, oldRoot)
                                                                                  : QString();
        CurPrjPath = newRoot;
        txtPrj->setText(q.FileTitle(newRoot));
        if (!rel.isEmpty()) {
            txtPrj->setText(q.PathAndSlash(txtPrj->Text()) + rel);
            CurPrjPath = q.PathAndSlash(CurPrjPath) + rel;
        }
        refreshList();
        // The project need not exist in the other tree. The switch stands all the same, and the
        // status line tells the user.
        if (!Fso::FolderExists(CurPrjPath))
            setStatus(QStringLiteral("Указанный проект не существует!"), QStringLiteral("Exclamation"));
        showFilterMode();
    } else if (key == u"HidePackItems") {
        Forms::Button *b = tbPrj->Buttons().Item(QStringLiteral("HidePackItems"));
        // The new picture is the new state, so it has to be set before the refill, which may ask
        // for the flag.
        b->setImage(b->Image() == u"HidePackItems" ? QStringLiteral("ShowPackItems") : QStringLiteral("HidePackItems"));
        refreshList();
        showFilterMode();
    } else {
        showFilterMode();
    }
}

// Takes a typed project key when key code 13 arrives; other keys are left to the text box. An
// empty box means the unsorted letters and goes the way of the NoPrj button.
void MDIForm1::txtPrj_KeyDown(int keyCode)
{
    if (keyCode != 13)
        return;
    if (!txtPrj->Text().isEmpty()) {
        for (int i = 1; i <= tbPrj->Buttons().Count(); ++i)
            tbPrj->Buttons().Item(i)->setValue(Forms::Button::tbrUnpressed);
        tbPrj->Buttons().Item(QStringLiteral("CurPrj"))->setValue(Forms::Button::tbrPressed);
        prjfiltr = CurPrj;
        // The text is a key relative to the roots, and CurPrjPath needs the full path; the two
        // must be set together, or later path calculations would start from the old project.
        CurPrjPath = EmailLogic::projectPathOfKey(txtPrj->Text());
    } else {
        tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }
    refreshList();
}

// Builds the menus of Send and Get from the Accounts table, one item in both for a row. It is
// called at loading and again after the options window, so it begins by clearing the old items.
void MDIForm1::fillAccountMenus()
{
    for (const char *k : {"Send", "Get"})
        if (Toolbar1->Buttons().Exists(QLatin1String(k)))
            Toolbar1->Buttons().Item(QLatin1String(k))->ButtonMenus().Clear();
    int accounts = 0;
    try {
        // Opened read-only (the third argument), as the accounts are just listed here.
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo->GetDatabaseName(), false, true);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
        while (!rs.eof()) {
            // The address is put together from two fields: "u" and "h" give "u@h". It goes into
            // the item's key behind "g:" or "s:", so the key tells the direction as well as the
            // account.
            const QString address = m_perivo->NullConvStr(rs.value(QStringLiteral("User"))) + u'@' +
                                    m_perivo->NullConvStr(rs.value(QStringLiteral("@after")));
            const QString box = m_perivo->NullConvStr(rs.value(QStringLiteral("boxName")));
            if (Toolbar1->Buttons().Exists(QStringLiteral("Get")))
                Toolbar1->Buttons().Item(QStringLiteral("Get"))
                    ->ButtonMenus().Add(0, QStringLiteral("g:") + address, QStringLiteral("Получить почту с ") + box);
            if (Toolbar1->Buttons().Exists(QStringLiteral("Send")))
                Toolbar1->Buttons().Item(QStringLiteral("Send"))
                    ->ButtonMenus().Add(0, QStringLiteral("s:") + address, QStringLiteral("Отправить почту на ") + box);
            ++accounts;
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
    } catch (const Vb::VbError &e) {
        // After an error the rest still runs with the accounts read so far, so buttons and menus
        // match each other.
        m_perivo->msgError(e, QStringLiteral("frmList.Form_Activate"));
    }
    // With one account the buttons act on it; their arrows come with the second.
    for (const char *k : {"Send", "Get"})
        if (Toolbar1->Buttons().Exists(QLatin1String(k)))
            Toolbar1->Buttons().Item(QLatin1String(k))->setStyle(accounts >= 2 ? Forms::Button::tbrDropdown
                                                                                : Forms::Button::tbrDefault);
    // The drawn menus are copies of the button items, so they have to be made again after these
    // have changed.
    InitMenu(QStringLiteral("Send"));
    InitMenu(QStringLiteral("Get"));
}

// Uses find, so asking for a button without a menu gives null and adds no entry to the map.
Forms::PopupMenu *MDIForm1::dropDownMenu(const QString &buttonKey) const
{
    const auto it = m_menus.find(buttonKey);
    return it == m_menus.end() ? nullptr : it->second;
}

// Copies the button's items into its drawn menu in the same order. This keeps item n of the one
// equal to item n of the other, which the Click handler in buildControls counts on; skipping an
// item here would shift the numbers.
void MDIForm1::InitMenu(const QString &buttonKey)
{
    Forms::PopupMenu *menu = dropDownMenu(buttonKey);
    if (!menu)
        return;
    menu->Clear();
    Forms::ButtonMenuCollection &items = Toolbar1->Buttons().Item(buttonKey)->ButtonMenus();
    for (int i = 1; i <= items.Count(); ++i) {
        Forms::ButtonMenu *m = items.Item(i);
        QString picture;
        if (buttonKey == u"Send" || buttonKey == u"Get")
            picture = buttonKey;
        else if (m->Key() == u"About")
            picture = QStringLiteral("Info");
        else if (m->Key() == u"SelectTemplate")
            picture = QStringLiteral("Open");
        else if (m->Key() == u"AddrBook")
            picture = QStringLiteral("Lomdex");
        // IndexOf counts from 1 while the menu wants a picture number from 0, hence the minus 1:
        // the first picture has number 0. An item without a picture gets -1.
        menu->AddItem(m->Text(), {}, 0, 0, picture.isEmpty() ? -1 : ImageList2->IndexOf(picture) - 1, false, true,
                      m->Key());
        m->setVisible(false);
    }
}

// Carries out a toolbar button by its key; the F1 binding comes in here with "Help" as well. The
// picture of the last status message is cleared first, while its text stays.
void MDIForm1::Toolbar1_ButtonClick(const QString &key)
{
    StatusBar1->Panels().Item(1)->setPicture(Forms::Picture());
    if (key == u"New") {
        guarded([this] {
            m_perivo->NewLetter(m_perivo->GetDefaultDocType(), txtPrj->Text(), prjfiltr, IsInsArc(), {}, this);
        });
    } else if (key == u"Re") {
        // A received letter only: of the inbox, or of the packs folder (a pack's last letter).
        Forms::ListItem *sel = ListView1->SelectedItem();
        // Without a row there is nothing to answer. The conditions that follow end the command
        // silently too.
        if (ListView1->ListItems().Count() == 0 || !sel)
            return;
        const QString folder = selectedFolderImage();
        qint32 letter = 0;
        if (folder == u"Inbox") {
            letter = List->letterKey(sel);
        } else if (folder == u"Пачки") {
            Dao::Recordset &rs = Data1->recordset();
            if (!rs.isValid() || !rs.isOpen() || (rs.eof() && rs.bof()))
                return;
            // For a pack the reply goes to its last letter. This moves the shared record, so the
            // letter view and the reply below stand on that letter too.
            if (sel->Icon() == u"Pack")
                rs.MoveLast();
            // A pack can also hold letters from other folders. One whose MailFolder is not "Inbox"
            // leaves the key at 0, and the command ends.
            if (rs.AbsolutePosition() >= 0 && m_perivo->NullConvStr(rs.value(QStringLiteral("MailFolder"))) == u"Inbox")
                letter = m_perivo->NullConvLng(rs.value(QStringLiteral("key")));
        }
        if (!letter)
            return;
        // The reply is to the row the view stands on: its project (or its pack) is the reply's.
        Dao::Recordset &rs = Data1->recordset();
        // The list row and the view's record are separate. If the record is on another letter, or
        // on none, no reply is made, as it would take project and text from the wrong letter.
        if (!rs.isValid() || !rs.isOpen() || rs.AbsolutePosition() < 0
            || m_perivo->NullConvLng(rs.value(QStringLiteral("key"))) != letter)
            return;
        // The reply composer opens modally; an HTML letter is quoted from its body.
        guarded([this, letter] {
            const QString html = m_perivo->CreateHTML(letter, m_perivo->MailFilesFolder());
            m_perivo->ReplyLetter(*Data1, html.isEmpty() ? 0 : 1, html, 1, 0, IsInsArc());
        });
    } else if (key == u"NewPack") {
        guarded([this] { ToolbarMenus::newPack(*this); });
    } else if (key == u"Adjustment") {
        guarded([this] { m_perivo->ChangeOptions(1); });
        // The options may have changed the accounts. The call stands outside guarded, so the menus
        // are also rebuilt after a reported error.
        fillAccountMenus();
    } else if (key == u"Send") {
        transfer([this] { m_send->SendAll(); });
    } else if (key == u"Stop") {
        // Can be clicked while SendAll or GetAll is still running further up the call stack. The
        // send run is told directly, and rqStat in the shared Perivo is set to the error state.
        m_send->Stop();
        m_perivo->rqStat = ErrRq;
    } else if (key == u"Connection") {
        Forms::Button *b = Toolbar1->Buttons().Item(kConnection);
        b->setImage(EmailLogic::switchConnection(b->Image()));
    } else if (key == u"Get") {
        transfer([this] { m_receive->GetAll(); });
    } else if (key == u"Sort") {
        sortLetters();
    } else if (key == u"avp") {
        guarded([this] { checkViruses(); });
    } else if (key == u"Save") {
        guarded([this] { saveLetter(); });
    } else if (key == u"Print") {
        guarded([this] { printLetter(); });
    } else if (key == u"ReDistrPack") {
        redistributePack();
    } else if (key == u"Del" || key == u"Del1" || key == u"Restore") {
        deleteOrRestore(key);
    } else if (key == u"Help") {
        HelpPages::Show(WinPath::fromNative(QCoreApplication::applicationDirPath()), QStringLiteral("Perivo"), {});
    } else if (key == u"Exit") {
        m_perivo->rqStat = ErrRq;
        // Closing goes through the normal unload, whose QueryUnload handler calls closeWindow, so
        // this button and the window's own close share one path.
        runUnload(Forms::vbFormCode);
    }
}

// Carries out "Del", "Del1" and "Restore" for the selected row, which is a pack or a letter.
// Afterwards the list is refilled and the row that now stands in the old place is selected, so
// repeated deletions work their way down the list.
void MDIForm1::deleteOrRestore(const QString &key)
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    // Kept as a number because the refill replaces the rows and sel must not be used after it.
    const int index = sel->Index();
    const bool pack = sel->Icon() == u"Pack";
    try {
        if (pack) {
            // The tag of a pack row holds the pack's number.
            const qint32 n = sel->Tag().toInt();
            if (key == u"Del")
                m_perivo->DeletePack2(n, {}, false, 0);
            else if (key == u"Del1")
                m_perivo->DeletePack2(n, txtPrj->Text(), IsInsArc(), 1);
            else
                m_perivo->RestorePack2(n);
        } else {
            // The letter is taken from the current record of Data1 and not from the list row, so
            // the view has to stand on the selected letter when this runs.
            Dao::Recordset &rs = Data1->recordset();
            // The folders are shown from different queries, and not each of them need have these
            // fields. A missing field reads as an empty text here, and as 0 or false in the two
            // reads that follow.
            auto text = [&](const char *f) {
                return rs.fieldIndex(QLatin1String(f)) >= 0 ? m_perivo->NullConvStr(rs.value(QLatin1String(f))) : QString();
            };
            auto number = [&](const char *f) {
                return rs.fieldIndex(QLatin1String(f)) >= 0 ? m_perivo->NullConvLng(rs.value(QLatin1String(f))) : 0;
            };
            const qint32 letter = number("key");
            const QString project = text("Project");
            const bool arc = rs.fieldIndex(QStringLiteral("InsArcPrj")) >= 0 &&
                             m_perivo->NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
            // The last argument separates the two deletions: 0 for "Del", 1 for "Del1". The pack
            // number is passed along with "Del" and is 0 for "Del1".
            if (key == u"Del")
                m_perivo->DeleteLetter2(letter, project, arc, number("Pack_N"), 0);
            else if (key == u"Del1")
                m_perivo->DeleteLetter2(letter, project, arc, 0, 1);
            else
                m_perivo->RestoreLetter2(letter);
        }
    } catch (const Vb::VbError &e) {
        m_perivo->msgError(e, QStringLiteral("MDIForm1.Toolbar1_ButtonClick"));
    }
    // Also runs after an error, so the list shows what is really stored.
    refreshList();
    const int count = ListView1->ListItems().Count();
    if (count > 0) {
        // With row 2 of 5 deleted, row 2 of the remaining 4 is chosen, the former third. With row
        // 5 of 5 deleted, the index is cut to 4. An empty list selects nothing.
        Forms::ListItem *it = ListView1->ListItems().Item(qMin(index, count));
        ListView1->setSelectedItem(it);
        ItemClick(it);
        it->EnsureVisible();
    }
}

void MDIForm1::checkViruses()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    if (sel->Icon() == u"Pack") {
        Boxes::MsgBox(QStringLiteral("Операция для пачек не реализована!"), Boxes::vbExclamation);
        return;
    }
    List->mnuPopAVP_Click();
}

void MDIForm1::openLetter()
{
    List->ListView1_DblClick();
}

// Prints in one of three ways: a pack through the pack window, a letter on the HTML tab as its
// drawn page, and otherwise the text of the text tab with each line indented.
void MDIForm1::printLetter()
{
    // A pack is printed as its report by the pack window, unshown.
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    if (sel->Icon() == u"Pack") {
        Dao::Recordset &packs = List->Data2->recordset();
        QString project;
        // The project comes from the list's own pack data. If there is no current pack record or
        // no such field, it stays empty.
        if (packs.isValid() && packs.isOpen() && packs.AbsolutePosition() >= 0 && packs.fieldIndex(QStringLiteral("Project")) >= 0)
            project = m_perivo->NullConvStr(packs.value(QStringLiteral("Project")));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_perivo->LoadPack(sel->Tag().toInt(), project, prjfiltr, IsInsArc(), true, false, PrintMode);
        QApplication::restoreOverrideCursor();
        return;
    }
    if (!List->letterKey(sel))
        return;
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Print;
    // Without a printer, for instance after the dialog has been cancelled, the command ends
    // quietly; a failed print is reported in the status line.
    const std::unique_ptr<QPrinter> printer = Printing::printerFor(Boxes::FileDialog(req));
    if (!printer)
        return;
    // The HTML tab on show: its page as drawn.
    if (Text->SSTab1->Tab() == 1) {
        // The wait cursor is set and restored around the printing call alone, so that the pair
        // stays balanced on both results.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool printed = Text->DHTMLEdit1->print(*printer);
        QApplication::restoreOverrideCursor();
        if (!printed)
            setStatus(QStringLiteral("Письмо не напечатано: принтер недоступен"), QStringLiteral("Exclamation"));
        return;
    }
    // The text tab's own text, as it shows it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = Printing::printText(*printer, printedText(Text->Text1->toPlainText()), 10);
    QApplication::restoreOverrideCursor();
    if (!printed)
        setStatus(QStringLiteral("Письмо не напечатано: принтер недоступен"), QStringLiteral("Exclamation"));
}

// Builds the pack's report as HTML and passes it on for saving. letters holds the pack's letters,
// and parts is filled for whichever letter is current.
void MDIForm1::savePack(qint32 pack, const QString &name)
{
    // The pack's report over data of its own: the letter view stays on its letter.
    Dao::DataControl letters, parts;
    for (Dao::DataControl *d : {&letters, &parts}) {
        d->setDatabaseName(m_perivo->GetDatabaseName());
        d->setConnect(QStringLiteral("Access"));
    }
    letters.setRecordSource(m_perivo->GetPacksItemRecordSource(pack, false, IsInsArc()));
    // Connected before Refresh, so the first record already brings its parts. The lambda refers to
    // local objects; the connection ends with letters, its sender, when the method returns.
    connect(&letters, &Dao::DataControl::reposition, this, [&] { m_perivo->PackLetterChange(letters, parts); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    letters.Refresh();
    const QString html = m_perivo->GetHTMLPack2(letters, parts, Perivo::senderPhotoLookup(), name);
    QApplication::restoreOverrideCursor();
    // The report is complete in html, so the data is released before the saving starts.
    letters.close();
    parts.close();
    m_perivo->SaveHTMLPack(html, name);
}

// Saves the selected letter to a file of the user's choice; a pack goes to savePack. Whether the
// letter has an HTML body decides which file types are offered and which name is proposed.
void MDIForm1::saveLetter()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    if (sel->Icon() == u"Pack") {
        savePack(sel->Tag().toInt(), sel->Text());
        return;
    }
    if (!List->letterKey(sel))
        return;
    const qint32 key = List->letterKey(sel);
    const bool html = LetterSave::hasHtmlBody(*m_perivo, key);
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Save;
    req.initDir = CurPrjPath;
    req.filter = LetterSave::filterFor(html);
    req.fileName = LetterSave::proposedName(sel->Text(), html);
    req.title = QStringLiteral("Сохранение сообщения на диск");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(req);
    if (a.cancelled)
        return;
    QString htmlText;
    // A letter can have an HTML body and no plain text. The text is then taken from the page, so
    // that a plain-text file does not come out empty; if there is plain text, htmlText stays
    // empty.
    if (html && letterText().isEmpty()) {
        const QString page = m_perivo->CreateHTML(key, m_perivo->MailFilesFolder());
        htmlText = QTextDocumentFragment::fromHtml(page).toPlainText();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray bytes = LetterSave::content(*m_perivo, key, a.fileName, htmlText);
    // Empty content counts as a failure, and because of the && no file is written for it.
    const bool written = !bytes.isEmpty() && LetterSave::write(a.fileName, bytes);
    // The normal cursor is back before either message box opens.
    QApplication::restoreOverrideCursor();
    if (!written) {
        Boxes::MsgBox(QStringLiteral("Ошибка при сохранении сообщения"), Boxes::vbCritical);
        return;
    }
    setStatus(QStringLiteral("Сохранение завершено"));
    Boxes::MsgBox(QStringLiteral("Сохранение завершено"), Boxes::vbInformation);
}

// Works on a selected pack inside the packs folder; other rows and folders are ignored.
void MDIForm1::redistributePack()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (!sel || sel->Icon() != u"Pack" || selectedFolderImage() != u"Пачки")
        return;
    try {
        Dao::DataControl packs;
        packs.setDatabaseName(m_perivo->GetDatabaseName());
        packs.setConnect(QStringLiteral("Access"));
        // A data control of its own with the same filter as the list, so moving to the pack does
        // not disturb the list's current record.
        packs.setRecordSource(m_perivo->GetPacksRecordSource(txtPrj->Text(), prjfiltr, false, IsInsArc()));
        packs.Refresh();
        // ReDistrPack gets packs standing on the pack found by its number. If the number is not in
        // the data, nothing is changed.
        if (EmailLogic::FindRecordByN(sel->Tag().toInt(), packs.recordset()))
            m_perivo->ReDistrPack(packs, Data1, nullptr);
        packs.close();
    } catch (const Vb::VbError &e) {
        m_perivo->msgError(e, QStringLiteral("MDIForm1.Toolbar1_ButtonClick"));
    }
    refreshList();
}

// Finds the panel by its type among the window's descendants, since reviewSort holds it in a local
// variable and there is no member to ask.
void MDIForm1::closeSortReview()
{
    for (frmSortOk *panel : findChildren<frmSortOk *>())
        if (panel->isVisible())
            panel->Unload();
}

// Shows the proposed sorting and waits in a local event loop for the answer. The rest of the
// window keeps working meanwhile, so the user can look through the list before deciding.
bool MDIForm1::reviewSort()
{
    // The result panel takes the folder tree's place until it is answered; the window's end
    // counts as "Отмена".
    frmSortOk panel(client(), [this] { MaximizeForm(); });
    Folders->placeSortReview();
    QEventLoop loop;
    // Both ways out are connected before the loop starts. Without the second one, hiding the
    // window during the review would leave the loop waiting for an answer that can no longer be
    // given.
    connect(&panel, &frmSortOk::answered, &loop, &QEventLoop::quit);
    connect(this, &Forms::Form::hidden, &loop, &QEventLoop::quit);
    TreeView1->hide();
    panel.show();
    panel.setFocus();
    loop.exec();
    TreeView1->show();
    return panel.OK;
}

// Sorts in two stages: the rules are run and their proposals shown in bold in the list, then the
// user accepts or refuses them. The marks are passed on to the database after acceptance; the
// refill at the end replaces the shown proposals with the stored state.
void MDIForm1::sortLetters()
{
    Dao::Recordset &letters = Data1->recordset();
    const QString folder = selectedFolderImage();
    const int n = ListView1->ListItems().Count();
    if (n == 0 || folder == u"Пачки" || folder == u"RecycleBin" || !letters.isValid())
        return;
    const int selected = ListView1->SelectedItem() ? ListView1->SelectedItem()->Index() : 1;
    // Declared outside the try block, since the marks are needed again after the review.
    QList<SortMark> marks;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo->GetDatabaseName(), false, false,
                                                       QStringLiteral("Access"));
        Dao::Recordset rules = db.OpenRecordset(SortRun::GetRulesQuery(), Dao::dbOpenDynaset);
        QList<SortListItem> items;
        // The rows are copied into plain items, which the sort run can change without touching the
        // list. List rows count from 1 and items from 0, so row i becomes items[i - 1].
        for (int i = 1; i <= n; ++i) {
            Forms::ListItem *it = ListView1->ListItems().Item(i);
            SortListItem s;
            s.text = it->Text();
            for (int k = 1; k <= 8; ++k)
                s.sub[k] = it->SubItems(k);
            s.tag = it->Tag().toInt();
            items << s;
        }
        SortRun run(*m_perivo);
        marks = run.SortMessages(letters, rules, items);
        rules.Close();
        db.Close();
        for (const SortMark &m : marks) {
            Forms::ListItem *it = ListView1->ListItems().Item(m.position);
            // A mark's position counts list rows from 1: position 3 takes its texts from items[2].
            // Rows without a mark keep their look.
            it->setSubItems(1, items[m.position - 1].sub[1]);
            it->setSubItems(8, items[m.position - 1].sub[8]);
            it->setSubItemBold(1, true);
            it->setSubItemBold(8, true);
        }
        // Restored here and in the catch block, so the review opens with a normal cursor and an
        // error does not leave the wait cursor behind.
        QApplication::restoreOverrideCursor();
    } catch (const Vb::VbError &e) {
        QApplication::restoreOverrideCursor();
        m_perivo->msgError(e, QStringLiteral("MDIForm1.Sort"));
        // After an error there is no review, so a half-done run cannot be accepted.
        return;
    }
    // Column headers count the row's main text as 1, so column 9 shows sub-item 8 and column 2
    // shows sub-item 1. Both may be closed and are opened to make the proposals visible.
    ListView1->ColumnHeaders().Item(9)->setWidth(List->ColPackDefwidth);
    if (prjfiltr != CurPrj)
        ListView1->ColumnHeaders().Item(2)->setWidth(List->ColPrjDefwidth);
    if (reviewSort()) {
        guarded([this, &marks] {
            Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo->GetDatabaseName(), false, false,
                                                           QStringLiteral("Access"));
            const qint32 missing = EmailLogic::acceptSortMarks(db, marks);
            db.Close();
            // A result other than 0 is the number of a letter that was not found, and it goes into
            // the message.
            if (missing)
                Boxes::MsgBox(QStringLiteral("Не найдено письмо №") + QString::number(missing) + QStringLiteral(" в базе"),
                              Boxes::vbCritical);
        });
    }
    refreshList();
    const int count = ListView1->ListItems().Count();
    if (count > 0) {
        // The old place is kept if the list is still long enough; if 7 was selected and 4 rows are
        // left, row 4 is taken.
        Forms::ListItem *it = ListView1->ListItems().Item(qMin(selected, count));
        ListView1->setSelectedItem(it);
        ItemClick(it);
        it->EnsureVisible();
    }
}

// Stops timer, sending and socket, then hides the window. The teardown follows at once if no
// transfer runs. During a run it is left to transfer, since the run still uses the objects that
// tearDown destroys.
void MDIForm1::closeWindow()
{
    Timer1->setEnabled(false);
    if (m_transfers > 0)
        m_send->Stop();
    m_winsock->Close();
    m_perivo->rqStat = ErrRq;
    // Hiding raises the signal that also ends a sort review still waiting in reviewSort.
    hide();
    // The run's wait has ended; its objects and the windows it reports to stay until it returns.
    if (m_transfers > 0)
        m_tearDownPending = true;
    else
        tearDown();
}

// Takes the program apart in a fixed order: panes, data control and letter window first, then the
// transfer objects and the old Perivo, and last the backup and compaction. Compaction needs the
// database without open users, so a new user of it has to be closed before that step.
void MDIForm1::tearDown()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmAbout *about = new frmAbout(this);
    // The clip of the program folder plays, over and over, while the database is compacted.
    const QString clip = cQuenta::instance().PathAndSlash(m_perivo->AppPath()) + QStringLiteral("Compress.avi");
    if (Fso::FileExists(clip)) {
        try {
            about->Animation1->Open(clip);
            about->Animation1->show();
            about->Animation1->Play();
        } catch (const Vb::VbError &) {
            // A clip that cannot be read leaves the progress window without it.
        }
        QCoreApplication::processEvents();
    }
    about->showProgress(QStringLiteral("О программе"));
    // The children go with the main window and let go of the database.
    for (Forms::Form *child : std::initializer_list<Forms::Form *>{Text, List, Folders})
        if (child->Loaded())
            child->runUnload(Forms::vbFormOwner);
    Data1->close();
    PerivoWindows::frmLetter2::closeInstance();
    // The program's own connections go before the compaction.
    m_events.reset();
    // The runs were built on the old Perivo object, so they go before it is replaced below.
    m_send.reset();
    m_receive.reset();
    // Read before the replacement, because the new object has to be given the path again.
    const QString appPath = m_perivo->AppPath();
    // Replaced and not just reset, since the compaction step still needs a Perivo to work with.
    m_perivo = std::make_unique<Perivo>();
    m_perivo->setAppPath(appPath);
    // The closing step gets unloadAbout to call when it wants the progress window gone, and it is
    // called once more below. The flag makes the second call do nothing, so the window is unloaded
    // once in either case.
    bool aboutLoaded = true;
    const auto unloadAbout = [&] {
        if (aboutLoaded)
            about->runUnload(Forms::vbFormCode);
        aboutLoaded = false;
    };
    const EmailClose::Outcome outcome = EmailClose::backupAndCompact(
        *m_perivo,
        [about](const QString &caption) {
            about->setCaption(caption);
            // Lets the new caption appear while the compaction occupies the thread.
            QCoreApplication::processEvents();
        },
        unloadAbout);
    // Kept as a number in the window, so the result can still be read after the closing is over.
    closeOutcome = int(outcome);
    unloadAbout();
    delete about;
    QApplication::restoreOverrideCursor();
}

} // namespace Email
