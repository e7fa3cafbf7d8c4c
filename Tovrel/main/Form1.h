#pragma once
// Form1: the shell's main window. A side frame of big buttons with the quick-launch list, the
// application cache, the view window, the right frame with the right panel, the filter strip
// and copy buttons, the main toolbar and the status bar with its clock. The load reads the
// settings (ShellSettings) and restores the layout; the close saves it.

#include "Platform/Forms/Form.h"
#include "Tovrel/services/ShellState.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

namespace Forms {
class CommandButton;
class Frame;
class Image;
class Label;
class ListView;
class PictureBox;
class ProgressBar;
class StatusBar;
class TextBox;
class Timer;
class Toolbar;
}
namespace QuentaSettings {
class WriteBatch;
}
class cArcInfo;
class PanelCommandHost;
class ShellPanels;
class ShellInstance;
class frmSplash;

class Form1 : public Forms::Form {
    Q_OBJECT
public:
    // instance: the single-instance guard of the program (nullptr: the window takes none).
    explicit Form1(ShellInstance *instance = nullptr, QWidget *owner = nullptr);
    ~Form1() override;

    // The program folder (AppPath) handed to the libraries.
    QString appPath() const { return m_appPath; }
    void setAppPath(const QString &path) { m_appPath = path; }

    ShellState &state() { return m_state; }
    // The four file panels.
    ShellPanels &panels() const { return *m_panels; }
    // The window and its panels as the shell's areas reach them (Form1CommandHost.cpp).
    PanelCommandHost &commandHost();

    // The events of the window, callable as procedures.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Dir1_Change();
    void Timer1_Timer();
    // The side buttons handed to the themed drawing, their picture boxes hidden.
    void MakeXPButtons();
    // Sets the view window's folder model (Dir1.Root, Dir1.Path) and runs its change event.
    void setDir1Root(const QString &root);
    void setDir1Path(const QString &path);
    // The side buttons: close first, then ask for the session end.
    void Command1_Click();  // "Выключить"
    void Command4_Click();  // "Перезагрузить"
    void Command6_Click();  // "Пользователь"
    void Command5_Click();  // "Усыпить"
    // The settings dialog on a tab; after OK the settings are applied and the view window
    // follows a changed root.
    // The settings dialog on that tab; its answer (1 for OK).
    qint32 AppProp(int tab);
    // Re-roots the view window after the settings changed.
    void RefreshAfterChangeOptions();
    // How long the refresh waits for Tovrel.ini to appear (milliseconds).
    int settingsWaitMs = 5000;

    // Controls of the window.
    Forms::ListView *ListView1(int panel) const { return m_lv[panel]; }
    Forms::Toolbar *Toolbar1() const { return m_toolbar1; }
    Forms::Toolbar *Toolbar2() const { return m_toolbar2; }
    Forms::StatusBar *StatusBar1() const { return m_status; }
    Forms::Frame *Frame1() const { return m_frame1; }
    Forms::Frame *Frame2() const { return m_frame2; }
    Forms::PictureBox *Picture2() const { return m_picture2; }
    Forms::PictureBox *Picture4() const { return m_picture4; }
    Forms::PictureBox *Picture5() const { return m_picture5; }
    Forms::PictureBox *Picture6() const { return m_picture6; }
    Forms::Image *ImgArr() const { return m_imgArr; }
    Forms::TextBox *txtTemplate() const { return m_txtTemplate; }
    Forms::CommandButton *button(const QString &name) const;
    Forms::ProgressBar *ProgressBar1() const { return m_progress; }
    Forms::Timer *Timer1() const { return m_timer1; }
    Forms::Label *Label4() const { return m_label4; }

    // Set by the side buttons after their own close (the second close is the short one).
    bool pbFlag = false;
    bool isIE3 = true;
    bool themed = false;
    int Ind_listview = 1;
    QString fold;
    QString fold_old;
    // The pressed states of the main toolbar by button index (tbValue).
    std::array<qint16, 64> ToolbarButtonValues{};
    // A main-toolbar button pressed or let go by the program, its value kept in
    // ToolbarButtonValues so that the toolbar's next click keeps it; a missing key does nothing.
    void setToolbarValue(const QString &key, bool pressed);
    // Per panel: the background picture file and its picture method (1..4).
    struct Background {
        QString picture;
        qint32 method = 327680;
    };
    std::array<Background, 5> PanelBackground{};
    std::array<std::unique_ptr<cArcInfo>, 4> ArcInfoObjects;

    // How long the notice of a missing quick-launch folder stays on the splash after the load
    // (milliseconds); the start-up does not wait for it.
    int quickLaunchNoticeMs = 1000;
    // The right panel shows a work (Chk_work).
    bool Chk_work = false;
    // The caller has prepared the right panel: switching the work mode on opens no list editor.
    bool wFlag = false;
    // How long the close waits for the other windows to unload (milliseconds).
    int unloadWaitMs = 10000;
    // Session-end requests of the side buttons (tests replace them).
    std::function<qint32(bool atx)> shutDown;
    std::function<qint32()> reboot;
    std::function<qint32()> logOff;
    std::function<qint32()> suspend;
    // The commands behind the window's own shortcuts (their menus come with the commands).
    std::function<void()> mnuSrvHistory_Click;    // Alt+H
    std::function<void()> mnuLeftIECache_Click;   // Ctrl+E outside the right panel
    std::function<void()> mnuRightIECache_Click;  // Ctrl+E in the right panel
    std::function<void()> mnuAppAddtoCash_Click;  // Alt+C
    std::function<void()> mnuProjNewSample_Click; // Ctrl+N
    std::function<void()> mnuSrvMail_Click;       // Alt+E
    std::function<void()> popupUserMenu;          // F2, when there are user commands
    std::function<void()> cmdStart_Click;         // "Пуск": the start menu
    // Key preview: the main window's shortcuts (KeyCode 0 consumes the key).
    void Form_KeyDown(int &KeyCode, int Shift);
    // Shows the loaded window maximised over the screen.
    void showMainWindow();
    // Called once when the window is shown for the first time.
    std::function<void()> firstShown;
    // Set by the program during the load: shows the window while a large folder is still read
    // at start, so that its first rows are seen.
    std::function<void()> showWhileLoading;
    // Set by the load when the start-up ended before the window was restored (the program's end
    // asked during the settings loop): the program then ends.
    bool startupEnded = false;
    // The splash, while the load goes on, stays over a main window shown meanwhile.
    void raiseSplash();

    // The layout values that a save writes, copied from the controls.
    void collectLayout();
    // The design-time values scaled to the screen (the load does it once).
    void scaleToScreen(double screenWidthTwips);
    bool secondCopy() const;
    // The view window's top and left and the cache panel's left as the start-up kept them.
    double ViewTop0() const { return wt0; }
    double ViewLeft0() const { return wl0; }
    double Cache0() const { return w3l0; }
    // The Work mode: the view window and the right frame share the width from the view window's
    // left edge to the frame's right edge in halves; the copy buttons follow the view window.
    void placeCopyButtons();
    void shareWidthWithFrame2();
    // The right frame back at its standard width (f2w0), its right edge kept.
    void frame2StandardWidth();

private:
    void buildControls();
    void applyLayoutSettings();
    // Toolbar1 in the settings' style, a flat one with a single-line border.
    void applyToolbarStyle();
    // The icon pass of panel 1 or 4 from where it stopped, for the rows a resize brought into view.
    void resizeIconPass(int panel);
    void caption(const QString &text);
    void sideButton(const char *name, std::function<qint32()> request, const QString &refusal);
    void wirePanels();
    // The load, in its order: the themed drawing, the run-time controls, the panels' filters,
    // the settings file (False: the start-up ended in its loop), the splash closed at the end.
    void applyThemedDrawing();
    void addCacheLabel();
    void resetPanelFilters();
    bool ensureSettings();
    void closeSplash();

    // The panels restored from the settings, each step run through the load's step (a failing
    // one is reported and the next runs).
    using LoadStep = std::function<void(const std::function<void()> &)>;
    // What the first steps read for the later ones.
    struct RestoreValues {
        QString cur;          // the current project
        QString p1, tmpl;     // the view window's saved folder and template
        QString altPath1;     // its alternative folders, as the settings list them
        QString srvText, appText;
        int srv = 0, app = 0;
        QString apps;         // the application list folder
        int wn = -1;          // the view window's saved work
        QString wn4Kept;      // the right panel's work number while the folder change resets it
    };
    void restorePanels(const LoadStep &step);
    void readPathKeys(const LoadStep &step, RestoreValues &v);
    void readViewKeys(const LoadStep &step, RestoreValues &v);
    void showFrames(const LoadStep &step, const RestoreValues &v);
    void readWorks(const LoadStep &step, RestoreValues &v);
    void restoreRightPanel(const LoadStep &step, const RestoreValues &v);
    void showCurrentProject(const LoadStep &step, RestoreValues &v);
    void restoreViewWindow(const RestoreValues &v);
    void showUnsortedObjects(const RestoreValues &v);
    void markRightPanelWork(const LoadStep &step);
    void startClockAndPaint(const LoadStep &step);
    void showQuickLaunch();

    ShellInstance *m_instance;
    ShellPanels *m_panels = nullptr;
    QString m_appPath;
    ShellState m_state;
    std::array<Forms::ListView *, 5> m_lv{};
    Forms::Toolbar *m_toolbar1 = nullptr;
    Forms::Toolbar *m_toolbar2 = nullptr;
    Forms::StatusBar *m_status = nullptr;
    Forms::Frame *m_frame1 = nullptr;
    Forms::Frame *m_frame2 = nullptr;
    Forms::PictureBox *m_picture2 = nullptr;
    Forms::PictureBox *m_picture3 = nullptr;
    Forms::PictureBox *m_picture4 = nullptr;
    Forms::PictureBox *m_picture5 = nullptr;
    Forms::PictureBox *m_picture6 = nullptr;
    Forms::Image *m_imgArr = nullptr;
    Forms::TextBox *m_txtTemplate = nullptr;
    Forms::ProgressBar *m_progress = nullptr;
    Forms::Timer *m_timer1 = nullptr;
    Forms::Label *m_label4 = nullptr;
    QPointer<frmSplash> m_splash;
    double wt0 = 0, ww0 = 0, wh0 = 0, wl0 = 0, f1l0 = 0, w3l0 = 0, f2l0 = 0, f2w0 = 0;
    bool m_activated = false;
    bool m_loadedSettings = false;
    // The load's settings writes, kept while it runs: written once, by the window's show at the latest.
    QuentaSettings::WriteBatch *m_loadSettings = nullptr;
    bool m_inResize = false;
    std::unique_ptr<PanelCommandHost> m_commandHost;
};
