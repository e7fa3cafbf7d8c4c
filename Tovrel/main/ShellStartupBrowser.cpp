#include "Tovrel/main/ShellStartupBrowser.h"

#include "Lomdex/LomdexDb.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1WebModes.h"
#include "Tovrel/main/ShellHelpers.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/ShellLaunchers.h"
#include "Tovrel/panels/ShellPanels.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/frmWebBrowser.h"

#include <QPointer>
#include <QRegularExpression>

namespace ShellStartup {

namespace {

class FormBrowserShell : public Web::BrowserShell {
public:
    explicit FormBrowserShell(Form1 &form) : m_form(&form) {}

    bool internalMail() const override
    {
        if (!m_form)
            return false;
        const QString use = QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("1"));
        return QuentaSettings::iniNumber(use) == 1 && !ShellLaunchers::MailProgram(m_form->appPath()).isEmpty();
    }
    void compose(const QString &address, const QString &subject) override
    {
        Boxes::Dialog(QStringLiteral("NewLetter2"), {{QStringLiteral("txtTO"), address},
                                                      {QStringLiteral("txtSubject"), subject},
                                                      {QStringLiteral("isModal"), 0}});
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
    void shortcutMade(const QString &folder, const QString &) override
    {
        if (!m_form || m_form->state().Path1 != folder)
            return;
        ShellState &st = m_form->state();
        m_form->panels().Navigate(st.Path1, st.Template, 1, st.WN.toInt() + 1, {}, {});
        m_form->panels().AntiThreeDots(1);
    }
    void offlineChanged(bool offline) override
    {
        if (!m_form)
            return;
        if (Forms::Button *b = m_form->Toolbar1()->Buttons().Item(QStringLiteral("Offline")))
            b->setImage(offline ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    }
    // The shown page with its files into a chosen folder (0, the Save button) or the web-site
    // archive (1).
    void savePage(Web::frmWebBrowser &window, int kind) override
    {
        if (!m_form)
            return;
        QString folder = kind == 1 ? m_form->state().SaveHTMLPath : QString();
        if (kind != 1) {
            Boxes::FileDialogRequest request;
            request.kind = Boxes::FileDialogRequest::Folder;
            request.title = QStringLiteral("Выберите папку для сохранения страницы");
            request.initDir = m_form->state().DirPath;
            const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
            if (answer.cancelled)
                return;
            folder = answer.fileName;
        }
        if (folder.isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Папка архива Web - сайтов не задана"), Boxes::vbExclamation);
            return;
        }
        const WebSave::SaveOutcome outcome = WebCommands::SavePage(window, folder);
        if (outcome.savedPath.isEmpty())
            Boxes::MsgBox(QStringLiteral("Страница не сохранена"), Boxes::vbCritical);
        else
            window.StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(
                QStringLiteral("Сохранено: ") + outcome.savedPath);
    }
    QString mailCommand() const override
    {
        return m_form ? ShellLaunchers::MailProgram(m_form->appPath()) : QString();
    }
    QString mailToolTip() const override { return QStringLiteral("Email [Почтовый клиент Товрель]"); }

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
    // Web pages asked for by the address book (here, and from the other programs through the
    // shell's service) open in the shell's own browser.
    Lomdex::setShellRequest([](const QString &, const QString &, const QByteArray &data) {
        QByteArray address = data;
        if (const qsizetype nul = address.indexOf('\0'); nul >= 0)
            address.truncate(nul);
        return WebCommands::ServiceNavigate(siteAddress(CodePage::fromAnsi(address)));
    });
    if (instance)
        QObject::connect(instance, &ShellInstance::navigateRequested, &form,
                         [](const QString &address) { WebCommands::ServiceNavigate(address); });

    QPointer<Form1> window(&form);
    // Every other web address the shell opens (the address entry, a package's step, a maker's
    // page) goes to the browser of the settings.
    ShellLaunchers::setWebBrowser([window](const QString &address) {
        return window && WebCommands::OpenAddress(window->state().webViewFlag, window->state().extWebPath, address);
    });
    // A letter's web links open in the browser of the settings.
    Perivo::setWebLinkOpener([](const QString &address) { return ShellLaunchers::OpenWebAddress(address); });
    // Web pages and shortcuts opened from the panels.
    ShellLaunchers::setShellBrowser([](const QString &page) { return WebCommands::OpenAddress(0, {}, page); });
    QObject::connect(&form, &QObject::destroyed, [] {
        ShellLaunchers::setWebBrowser(nullptr);
        ShellLaunchers::setShellBrowser(nullptr);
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
            window->panels().GoBack(window->Ind_listview);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLForward"), [window] {
        if (window)
            window->panels().GoForward(window->Ind_listview);
    });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLFile"), [] { WebCommands::OpenHtmlFile(); });
    panels.MenuCommands.insert(QStringLiteral("mnuHTMLOffline"), [window] {
        QString size;
        const bool offline = WebCommands::ToggleOffline(&size);
        if (!window)
            return;
        if (Forms::Panel *p = window->StatusBar1()->Panels().Item(QStringLiteral("Size")))
            p->setText(size);
        if (Forms::Button *b = window->Toolbar1()->Buttons().Item(QStringLiteral("Offline")))
            b->setImage(offline ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    });
}

} // namespace ShellStartup
