#pragma once
// frmDate: the modal date and time dialog of a task: a month calendar and three time fields
// with up-down controls; the caller sets the caption and the initial values, shows it, reads
// OK, the calendar and the time fields, and unloads it.

#include "Tovrel/projects/plans/Calendar.h"
#include "Tovrel/projects/plans/PlanController.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/UpDown.h"

class frmDate : public Forms::Form {
    Q_OBJECT
public:
    explicit frmDate(QWidget *owner = nullptr);

    bool OK = false;
    bool Cancel = false;
    int myDay = 0;

    Calendar *Calendar1;
    Forms::Label *Label1;
    Forms::TextBox *txtHour, *txtMin, *txtSec;
    Forms::UpDown *UpDownHour, *UpDownMin, *UpDownSec;
    Forms::CommandButton *cmdOK, *cmdCancel;

    // Keeps the chosen day when the calendar shows another month or year.
    void CorrectDay();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The exchange of the plan window: asks the box layer for the named dialog "frmDate" with
    // "caption", "day", "month", "year", "hour", "minute", "second"; after "OK" it reads back
    // "day", "month", "year" and the time fields' "hourText", "minuteText", "secondText".
    static bool pick(DatePick &pick);
    // The named dialog "frmDate" over the active window.
    static void registerWindow();
};
