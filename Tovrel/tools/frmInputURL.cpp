/*
 * Asks the user for an address, and in some modes also for a file name and folder to save under,
 * and hands everything back as one map of values. A call comes in through ask(), which makes a new
 * dialog, lets build() set it up from the arguments, shows it modally and collects answer(). The
 * option buttons, the folder list and the name field feed LocalName and LocalPath through their
 * change signals, so the order in which they are filled matters. What has to outlast a single
 * showing, such as the last address and the last browsed folder, lives in kept() and is shared by
 * all showings.
 */
#include "Tovrel/tools/frmInputURL.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Glimra/MakeGlimra.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/tools/AddressEntry.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/WebOptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <utility>

// Serves both as the form's name and as the name under which registerDialog() enters the dialog in
// the box layer.
const QString frmInputURL::kName = QStringLiteral("frmInputURL");

namespace {

// What the one dialog of the program keeps from one showing to the next.
struct Kept {
    QString address;  // the last confirmed address, without an FTP password
    QString offered;  // a caller's address for the next showing
    // The folder last picked in the folder browser, offered again under the third save option.
    QString otherPath;
    // State of the "ClosePopup" button, flipped on each press.
    bool cPopW = false;
    // Value of the "NoQ" button, copied from it on each press.
    int NoQ = 0;
};

// The one instance is made on first use and lasts until the program ends.
Kept &kept()
{
    static Kept k;
    return k;
}

bool folderExists(const QString &folder)
{
    // Folders are held here in Windows form, so they are converted before the file system is
    // asked. An empty folder counts as missing.
    return !folder.isEmpty() && QFileInfo(WinPath::toNative(folder)).isDir();
}

Forms::Picture themePicture(const char *names, const char *letter)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), QString::fromLatin1(letter), 16)));
}

// The user's documents or Favorites folder, as the shell folders name them ("Personal",
// "Favorites").
QString shellFolder(const QString &value)
{
    return Registry::readString(Registry::HKEY_CURRENT_USER,
                                QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), value);
}

// The address with its "%" codes decoded for the field: as UTF-8 where the codes form UTF-8
// (as web addresses are written today), else each code as a character of the ANSI code page;
// an address whose codes cannot be read is shown as it stands.
QString shownAddress(const QString &url)
{
    // Without a "%" there is nothing to decode.
    if (!url.contains(u'%'))
        return url;
    // Stateless makes a sequence that breaks off at the end count as an error; otherwise the
    // decoder would wait for more bytes and hasError() would stay false.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be a QString here, not auto: the decoding happens in that conversion, and
    // hasError() is meaningful only after it. "%D0%9F" is valid UTF-8 and gives "П", while a lone
    // "%CF" is an incomplete sequence and goes on to DecodeUrl().
    const QString decoded = utf8(QByteArray::fromPercentEncoding(url.toUtf8()));
    if (!utf8.hasError())
        return decoded;
    try {
        return cQuenta::instance().DecodeUrl(url);
    } catch (const Vb::VbError &) {
        return url;
    }
}

} // namespace

frmInputURL::frmInputURL(QWidget *owner) : Forms::Form(kName, owner)
{
    // A fixed dialog without a close box, minimise or maximise, owned by its caller's window.
    setFixedDialog();
    imlIcons = new Forms::ImageList(QStringLiteral("imlIcons"), this);
    // The keys are used again further on: "Browse", "Favorites" and "FTP" by the buttons beside
    // the address, "CloseFold" by the folder list, the others by setToolbarImages(). A key renamed
    // here must be renamed there too.
    const struct {
        const char *key, *names, *letter;
    } pictures[] = {
        {"Connect", "network-transmit-receive network-wired", "C"}, {"Disconnect", "network-offline network-wired", "D"},
        {"Dial-Up", "network-wireless network-wired", "N"},         {"ClosePopup", "window-close process-stop", "P"},
        {"NoQ", "dialog-cancel process-stop", "Q"},                 {"LoadPic", "image-x-generic", "I"},
        {"NoPic", "image-missing", "X"},                            {"Browse", "document-open folder-open", "O"},
        {"Favorites", "bookmarks user-bookmarks", "F"},             {"FTP", "folder-remote network-server", "S"},
        {"CloseFold", "folder", "F"},
    };
    for (const auto &p : pictures)
        imlIcons->Add(QString::fromLatin1(p.key), themePicture(p.names, p.letter));

    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(imlIcons);
    // The keys are what Toolbar1_ButtonClick() compares. The tips hold Cyrillic text and so are
    // read as UTF-8, unlike the keys.
    const struct {
        const char *key, *tip;
        int style;
    } buttons[] = {
        {"Offline", "Автономный / Подключённый режим", Forms::Button::tbrDefault},
        {"Dial-Up", "Соединения", Forms::Button::tbrDefault},
        {"ClosePopup", "Запретить всплывающие окна", Forms::Button::tbrCheck},
        {"NoQ", "Запретить диалоговые окна", Forms::Button::tbrCheck},
        {"PicMode", "Показывать рисунки", Forms::Button::tbrDefault},
    };
    for (const auto &b : buttons)
        Toolbar1->Buttons().Add(0, QString::fromLatin1(b.key), QString(), b.style)->setToolTipText(QString::fromUtf8(b.tip));
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });

    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabs(2);
    SSTab1->setTabCaption(0, QStringLiteral("  Адрес"));
    SSTab1->setTabCaption(1, QStringLiteral("  Сохранить как"));
    // Each tab as wide as its picture and blank-padded caption; a hidden tab takes no room.
    SSTab1->setProperty("Style", 1);
    QWidget *address = SSTab1->page(0);
    QWidget *save = SSTab1->page(1);

    Label2 = AddControl<Forms::Label>(QStringLiteral("Label2"), address);
    Label2->Move(120, 120, 6300, 255);
    Label2->setCaption(QStringLiteral("Введите адрес:"));
    Text2 = AddControl<Forms::TextBox>(QStringLiteral("Text2"), address);
    Text2->Move(120, 420, 5100, 315);
    const char *tips[3] = {"Обзор", "Избранное", "Ввести параметры FTP-соединения"};
    const char *images[3] = {"Browse", "Favorites", "FTP"};
    // One handler serves the three buttons and tells them apart by the captured index: 0 browses
    // the documents, 1 the Favorites, 2 asks for an FTP connection.
    for (int i = 0; i < 3; ++i) {
        Command1[i] = AddControl<Forms::CommandButton>(QStringLiteral("Command1"), address, i);
        Command1[i]->Move(5280 + i * 390, 405, 375, 345);
        Command1[i]->setToolTip(QString::fromUtf8(tips[i]));
        Command1[i]->setPicture(imlIcons->Item(QString::fromLatin1(images[i]))->Picture());
        connect(Command1[i], &Forms::CommandButton::Click, this, [this, i] { Command1_Click(i); });
    }

    chkNoURL = AddControl<Forms::CheckBox>(QStringLiteral("chkNoURL"), save);
    chkNoURL->setCaption(QStringLiteral("Не создавать ярлык"));
    chkNoURL->Move(120, 90, 3000, 285);
    chkNoURL->setVisible(false);
    connect(chkNoURL, &Forms::CheckBox::Click, this, &frmInputURL::chkNoURL_Click);
    picUrl = AddControl<Forms::PictureBox>(QStringLiteral("picUrl"), save);
    picUrl->setBorderStyle(0);
    picUrl->Move(120, 420, 315, 315);
    picUrl->setPicture(Forms::Picture(QPixmap::fromImage(IconExtract::resourceIcon(QStringLiteral("IEDOC16")))));
    picUrl->setVisible(false);
    txtLocalName = AddControl<Forms::TextBox>(QStringLiteral("txtLocalName"), save);
    txtLocalName->Move(540, 420, 5880, 315);
    // LocalName follows the field on every change, whether typed or set by code, so setText() on
    // this field also overwrites LocalName.
    connect(txtLocalName, &QLineEdit::textChanged, this, [this](const QString &t) { LocalName = t; });
    Frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"), save);
    Frame1->Move(120, 840, 6300, 1500);
    const char *captions[3] = {"в Окне Просмотра", "в Правой панели", "в другой папке:"};
    // The index is the save option itself: 0 the view folder, 1 the right panel's folder, 2
    // another folder. The "optSave" argument and the "optSave" value of the answer use the same
    // numbers.
    for (int i = 0; i < 3; ++i) {
        optSave[i] = AddControl<Forms::OptionButton>(QStringLiteral("optSave"), Frame1, i);
        optSave[i]->setCaption(QString::fromUtf8(captions[i]));
        optSave[i]->Move(120, 240 + i * 330, 2400, 300);
        connect(optSave[i], &Forms::OptionButton::Click, this, [this, i] { optSave_Click(i); });
    }
    ImgCmbPath = AddControl<Forms::ImageCombo>(QStringLiteral("ImgCmbPath"), Frame1);
    ImgCmbPath->setImageList(imlIcons);
    ImgCmbPath->setEditable(true);
    ImgCmbPath->Move(2580, 870, 3180, 315);
    // LocalPath follows the combo in the same way, so emptying its text empties LocalPath.
    connect(ImgCmbPath, &QComboBox::currentTextChanged, this, [this](const QString &t) { LocalPath = t; });
    cmdBrowseLocalPath = AddControl<Forms::CommandButton>(QStringLiteral("cmdBrowseLocalPath"), Frame1);
    cmdBrowseLocalPath->setCaption(QStringLiteral("..."));
    cmdBrowseLocalPath->setToolTip(QStringLiteral("Обзор"));
    cmdBrowseLocalPath->Move(5820, 870, 375, 315);
    connect(cmdBrowseLocalPath, &Forms::CommandButton::Click, this, &frmInputURL::cmdBrowseLocalPath_Click);
    // In the empty corner of the folder frame, above the folder list.
    picSave = AddControl<Forms::PictureBox>(QStringLiteral("picSave"), save);
    picSave->setBorderStyle(0);
    picSave->Move(5820, 1080, 480, 480);
    // Built directly because themePicture() is fixed at 16 pixels and this picture has 32.
    picSave->setPicture(Forms::Picture(
        QPixmap::fromImage(IconExtract::themeIconOrLetter(QStringLiteral("document-save"), QStringLiteral("С"), 32))));
    // The picture is a sibling of Frame1 and lies inside its area: the frame covers 840 to 2340
    // from top to bottom, the picture 1080 to 1560. Unless raised it could be hidden behind the
    // frame.
    picSave->raise();
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int) { tabChanged(); });

    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefaultButton(true);
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    cmdCancel->setCancel(true);
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmInputURL::OKButton_Click);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmInputURL::CancelButton_Click);
}

// The mode decides which tabs exist: "download" shows both, "savePage" only the save tab, anything
// else only the address tab. The flags, folders and address are set before the controls that
// trigger optSave_Click(), since that method reads them.
void frmInputURL::build(const QVariantMap &args)
{
    const QString mode = args.value(QStringLiteral("mode")).toString();
    const bool download = mode == QLatin1String("download");
    const bool page = mode == QLatin1String("savePage");
    m_addressTab = !page;
    m_saveTab = download || page;
    // An address passed by the caller wins even when it is empty; the last confirmed one is used
    // only if the argument is absent.
    URL = args.contains(QStringLiteral("URL")) ? args.value(QStringLiteral("URL")).toString() : kept().address;
    if (page)
        URL = args.value(QStringLiteral("address")).toString();
    ArcWebSave = args.value(QStringLiteral("ArcWebSave")).toBool();
    m_viewFolder = args.value(QStringLiteral("viewFolder")).toString();
    m_rightFolder = args.value(QStringLiteral("rightFolder")).toString();
    m_viewAlt = args.value(QStringLiteral("viewAltFolders")).toStringList();
    m_rightAlt = args.value(QStringLiteral("rightAltFolders")).toStringList();

    // Loading: the address decoded, the FTP results and the name cleared.
    ftpFlag = false;
    RemotePath.clear();
    Text2->setText(shownAddress(URL));
    LocalName.clear();
    setToolbarImages();
    // The themed look where the program has it; its failures are of no matter.
    try {
        if (Dialogs::shell().themed())
            makeThemed();
    } catch (const Vb::VbError &) {
    }
    Toolbar1->Buttons().Item(QStringLiteral("ClosePopup"))->setValue(kept().cPopW ? 1 : 0);
    Toolbar1->Buttons().Item(QStringLiteral("NoQ"))->setValue(kept().NoQ);

    setCaption(args.value(QStringLiteral("caption"),
                          download ? QStringLiteral("Загрузка файла") : QStringLiteral("Ввод Адреса")).toString());
    Label2->setCaption(args.value(QStringLiteral("label"),
                                  download ? QStringLiteral("Загрузить файл:") : QStringLiteral("Введите адрес:")).toString());
    // In a download the address can only be typed. It also means the FTP branch of
    // Command1_Click() never runs while the save tab is shown.
    for (Forms::CommandButton *b : Command1)
        b->setVisible(!download);
    SSTab1->setTabVisible(0, m_addressTab);
    SSTab1->setTabVisible(1, m_saveTab);
    chkNoURL->setVisible(page);
    chkNoURL->setValue(0);
    optSave[1]->setEnabled(args.value(QStringLiteral("rightEnabled")).toBool());
    if (page)
        LocalName = args.value(QStringLiteral("LocalName")).toString();
    // Must come before the option is switched on below: without the address tab, optSave_Click()
    // takes the name from this field and would otherwise find it empty.
    txtLocalName->setText(LocalName);
    if (m_saveTab) {
        SSTab1->setTabCaption(1, page && ArcWebSave ? QStringLiteral(" Сохранить ярлык как") : QStringLiteral("  Сохранить как"));
        // The clamp keeps a stray number from the caller within the three options. Switching the
        // option on fills the folder list through its Click.
        optSave[std::clamp(args.value(QStringLiteral("optSave")).toInt(), 0, 2)]->setValue(true);
    }

    // First activation: the address tab in front when shown, the whole address selected; the
    // toolbar only while the save tab is hidden.
    SSTab1->setTab(m_addressTab ? 0 : 1);
    Toolbar1->setVisible(!m_saveTab);
    Text2->selectAll();
    Text2->setFocus();
    // Without the save tab the toolbar needs the strip above the tabs, hence the lower top. The
    // buttons sit 120 below the tabs: 120 + 2760 + 120 = 3000 with the save tab, 480 + 1200 + 120
    // = 1800 without. The form's height is then 3900 or 2700.
    const double top = m_saveTab ? 120 : 480;
    const double tabHeight = m_saveTab ? 2760 : 1200;
    Toolbar1->Move(4800, 60, 2040, 360);
    SSTab1->Move(120, top, 6720, tabHeight);
    cmdOK->Move(4320, top + tabHeight + 120, 1215, 375);
    cmdCancel->Move(5625, top + tabHeight + 120, 1215, 375);
    setWidth(7080);
    setHeight(top + tabHeight + 1020);
}

// May throw VbError; build() catches it, and whatever was themed before that point stays themed.
void frmInputURL::makeThemed()
{
    MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *c : std::initializer_list<QWidget *>{Command1[0], Command1[1], Command1[2], cmdBrowseLocalPath, chkNoURL,
                                                       optSave[0], optSave[1], optSave[2]})
        g.MakeXPButton(c);
    g.MakeXPSStab(SSTab1);
    g.MakeXPFrame(Frame1);
    // The address tab's picture: icon 1 of the product's icon library.
    QImage icon;
    const QString library = cQuenta::instance().PathAndSlash(cQuenta::instance().AppPath()) + QStringLiteral("Tovrel.icl");
    // The checks run in this order on purpose: the library must exist before it is read, and icon
    // is filled by the extraction before it is tested. If one of them fails, the tab simply gets
    // no picture.
    if (QFileInfo(WinPath::toNative(library)).isFile()
        && cQuenta::instance().Icon_Extract2(library, icon, IconSize(16), 1, false, true) && !icon.isNull())
        SSTab1->setTabIcon(0, QIcon(QPixmap::fromImage(icon)));
    g.MakeXPToolbar(Toolbar1);
}

void frmInputURL::setToolbarImages()
{
    Forms::ButtonCollection &b = Toolbar1->Buttons();
    b.Item(QStringLiteral("Offline"))->setImage(WebOptions::IsOffline() ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    // For these three buttons the key is also the name of the picture in imlIcons. "Offline" and
    // "PicMode" show a state instead, so their pictures are chosen from the current settings.
    for (const char *key : {"Dial-Up", "ClosePopup", "NoQ"})
        b.Item(QString::fromLatin1(key))->setImage(QString::fromLatin1(key));
    const bool pictures = WebOptions::IsInlineImagesOn();
    Forms::Button *mode = b.Item(QStringLiteral("PicMode"));
    mode->setImage(pictures ? QStringLiteral("LoadPic") : QStringLiteral("NoPic"));
    mode->setToolTipText(pictures ? QStringLiteral("Показывать рисунки") : QStringLiteral("Не показывать рисунки"));
}

// Each press takes effect at once and is not undone by Cancel.
void frmInputURL::Toolbar1_ButtonClick(const QString &key)
{
    Forms::Button *b = Toolbar1->Buttons().Item(key);
    if (!b)
        return;
    if (key == QLatin1String("Offline")) {
        // The main window's indicators follow.
        WebOptions::ToggleOfflineMode();
        // The state is read again after the toggle, so the picture shows the mode that really
        // holds.
        b->setImage(WebOptions::IsOffline() ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
        Web::browserShell().offlineChanged(WebOptions::IsOffline());
    } else if (key == QLatin1String("Dial-Up")) {
        // The desktop's window of network connections.
        Proc::StartProgram(QStringLiteral("nm-connection-editor"), {});
    } else if (key == QLatin1String("ClosePopup")) {
        // Flipped rather than read from the button. The two agree because build() sets the button
        // from the same kept value.
        kept().cPopW = !kept().cPopW;
    } else if (key == QLatin1String("NoQ")) {
        kept().NoQ = b->Value();
    } else if (key == QLatin1String("PicMode")) {
        // The returned value is the new state, and picture and tip follow it as in
        // setToolbarImages().
        const bool on = WebOptions::TogglePictureMode();
        b->setImage(on ? QStringLiteral("LoadPic") : QStringLiteral("NoPic"));
        b->setToolTipText(on ? QStringLiteral("Показывать рисунки") : QStringLiteral("Не показывать рисунки"));
    }
}

void frmInputURL::Command1_Click(int index)
{
    if (index == 2) {
        // An FTP address from the FTP window; the dialog hides once that window is answered.
        const FtpWorkProps::Form f =
            FtpWorkProps::fromArguments(Boxes::Dialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(FtpWorkProps::Form::design())));
        if (f.cancelFlag) {
            CancelButton_Click();
            return;
        }
        // Neither confirmed nor cancelled: the dialog closes with an empty address, and unlike
        // Cancel this sets no flag.
        if (!f.okFlag) {
            Text2->clear();
            URL.clear();
            Hide();
            return;
        }
        // "pub" becomes "/pub" so that it can follow the server in the address. An empty folder
        // stays empty and the address ends after the server or port.
        RemotePath = f.folder;
        if (!RemotePath.isEmpty() && !RemotePath.startsWith(u'/'))
            RemotePath.prepend(u'/');
        // Several local paths travel in one string parted by "*", and the masks parted by ",".
        LocalPath = f.paths.join(u'*');
        LocalTemplate = f.masks.join(u',');
        // One bit per choice: child is 1, inChild 2, transp 4, so child together with transp gives
        // 5.
        LocalFlags = (f.child ? 1 : 0) + (f.inChild ? 2 : 0) + (f.transp ? 4 : 0);
        LocalName = f.localName;
        URL = QStringLiteral("ftp://") + (f.login.isEmpty() ? QString() : f.login + u':' + f.password + u'@') + f.server +
              (f.port.isEmpty() ? QString() : u':' + f.port) + RemotePath;
        Text2->setText(URL);
        Hide();
        // The OK button is not involved here, so this flag is what lets answer() return the
        // address.
        ftpFlag = true;
        return;
    }
    // A page file of the user's documents or of the Favorites.
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Open;
    request.filter = QStringLiteral("HTML - страницы (*.htm;*.html; *.phtml; *.shtml ; *.url ; *.php ; *asp)|"
                                    "*.htm;*.html;*.phtml;*.shtml;*.url;*.php;*.asp|Все файлы (*.*)|*.*");
    // A folder that is missing leaves the dialog at its own start folder.
    const QString folder = shellFolder(index == 0 ? QStringLiteral("Personal") : QStringLiteral("Favorites"));
    if (!folder.isEmpty() && QFileInfo(WinPath::toNative(folder)).isDir())
        request.initDir = folder;
    const Boxes::FileDialogAnswer chosen = Boxes::FileDialog(request);
    // A cancelled choice leaves the address and the other values as they were.
    if (chosen.cancelled || chosen.fileName.isEmpty())
        return;
    // A picked page has no FTP settings, so path, name, masks and flags from an earlier choice
    // must not go out with it.
    LocalPath.clear();
    LocalName.clear();
    LocalTemplate.clear();
    LocalFlags = 0;
    cQuenta &q = cQuenta::instance();
    const QString file = chosen.fileName;
    // A shortcut file stands for the address stored in it, so its URL entry goes into the field.
    // For other files the file's own path is the address.
    if (q.Ext_file(q.FileTitle(file)).toLower() == QLatin1String("url"))
        Text2->setText(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), 2048, file));
    else
        Text2->setText(file);
    // With the cursor at the end, the last part of a long path is in view.
    Text2->setCursorPosition(int(Text2->text().size()));
    Text2->setFocus();
}

void frmInputURL::chkNoURL_Click()
{
    // isVisibleTo() tells whether the box would show once the dialog does, so the test also works
    // before the dialog is up. Where build() has hidden the box, its value does not count.
    const bool noLink = chkNoURL->Value() != 0 && chkNoURL->isVisibleTo(this);
    if (noLink) {
        txtLocalName->setVisible(false);
        picUrl->setVisible(false);
        // Without a link a folder is still needed for the page itself, except with ArcWebSave,
        // where both name and folder fall away.
        Frame1->setVisible(!ArcWebSave);
        picSave->setVisible(!ArcWebSave);
        SSTab1->setTabCaption(1, QStringLiteral(" Сохранить "));
    } else {
        txtLocalName->setVisible(true);
        picUrl->setVisible(true);
        Frame1->setVisible(true);
        picSave->setVisible(true);
        SSTab1->setTabCaption(1, ArcWebSave ? QStringLiteral(" Сохранить ярлык как") : QStringLiteral(" Сохранить как"));
    }
}

void frmInputURL::fillFolders(const QString &folder, const QStringList &alternatives)
{
    // The panel's folder when it exists, and each of its alternative folders that exists.
    if (folderExists(folder))
        ImgCmbPath->ComboItems().Add(0, QString(), folder, QStringLiteral("CloseFold"))->setTag(0);
    // Counts missing folders too, so the tag remains the position in the caller's list. With three
    // alternatives of which the second is missing, the tags are 1 and 3. Tag 0 is the panel's own
    // folder, and the tag goes out as "folderNumber".
    int number = 0;
    for (const QString &alt : alternatives) {
        ++number;
        if (folderExists(alt))
            ImgCmbPath->ComboItems().Add(0, QString(), alt, QStringLiteral("CloseFold"))->setTag(number);
    }
}

// Works out name and folder for option n and puts both into their controls. It runs on a click on
// an option, and also from tabChanged() and the folder browser.
void frmInputURL::optSave_Click(int n)
{
    QString name;
    // With the address tab present the name comes from the address: none for an empty address,
    // otherwise the name already set, so that changing the folder does not lose it, and only then
    // the last part of the address.
    if (m_addressTab) {
        const QString address = Text2->Text().trimmed();
        if (address.isEmpty())
            name.clear();
        else if (!LocalName.isEmpty())
            name = LocalName;
        else {
            const bool plain = !address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive) &&
                               !address.contains(QLatin1String("http://"), Qt::CaseInsensitive);
            name = AddressEntry::lastSegment(plain ? QStringLiteral("http://") + address : address);
        }
    } else {
        name = txtLocalName->Text();
    }
    LocalName = name;
    ImgCmbPath->ComboItems().Clear();
    // Clearing the text also empties LocalPath through the change signal, so no folder of the
    // previous option is left behind.
    ImgCmbPath->setEditText(QString());
    if (n == 0 || n == 1) {
        fillFolders(n == 0 ? m_viewFolder : m_rightFolder, n == 0 ? m_viewAlt : m_rightAlt);
        // Collection items count from 1; the first is the panel's own folder if it exists, else
        // the first alternative that does.
        if (ImgCmbPath->ComboItems().Count() > 0)
            ImgCmbPath->setSelectedItem(ImgCmbPath->ComboItems().Item(1));
    } else if (!kept().otherPath.isEmpty() || m_browsing) {
        // A kept folder that has since vanished is not offered, and the list stays empty.
        if (folderExists(kept().otherPath))
            ImgCmbPath->setSelectedItem(ImgCmbPath->ComboItems().Add(0, QString(), kept().otherPath, QStringLiteral("CloseFold")));
        if (ImgCmbPath->ComboItems().Count() > 0)
            ImgCmbPath->ComboItems().Item(1)->setTag(0);
    } else {
        // No folder is known yet, so the browser is opened. It calls this method again with
        // m_browsing set, and that inner call does the lines below; hence the return.
        cmdBrowseLocalPath_Click();
        return;
    }
    // Read back from the combo, which is empty if no folder was found. Setting the name field then
    // also renews LocalName.
    LocalPath = ImgCmbPath->Text();
    txtLocalName->setText(name);
}

void frmInputURL::cmdBrowseLocalPath_Click()
{
    // Stays set until the end of this method. If the browser is cancelled while no folder is kept,
    // optSave_Click(2) would otherwise open the browser again, and so on without end.
    m_browsing = true;
    // The shell's folder browser, through the box layer; a typed path comes back as the shell
    // writes its paths.
    const QVariantMap chosen = Boxes::Dialog(QStringLiteral("frmBrowse"),
                                             {{QStringLiteral("title"), QStringLiteral("Выбор папки")},
                                              {QStringLiteral("Path"), kept().otherPath},
                                              {QStringLiteral("panel"), 0},
                                              {QStringLiteral("showArchives"), false}});
    QString folder;
    if (chosen.value(QStringLiteral("OKFlag")).toBool()) {
        folder = chosen.value(QStringLiteral("Path")).toString().trimmed();
        if (folder.startsWith(u'/'))
            folder = WinPath::fromNative(folder);
    }
    if (!folder.isEmpty()) {
        ImgCmbPath->ComboItems().Clear();
        Forms::ComboItem *item = ImgCmbPath->ComboItems().Add(0, QString(), folder, QStringLiteral("CloseFold"));
        item->setTag(0);
        ImgCmbPath->setSelectedItem(item);
        // Must be stored before optSave_Click(2) runs, because that clears the list and fills it
        // again from this value.
        kept().otherPath = folder;
        LocalPath = folder;
    }
    // If the third option is already on, its handler is called directly; otherwise switching it on
    // leads to the same handler through its Click. This happens after a cancelled browse as well,
    // so the third option ends up chosen either way.
    if (optSave[2]->Value())
        optSave_Click(2);
    else
        optSave[2]->setValue(true);
    m_browsing = false;
}

void frmInputURL::tabChanged()
{
    // Once both values are there, changing tabs leaves them alone, so what the user typed is kept.
    // If either is empty, both are worked out anew.
    if (LocalName.isEmpty() || LocalPath.isEmpty())
        optSave_Click(GetActiveOptSave());
}

int frmInputURL::GetActiveOptSave() const
{
    if (optSave[1]->Value())
        return 1;
    if (optSave[2]->Value())
        return 2;
    // Also the answer when no option is on, as in the modes without a save tab.
    return 0;
}

void frmInputURL::OKButton_Click()
{
    // OK can be pressed without the save tab ever being opened, so a missing name or folder is
    // worked out here as a tab change would do it.
    if (m_saveTab && (LocalName.isEmpty() || LocalPath.isEmpty()))
        tabChanged();
    URL = Text2->Text();
    OKFlag = true;
    CancelFlag = false;
    Hide();
}

void frmInputURL::CancelButton_Click()
{
    // The address is emptied in the field as well as in URL. The FTP branch of Command1_Click()
    // also ends here when its window is cancelled.
    Text2->clear();
    URL.clear();
    OKFlag = false;
    CancelFlag = true;
    Hide();
}

// Read after the dialog has been hidden. The address is given out only after OK or an FTP choice,
// while the two toolbar states go back in every case.
QVariantMap frmInputURL::answer() const
{
    const Forms::ComboItem *item = ImgCmbPath->SelectedItem();
    return {{QStringLiteral("URL"), OKFlag || ftpFlag ? URL : QString()},
            {QStringLiteral("OKFlag"), OKFlag},
            {QStringLiteral("CancelFlag"), CancelFlag},
            {QStringLiteral("ftpFlag"), ftpFlag},
            {QStringLiteral("RemotePath"), RemotePath},
            {QStringLiteral("LocalName"), m_saveTab ? txtLocalName->Text() : LocalName},
            {QStringLiteral("LocalPath"), LocalPath},
            {QStringLiteral("LocalTemplate"), LocalTemplate},
            {QStringLiteral("LocalFlags"), LocalFlags},
            {QStringLiteral("optSave"), GetActiveOptSave()},
            {QStringLiteral("folderNumber"), item ? item->Tag().toInt() : 0},
            {QStringLiteral("NoURL"), chkNoURL->Value() != 0},
            {QStringLiteral("cPopW"), kept().cPopW},
            {QStringLiteral("NoQ"), kept().NoQ}};
}

// Each call makes its own dialog, which is gone on return, so answer() has to be taken before
// that. A cancelled dialog gives an empty address, and the one kept earlier then stays.
QVariantMap frmInputURL::ask(const QVariantMap &args)
{
    frmInputURL dialog(QApplication::activeWindow());
    dialog.build(args);
    dialog.Show(Forms::vbModal);
    const QVariantMap a = dialog.answer();
    // Offered again next time, but never with a password in it.
    if (const QString url = a.value(QStringLiteral("URL")).toString().trimmed(); !url.isEmpty())
        kept().address = AddressEntry::withoutPassword(url);
    return a;
}

void frmInputURL::offerAddress(const QString &address)
{
    // build() does not read this value; it reaches the dialog only if it is taken with
    // takeOfferedAddress() and passed as the "URL" argument.
    kept().offered = address;
}

QString frmInputURL::takeOfferedAddress()
{
    // An offer counts once: it is emptied as it is read, and the next call falls back to the last
    // confirmed address. An empty offer is the same as none.
    const QString offered = std::exchange(kept().offered, QString());
    return offered.isEmpty() ? kept().address : offered;
}

void frmInputURL::registerDialog()
{
    // From then on the box layer can reach ask() by name, so callers need only pass and receive
    // maps of values.
    Boxes::registerDialog(kName, &frmInputURL::ask);
}
