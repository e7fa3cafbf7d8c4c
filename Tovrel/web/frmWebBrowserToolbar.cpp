// The browser window's command surface: the toolbar and its drop-down menus (save, search
// engines, the current project's documents), the keys, web shortcuts and opening files.

#include "Tovrel/web/frmWebBrowser.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Platform/Internet/UrlCache.h"
#include "Tovrel/web/WebRules.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/PageKeeper.h"
#include "Tovrel/web/WebOptions.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace Web {

namespace {

// One row of the toolbar table. All four values go straight into Buttons().Add, except the tip,
// which is set separately on buttons that are not separators.
struct ButtonDef {
    const char *key;
    const char *picture;
    const char *tip;
    int style;
};
// Row order is the order on the toolbar. The key ties a row to its command: tbToolBar_ButtonClick,
// ButtonDropDown and keyPressEvent compare or look up these exact strings, so a key renamed here
// must be renamed there too. Rows of style 3 are separators with no key, picture or tip. CurPrj
// starts as a plain button and becomes a drop-down only when FillCurrentProjectMenu finds
// documents.
constexpr ButtonDef kButtons[] = {
    {"Open", "Open", "Открыть файл", 0},
    {"OpenFav", "Fav", "Выбрать адрес из папки \"Избранное\"", 0},
    {"NewWindow", "NewWindow", "Новое окно Web (Ctrl+N)", 0},
    {"", "", "", 3},
    {"Save", "Save", "Сохранить страницу на диск (Ctrl+S)", 5},
    {"urlprj", "url", "Создать проект-ссылку на страницу", 0},
    {"", "", "", 3},
    {"Offline", "Connect", "Автономный / Подключённый режим", 0},
    {"Dial-Up", "Dial-Up", "Соединения", 0},
    {"", "", "", 3},
    {"Back", "Back", "Назад", 0},
    {"Forward", "Forward", "Вперёд", 0},
    {"Stop", "Stop", "Остановить загрузку", 0},
    {"Refresh", "Refresh", "Обновить", 0},
    {"", "", "", 3},
    {"ClosePopup", "ClosePopup", "Запретить всплывающие окна", 1},
    {"NoQ", "NoQ", "Запретить диалоговые окна", 1},
    {"PicMode", "LoadPic", "Показывать рисунки", 0},
    {"", "", "", 3},
    {"Home", "Home", "Домой", 0},
    {"Search", "Search", "Поиск", 5},
    {"mail", "mail", "Почта", 0},
    {"", "", "", 3},
    {"Properties", "Properties", "Свойства страницы", 0},
    {"Preview", "Preview", "Предварительный просмотр (для IE v5.5 и старше)", 0},
    {"Print", "Print", "Напечатать страницу", 0},
    {"", "", "", 3},
    {"Instruments", "Instruments", "Настройка Internet Explorer", 0},
    {"", "", "", 3},
    {"CurPrj", "CurPrj", "Показать текущий проект (Ctrl+F1)", 0},
    {"CurPath", "CurPath", "Показать текущий каталог в Окне Просмотра (Ctrl+F2)", 0},
    {"Help", "Help", "Помощь", 0},
};

// Caption, key and picture of each entry in the Save menu. The keys are matched in
// tbToolBar_ButtonMenuClick. InitBrowserButtonMenus reads the picture column by position, so the
// row order also has to match the order in which InitBrowserToolbar adds the entries.
constexpr const char *kSaveItems[][3] = {
    {"Сохранить как ... (1)", "Save_as(1)", "OpenFold"},
    {"Сохранить в архив WEB- сайтов", "SaveWEB", "WebArc"},
    {"Сохранить в IE Кэш принудительно", "SaveIECache", ""},
    {"-", "", ""},
    {"Настроить", "VarSaving", "Instruments"},
};

// The tables hold Cyrillic text as UTF-8 bytes; reading them as Latin-1 would garble every caption
// and tip.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The position of a picture in an image list, counted from 0 (-1 none).
int pictureIndex(Forms::ImageList *list, const QString &key)
{
    // An empty key means an entry without a picture, such as the dash row of the Save menu.
    if (key.isEmpty())
        return -1;
    // Image list items count from 1 while the pop-up menus take positions from 0, so the first
    // picture, Index() 1, gives 0. A key missing from the list gives -1 instead of failing.
    return list->Exists(key) ? list->Item(key)->Index() - 1 : -1;
}


} // namespace

// Rebuilds the toolbar from kButtons and gives Save and Search their menu entries. It has to run
// before InitBrowserButtonMenus and InitSearchEngines, which copy those entries into pop-up menus.
void frmWebBrowser::InitBrowserToolbar()
{
    m_toolbar->setImageList(m_icons);
    m_toolbar->Buttons().Clear();
    for (const ButtonDef &b : kButtons) {
        Forms::Button *button = m_toolbar->Buttons().Add(0, text(b.key), QString(), b.style, text(b.picture));
        if (b.style != Forms::Button::tbrSeparator)
            button->setToolTipText(text(b.tip));
    }
    // The table row describes the state with pictures shown; the stored option decides the real
    // one, so image and tip are set again here. The PicMode command later keeps the same two pairs
    // in step.
    Forms::Button *pic = m_toolbar->Buttons().Item(QStringLiteral("PicMode"));
    const bool on = WebOptions::IsInlineImagesOn();
    pic->setImage(on ? QStringLiteral("LoadPic") : QStringLiteral("NoPic"));
    pic->setToolTipText(on ? QStringLiteral("Показывать рисунки") : QStringLiteral("Не показывать рисунки"));
    Forms::Button *save = m_toolbar->Buttons().Item(QStringLiteral("Save"));
    for (const auto &item : kSaveItems)
        save->ButtonMenus().Add(0, text(item[1]), text(item[0]));
    Forms::Button *search = m_toolbar->Buttons().Item(QStringLiteral("Search"));
    // The engine's key becomes the entry's key, so a click can find the engine again through
    // SearchEngineByKey.
    for (const WebRules::SearchEngine &e : WebRules::SearchEngines())
        search->ButtonMenus().Add(0, QLatin1String(e.key), text(e.caption));
}

// Copies the Save button's entries into the pop-up menu that ButtonDropDown shows for it.
void frmWebBrowser::InitBrowserButtonMenus()
{
    Forms::Button *save = m_toolbar->Buttons().Item(QStringLiteral("Save"));
    for (int i = 1; i <= save->ButtonMenus().Count(); ++i) {
        Forms::ButtonMenu *m = save->ButtonMenus().Item(i);
        // Entries count from 1 and the table from 0: entry 2, the site archive, takes its picture
        // from kSaveItems[1], which is WebArc.
        m_mnSave->AddItem(m->Text(), {}, 0, 0, pictureIndex(m_icons, text(kSaveItems[i - 1][2])));
        // The toolbar's own entry is hidden, not removed, because the pop-up menu is shown in its
        // place.
        m->setVisible(false);
    }
}

// Fills the search pop-up from the Search button's entries. Entry n here must stay entry n there,
// because mnFind_Click takes the clicked position back to the button's entries to get the key.
void frmWebBrowser::InitSearchEngines()
{
    Forms::Button *search = m_toolbar->Buttons().Item(QStringLiteral("Search"));
    for (int i = 1; i <= search->ButtonMenus().Count(); ++i) {
        Forms::ButtonMenu *m = search->ButtonMenus().Item(i);
        const WebRules::SearchEngine *e = WebRules::SearchEngineByKey(m->Key());
        if (!e)
            continue;
        // The engine's site icon when the cache holds it, else the built-in picture.
        QString key = QString::fromLatin1(e->picture);
        const QString favicon = QString::fromLatin1(e->favicon);
        const QString file = WebRules::CachedFile(favicon);
        QImage img;
        // A cached file that cannot be read as an image counts as no icon and leads to the
        // built-in picture.
        if (!file.isEmpty() && img.load(WinPath::toNative(file))) {
            // The icon's address serves as its key in the image list, so one address is added once
            // however often this runs. Scaling keeps the proportions: a 32 by 16 icon becomes 16
            // by 8.
            if (!m_icons->Exists(favicon))
                m_icons->Add(favicon, Forms::Picture(QPixmap::fromImage(img.scaled(16, 16, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation))));
            key = favicon;
        } else if (!m_icons->Exists(key)) {
            // The built-in picture is made only when the list lacks it: the theme's browser icon,
            // or else the first letter of the picture key.
            m_icons->Add(key, Forms::Picture(QPixmap::fromImage(
                                  IconExtract::themeIconOrLetter(QStringLiteral("web-browser"), key.left(1), 16))));
        }
        m_mnFind->AddItem(m->Text(), {}, 0, 0, pictureIndex(m_icons, key), false, true, QLatin1String(e->status));
        m->setVisible(false);
    }
}

// Rebuilds the menu of the current project's documents. Each entry carries the document's path,
// which mnCurPrj_Click reads back to find where to navigate.
void frmWebBrowser::FillCurrentProjectMenu()
{
    Forms::Button *button = m_toolbar->Buttons().Item(QStringLiteral("CurPrj"));
    m_mnCurPrj->Clear();
    const QList<WebRules::ProjectDocument> docs =
        WebRules::ProjectDocuments(cQuenta::instance().GetCurrentProjectFolder());
    // An object of its own, so that Internet shortcuts get no shortcut overlay and, without a site
    // icon, the page picture.
    cQuenta icons;
    // A separate object does not share the settings of the common instance, so the application
    // path is handed over before any icon is extracted.
    icons.setAppPath(cQuenta::instance().AppPath());
    icons.setAddShortcutTo(false);
    for (const WebRules::ProjectDocument &d : docs) {
        // The page picture stands in whenever no icon can be extracted for the document.
        QString key = QStringLiteral("IEdoc");
        // Pictures are kept in the list under the document's name, so a refill of the menu
        // extracts an icon only for names not seen before.
        if (m_icons->Exists(d.name)) {
            key = d.name;
        } else {
            QImage img;
            if (icons.Icon_Extract2(d.path, img) && !img.isNull()) {
                m_icons->Add(d.name, Forms::Picture(QPixmap::fromImage(img)));
                key = d.name;
            }
        }
        m_mnCurPrj->AddItem(d.caption, {}, 0, 0, pictureIndex(m_icons, key), false, true, d.path);
    }
    // With no documents the button loses its arrow and stays a plain button; its click command
    // works either way.
    button->setStyle(m_mnCurPrj->Count() > 0 ? Forms::Button::tbrDropdown : Forms::Button::tbrDefault);
}

// Brings the toggle buttons, and the page's silent state, in line with the window's fields and the
// offline option. Commands change only the field or option and rely on this call to make the
// change visible.
void frmWebBrowser::refreshButtons()
{
    m_toolbar->Buttons().Item(QStringLiteral("ClosePopup"))->setValue(cPopW ? 1 : 0);
    m_toolbar->Buttons().Item(QStringLiteral("Offline"))->setImage(WebOptions::IsOffline() ? QStringLiteral("Disconnect")
                                                                                            : QStringLiteral("Connect"));
    // Only the value 1 silences the page. The state is passed on at every refresh, so a change of
    // NoQ takes effect here and not where it is made.
    const bool silent = NoQ == 1;
    if (m_page)
        m_page->setSilent(silent);
    m_toolbar->Buttons().Item(QStringLiteral("NoQ"))->setValue(silent ? 1 : 0);
    m_toolbar->update();
}

// Runs the command named by the button's key. Keyboard shortcuts come through here as well, so a
// key and its button cannot drift apart. Commands that need a page do nothing without one, and
// every command but Dial-Up ends in refreshButtons.
void frmWebBrowser::tbToolBar_ButtonClick(Forms::Button *button)
{
    if (!button)
        return;
    // Polling starts before the command is known, as many of them begin a load; Stop ends it
    // again.
    m_busyPoll->start();
    const QString key = button->Key();
    BrowserShell &shell = browserShell();
    if (key == QLatin1String("Open")) {
        OpenFile(0);
    } else if (key == QLatin1String("OpenFav")) {
        OpenFile(1);
    } else if (key == QLatin1String("NewWindow")) {
        // The new window inherits this window's pop-up and silent states but gets no address.
        open(QString(), cPopW, NoQ);
    } else if (key == QLatin1String("Save")) {
        SaveFile();
    } else if (key == QLatin1String("urlprj")) {
        HTMLShortcut();
    } else if (key == QLatin1String("Offline")) {
        WebOptions::ToggleOfflineMode();
        // The state is read back after the toggle, so the shell is told what is really in force.
        shell.offlineChanged(WebOptions::IsOffline());
    } else if (key == QLatin1String("Dial-Up")) {
        // The desktop's network connections; the toolbar is not refreshed after it.
        Proc::StartProgram(QStringLiteral("nm-connection-editor"), {});
        return;
    } else if (key == QLatin1String("Back")) {
        if (m_page)
            m_page->back();
    } else if (key == QLatin1String("Forward")) {
        if (m_page)
            m_page->forward();
    } else if (key == QLatin1String("Stop")) {
        m_busyPoll->stop();
        if (m_page)
            m_page->stop();
    } else if (key == QLatin1String("Refresh")) {
        if (m_page)
            m_page->reload();
    } else if (key == QLatin1String("ClosePopup")) {
        cPopW = !cPopW;
    } else if (key == QLatin1String("NoQ")) {
        // Any value other than 0 goes back to 0, so two clicks from 0 give 1 and then 0.
        NoQ = NoQ == 0 ? 1 : 0;
    } else if (key == QLatin1String("PicMode")) {
        // The returned value is the state after the toggle; button, tip and page all follow it.
        const bool on = WebOptions::TogglePictureMode();
        button->setImage(on ? QStringLiteral("LoadPic") : QStringLiteral("NoPic"));
        button->setToolTipText(on ? QStringLiteral("Показывать рисунки") : QStringLiteral("Не показывать рисунки"));
        if (m_page)
            m_page->setImagesShown(on);
    } else if (key == QLatin1String("Home")) {
        Navigate(QStringLiteral("about:blank"));
    } else if (key == QLatin1String("Search")) {
        if (const WebRules::SearchEngine *e = WebRules::SearchEngineByKey(QStringLiteral("Google")))
            Navigate(QString::fromLatin1(e->home));
    } else if (key == QLatin1String("mail")) {
        QString program;
        QStringList arguments;
        // The mail program's command line is kept in the button's Tag. If it cannot be split into
        // program and arguments, the click does nothing.
        if (Proc::SplitCommandLine(button->Tag().toString(), program, arguments))
            Proc::StartProgram(program, arguments, {}, Proc::SW_SHOWNORMAL);
    } else if (key == QLatin1String("Properties")) {
        HTMLProperties();
    } else if (key == QLatin1String("Preview")) {
        HTMLPreviewPrint();
    } else if (key == QLatin1String("Print")) {
        HTMLPrint();
    } else if (key == QLatin1String("Instruments")) {
        shell.settings(3);
    } else if (key == QLatin1String("CurPrj")) {
        if (shell.mainWindowLoaded())
            shell.showCurrentProject();
    } else if (key == QLatin1String("CurPath")) {
        shell.focusMainWindow();
    } else if (key == QLatin1String("Help")) {
        shell.help(QStringLiteral("Web.htm"));
    }
    refreshButtons();
}

// Shows the pop-up that belongs to a drop-down button, with its left edge at the button's and its
// top just below it. Buttons other than these three have no menu and are ignored.
void frmWebBrowser::ButtonDropDown(Forms::Button *button)
{
    if (!button)
        return;
    Forms::PopupMenu *menu = button->Key() == QLatin1String("Save")     ? m_mnSave
                             : button->Key() == QLatin1String("Search") ? m_mnFind
                             : button->Key() == QLatin1String("CurPrj") ? m_mnCurPrj
                                                                        : nullptr;
    if (menu)
        menu->ShowPopupMenu(button->Left(), button->Height());
}

// Runs a menu entry by key. Search engines are tried first, then the Save entries, so no Save
// entry may share a key with an engine.
void frmWebBrowser::tbToolBar_ButtonMenuClick(const QString &key)
{
    if (const WebRules::SearchEngine *e = WebRules::SearchEngineByKey(key)) {
        m_busyPoll->start();
        Navigate(QString::fromLatin1(e->home));
    } else if (key == QLatin1String("Save_as(1)")) {
        SaveFile1(0);
    } else if (key == QLatin1String("SaveWEB")) {
        SaveFile1(1);
    } else if (key == QLatin1String("VarSaving")) {
        browserShell().settings(3);
    } else if (key == QLatin1String("SaveIECache")) {
        // The shown page into the URL cache, with pages raising no dialog boxes meanwhile.
        Forms::Button *noQ = m_toolbar->Buttons().Item(QStringLiteral("NoQ"));
        // Remembered before the click below flips the button, so that a window already silent is
        // left alone and only a state changed here is changed back.
        const bool wasUp = noQ->Value() == 0;
        if (wasUp)
            tbToolBar_ButtonClick(noQ);
        // Going through the Stop button ends both the load and the busy polling before the page is
        // written.
        tbToolBar_ButtonClick(m_toolbar->Buttons().Item(QStringLiteral("Stop")));
        // A page shown from the cache while offline is there already.
        const QUrl online = m_page ? WebRules::OnlineUrl(m_page->url()) : QUrl();
        // An empty online address means the page is shown under its own address, and it is then
        // written whatever the cache holds. Otherwise it is written only if the cache has no file
        // for the address it stands for.
        if (m_page && (online.isEmpty() || WebRules::CachedFile(online.toString(QUrl::FullyEncoded)).isEmpty())) {
            const QUrl shown = online.isEmpty() ? m_page->url() : online;
            // The fragment is dropped for the status text: a page ending in #part2 is reported
            // without it.
            const QString u = cQuenta::instance().DecodeUrl(shown.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded));
            setStatus(QStringLiteral("Принудительная запись в Кэш ") + u);
            // The answer may come after the window has closed. The guard then skips the status
            // text, while a failure is still reported in a box.
            QPointer<frmWebBrowser> self(this);
            m_keeper->keep(m_page->url(), [self, u](const QString &file) {
                if (file.isEmpty())
                    Boxes::msgError(0, QStringLiteral("frmWebbrowser\\tbToolbar_ButtonMenu_Click"),
                                    QStringLiteral("Страница не записана в кэш"));
                else if (self)
                    self->setStatus(QStringLiteral("Запись в Кэш ") + u + QStringLiteral(" завершена"));
            }, true);
        }
        if (wasUp)
            tbToolBar_ButtonClick(noQ);
    }
}

// The pop-up entry and the button's hidden entry share a position, which turns the click into the
// engine's key.
void frmWebBrowser::mnFind_Click(int n)
{
    if (Forms::ButtonMenu *m = m_toolbar->Buttons().Item(QStringLiteral("Search"))->ButtonMenus().Item(n))
        tbToolBar_ButtonMenuClick(m->Key());
}

void frmWebBrowser::mnCurPrj_Click(int n)
{
    const QString key = m_mnCurPrj->ItemKey(n);
    if (key.isEmpty())
        return;
    const QString target = WebRules::DocumentTarget(key);
    // Documents that point to an ftp address are not opened from this menu; the click simply ends
    // here.
    if (cQuenta::instance().IsURlFTP(target))
        return;
    m_busyPoll->start();
    Navigate(target);
}

// Translates shortcuts into toolbar commands. Keys without a command go to the base class, so they
// can still reach a parent widget.
void frmWebBrowser::keyPressEvent(QKeyEvent *event)
{
    // Other modifier bits, such as the keypad's, are masked out first. Ctrl must then be the only
    // one held: Ctrl+S saves, Ctrl+Shift+S does not. F1 with anything but Ctrl alone opens the
    // help.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const char *button = nullptr;
    if (event->key() == Qt::Key_F1)
        button = ctrl ? "CurPrj" : "Help";
    else if (ctrl && event->key() == Qt::Key_F2)
        button = "CurPath";
    else if (ctrl && event->key() == Qt::Key_O)
        button = "Open";
    else if (ctrl && event->key() == Qt::Key_S)
        button = "Save";
    else if (ctrl && event->key() == Qt::Key_N)
        button = "NewWindow";
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    tbToolBar_ButtonClick(m_toolbar->Buttons().Item(QLatin1String(button)));
    event->accept();
}

// --- Saving, shortcuts, files -----------------------------------------------------------------

QString frmWebBrowser::GetDefaultPageName() const
{
    // Names are tried from best to weakest: page title, window title unless it is the bare "Web",
    // file name in the address. A path of /docs/page.html gives page.html; one ending in a slash
    // gives an empty name. Callers therefore have to expect an empty result and characters a file
    // name cannot hold.
    if (!m_title.trimmed().isEmpty())
        return m_title;
    if (!windowTitle().isEmpty() && windowTitle() != QLatin1String("Web"))
        return windowTitle();
    if (!m_page)
        return {};
    return cQuenta::instance().DecodeUrl(m_page->url().fileName());
}

// Saves the page through a dialog, either as a single HTML file or as an archive. The bytes arrive
// through callbacks, possibly after this method has returned, so each path must end in restore,
// directly or through write, or the shell would stay offline.
void frmWebBrowser::SaveFile()
{
    if (!m_page)
        return;
    // The page is saved as the window holds it, with work offline meanwhile; the state before
    // comes back afterwards with its indicators.
    const bool wasOffline = WebOptions::IsOffline();
    if (!wasOffline && cQuenta::instance().SetGlobalOffline())
        showOffline();
    QPointer<frmWebBrowser> self(this);
    // Puts back the state found at the start: offline stays offline, online comes back. It holds
    // copies and a guarded pointer, so the shell's state is restored even if the window has
    // closed; only the indicators need the window.
    auto restore = [self, wasOffline] {
        cQuenta &q = cQuenta::instance();
        if ((wasOffline ? q.SetGlobalOffline() : q.SetGlobalOnline()) && self)
            self->showOffline();
    };
    QString name = GetDefaultPageName();
    name = cQuenta::instance().ReplNotAllowedSymb(name).trimmed();
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Save;
    request.title = QStringLiteral("Сохранить веб-страницу");
    // A title made up only of spaces or unusable characters may leave nothing, and the dialog then
    // offers page.htm.
    request.fileName = (name.isEmpty() ? QStringLiteral("page") : name) + QStringLiteral(".htm");
    request.filter = QStringLiteral("Веб-страница, только HTML (*.htm;*.html)|*.htm;*.html|"
                                    "Веб-архив, один файл (*.mht)|*.mht");
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty() || !m_page) {
        restore();
        return;
    }
    const QString file = WinPath::toNative(answer.fileName);
    // Shared last step of both formats. It restores the state after a failed write too, once the
    // error has been shown.
    auto write = [file, restore](const QByteArray &bytes) {
        QString error;
        if (!AtomicFile::writeFile(file, bytes, &error))
            Boxes::msgError(75, QStringLiteral("frmWebBrowser.SaveFile"), error);
        restore();
    };
    // The filter lists HTML first and the archive second, so 2 means the archive.
    if (answer.filterIndex == 2) {
        m_page->archive(write);
        return;
    }
    // The page as the server sent it, else the document as the window holds it.
    m_page->received(m_page->url(), [self, write, restore](bool found, const QByteArray &bytes, const QByteArray &) {
        if (found) {
            // The received bytes are written untouched, which keeps the page's own encoding.
            write(bytes);
            return;
        }
        if (!self || !self->m_page) {
            restore();
            return;
        }
        // outerHTML leaves out the document type, so the script puts one in front, built from its
        // name alone. A document without one gets none. The result is written as UTF-8.
        self->m_page->query(QStringLiteral("(document.doctype ? '<!DOCTYPE ' + document.doctype.name + '>\\n' : '') + "
                                           "document.documentElement.outerHTML"),
                            [write](const QVariant &html) { write(html.toString().toUtf8()); });
    });
}

void frmWebBrowser::SaveFile1(int kind)
{
    browserShell().savePage(*this, kind);
}

// Asks for a name until it is free or the user settles the clash, then writes the shortcut. Three
// names are in play: display is what the user typed, onDisk and extension are what the file is
// called.
void frmWebBrowser::HTMLShortcut()
{
    cQuenta &q = cQuenta::instance();
    BrowserShell &shell = browserShell();
    const QString folder = shell.viewFolder();
    if (folder.isEmpty() || !m_page)
        return;
    const QString address = LocationURL();
    QString display, onDisk, extension;
    for (;;) {
        display = Boxes::InputBox(QStringLiteral("Введите имя простого проекта"), QStringLiteral("Создание простого проекта"),
                                  GetDefaultPageName());
        QString cleaned = display;
        // Cleaning works on a copy, so display keeps the typed text for the name check and the
        // record below.
        onDisk = q.ReplNotAllowedSymb(cleaned);
        extension = QStringLiteral("url");
        // An empty name, which is also what remains after a cancelled prompt, ends the command
        // without a message.
        if (onDisk.isEmpty())
            return;
        QString foundName, foundExtension;
        qint32 index = 0;
        if (!ShellNames::nnNameTaken(folder, display, extension, foundName, foundExtension, index, false))
            break;
        const QString shown = q.PathAndSlash(folder) + foundName +
                              (foundExtension.isEmpty() ? QString() : QStringLiteral(".") + foundExtension);
        const qint32 answer = ShellNames::nnAskExists(shown, 0, display + QStringLiteral(".url"));
        if (answer == 2)
            continue;  // "Переименовать"
        if (answer == 4) {  // "Дублировать имя"
            // No file has the typed name, so the clash is with an entry stored under another name;
            // the free name is then derived from that entry's name and extension.
            if (!QFileInfo::exists(WinPath::toNative(q.PathAndSlash(folder) + display + QStringLiteral(".url")))) {
                onDisk = foundName;
                extension = foundExtension;
            }
            QString free, freeExtension;
            ShellNames::nnGenerateFSOName(folder, onDisk, extension, free, freeExtension);
            onDisk = free;
            extension = freeExtension;
            break;
        }
        if (answer == 1) {  // "Заменить"
            // Replacing writes to the file of the entry found, whose name may differ from the
            // typed one.
            onDisk = foundName;
            extension = foundExtension;
            break;
        }
        return;
    }
    const QString path = q.PathAndSlash(folder) + onDisk + (extension.isEmpty() ? QString() : QStringLiteral(".") + extension);
    const QString native = WinPath::toNative(path);
    // A folder of that name cannot be written as a shortcut, so it is ruled out before the write
    // is tried.
    const bool written = !QFileInfo(native).isDir() &&
                         Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"),
                                                            address, path);
    if (m_address->ComboItems().Count() > 0) {
        const QString icon = m_address->ComboItems().Item(1)->Image();
        // The first address entry's image key is stored as the icon file. "HTML" is the key of the
        // general page picture and names no file, so it is left out.
        if (!icon.isEmpty() && icon.compare(QLatin1String("HTML"), Qt::CaseInsensitive) != 0)
            Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), icon, path);
    }
    if (!written || m_address->ComboItems().Count() == 0) {
        Boxes::MsgBox(QStringLiteral("При создании ярлыка прозошла ошибка"), Boxes::vbCritical);
        return;
    }
    // When the file could not take the typed name, or was given another to avoid a clash, this
    // record links the file to the name the user chose.
    if (onDisk != display)
        ShellNames::nnAppendRecord(folder, onDisk, extension, display, QStringLiteral("url"), 0);
    shell.shortcutMade(folder, display);
}

// Opens a file chosen in a dialog: index 0 starts in the documents folder, 1 in the favourites,
// and other values are ignored.
void frmWebBrowser::OpenFile(int index)
{
    if (index != 0 && index != 1)
        return;
    const QString shellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Open;
    request.filter = WebRules::OpenFilter();
    request.initDir = Registry::readString(Registry::HKEY_CURRENT_USER, shellFolders,
                                           index == 0 ? QStringLiteral("Personal") : QStringLiteral("Favorites"));
    request.flags = 0x100000;
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return;
    // A shortcut file is not shown itself; the address stored in it is opened. The extension is
    // compared in lower case, so Page.URL counts as well. Any other file is navigated to by its
    // path.
    const QString address = cQuenta::instance().Ext_file(answer.fileName).toLower() == QLatin1String("url")
                                ? Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"),
                                                                   QStringLiteral("URL"), QString(), 2048,
                                                                   answer.fileName)
                                : answer.fileName;
    Navigate(address);
}

} // namespace Web
