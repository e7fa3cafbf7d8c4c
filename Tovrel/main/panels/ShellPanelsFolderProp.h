#pragma once
// frmFolderProp: the modal dialog that edits a folder's look (background picture with its
// placement and zoom, text and background colours) on one panel. Apply and the preview change
// the panel only; OK stores the look in the folder's desktop.ini; Cancel gives the panel back
// the look it had at opening; Close gives it the stored look.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"

#include <array>
#include <functional>

namespace Forms {
class CommonDialog;
class ListView;
class PictureBox;
}

class frmFolderProp : public Forms::Form {
    Q_OBJECT
public:
    // panel: the list view the dialog works on; canvas: the hidden box pictures are scaled on;
    // background: the panel's applied picture and method. All may be null (then only the
    // dialog's own controls change).
    struct Target {
        Forms::ListView *panel = nullptr;
        Forms::PictureBox *canvas = nullptr;
        QString *picture = nullptr;
        qint32 *method = nullptr;
        int panelNumber = 1;  // the main window's active panel (3: the application cache)
    };
    explicit frmFolderProp(const Target &target, QWidget *owner = nullptr);

    // Set by the opener before the dialog shows.
    QString f0;
    qint32 VMeth0 = 327680;
    qint32 txtColor = 0, BackGrndCol = 0;
    qint32 ViewMethod = 327680;
    // True once OK stored the look.
    bool Stored = false;

    Forms::Label *Label1, *Label3, *Label4, *Label5, *Label6;
    Forms::TextBox *folderPath, *PicFileName, *FileExt;
    std::array<Forms::CommandButton *, 3> cmdColor{};  // 1 text, 2 background
    Forms::ListView *ListView1;
    Forms::CommandButton *cmdBrowse, *OKButton, *cmdView, *cmdHelp, *CancelButton, *Command1;
    // The icons of cmdBrowse, cmdHelp, CancelButton and Command1.
    Forms::PictureBox *picFolder = nullptr, *piccmdHellp = nullptr, *picCancel = nullptr, *picExit = nullptr;
    Forms::CheckBox *Check1;
    Forms::Frame *Frame1, *Frame2;
    std::array<Forms::OptionButton *, 3> OptZoom{};
    std::array<Forms::OptionButton *, 6> OptMethod{};
    Forms::ListBox *File1;
    Forms::CommonDialog *CommonDialog1;

    qint32 colour(int button) const { return m_colour[button]; }
    void setColour(int button, qint32 colour);
    void setNoPicture(bool on);
    // The folder File1 lists (Windows path) and the pattern it lists with.
    QString fileFolder() const { return m_fileFolder; }
    void showFolder(const QString &folder);
    void FindFile(const QString &name);

    void activationStep();
    void previewStep();
    void applyStep();
    void OKButton_Click();
    void CancelButton_Click();
    void Command1_Click();
    void cmdBrowse_Click();
    void cmdHelp_Click();
    void cmdColor_Click(int button);
    void FileExt_Enter();

    // Shows the dialog modally.
    void run(QWidget *owner);

protected:
    void closeEvent(QCloseEvent *e) override;
    // Enter in the file list applies the settings (a double click only chooses the file).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString selectedFile() const;
    void setPanelPicture(const QString &file, qint32 method);
    void setPlacement(int p);
    Target m_t;
    std::array<qint32, 3> m_colour{};
    QString m_fileFolder;
    QString m_pattern = QStringLiteral("*.bmp;*.jpg;*.gif;*.jpeg");
    bool m_activated = false;
    bool m_closing = false;
};

class Form1;

// The named dialog "frmFolderProp" over this main window: "panel" (1 or 4) and "Path" (the
// folder the panel shows) in; "Stored" (OK stored the look) out.
void registerFolderPropWindow(Form1 &form);
