#pragma once
// The settings window "Параметры": four tabs over frmOptionsState. The window only mirrors the
// state into its controls and forwards the controls' events; run() is the box-layer answer of
// "frmOptions" that cOptions.ChangeDlg opens (fill, show, OK applies, Закрыть writes nothing).

#include "Mirvane/Mirvane.h"
#include "Platform/Forms/Form.h"
#include "Quenta/frmOptionsState.h"

#include <QPixmap>

#include <array>

namespace Forms {
class CheckBox;
class CommandButton;
class Frame;
class ImageList;
class Label;
class ListView;
class OptionButton;
class SSTab;
class TextBox;
}

namespace Quenta {

class frmOptions : public Forms::Form {
public:
    static const QString kName;  // "frmOptions"

    explicit frmOptions(QWidget *owner = nullptr);
    ~frmOptions() override;

    // The dialog: arguments Tab and Modal; answer Result 1 after OK, -1 otherwise.
    static QVariantMap run(const QVariantMap &arguments);
    // The window run() is showing (tests drive it), nullptr when none.
    static frmOptions *current();

    frmOptionsState &state() { return m_state; }
    // Writes the state into the controls.
    void refresh();

    Forms::SSTab *SSTab1() const { return m_tab; }
    Forms::TextBox *txtPath(int i) const { return m_txtPath[size_t(i)]; }
    Forms::TextBox *txtFolderName(int i) const { return m_txtFolderName[size_t(i)]; }
    Forms::CheckBox *chkMove(int i) const { return m_chkMove[size_t(i)]; }
    Forms::CommandButton *cmdBrowsePrj(int i) const { return m_cmdBrowsePrj[size_t(i)]; }
    Forms::ListView *ListView1() const { return m_list; }
    Forms::TextBox *txtNameCommand() const { return m_txtName; }
    Forms::TextBox *txtCommand() const { return m_txtCommand; }
    Forms::CommandButton *cmdAdd() const { return m_cmdAdd; }
    Forms::CommandButton *cmdDel() const { return m_cmdDel; }
    Forms::CommandButton *cmdUp() const { return m_cmdUp; }
    Forms::CommandButton *cmdDown() const { return m_cmdDown; }
    Forms::CommandButton *cmdBrowse() const { return m_cmdBrowse; }
    // The commands' 16-pixel icons by command text, with the built-in "Any_File".
    Forms::ImageList *ImageList1 = nullptr;
    Forms::CheckBox *Check1() const { return m_check1; }
    Forms::CheckBox *Check2() const { return m_check2; }
    Forms::CheckBox *chkFolderSize() const { return m_chkFolderSize; }
    Forms::CheckBox *chkExtractIcon() const { return m_chkExtractIcon; }
    Forms::OptionButton *tbFlat() const { return m_tbFlat; }
    Forms::OptionButton *tb3D() const { return m_tb3D; }
    Forms::TextBox *Text1() const { return m_text1; }
    Forms::OptionButton *OptPower(int i) const { return m_optPower[size_t(i - 1)]; }
    Forms::CommandButton *cmdArcProp() const { return m_cmdArcProp; }
    Forms::OptionButton *optWeb(int i) const { return m_optWeb[size_t(i)]; }
    Forms::TextBox *txtBrowserPath() const { return m_txtBrowserPath; }
    Forms::CommandButton *cmdBrowseWebPath() const { return m_cmdBrowseWebPath; }
    Forms::TextBox *txtHTMLSavePath() const { return m_txtHTMLSavePath; }
    Forms::CommandButton *cmdBrowseHTMLSavePath() const { return m_cmdBrowseHTMLSavePath; }
    Forms::CheckBox *chkSaveIECache() const { return m_chkSaveIECache; }
    Forms::OptionButton *optMail(int k) const { return m_optMail[size_t(k - 1)]; }
    Forms::CommandButton *cmdEmailOpt() const { return m_cmdEmailOpt; }
    Forms::CommandButton *cmdOk() const { return m_cmdOk; }
    Forms::CommandButton *cmdCancel() const { return m_cmdCancel; }
    Forms::CommandButton *cmdHelp() const { return m_cmdHelp; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's controls, made tab by tab in their tab order: folders ("Пути"), user menu,
    // general, web, then the buttons below the tabs.
    void build();
    void buildFoldersTab();
    void buildUserMenuTab();
    void buildGeneralTab();
    void buildWebTab();
    void buildButtons();
    void connectEvents();
    void browseRoot(int i);
    void browseCommand();
    void browseWebProgram();
    void browseWebArchive();
    void help();
    void close(bool ok);
    template <class F> void handle(F &&f);

    frmOptionsState m_state;
    bool m_sync = false;
    Forms::SSTab *m_tab = nullptr;
    std::array<Forms::TextBox *, 3> m_txtPath{};
    std::array<Forms::TextBox *, 2> m_txtFolderName{};
    std::array<Forms::CheckBox *, 3> m_chkMove{};
    std::array<Forms::CommandButton *, 3> m_cmdBrowsePrj{};
    Forms::ListView *m_list = nullptr;
    Forms::TextBox *m_txtName = nullptr;
    Forms::TextBox *m_txtCommand = nullptr;
    Forms::Label *m_cmdIcon = nullptr;
    Forms::CommandButton *m_cmdAdd = nullptr, *m_cmdDel = nullptr, *m_cmdUp = nullptr, *m_cmdDown = nullptr,
                         *m_cmdBrowse = nullptr;
    Forms::CheckBox *m_check1 = nullptr, *m_check2 = nullptr, *m_chkFolderSize = nullptr,
                    *m_chkExtractIcon = nullptr;
    Forms::OptionButton *m_tbFlat = nullptr, *m_tb3D = nullptr;
    Forms::TextBox *m_text1 = nullptr;
    std::array<Forms::OptionButton *, 2> m_optPower{};
    Forms::CommandButton *m_cmdArcProp = nullptr;
    std::array<Forms::OptionButton *, 3> m_optWeb{};
    Forms::TextBox *m_txtBrowserPath = nullptr;
    Forms::CommandButton *m_cmdBrowseWebPath = nullptr;
    Forms::Label *m_picWeb = nullptr;
    static QPixmap defaultWebPicture();
    // The web picture of the shell's browser and Internet Explorer: the product icon with a visual
    // style, else the desktop's browser icon.
    QPixmap m_webDefault;
    // With a visual style: the product icon on the web tab, the controls in the themed drawing and
    // the command list drawn with its icons.
    void loadThemed();
    bool m_themed = false;
    Mirvane m_mirvane;
    QList<QWidget *> m_frames;
    // Whether ImageList1 holds the 16-pixel icon of the command text key (taken when missing).
    bool hasCommandIcon(const QString &key);
    Forms::TextBox *m_txtHTMLSavePath = nullptr;
    Forms::CommandButton *m_cmdBrowseHTMLSavePath = nullptr;
    Forms::CheckBox *m_chkSaveIECache = nullptr;
    std::array<Forms::OptionButton *, 2> m_optMail{};
    Forms::CommandButton *m_cmdEmailOpt = nullptr;
    Forms::CommandButton *m_cmdChangeDefMail = nullptr;
    Forms::Label *m_picMail = nullptr;
    Forms::CommandButton *m_cmdOk = nullptr, *m_cmdCancel = nullptr, *m_cmdHelp = nullptr;
};

} // namespace Quenta
