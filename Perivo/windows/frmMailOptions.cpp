/*
 * Runs the modal mail settings dialog: builds its two tabs in code, fills them from the general
 * settings and from m_accounts, and writes both back. ChangeOptions makes the window, calls
 * Form_Activate to load the data and then shows it; the named dialog frmMailOptions takes the same
 * path. showAccount copies the current account of m_accounts into the controls and keepFields
 * copies the controls back, so keepFields has to run before another account becomes current. Rows
 * of ListView1 count from 1 and accounts from 0, and a new account's row is the last. cmdOK_Click
 * writes both kinds of settings, closing only the account on view.
 */
#include "Perivo/windows/frmMailOptions.h"
#include "Perivo/formats/MailSettings.h"

#include <QApplication>

#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QTabWidget>

namespace Email {

namespace {

Forms::Picture icon(const char *name)
{
    const QImage img = IconExtract::themeIcon(QString::fromLatin1(name), 16);
    if (!img.isNull())
        return Forms::Picture(QPixmap::fromImage(img));
    // Without a theme icon a filled square of the same size is returned, so ImageList1 still gets
    // a picture under the key that rows and buttons name.
    QPixmap pm(16, 16);
    pm.fill(QColor(0xD0, 0xD8, 0xE8));
    return Forms::Picture(pm);
}

// The controls of the tabs, made on the window with their design places.
Forms::Label *label(Forms::Form &form, QWidget *page, const char *name, const char *caption, double left, double top,
                    double width, bool bold = false)
{
    auto *l = form.AddControl<Forms::Label>(QLatin1String(name), page);
    l->setCaption(QString::fromUtf8(caption));
    // Places are in twips, 1440 to the inch, counted from the corner of page; 255 is 17 pixels at
    // 96 dpi, one line of text.
    l->Move(left, top, width, 255);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

Forms::TextBox *box(Forms::Form &form, QWidget *page, const char *name, double left, double top, double width)
{
    auto *t = form.AddControl<Forms::TextBox>(QLatin1String(name), page);
    t->Move(left, top, width, 285);
    return t;
}

Forms::CheckBox *check(Forms::Form &form, QWidget *page, const char *name, const char *caption, double left, double top,
                       double width)
{
    auto *c = form.AddControl<Forms::CheckBox>(QLatin1String(name), page);
    c->setCaption(QString::fromUtf8(caption));
    c->Move(left, top, width, 285);
    return c;
}

// The frame made here is passed on as the page of label, box and check, so the controls in it are
// placed from the frame's own corner.
Forms::Frame *frame(Forms::Form &form, QWidget *page, const char *name, const char *caption, double left, double top,
                    double width, double height)
{
    auto *f = form.AddControl<Forms::Frame>(QLatin1String(name), page);
    f->setCaption(QString::fromUtf8(caption));
    f->Move(left, top, width, height);
    return f;
}

} // namespace

// Builds the controls, sets their values and connects the signals last, so nothing set here runs a
// handler. The account list stays empty until Form_Activate.
frmMailOptions::frmMailOptions(const QString &databasePath, int tab, QWidget *owner)
    : Forms::Form(QStringLiteral("frmOptions"), owner), m_accounts(databasePath)
{
    setCaption(QStringLiteral("Настройка"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(7380, 6270);
    SSTab1 = new QTabWidget(client());
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // QTabWidget is a plain Qt widget that takes pixels, so the twips are converted here; controls
    // made by AddControl take twips in Move.
    SSTab1->setGeometry(Forms::Twips::toPixelsX(90), Forms::Twips::toPixelsY(90), Forms::Twips::toPixelsX(7200),
                        Forms::Twips::toPixelsY(5500));
    auto *general = new QWidget;
    auto *accountsPage = new QWidget;
    SSTab1->addTab(general, QStringLiteral("Общие"));
    SSTab1->addTab(accountsPage, QStringLiteral("Учётные записи"));
    buildGeneralTab(general);
    buildAccountsTab(accountsPage);
    buildButtons();

    // Only the letter format and the reply tick are taken here; Form_Activate reads the settings
    // again for the antivirus fields and the page size.
    const GeneralSettings g = readGeneralSettings();
    (g.html ? optHtml : optText)->setValue(true);
    chkReplFormat->setValue(g.replyInLetterFormat ? 1 : 0);
    // A tab number other than 1 opens the general tab, so an odd argument still gives a valid
    // page.
    SSTab1->setCurrentIndex(tab == 1 ? 1 : 0);

    wireControls();
}

// The general tab: the format of letters sent, the antivirus check, reading and the server page.
void frmMailOptions::buildGeneralTab(QWidget *general)
{
    Forms::Frame *fraFormat = frame(*this, general, "fraFormat", "Формат отправляемых сообщений", 60, 40, 6900, 1060);
    // Both option buttons carry the name optFormat and differ by their index, 0 for text and 1 for
    // HTML.
    optText = AddControl<Forms::OptionButton>(QStringLiteral("optFormat"), fraFormat, 0);
    optText->setCaption(QStringLiteral("Текст"));
    optText->Move(180, 320, 1200, 285);
    optHtml = AddControl<Forms::OptionButton>(QStringLiteral("optFormat"), fraFormat, 1);
    optHtml->setCaption(QStringLiteral("HTML"));
    optHtml->Move(1500, 320, 1200, 285);
    chkReplFormat = check(*this, fraFormat, "chkReplFormat", "Отвечать в формате принятых сообщений", 180, 660, 5000);
    chkCP = check(*this, general, "chkCP", "Автоматически переключать кодовые таблицы", 120, 1160, 5000);
    chkCP->setValue(1);
    chkCP->setEnabled(false);
    // The antivirus frame: the program with its icon, the "..." chooser and the program's switches.
    fraAVP = AddControl<Forms::Frame>(QStringLiteral("fraAVP"), general);
    fraAVP->setCaption(QStringLiteral("Антивирусная проверка"));
    fraAVP->Move(60, 1460, 6900, 1560);
    chkVirus = check(*this, fraAVP, "chkVirus", "Автоматически проверять входящие  на вирусы с помощью:", 120, 300, 6600);
    chkVirus->setEnabled(false);
    // A label serves as the holder of the picture that ShowAntivirusIcon sets. 480 twips are 32
    // pixels at 96 dpi, the size of the icon asked for there.
    picAVP = AddControl<Forms::Label>(QStringLiteral("picAVP"), fraAVP);
    picAVP->Move(120, 660, 480, 480);
    picAVP->setAlignment(Qt::AlignCenter);
    txtAVPpath = box(*this, fraAVP, "txtAVPpath", 660, 700, 5600);
    cmdBrowse = AddControl<Forms::CommandButton>(QStringLiteral("cmdBrowse"), fraAVP);
    cmdBrowse->setCaption(QStringLiteral("..."));
    cmdBrowse->Move(6340, 700, 400, 285);
    label(*this, fraAVP, "lblKeys", "Ключи:", 660, 1140, 900);
    txtAVPkey = box(*this, fraAVP, "txtAVPkey", 1620, 1120, 4640);
    chkTimeForReading = check(*this, general, "chkTimeForReading", "Помечать сообщение как прочитанное через", 120, 3160, 4800);
    chkTimeForReading->setValue(1);
    chkTimeForReading->setEnabled(false);
    Forms::TextBox *seconds = box(*this, general, "txtTimeForReading", 5000, 3160, 400);
    seconds->setText(QStringLiteral("3"));
    seconds->setEnabled(false);
    label(*this, general, "lblSeconds", "сек", 5500, 3180, 600)->setEnabled(false);
    // The caption takes two lines beside its box rather than being cut.
    Forms::Label *msgCount = label(*this, general, "lblMsgCount", "Число сообщений, хранящихся на сервере, на страницу:", 120,
                                   3560, 5300);
    msgCount->setWordWrap(true);
    msgCount->Move(120, 3560, 5300, 480);
    txtMessagePerList = box(*this, general, "txtMessagePerList", 5600, 3640, 800);
    txtMessagePerList->setText(QStringLiteral("10"));
}

// The accounts tab: the list of accounts, its toolbar and the chosen account's fields.
void frmMailOptions::buildAccountsTab(QWidget *accountsPage)
{
    m_images = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    // List rows and toolbar buttons name their pictures by these keys, so a key changed here has
    // to change there too.
    m_images->Add(QStringLiteral("box"), icon("mail-folder-inbox"));
    m_images->Add(QStringLiteral("Plus"), icon("list-add"));
    m_images->Add(QStringLiteral("Del"), icon("list-remove"));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"), accountsPage);
    ListView1->Move(90, 90, 2100, 4700);
    ListView1->setView(Forms::ListView::lvwList);
    // One column as wide as the list: its rows are not sized by the last one (a new account's
    // row has no name yet).
    ListView1->SetColumnWidthPixels(0, Forms::Twips::toPixelsX(2100) - 8);
    ListView1->setSmallIcons(m_images);
    ListView1->setIcons(m_images);
    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"), accountsPage);
    Toolbar1->Move(2280, 60, 4700, 360);
    Toolbar1->setImageList(m_images);
    Toolbar1->setTextAlignment(1);
    // The first string is the key that Toolbar1_ButtonClick compares; the caption plays no part in
    // choosing the action.
    Toolbar1->Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("Новая"), Forms::Button::tbrDefault, QStringLiteral("Plus"));
    Toolbar1->Buttons().Add(0, QStringLiteral("Del"), QStringLiteral("Удалить"), Forms::Button::tbrDefault, QStringLiteral("Del"));
    const double l = 2280, x = 3900, w = 3100;
    label(*this, accountsPage, "Label1", "Имя ящика:", l, 520, 1500, true);
    txtboxName = box(*this, accountsPage, "txtboxName", x, 500, w);
    label(*this, accountsPage, "Label2", "Фамилия И.О.", l, 880, 1500);
    txtPersonal = box(*this, accountsPage, "txtPersonal", x, 860, w);
    label(*this, accountsPage, "Label3", "Организация:", l, 1240, 1500);
    // One line tall but able to hold several; showAccount and keepFields use its CrLf calls to
    // carry the line breaks.
    txtFirm = AddControl<Forms::MultiLineText>(QStringLiteral("txtFirm"), accountsPage);
    txtFirm->Move(x, 1220, w, 285);
    label(*this, accountsPage, "Label4", "Email адрес:", l, 1600, 1500, true);
    txtEmail = box(*this, accountsPage, "txtEmail", x, 1580, w);
    label(*this, accountsPage, "Label5", "Пароль:", l, 1960, 1500);
    txtPassword = box(*this, accountsPage, "txtPassword", x, 1940, w);
    txtPassword->setPasswordChar(QStringLiteral("*"));
    // Each server's name and port in its frame; the boxes start under those above.
    const double fx = x - l, fw = 4700;
    // Places in the frame count from its corner: fx is 3900 - 2280 = 1620, which lines its boxes
    // up with those at 3900 on the page. The server box is 4700 - 1620 - 120 = 2960 wide and so
    // ends 120 short of the frame's edge.
    Forms::Frame *fraPOP = frame(*this, accountsPage, "fraPOP", "POP", l, 2320, fw, 1080);
    label(*this, fraPOP, "Label6", "Сервер:", 120, 340, 1400, true);
    txtPOP = box(*this, fraPOP, "txtPOP", fx, 320, fw - fx - 120);
    label(*this, fraPOP, "Label7", "Порт:", 120, 700, 1400);
    txtPortPOP = box(*this, fraPOP, "txtPortPOP", fx, 680, 900);
    Forms::Frame *fraSMTP = frame(*this, accountsPage, "fraSMTP", "SMTP", l, 3460, fw, 1080);
    label(*this, fraSMTP, "Label8", "Сервер:", 120, 340, 1400, true);
    txtSMTP = box(*this, fraSMTP, "txtSMTP", fx, 320, fw - fx - 120);
    label(*this, fraSMTP, "Label9", "Порт:", 120, 700, 1400);
    txtPortSMTP = box(*this, fraSMTP, "txtPortSMTP", fx, 680, 900);
    // Starts at 1620 + 1020 = 2640, 120 past the end of the port box at 2520, and with a width of
    // 1940 ends at 4580, again 120 short of the edge.
    Check1 = check(*this, fraSMTP, "Check1", "Авторизация", fx + 1020, 680, fw - fx - 1140);
    // The note on the bold fields, after its information icon.
    picInfo = AddControl<Forms::Label>(QStringLiteral("picInfo"), accountsPage);
    picInfo->Move(90, 4900, 255, 255);
    // If cQuenta fails or leaves the image null, the theme's information icon or the letter i
    // takes its place.
    QImage info;
    if (!cQuenta::instance().Get32bitIcon(15, IconSize::Icon16, info) || info.isNull())
        info = IconExtract::themeIconOrLetter(QStringLiteral("dialog-information"), QStringLiteral("i"), 16);
    picInfo->setPixmap(QPixmap::fromImage(info));
    label(*this, accountsPage, "lblNote", "Поля, выделенные жирным шрифтом, являются обязательными", 400, 4900, 6600);
}

// The buttons stand on the window and not on a tab, so they serve both tabs. The tab widget ends
// at 90 + 5500 = 5590 and the buttons' row starts at 5700.
void frmMailOptions::buildButtons()
{
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(6000, 5700, 1260, 375);
    cmdOK->setDefaultButton(true);
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->hide();
}

// Address and password go to m_accounts at each edit, because keepFields does not carry them; the
// other account fields wait for keepFields. textEdited comes from the user's typing and not from
// setText, and Ready also holds edits back while one account is swapped for another.
void frmMailOptions::wireControls()
{
    connect(txtEmail, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (Ready)
            m_accounts.setEmail(t);
    });
    connect(txtPassword, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (Ready)
            m_accounts.setPassword(t);
    });
    // The row's caption follows the name as it is typed, which is how the unnamed row of a new
    // account gets its text.
    connect(txtboxName, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (Ready && ListView1->SelectedItem())
            ListView1->SelectedItem()->setText(t);
    });
    // The handlers take an index or a key instead of the object, so Form_Activate can start a new
    // account by passing "Add" without a real button press.
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *i) { ListView1_ItemClick(i->Index()); });
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] { runUnload(Forms::vbFormCode); });
    // textChanged also fires for setText, so the stored path and one picked in the file dialog
    // refresh the icon just as typing does.
    connect(txtAVPpath, &QLineEdit::textChanged, this, [this] { ShowAntivirusIcon(); });
    connect(cmdBrowse, &Forms::CommandButton::Click, this, [this] {
        Boxes::FileDialogRequest req;
        req.kind = Boxes::FileDialogRequest::Open;
        req.filter = QStringLiteral("Приложения(*.exe,*.com, *.bat)|*.exe;*.com;*.bat");
        const Boxes::FileDialogAnswer a = Boxes::FileDialog(req);
        if (!a.cancelled)
            txtAVPpath->setText(a.fileName);
    });
    // 27 is Escape. It closes through runUnload, so closing still saves the account on view. Key
    // preview, switched on below, lets the form see the key while a text box has the focus.
    connect(this, &Forms::Form::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == 27)
            runUnload(Forms::vbFormCode);
    });
    setKeyPreview(true);
    // closing is given neither argument, so it cannot hold the window open; only cmdOK_Click can
    // refuse, by returning before the unload.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) { closing(); });
}

void frmMailOptions::ShowAntivirusIcon()
{
    const QString path = txtAVPpath->text().trimmed();
    // Cleared before anything else, so an empty path, or one only half typed, does not keep the
    // icon of the path before it.
    picAVP->clear();
    if (path.isEmpty())
        return;
    cQuenta::instance().Icon_Extract(path, picAVP, IconSize::Icon32);
    // Holds the label to its square at the same place, clear of the path box that starts to its
    // right.
    picAVP->setGeometry(picAVP->x(), picAVP->y(), Forms::Twips::toPixelsX(480), Forms::Twips::toPixelsY(480));
    picAVP->show();
}

void frmMailOptions::ChangeOptions(const QString &databasePath, int tab, QWidget *owner)
{
    frmMailOptions dlg(databasePath, tab, owner);
    dlg.runLoad();
    // Called by hand before Show, so that the lists and fields are filled when the window appears;
    // wireControls does not connect it.
    dlg.Form_Activate();
    dlg.Show(Forms::vbModal, owner);
    // A window still loaded after Show is unloaded here, so that closing runs before dlg is
    // destroyed.
    if (dlg.Loaded())
        dlg.runUnload(Forms::vbFormCode);
}

// Opens the window by its dialog name and not through ChangeOptions, so registerWindow must have
// run before. A short-lived Perivo object works out the database name from appPath.
void frmMailOptions::ChangeOptionsOf(const QString &appPath, int tab)
{
    Perivo perivo;
    perivo.setAppPath(appPath);
    Boxes::Dialog(QStringLiteral("frmMailOptions"),
                  {{QStringLiteral("DatabaseName"), perivo.GetDatabaseName()}, {QStringLiteral("TabIndex"), tab}});
}

void frmMailOptions::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmMailOptions"), [](const QVariantMap &arguments) {
        // A missing DatabaseName arrives as an empty string and a missing TabIndex as 0, the
        // general tab. The answer holds OK true however the dialog was closed, so it does not tell
        // whether the user confirmed.
        ChangeOptions(arguments.value(QStringLiteral("DatabaseName")).toString(),
                      arguments.value(QStringLiteral("TabIndex")).toInt(), QApplication::activeWindow());
        return QVariantMap{{QStringLiteral("OK"), true}};
    });
}

void frmMailOptions::Form_Activate()
{
    GeneralSettings g = readGeneralSettings();
    txtAVPpath->setText(g.avpPath);
    txtAVPkey->setText(g.avpKeys);
    // The list is emptied and the accounts read afresh, so a second call does not double the rows.
    ListView1->ListItems().Clear();
    m_accounts.reload();
    // With no accounts the dialog starts on a blank new one, as if Add had been pressed; that
    // branch adds its row and fills the fields.
    if (m_accounts.count() == 0) {
        Toolbar1_ButtonClick(QStringLiteral("Add"));
        return;
    }
    txtMessagePerList->setText(g.msgPerList);
    // Rows are added in account order, which makes the rule the handlers rely on: account i stands
    // in row i + 1.
    for (int i = 0; i < m_accounts.count(); ++i)
        ListView1->ListItems().Add(0, {}, m_accounts.boxName(i), QStringLiteral("box"), QStringLiteral("box"));
    ListView1->setSelectedItem(ListView1->ListItems().Item(1));
    // select gives an empty string on success. After an error the fields are still filled, from
    // whatever m_accounts then holds.
    const QString error = m_accounts.select(0);
    if (!error.isEmpty())
        Boxes::MsgBox(error, Boxes::vbExclamation, QStringLiteral("Perivo"));
    showAccount();
}

// Ready rises again only at the end, so each path that lowers it, a row click or a deletion, has
// to finish here; otherwise later edits of the name, address and password would be ignored.
void frmMailOptions::showAccount()
{
    Ready = false;
    const AccountFields f = m_accounts.fields();
    txtboxName->setText(f.boxName);
    txtPersonal->setText(f.personal);
    txtFirm->setTextCrLf(f.firm);
    txtPOP->setText(f.pop);
    txtPortPOP->setText(f.popPort);
    txtSMTP->setText(f.smtp);
    txtPortSMTP->setText(f.smtpPort);
    Check1->setValue(f.smtpAuth ? 1 : 0);
    txtEmail->setText(m_accounts.email());
    txtPassword->setText(m_accounts.password());
    Ready = true;
}

// Hands the boxes to m_accounts as they stand, without checking them. It has to run before select,
// addNew or save, or what was typed is left behind.
void frmMailOptions::keepFields()
{
    AccountFields f;
    f.boxName = txtboxName->Text();
    f.personal = txtPersonal->Text();
    f.firm = txtFirm->TextCrLf();
    f.pop = txtPOP->Text();
    f.popPort = txtPortPOP->Text();
    f.smtp = txtSMTP->Text();
    f.smtpPort = txtPortSMTP->Text();
    f.smtpAuth = Check1->Value() == 1;
    m_accounts.setFields(f);
}

// Only the name and the address count: a new account with nothing but a server or a password typed
// in is still blank for row clicks, Add and closing.
bool frmMailOptions::newAccountBlank() const
{
    return m_accounts.isNew() && txtboxName->Text().isEmpty() && txtEmail->Text().isEmpty();
}

QString frmMailOptions::newAccountWarning() const
{
    if (!m_accounts.isNew())
        return {};
    // The check reads the boxes and not m_accounts, so it covers text that keepFields has not
    // handed over yet.
    return checkAccount(txtEmail->Text(), txtboxName->Text(), txtSMTP->Text(), txtPOP->Text());
}

void frmMailOptions::ListView1_ItemClick(int index)
{
    // A new account is stored only whole: one left blank goes, one begun stays on view with the
    // warning.
    if (m_accounts.isNew()) {
        // The new row is the last, so the count is its index. With three stored accounts it is row
        // 4: a click on 4 changes nothing, while a click on 2 with the new one blank removes row
        // 4, and 2 still names the same account.
        const int newRow = ListView1->ListItems().Count();
        if (index == newRow)
            return;
        if (newAccountBlank()) {
            m_accounts.dropNew();
            ListView1->ListItems().Remove(newRow);
        } else if (const QString warning = newAccountWarning(); !warning.isEmpty()) {
            // Puts the highlight back on the new row, so the list and the fields go on showing the
            // same account.
            ListView1->setSelectedItem(ListView1->ListItems().Item(newRow));
            Boxes::MsgBox(warning, Boxes::vbExclamation, QStringLiteral("Perivo"));
            return;
        }
    }
    Ready = false;
    ListView1->setSelectedItem(ListView1->ListItems().Item(index));
    // The boxes are handed over before select moves on; the other way round they would land on the
    // account just chosen. Row 3 is account 2.
    keepFields();
    const QString error = m_accounts.select(index - 1);
    if (!error.isEmpty())
        Boxes::MsgBox(error, Boxes::vbExclamation, QStringLiteral("Perivo"));
    showAccount();
}

void frmMailOptions::Toolbar1_ButtonClick(const QString &key)
{
    if (key == u"Add") {
        // One new account at a time: the one on view stays until it is stored whole (a blank
        // one is simply kept; one begun and unfinished gets the warning), then the next begins.
        if (m_accounts.isNew()) {
            ListView1->setSelectedItem(ListView1->ListItems().Item(ListView1->ListItems().Count()));
            if (newAccountBlank())
                return;
            if (const QString warning = newAccountWarning(); !warning.isEmpty()) {
                Boxes::MsgBox(warning, Boxes::vbExclamation, QStringLiteral("Perivo"));
                return;
            }
            // The finished account is stored before the next one begins. On an error the function
            // stops with the account still on view, so nothing typed is lost.
            keepFields();
            if (const QString error = m_accounts.save(); !error.isEmpty()) {
                Boxes::MsgBox(error, Boxes::vbExclamation, QStringLiteral("Perivo"));
                return;
            }
        }
        keepFields();
        m_accounts.addNew();
        // The row starts without a caption and is added at the end, where ListView1_ItemClick
        // expects it.
        Forms::ListItem *it = ListView1->ListItems().Add(0, {}, {}, QStringLiteral("box"), QStringLiteral("box"));
        ListView1->setSelectedItem(it);
        showAccount();
    } else if (key == u"Del") {
        Forms::ListItem *sel = ListView1->SelectedItem();
        if (ListView1->ListItems().Count() == 0 || !sel)
            return;
        // Read while the row still exists; sel must not be used after Remove. The boxes are not
        // handed over, as their text belongs to the account being deleted.
        const int index = sel->Index();
        Ready = false;
        m_accounts.remove(index - 1);
        ListView1->ListItems().Remove(index);
        if (ListView1->ListItems().Count() > 0) {
            // Takes the row that moved up into the gap, or else the new last one: deleting row 2
            // of 3 gives min(2, 2) = 2, and deleting row 3 of 3 gives min(3, 2) = 2.
            Forms::ListItem *next = ListView1->ListItems().Item(qMin(index, ListView1->ListItems().Count()));
            ListView1->setSelectedItem(next);
            m_accounts.select(next->Index() - 1);
        }
        // Needed for an emptied list too, to replace the deleted account's text and to raise Ready
        // again.
        showAccount();
    }
}

bool frmMailOptions::cmdOK_Click()
{
    // Both checks come before the first write. Unlike closing, this tests the account on view even
    // when it is not a new one.
    QString warning = checkAccount(txtEmail->Text(), txtboxName->Text(), txtSMTP->Text(), txtPOP->Text());
    if (warning.isEmpty())
        warning = checkPageSize(txtMessagePerList->Text());
    if (!warning.isEmpty()) {
        Boxes::MsgBox(warning, Boxes::vbExclamation, QStringLiteral("Perivo"));
        return false;
    }
    GeneralSettings g;
    g.html = optHtml->Value();
    g.replyInLetterFormat = chkReplFormat->Value() == 1;
    g.avpPath = txtAVPpath->Text();
    g.avpKeys = txtAVPkey->Text();
    g.msgPerList = txtMessagePerList->Text();
    // The general settings go first. If saving the account then fails, the dialog stays open with
    // them already written, and the next OK writes them again.
    if (!MailSettings::toldWhenNotSaved(writeGeneralSettings(g)))
        return false;
    keepFields();
    const QString error = m_accounts.save();
    if (!error.isEmpty()) {
        Boxes::MsgBox(error, Boxes::vbExclamation, QStringLiteral("Perivo"));
        return false;
    }
    // Set before the unload, which runs closing; without it the account would be saved a second
    // time.
    m_closedByOK = true;
    runUnload(Forms::vbFormCode);
    return true;
}

void frmMailOptions::closing()
{
    if (m_closedByOK)
        return;
    // The bound fields are saved at every close; a new account without its required parts is
    // reported and dropped (silently when nothing was typed into it).
    if (newAccountBlank())
        return;
    // The warning is empty for an account that is not new, so edits of a stored one go on to save
    // without checkAccount.
    if (const QString warning = newAccountWarning(); !warning.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Новая учётная запись не сохранена: ") + warning, Boxes::vbExclamation,
                      QStringLiteral("Perivo"));
        return;
    }
    keepFields();
    // The window closes even if this fails; the message is all the user gets.
    const QString error = m_accounts.save();
    if (!error.isEmpty())
        Boxes::MsgBox(error, Boxes::vbExclamation, QStringLiteral("Perivo"));
}

} // namespace Email
