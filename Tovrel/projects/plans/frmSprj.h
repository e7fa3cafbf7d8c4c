#pragma once
// frmSprj: the plan window: the task grid, the task frame, the plan browser and the menus
// "План", "Задача", "Помощь" and "Закрыть". The window shows the state of its PlanController
// and forwards every event to it.

#include "Tovrel/projects/plans/MSFlexGrid.h"
#include "Platform/Forms/MultiLineText.h"
#include "Tovrel/projects/plans/PlanController.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/UpDown.h"

#include <QVector>

class frmSprj : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSprj(PlanHost &host, QWidget *owner = nullptr);
    ~frmSprj() override;

    PlanController &controller() { return m_ctl; }

    MSFlexGrid *MSFlexGrid1;
    Forms::Frame *Frame1;
    Forms::UpDown *UpDown1;
    Forms::Label *lblPlansCount, *lblPlNumber;
    Forms::ImageCombo *ImageCombo1, *ImageCombo2;
    Forms::MultiLineText *Text1;
    Forms::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label8, *lblTypePrj;
    Forms::TextBox *txtDataStart, *txtDataEnd, *txtDataLastStart, *txtPrjName;
    Forms::CommandButton *cmdDate0, *cmdDate1, *cmdPrjNav, *cmdInputUrl;
    Forms::PictureBox *Image2;
    Forms::ImageList *ImageListPrior, *ImageListTypeSprj, *ImageListExtPrj, *ImlMenu;
    Forms::PopMenu *PopMenu1;

    Forms::Menu *mnuSprjFo, *mnuSprjNew, *mnuSprjOpen, *lp, *mnuSprjOpenBrowse, *mnuSprjSave, *mnuSprjSaveAs,
        *mnuSprjSaveRez, *mnuSprjProp;
    Forms::Menu *mnuSprjEdit, *mnuSprjTaskExecute, *mnuSubprjEditNew, *mnuSprjTaskStatReady, *mnuSubprjEditDel,
        *mnuSprjEditCopy, *mnuSprjEditPaste, *mnuSubprjEditUp, *mnuSubprjEditDown, *mnuSubprjEditClearActivePrj;
    Forms::Menu *mnuSprjHelp, *mnuSprjExit;
    // The plan items under "Открыть", in menu order.
    QVector<Forms::Menu *> mnuSprjOpenPlan;

    // Shows the controller's state.
    void refresh();
    void rebuildPlanMenu();
    void Form_Resize();
    void fitTitleColumns();
    void mnuSprjProp_Click();
    // Puts the plan chosen in the project navigator into the window and shows it.
    void OpenPlan(ProjectChoice &choice);
    // The themed priority pictures: icons 0..6 of "Priority.icl" in the program folder.
    void LoadPriorityIcons();
    // Gives the menu items their pictures (once per opening; later the control re-reads the menus).
    void InitPlanMenus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadLibraryIcons();
    void buildMenus();
    void buildFrame();
    void placeEditor(QWidget *editor, bool widthOnly);
    void placeLaunchType();

    PlanController m_ctl;
    double m_bottomMargin = -1;
    bool m_filling = false;
    bool m_themedPicturesSet = false;
    bool m_popMenuAttached = false;
};

// The plan window's named dialogs "frmDate" and "frmSprjProp", registered by the shell's start-up.
void registerPlanWindows();
