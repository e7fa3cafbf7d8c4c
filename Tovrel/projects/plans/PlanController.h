#pragma once
// PlanController: the state and commands of the plan window (frmSprj) apart from its widgets:
// loading and leaving a plan, the task frame, the in-cell editors, the date fields, the plan
// menu and browser, the task commands, copy and paste, and the launch of a task. The window
// shows what it holds and forwards its events here; tests drive it directly.

#include "Tovrel/projects/plans/PlanHost.h"
#include "Tovrel/projects/plans/PlanModel.h"

#include "NewNameTable/NewNameTable.h"

#include <QImage>
#include <QObject>
#include <QVector>
#include <functional>
#include <memory>

// The date dialog's exchange: initial values in, the choice out.
struct DatePick {
    QString caption;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    QString hourText, minuteText, secondText;  // the time fields after OK
};

class PlanController : public QObject {
    Q_OBJECT
public:
    explicit PlanController(PlanHost &host, QObject *parent = nullptr);
    ~PlanController() override;

    // The controller of the loaded plan window, or nullptr (IsFormLoaded("frmSprj")).
    static PlanController *loaded();

    PlanModel &plan() { return *m_plan; }
    std::shared_ptr<PlanModel> sharedPlan() { return m_plan; }
    FlexGridModel &grid() { return m_plan->grid(); }
    PlanHost &host() { return m_host; }

    // What the window shows.
    struct Frame {
        QString caption;
        QString txtDataStart, txtDataEnd, txtDataLastStart, txtPrjName;
        QString Label5, Label8, lblTypePrj;
        QString image2Key;          // picture of the launch target ("" for an empty one or image2Icon)
        QImage image2Icon;          // the target file's own icon, when it has one
        int imgPrior = 1, imgSprjType = 1;
        int cmbPriority = 0, cmbSprjType = 0;
        bool text1Visible = false, imageCombo1Visible = false, imageCombo2Visible = false;
        QString text1;
    };
    struct PlanItem {
        QString caption;
        QString file;
        bool checked = false;
    };
    const Frame &frame() const { return m_frame; }
    const QVector<PlanItem> &planItems() const { return m_planItems; }
    // PlanFiles: the file of each plan item, kept while the folder holds no plan file.
    const QStringList &planFiles() const { return m_planFiles; }
    QString lblPlNumber() const { return m_lblPlNumber; }
    QString lblPlansCount() const { return m_lblPlansCount; }
    int upDownMax() const { return m_upDownMax; }
    int upDownValue() const { return m_upDownValue; }
    void setUpDownValue(int v) { m_upDownValue = v; }
    double gridWidth() const { return m_gridWidth; }
    void setGridWidth(double twips) { m_gridWidth = twips; }
    // The display-name records of the plan's folder (1-based through index - 1).
    const QVector<NewNames> &PlanNameTable() const { return m_nameTable; }

    // The date dialog; the window installs frmDate, tests a function of their own.
    void setDatePicker(std::function<bool(DatePick &)> picker) { m_datePicker = std::move(picker); }

    // --- window life ---
    void Form_Load();
    // Leaving the window: the automatic save and the reset of the identity.
    void Form_QueryUnload();
    bool isOpen() const { return m_open; }
    void SavePlanOnLeave();
    void ReadSprj(QString &Path, QString &FileTitle);
    void SaveSubPrj(QString &Path, QString &FileTitle, QString &Title);
    void RefreshTargetNames();

    // --- task frame and editors ---
    void MSFlexGrid1_EnterCell();
    void MSFlexGrid1_LeaveCell();
    void MSFlexGrid1_DblClick();
    // Returns true when the key was a command of the grid.
    bool MSFlexGrid1_KeyUp(int keyCode, int shift);
    void Text1_Change(const QString &text);
    void Text1_Escape();
    void ImageCombo1_Click(int itemIndex1);   // 1-based item; 0 none
    void ImageCombo2_Click(int itemIndex1);
    void hideCombos();
    // Date fields 0 start, 1 end, 2 last start.
    void txtDate_Change(int field, const QString &text);
    void txtDate_Escape(int field);
    void cmdDate_Click(int index);
    void cmdPrjNav_Click();
    void cmdInputUrl_Click();

    // --- task commands ---
    void mnuSubprjEditNew_Click();
    void mnuSubprjEditDel_Click();
    void mnuSubprjEditUp_Click();
    void mnuSubprjEditDown_Click();
    void mnuSprjTaskStatReady_Click();
    void mnuSubprjEditClearActivePrj_Click();
    void mnuSprjEditCopy_Click();
    void mnuSprjEditPaste_Click();
    void mnuSprjTaskExecute_Click() { MSFlexGrid1_KeyUp(13, 1); }
    void Launch();

    // --- plan menu ---
    void MenuPlans();
    void mnuSprjOpenPlan_Click(int index);
    void UpDown1_Click();
    void mnuSprjNew_Click();
    void mnuSprjOpenBrowse_Click();
    void OpenPlan(ProjectChoice &choice);
    void mnuSprjSave_Click();
    void mnuSprjSaveAs_Click();
    void mnuSprjSaveRez_Click();
    void mnuSprjHelp_Click();
    // The properties dialog's OK: the new title, the caption the bare title.
    void setTitleFromProperties(const QString &title);

signals:
    void frameChanged();
    void menuChanged();
    // The window lays itself out again (after a plan chosen in the menu, the browser or the navigator).
    void layoutRequested();
    void gridReset();
    void closeRequested();
    void minimizeRequested();
    void focusGrid();

private:
    // The defaults of a plan's one task once it is named (start now, end a day later, waiting,
    // priority "1", "вручную"), when its dates and state are still empty.
    void fillFirstTaskDefaults();

    // The editor of the current cell, by its column (the double click's work).
    void openCellEditor();
    QString relCaption() const;
    QString planFilePath() const;
    void reloadWith();
    void applyRowPictures(int row);
    void swapRows(int n, int m);
    void stampLastStart();
    void setDateField(int field, const QString &text);

    PlanHost &m_host;
    std::shared_ptr<PlanModel> m_plan;
    Frame m_frame;
    QVector<PlanItem> m_planItems;
    QStringList m_planFiles;
    QVector<NewNames> m_nameTable;
    QString m_lblPlNumber = QStringLiteral("1");
    QString m_lblPlansCount;
    int m_upDownMax = 0;
    int m_upDownValue = 0;
    double m_gridWidth = 9735;
    bool m_open = false;
    bool m_refusedFile = false;  // the open plan's file was refused: never overwritten on leave
    std::function<bool(DatePick &)> m_datePicker;
};
