#pragma once
// "Создание простого проекта (ссылки на ресурс в Интернете)": the name and address of a link,
// its icon (Picture1), the browse buttons and the FTP button, which takes the address and the
// settings of an FTP work from the FTP properties window "frmFTPprop". The box layer's dialog
// "frmNewURLPrj"; UrlProject writes the link from its answer.
//
// Arguments: "name", "address", "LvwIndex", "Frame1" (the cache view's choice between making the
// remaining links at once, "optAuto", and correcting each by hand, "optManual", in place of the
// three buttons), and the answer keys below to show the window again as it was left.
// Answer: "CancelDlg"; after OK also "name", "address", "iconFile", "iconIndex", "FTPurl",
// "User", "Password", "PassiveMode", "ShowFolders", "UseTemplforSubFolders", "Template",
// "Comments", "LocalPath" and, with Frame1, "optAuto".

#include <QDialog>
#include <QVariantMap>

namespace Forms {
class PictureBox;
}

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace NewProject {

class frmNewURLPrj : public QDialog {
    Q_OBJECT
public:
    explicit frmNewURLPrj(const QVariantMap &arguments, QWidget *owner = nullptr);

    static void registerWindow();

    QLineEdit *Text1() const { return m_name; }
    QLineEdit *Text2() const { return m_address; }
    Forms::PictureBox *Picture1() const { return m_picture; }
    // 0 "Обзор", 1 "Избранное", 2 "Ввести параметры FTP-соединения".
    QPushButton *Command1(int index) const { return m_commands[index]; }
    QPushButton *OKButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    QRadioButton *optAuto() const { return m_auto; }
    QRadioButton *optManual() const { return m_manual; }
    QVariantMap answer() const;

    int LvwIndex = 1;
    QString User, Password;
    bool PassiveMode = false;
    bool ShowFolders = true;
    bool UseTemplforSubFolders = true;
    QString Template, Comments;
    bool FTPurl = false;
    QString IcFile;
    int IconIndex = 0;
    bool CancelDlg = false;

private:
    void browse(bool favorites);
    void askFtp();
    void pickIcon();
    void showIcon();
    void OKButton_Click();
    // The name, address, icon and FTP settings as the window holds them.
    QVariantMap fields() const;
    void CancelButton_Click();

    QLineEdit *m_name;
    QLineEdit *m_address;
    Forms::PictureBox *m_picture;
    QPushButton *m_commands[3];
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QRadioButton *m_auto = nullptr;
    QRadioButton *m_manual = nullptr;
    QString m_localPath;  // the FTP work's local side, one work.lst line
    bool m_done = false;
    // What the window's own write did (empty when it wrote nothing).
    QVariantMap m_written;
};

} // namespace NewProject
