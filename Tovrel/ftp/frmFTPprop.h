#pragma once
// frmFTPprop, "Свойства FTP - соединения": the name of an FTP work above two tabs, the server
// side ("Каталог сервера") and the local side ("Локальные каталоги"), with OK and Cancel. It
// edits fields only; its callers fill them and read them back (FtpWorkProps::Form).

#include "Tovrel/ftp/FtpWorkProps.h"

#include <QDialog>

#include <functional>
#include <QPixmap>

namespace Forms {
class ImageList;
class ListView;
class PictureBox;
} // namespace Forms

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPalette;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

class frmFTPprop : public QDialog {
    Q_OBJECT
public:
    explicit frmFTPprop(QWidget *parent = nullptr);

    void setForm(const FtpWorkProps::Form &form);
    FtpWorkProps::Form form() const;

    // Registers the window with the box layer under FtpWorkProps::kDialog.
    // The folder chooser of "+": the shell's folder browser, from the program's start-up (none:
    // the box layer's folder dialog).
    using FolderChooser = std::function<QString(const QString &title)>;
    static void registerWindow(const FolderChooser &chooseFolder = {});
    FolderChooser chooseFolder;

    // Fills the mask list from the comma-separated masks ("*.*" for none); when LvwPath holds a
    // folder, the masks get their file icons from the selected one (else the first) and the
    // column is widened to the widest mask.
    void LvwTemplates_Init(const QString &masks, Forms::ListView *list);

    QLineEdit *txtPrjName, *txtServer, *txtPathRemote, *txtTemplate, *txtPort, *txtLogin, *txtPassword, *txtLocalName;
    QPlainTextEdit *txtComments;
    QCheckBox *chkPassive, *chkShowFold, *chkUseTemplSubFold, *chkChild, *chkInChild, *chkTransp;
    QListWidget *LvwPath;
    // The masks; their icons are kept in ImageList2, whose first picture is "Any_File".
    Forms::ListView *LvwTemplates;
    Forms::ImageList *ImageList2;
    // "Сортировка:": hidden and disabled, they carry the local work's Sort number through.
    QLabel *Label4;
    QComboBox *cmbSort;
    QPushButton *cmdSys, *cmdCopy, *cmdPaste;
    QPushButton *cmdAdd, *cmdDel, *cmdUp, *cmdDown, *cmdAddTemplate, *cmdDeleteTemplate, *cmdOK, *cmdCancel;
    // The state pictures beside chkChild, chkInChild and chkTransp; a click toggles the flag.
    Forms::PictureBox *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr;
    QTabWidget *SSTab1;
    // "Контекстное меню", never popped up: its items are the copy and paste commands.
    QMenu *mnuPop;
    QAction *mnuPopCopy, *mnuPopPaste;
    bool OKFlag = false;
    bool CancelFlag = false;

    // The picture of an image key of the local tab ("CloseFold", "NoFolders", ... "Any_File").
    static QPixmap picture(const QString &key);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Neither Enter nor Esc closes the window: only its buttons and its close box do.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The window's controls, made in their tab order: the name row (its palette returned for the
    // comment field), the server tab, the local tab, OK and Cancel.
    QPalette buildNameRow(QVBoxLayout *top);
    void buildServerTab(const QPalette &tip);
    void buildLocalTab();
    void buildButtons(QVBoxLayout *top);
    // The controls' signals.
    void connectControls();
    void buildContextMenu();
    // The folder the mask icons are looked up in: the selected one of LvwPath, else its first;
    // "" when it is empty.
    QString maskFolder() const;
    void addFolder();
    void deleteFolders();
    void moveFolder(int step);
    void copyFolders();
    void pasteFolders();
    void folderProperties();
    void showFlagPicture(QCheckBox *box);
    // The themed drawing of the buttons, the flags and the tabs, where the program has it.
    void makeThemed();
    bool m_themed = false;
};
