#pragma once
// frmFind: the shell's modeless search window "Поиск проекта, файла или папки (Только по именам
// формата Windows)". The run itself is a FileSearch; this window holds the pattern, the six
// check boxes, the start folder, the hit list with its list and table views and the status bar,
// and brings hits into view in the main window's panels (through ShellLink) or launches them.

#include "Platform/Forms/Form.h"
#include "Tovrel/dialogs/FileSearch.h"

#include <memory>

class Mirvane;

namespace Forms {
class CheckBox;
class CommandButton;
class ImageList;
class Label;
class ListItem;
class ListView;
class Menu;
class StatusBar;
class TextBox;
} // namespace Forms

namespace Dialogs {

// One panel state of the main window.
struct FindPlace {
    QString Path;
    QString Par_dir;
    QString Root_dir;
    qint16 WN = -1;
    QString Template;
    QString Root;
};

class frmFind : public Forms::Form {
    Q_OBJECT
public:
    explicit frmFind(QWidget *owner = nullptr);
    ~frmFind() override;

    // Copies the state of a main-window panel (4 the right panel, else panel 1) into StartPlace.
    void InitStWindows(int panel);
    // "Начать поиск".
    void cmdGoSearch_Click();
    // "Прервать поиск".
    void cmdCancelSearch_Click();
    // "Перейти" and "Запустить".
    void cmdGoSelPrj_Click();
    void cmdOpenPrj_Click();
    // "...": the start folder through the folder browser.
    void cmdBrowse_Click();
    void cmdHelp_Click();
    // View modes: 2 list, 3 table; byMenu as the menu items do it.
    void setViewMode(int mode, bool byMenu);

    FindPlace StartPlace;
    FindPlace RezPlace;
    bool UnloadAfterSearch = false;
    FileSearch &search() { return m_search; }

    Forms::TextBox *txtTemplate;
    Forms::CommandButton *cmdGoSearch;
    Forms::CommandButton *cmdCancelSearch;
    Forms::CommandButton *cmdHelp;
    Forms::CheckBox *chkSimplePrj;
    Forms::CheckBox *chkFold;
    Forms::CheckBox *chkWork;
    Forms::CheckBox *chkRelatives;
    Forms::CheckBox *chkPlans;
    Forms::CheckBox *chkPackage;
    Forms::CommandButton *cmdBrowse;
    Forms::TextBox *txtStartPath;
    Forms::TextBox *txtRezPath;
    Forms::ListView *ListView1;
    Forms::CommandButton *cmdGoSelPrj;
    Forms::CommandButton *cmdOpenPrj;
    Forms::CommandButton *cmdList;
    Forms::CommandButton *cmdReport;
    Forms::StatusBar *StatusBar1;
    Forms::ImageList *ImageList1;
    Forms::Menu *mnuViewList;
    Forms::Menu *mnuViewRep;

private:
    void onLoad();
    void onResize();
    void onQueryUnload(int &Cancel, int UnloadMode);
    void onKeyDown(int &KeyCode, int Shift);
    void addHit(const FindHit &hit);
    QString iniFile() const;
    // Go to; the panel in which the hit was looked for, and whether step 3.3 ran.
    void goTo(Forms::ListItem *hit, int &lookedIn, bool &movedOutside);

    FileSearch m_search;
    std::unique_ptr<Mirvane> m_mirvane;
    bool m_closed = false;
};

} // namespace Dialogs
