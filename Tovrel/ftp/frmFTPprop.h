#pragma once
// frmFTPprop, "Свойства FTP - соединения": the name of an FTP work above two tabs, the server
// side ("Каталог сервера") and the local side ("Локальные каталоги"), with OK and Cancel. It
// edits fields only; its callers fill them and read them back (FtpWorkProps::Form).

#include "Tovrel/ftp/FtpWorkProps.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmFTPprop : public QDialog {
    Q_OBJECT
public:
    explicit frmFTPprop(QWidget *parent = nullptr);

    void setForm(const FtpWorkProps::Form &form);
    FtpWorkProps::Form form() const;

    // Registers the window with the box layer under FtpWorkProps::kDialog.
    static void registerWindow();

    QLineEdit *txtPrjName, *txtServer, *txtPathRemote, *txtTemplate, *txtPort, *txtLogin, *txtPassword, *txtLocalName;
    QPlainTextEdit *txtComments;
    QCheckBox *chkPassive, *chkShowFold, *chkUseTemplSubFold, *chkChild, *chkInChild, *chkTransp;
    QListWidget *LvwPath, *LvwTemplates;
    QPushButton *cmdAdd, *cmdDel, *cmdUp, *cmdDown, *cmdAddTemplate, *cmdDeleteTemplate, *cmdOK, *cmdCancel;
    QTabWidget *SSTab1;
    bool OKFlag = false;
    bool CancelFlag = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addFolder();
    void deleteFolders();
    void moveFolder(int step);
    void addMasks();
};
