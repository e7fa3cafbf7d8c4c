#pragma once
// cRules: stores the four date limits of a sorting rule from the date boxes of a rule window
// into the current Rules row, as GMT. Callers keep one instance for the process.

#include <QString>

namespace Dao {
class DataControl;
}

// What cRules needs of a rule window (the pack properties window, the rule editor).
struct RuleDatesForm {
    Dao::DataControl *DataRules = nullptr;
    bool CancelAction = false;
    QString txtDateFrom1, txtDateTo1, txtDateFrom2, txtDateTo2;
    bool txtDateFrom1Change = false, txtDateTo1Change = false, txtDateFrom2Change = false, txtDateTo2Change = false;
};

class cRules {
public:
    // Writes the edited boxes (local time typed, GMT stored); clears no change mark.
    // Database failures raise to the caller.
    void ChangeDates(RuleDatesForm &frm);

private:
    // Empty text: Null; not a date: unchanged; else the GMT of the typed local time.
    static void SetRuleDateField(Dao::DataControl &data, const QString &fieldName, const QString &text);
};
