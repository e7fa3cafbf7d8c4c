#pragma once
// What the settings window shows and does, without the window: the working state of its four
// tabs, the fill from the settings model, the tab handlers, and after OK the root folders
// (moved with the databases following when asked), the other settings written key by key
// and both databases brought up to date. The window (Quenta::frmOptions) forwards its events
// here and mirrors the state into its controls.

#include <QList>
#include <QString>
#include <array>
#include <memory>

class QuentaNameTable;

class frmOptionsState {
public:
    // One user command of the " Меню Пользователя" list.
    struct Command {
        QString Caption;
        QString Line;     // the command line (first sub-item)
        QString IconKey;  // key of its image: the command text it was made for; empty for none
    };

    frmOptionsState();
    ~frmOptionsState();
    frmOptionsState(frmOptionsState &&) noexcept;
    frmOptionsState &operator=(frmOptionsState &&) noexcept;

    // --- state of the controls ---------------------------------------------------------------
    bool DlgCancel = true;
    int Tab = 0;
    // Folders tab: path boxes 0..2, folder-name boxes 0..1 (their tags), move boxes 0..2.
    std::array<QString, 3> txtPath;
    std::array<qint32, 2> FolderNameTag{{0, 0}};
    std::array<bool, 3> chkMove{{false, false, false}};
    QString FolderName(int i) const { return m_folderName[size_t(i)]; }
    // Writing a name box: when the text changes, the path box follows it.
    void setFolderName(int i, const QString &text);
    // General tab.
    bool Check1 = true, Check2 = true, chkFolderSize = true, chkExtractIcon = true;
    bool tbFlat = false;  // "Плоская"; else "Объёмная"
    QString Text1 = QStringLiteral("5");
    bool OptATX = false;  // OptPower(2); else OptPower(1) "AT"
    // Web tab.
    int webViewFlag = 0;
    bool WriteToIECacheForce = false;
    bool OldIE = true;                 // Internet Explorer older than 4.72 (set at load)
    int OptWeb = -1;                   // selected browser option, -1 none
    std::array<bool, 3> OptWebEnabled{{true, true, true}};
    QString OptWeb2Caption = QStringLiteral("Другое:");
    QString txtBrowserPath;
    bool BrowserPictureDefault = false;  // the default web picture is shown
    QString BrowserPictureFile;          // or the icon of this program
    QString txtHTMLSavePath;
    bool chkSaveIECache = false;
    bool chkSaveIECacheEnabled = true;
    // Mail frame: option 1 the suite's mail client, 2 the system's.
    int OptMail = 2;
    bool OptMail1Enabled = false;
    QString OptMail2Caption = QStringLiteral("Почтовый клиент по умолчанию из настроек системы");
    // The tool tip of option 2: the system's default mail client, or that there is none.
    QString OptMail2Tip = QStringLiteral("Клиент по умолчанию не определён");
    // The file whose icon shows the chosen mail client; "" for none.
    QString MailPictureFile;
    // User menu tab.
    QList<Command> Commands;
    int Selected = -1;  // 0-based row of the selected command, -1 none
    QString txtNameCommand;
    QString txtCommand;
    QString CommandIconFile;  // the program whose icon the icon box shows; empty: none

    // --- the dialog ------------------------------------------------------------------------
    // The window's load: mail option and first browser choice.
    void load();
    // Fills every control from the settings model (cOptions.ChangeDlg before the show).
    void fill();
    // OK: commits the command box, DlgCancel False.
    void accept();
    // After OK: roots, settings, databases; in the fixed order of the settings file.
    void apply();

    // Folders tab: a folder chosen in the browser for root i (its path and node name).
    void browsedRoot(int i, const QString &chosen, const QString &nodeName);
    // Web tab.
    void optWebClick(int i);
    void setBrowserPath(const QString &text);
    void setIECache(bool checked);
    // "..." of the browser: the program chosen (empty: cancelled), then the name asked for.
    void chooseBrowserProgram(const QString &program);
    // "Изменить имя" of option 2.
    void renameBrowser();
    // "..." of the web archive: the folder chosen (empty: cancelled).
    void browsedWebArchive(const QString &chosen);
    // Mail frame.
    void optMailClick(int k);
    bool RefreshOptMailCaption();
    // The mouse over option 2: its tool tip names the system's mail client as it stands now.
    void optMail2MouseMove();
    // The suite's own mail program in the program folder, "" when none is there.
    QString EmailProgram;
    void cmdEmailOpt();
    // "...": a mail program picked becomes the system's default mail client ("mailto" links),
    // and the frame shows it.
    void cmdChangeDefMail();
    // Help of the open tab: its topic of the shell's help pages (HelpPages).
    bool showHelp() const;
    // User menu tab.
    void itemClick(int row);
    void nameEnter();
    void commandEnter();
    void setCommandText(const QString &text);
    void add();
    void del();
    void up();
    void down();
    // "Обзор ...": the file chosen (empty: cancelled).
    void browsedCommand(const QString &file);

    // The folder of the application list and the names of the roots when missing.
    static QString defaultRootName(int i);

private:
    QString m_defaultMailIcon;  // the icon file of the system's default mail client
    void applyRoot(int i, QuentaNameTable &table);
    void renameRootFolder(const QString &oldPath, int i, QuentaNameTable &table, qint32 &dropped);
    void writeNewRootName(int i, QuentaNameTable &table);
    void showRoot(int i, QuentaNameTable &table, QString &holder0, qint32 &number0);
    bool hasSelection(const QString &context);
    void moveSwap(int other);

    std::array<QString, 2> m_folderName{{QStringLiteral("Проекты"), QStringLiteral("Архив законченных проектов")}};
    std::unique_ptr<QuentaNameTable> m_table;
};
