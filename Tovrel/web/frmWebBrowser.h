#pragma once
// The shell's own web browser: a top-level window with a toolbar, the address bar, the page (the
// engine module's), and a status bar with the progress bar and the clock. Any number can be open;
// each has its own state. Every navigation passes the shell's navigation filter; the pages it
// loads are recorded in the URL cache.

#include "Tovrel/web/BrowserEngine.h"
#include "Tovrel/web/WebRules.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Forms {
class Button;
class ButtonMenu;
class ImageCombo;
class ImageList;
class PopupMenu;
class StatusBar;
class Toolbar;
} // namespace Forms

namespace Web {

class PageCharset;
class PageKeeper;

// Mail links the engine hands to the desktop come here while a browser window is open, and go
// through the navigation filter of the window the user works in.
class MailLinks : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url);
};

class frmWebBrowser : public QWidget, private BrowserHost {
    Q_OBJECT
public:
    // Set by the creator before the window is shown (loaded).
    QString StartingAddress;
    bool cPopW = false;
    qint16 NoQ = 0;

    explicit frmWebBrowser(QWidget *parent = nullptr);
    ~frmWebBrowser() override;

    // A new window: start address (empty: the creator navigates), the pop-up and silent states;
    // shown modeless (loaded on the way).
    static frmWebBrowser *open(const QString &startingAddress = {}, bool popups = false, qint16 noQ = 0);
    // The open windows, in the order they were loaded; the shell's default window (made on first use).
    static QList<frmWebBrowser *> windows();
    // The toolbar's "Offline" button showing the state.
    void showOfflineButton(bool offline);
    static frmWebBrowser *defaultWindow();
    // Why pages cannot be shown ("" when the engine module runs).
    static QString engineError();

    // The window's load (run once, by the first show).
    void Form_Load();
    // Navigate the page to an address: a web address, a file address or a Windows path.
    void Navigate(const QString &address);

    // Toolbar commands.
    void tbToolBar_ButtonClick(Forms::Button *button);
    void tbToolBar_ButtonMenuClick(const QString &key);
    void ButtonDropDown(Forms::Button *button);
    void Form_Resize();
    void Progressbar1_Resize();
    void HTMLProperties();
    void HTMLPreviewPrint();
    void HTMLPrint();
    // Web shortcut of the shown page in the view window's folder; open a page or a shortcut.
    void HTMLShortcut();
    void OpenFile(int index);
    // Saving (page saving takes it over).
    void SaveFile();
    void SaveFile1(int kind);
    QString GetDefaultPageName() const;

    // What the window shows (also for tests).
    BrowserPage *page() const { return m_page.get(); }
    Forms::Toolbar *tbToolBar() const { return m_toolbar; }
    Forms::ImageCombo *cboAddress() const { return m_address; }
    Forms::StatusBar *StatusBar1() const { return m_status; }
    Forms::ImageList *imlIcons() const { return m_icons; }
    Forms::ImageList *ImlAddress() const { return m_addressIcons; }
    Forms::PopupMenu *mnFind() const { return m_mnFind; }
    Forms::PopupMenu *mnSave() const { return m_mnSave; }
    Forms::PopupMenu *mnCurPrj() const { return m_mnCurPrj; }
    QProgressBar *ProgressBar1() const { return m_progress; }
    const WebRules::AddressList &addressList() const { return m_addresses; }
    // The address last passed to Navigate.
    QString requestedAddress() const { return m_requested; }
    // The shown page's own address (a page shown from the URL cache or over ftp under the
    // engine's schemes gives the address it stands for); empty with no page.
    QString LocationURL() const;
    // The page title (the control's Tag).
    QString pageTitle() const { return m_title; }
    bool busy() const;
    // Lets what the window is still writing into the URL cache finish (at most ms), so a save
    // that follows finds the page's files there.
    void finishKeeping(int ms = 5000);

signals:
    // A navigation completed and its address entered the list.
    void navigateComplete(const QString &address);
    void documentComplete(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MailLinks;
    // BrowserHost
    bool acceptNavigation(const QUrl &url, bool typed, bool mainFrame) override;
    BrowserPage *createWindow() override;
    bool allowRequest(const QUrl &url, bool image, QUrl *cached) override;
    QString offlineFile(const QUrl &url, QByteArray *contentType) override;
    void ftpRequested(const QUrl &url, FtpAnswer done) override;
    void resourceRequested(const QUrl &url) override;
    void urlChanged(const QUrl &url) override;
    void loadStarted() override;
    void loadProgress(int percent) override;
    void loadFinished(bool ok) override;
    void titleChanged(const QString &title) override;
    void linkHovered(const QString &url) override;
    void windowCloseRequested() override;
    void geometryChangeRequested(const QRect &geometry) override;
    void fullScreenRequested(bool on) override;

    void buildControls();
    void InitBrowserToolbar();
    void InitBrowserButtonMenus();
    void InitSearchEngines();
    void FillCurrentProjectMenu();
    void refreshButtons();
    void cboAddress_Click();
    void NavigateComplete(const QUrl &url);
    void lookForIcon(const QString &address);
    void SetAddressFavicon(const QString &localFile, const QString &iconAddress);
    void showAddressList();
    void clock();
    void showOffline();
    void mnFind_Click(int n);
    void mnCurPrj_Click(int n);
    void setStatus(const QString &text);

    std::unique_ptr<BrowserPage> m_page;
    PageKeeper *m_keeper = nullptr;
    PageCharset *m_charset = nullptr;
    QWidget *m_pageWidget = nullptr;
    Forms::Toolbar *m_toolbar = nullptr;
    Forms::ImageList *m_icons = nullptr;
    Forms::ImageList *m_addressIcons = nullptr;
    QWidget *m_picAddress = nullptr;
    QLabel *m_lblAddress = nullptr;
    Forms::ImageCombo *m_address = nullptr;
    QPushButton *m_cmdGo = nullptr;
    Forms::StatusBar *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_clock = nullptr;
    QTimer *m_busyPoll = nullptr;
    Forms::PopupMenu *m_mnFind = nullptr;
    Forms::PopupMenu *m_mnSave = nullptr;
    Forms::PopupMenu *m_mnCurPrj = nullptr;
    WebRules::AddressList m_addresses;
    QString m_title;
    QString m_lastRequested;  // the page's address as last asked (for the filter's "from")
    QString m_requested;      // the address last passed to Navigate
    bool m_loaded = false;
    bool m_keepMaximized = false;
    bool mbDontNavigateNow = false;
    // The user has typed into the address box since its last navigation from there.
    bool m_addressTyped = false;
    bool m_openedByPage = false;  // a page's script opened it (it may close it)
};

} // namespace Web
