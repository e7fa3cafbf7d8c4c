#include "Tovrel/main/ShellStartupBrowser.h"

#include "Lomdex/LomdexDb.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/HelpPages.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Names.h"
#include "Tovrel/main/Form1WebModes.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/PageReader.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/websave/windows/PageSaveCommand.h"
#include "Tovrel/web/frmWebBrowser.h"

#include <QPointer>
#include <QRegularExpression>

namespace ShellStartup {

namespace {

// The offline state where the shell shows it: the main toolbar's button (its value recorded)
// and every browser window's, the picture and the check mark of the menu item, and, when the
// state was switched, the status panel "Size".
void showOffline(Form1 &form, bool offline, bool switched = true)
{
    const QString picture = offline ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
    if (Forms::Button *b = form.Toolbar1()->Buttons().Item(QStringLiteral("Offline"))) {
        b->setImage(picture);
        form.ToolbarButtonValues[size_t(b->Index())] = qint16(b->Value());
    }
    for (Web::frmWebBrowser *w : Web::frmWebBrowser::windows())
        w->showOfflineButton(offline);
    ShellPanels &p = form.panels();
    if (Forms::Menu *item = form.Menus(QStringLiteral("mnuHTMLOffline")))
        item->setChecked(offline);
    if (p.popMenu1() && p.popMenu1()->ItemExists(QStringLiteral("mnuHTMLOffline"))) {
        try {
            p.popMenu1()->setItemIcon(QStringLiteral("mnuHTMLOffline"), p.ToolbarImageIndex(picture) - 1);
        } catch (const Vb::VbError &) {
            // A picture list without that picture leaves the item as it was.
        }
    }
    if (!switched)
        return;
    if (Forms::Panel *size = form.StatusBar1()->Panels().Item(QStringLiteral("Size")))
        size->setText(offline ? QStringLiteral("OffLine") : QStringLiteral("OnLine"));
}

// What the save command reads of a browser window.
class WindowSaveHost : public WebSave::PageSaveHost {
public:
    explicit WindowSaveHost(Web::frmWebBrowser &window) : m_window(window) {}
    QString address() const override
    {
        return m_window.LocationURL();
    }
    QString defaultName() const override { return m_window.GetDefaultPageName(); }
    // The picture key of the address box's selected item: the site icon's address.
    QString iconFile() const override
    {
        const Forms::ComboItem *item = m_window.cboAddress()->ComboItems().Count() > 0
                                           ? m_window.cboAddress()->SelectedItem()
                                           : nullptr;
        return item ? item->Image() : QString();
    }
    std::shared_ptr<WebSave::PageDocument> document() override
    {
        if (!m_window.page())
            return nullptr;
        // Stopping cuts short the reads of the page's files into the URL cache: those under
        // way finish first.
        m_window.finishKeeping();
        m_window.page()->stop();
        m_window.finishKeeping();
        return Web::PageReader::read(*m_window.page());
    }
    QWidget *window() const override { return &m_window; }
    void statusText(const QString &text) override
    {
        if (Forms::Panel *p = m_window.StatusBar1()->Panels().Item(QStringLiteral("Status")))
            p->setText(text);
    }

private:
    Web::frmWebBrowser &m_window;
};

class FormBrowserShell : public Web::BrowserShell {
public:
    explicit FormBrowserShell(Form1 &form) : m_form(&form) {}

    bool themed() const override { return m_form && m_form->themed; }
    QImage libraryIcon(int number) const override
    {
        QImage icon;
        if (!m_form || !IconFromLibrary(m_form->appPath(), number, 16, icon))
            return {};
        return icon;
    }
    bool internalMail() const override
    {
        if (!m_form)
            return false;
        const QString use = QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("1"));
        return QuentaSettings::iniNumber(use) == 1 && !ShellLaunchers::MailProgram(m_form->appPath()).isEmpty();
    }
    // A new HTML letter filed under the project of the view window's folder, the composer's
    // lists filtered on it, not modal.
    void compose(const QString &address, const QString &subject) override
    {
        if (!m_form)
            return;
        ShellPanels &p = m_form->panels();
        static Perivo perivo;
        perivo.setAppPath(m_form->appPath());
        perivo.NewLetter(Perivo::html, p.GetrProject(m_form->state().DirPath), CurPrj, p.IsInsArcPrj(), {}, m_form,
                         address, subject);
    }
    void download(const QString &url) override
    {
        if (!m_form)
            return;
        frmInputURL::offerAddress(url);
        if (const auto command = m_form->panels().MenuCommands.value(QStringLiteral("mnuSrvDownloadFile")))
            command();
    }
    bool mainWindowLoaded() const override { return m_form && m_form->Loaded(); }
    bool forceCacheWrite() const override { return m_form && m_form->state().ForceIECacheFlag; }
    void showCurrentProject() override
    {
        if (!m_form)
            return;
        focusMainWindow();
        if (const auto command = m_form->panels().MenuCommands.value(QStringLiteral("mnuHTMLPrj")))
            command();
    }
    void focusMainWindow() override
    {
        if (!m_form)
            return;
        if (m_form->isMinimized())
            m_form->showNormal();
        m_form->raise();
        m_form->activateWindow();
    }
    void settings(int tab) override
    {
        if (m_form)
            m_form->AppProp(tab);
    }
    void help(const QString &topic) override
    {
        if (m_form)
            ShellHelpers::Help(m_form->appPath(), topic);
    }
    QString archiveFolder() const override { return m_form ? m_form->state().SaveHTMLPath : QString(); }
    QString viewFolder() const override { return m_form ? m_form->state().DirPath : QString(); }
    // The view window lists its folder again with the new shortcut selected, unless it shows
    // the browser cache or another folder now.
    void shortcutMade(const QString &folder, const QString &name) override
    {
        if (!m_form || m_form->panels().panel[1].ieCache || m_form->state().Path1 != folder)
            return;
        ShellState &st = m_form->state();
        ShellPanels &p = m_form->panels();
        p.Navigate(st.Path1, st.Template, 1, st.WN.toInt() + 1, {}, {});
        p.AntiThreeDots(1);
        if (Forms::ListView *lv = p.list(1)) {
            for (Forms::ListItem *it : lv->ListItems())
                it->setSelected(false);
            if (ShellPanels::SelectItemByNameAndType(lv, name, QStringLiteral("url"), -1) == 0)
                p.FindTwoDots(1);
        }
    }
    void offlineChanged(bool offline) override
    {
        if (m_form)
            showOffline(*m_form, offline);
    }
    // The shown page with its files into a folder the user picks (the Save button and "Сохранить
    // как") or into the web-site archive (1), with a shortcut to the saved copy.
    void savePage(Web::frmWebBrowser &window, int kind) override
    {
        if (!m_form)
            return;
        WindowSaveHost host(window);
        WebSave::SaveFile1(m_form->commandHost(), host, kind == 1 ? 1 : 0);
    }
    // The suite's mail client while [Mail] UseInternal is 1 and it is there, else the system's
    // default mail client, else none.
    QString mailCommand() const override
    {
        if (!m_form)
            return {};
        if (internalMail())
            return ShellLaunchers::MailProgram(m_form->appPath());
        QString command, iconFile, name;
        qint32 icon = 0;
        return QuentaSettings::GetDefaultMailClient(command, iconFile, icon, name) ? command : QString();
    }
    QString mailToolTip() const override
    {
        if (internalMail())
            return QStringLiteral("Email [Почтовый клиент Товрель]");
        QString command, iconFile, name;
        qint32 icon = 0;
        QuentaSettings::GetDefaultMailClient(command, iconFile, icon, name);
        return name + QStringLiteral(" [Почтовый клиент по умолчанию]");
    }
    // The default client's icon: its number in its icon file, else the file's first.
    QImage mailIcon() const override
    {
        if (!m_form || internalMail())
            return {};
        QString command, iconFile, name;
        qint32 icon = 0;
        if (!QuentaSettings::GetDefaultMailClient(command, iconFile, icon, name) || iconFile.isEmpty())
            return {};
        cQuenta &q = cQuenta::instance();
        QImage picture;
        if (q.Icon_Extract2(iconFile, picture, IconSize::Icon16, icon, false, true)
            || q.Icon_Extract2(iconFile, picture, IconSize::Icon16, 0, false, true))
            return picture;
        // A picture file of this system's icon themes is the icon itself.
        picture.load(WinPath::toNative(iconFile));
        return picture.isNull() ? QImage() : picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

private:
    QPointer<Form1> m_form;
};

// An address from the address book: one without a scheme is a web site's name.
QString siteAddress(const QString &address)
{
    const QString a = address.trimmed();
    // A scheme (a drive letter among them) stays; "host:port" is a site's name.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (a.isEmpty() || scheme.match(a).hasMatch() || a.startsWith(u'/') || a.startsWith(u'\\') || a.startsWith(u'-'))
        return a;
    return QStringLiteral("http://") + a;
}

} // namespace

void installBrowser(Form1 &form, ShellInstance *instance)
{
    Web::setBrowserShell(std::make_unique<FormBrowserShell>(form));
    // The browser's "Предварительный просмотр".
    Printing::registerPreviewWindow();
    // Web pages asked for by the address book (here, and from the other programs through the
    // shell's service) open in the shell's own browser.
    Lomdex::setShellRequest([](const QString &, const QString &, const QByteArray &data) {
        QByteArray address = data;
        if (const qsizetype nul = address.indexOf('\0'); nul >= 0)
            address.truncate(nul);
        return WebCommands::ServiceNavigate(siteAddress(CodePage::fromAnsi(address)));
    });
    if (instance) {
        instance->acceptsAddress = [](const QString &address) { return WebRules::IsServiceAddress(address); };
        QObject::connect(instance, &ShellInstance::navigateRequested, &form,
                         [](const QString &address) { WebCommands::ServiceNavigate(address); });
    }

    QPointer<Form1> window(&form);
    // Every other web address the shell opens (the address entry, a package's step, a maker's
    // page) goes to the browser of the settings.
    ShellLaunchers::setWebBrowser([window](const QString &address) {
        return window && WebCommands::OpenAddress(window->state().webViewFlag, window->state().extWebPath, address);
    });
    // The help pages of every window too.
    HelpPages::setBrowser([window](const QString &address) {
        return window && WebCommands::OpenAddress(window->state().webViewFlag, window->state().extWebPath, address);
    });
    // A letter's web links open in the browser of the settings.
    Perivo::setWebLinkOpener([](const QString &address) { return ShellLaunchers::OpenWebAddress(address); });
    // Web pages and shortcuts opened from the panels.
    ShellLaunchers::setShellBrowser([](const QString &page) { return WebCommands::OpenAddress(0, {}, page); });
    ShellLaunchers::setNewShellBrowser([](const QString &page) {
        WebCommands::OpenInNewWindow(page);
        return true;
    });
    QObject::connect(&form, &QObject::destroyed, [] {
        ShellLaunchers::setWebBrowser(nullptr);
        ShellLaunchers::setShellBrowser(nullptr);
        ShellLaunchers::setNewShellBrowser(nullptr);
        HelpPages::setBrowser(nullptr);
        Perivo::setWebLinkOpener(nullptr);
    });
    ShellPanels &panels = form.panels();
    panels.MenuCommands.insert(QStringLiteral("mnuLeftWeb"), [window] {
        if (window)
            WebCommands::ShowWebWindow(window->state().webViewFlag, window->state().extWebPath);
    });
    // What the view window shows; Back and Forward through the active panel's history.
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLPrj"), [window] {
        if (window)
            Form1WebModes::ShowCurrentProject(*window);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuLeftPath1"), [window] {
        if (window)
            Form1WebModes::ShowCurrentFolder(*window);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLBack"), [window] {
        if (window)
            window->panels().history().GoBack(window->Ind_listview);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLForward"), [window] {
        if (window)
            window->panels().history().GoForward(window->Ind_listview);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLFile"), [] { WebCommands::OpenHtmlFile(); });
    // "Запомнить адрес FTP каталога" is offered with no command attached.
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLShortcut"), [] {});
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLOffline"), [window] {
        const bool offline = WebCommands::ToggleOffline(nullptr);
        if (window)
            showOffline(*window, offline);
    });
    // The stored state is shown from the window's first activation on, the status bar left as it is.
    auto shown = std::make_shared<QMetaObject::Connection>();
    *shown = QObject::connect(&form, &Forms::Form::Activate, &form, [window, shown] {
        QObject::disconnect(*shown);
        if (window)
            showOffline(*window, WebOptions::IsOffline(), false);
    });
}

} // namespace ShellStartup
