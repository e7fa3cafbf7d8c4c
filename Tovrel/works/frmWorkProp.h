#pragma once
// frmWorkProp, "Свойства Рабочего каталога": the one window in which a work is edited, its
// name, the folders and file-name templates of the main and the additional panel (one tab
// each) and three flags. It stores nothing: the caller fills the controls, shows it modally and
// reads them back after OK or Cancel (registerWindow gives it the box layer's argument map).

#include <QDialog>
#include <QVariantMap>

#include <functional>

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
class QPushButton;
class QTabWidget;
class QHBoxLayout;
class QVBoxLayout;

class frmWorkProp : public QDialog {
    Q_OBJECT
public:
    // The folder chooser: the caption in, the chosen folder out ("" cancelled).
    using FolderChooser = std::function<QString(const QString &)>;
    explicit frmWorkProp(FolderChooser chooseFolder = {}, QWidget *parent = nullptr);

    // Registers the window with the box layer under "frmWorkProp": "txtName", "LvwPath1" (or
    // "LvwPath"), "LvwPath2", "LvwTemplates1" (or "Template"), "LvwTemplates2" (the main masks
    // when missing, none when null), "chkChild", "chkInChild", "chkTransp", "cmbSort" and "eFlag" (true when
    // missing) in; the same fields, "LvwPath", "Template", "oFlag" and "cFlag" out.
    static void registerWindow(const FolderChooser &chooseFolder);

    void fill(const QVariantMap &arguments);
    QVariantMap answer() const;

    // Fills the template list from the comma-separated masks ("*.*" for none); with a folder in
    // the current tab's path list the masks get their file icons from the selected one, and the
    // column is fitted.
    void LvwTemplates_Init(const QString &masks, Forms::ListView *list);

    // True: OK touches nothing outside the window. False: OK also refreshes the selected row
    // of the open Works list editor.
    bool eFlag = true;
    bool oFlag = false;
    bool cFlag = false;

    QLabel *Label1, *Label3, *Label4, *Label5;
    QLineEdit *txtName;
    QTabWidget *SSTab1;
    QListWidget *LvwPath[2];
    Forms::ListView *LvwTemplates[2];
    Forms::ImageList *ImageList2[2];
    QComboBox *cmbSort;
    QCheckBox *chkChild, *chkInChild, *chkTransp;
    Forms::PictureBox *Picture2, *Picture3, *Picture4;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp, *cmdSys, *cmdCopy, *cmdPaste, *cmdAdd, *cmdDel, *cmdUp, *cmdDown,
        *cmdAddTemplate, *cmdDeleteTemplate, *cmdAddFiles;
    // "Правка", never shown: its items are the copy and paste commands.
    QMenu *mnuEdit;
    QAction *mnuPopCopy, *mnuPopPaste;

    // The lists of the tab shown.
    QListWidget *currentPaths() const;
    Forms::ListView *currentTemplates() const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void moveFolder(int step);
    void cmdSys_Click();
    void cmdHelp_Click();
    void cmdAddTemplate_Click();
    void cmdAddFiles_Click();
    void cmdDeleteTemplate_Click();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's parts, built in this order by the constructor.
    void buildNameRow(QVBoxLayout *top);
    void buildTabs();
    void buildSideButtons(QHBoxLayout *middle);
    void buildFlags(QVBoxLayout *top);
    void buildButtons(QVBoxLayout *top);
    void buildMenu();
    void wireButtons();
    void showFlagPicture(QCheckBox *flag);
    void makeThemed();
    void refreshEditorRow() const;

    FolderChooser m_chooseFolder;
    bool m_themed = false;
};
