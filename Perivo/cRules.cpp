// Rule dates: typed local dates stored as GMT.

#include "Perivo/cRules.h"

#ifdef PERIVO_HAS_FORMATS
#include "Perivo/formats/DateTime.h"
#endif
#include "Platform/Core/Vb.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/JetSql.h"

#include <QTimeZone>

// The row must already be in edit mode, which ChangeDates sees to.
void cRules::SetRuleDateField(Dao::DataControl &data, const QString &fieldName, const QString &text)
{
    Dao::Recordset &rs = data.recordset();
    if (Vb::Trim(text).isEmpty()) {
        rs.setValue(fieldName, QVariant());
        return;
    }
    double vbDate = 0;
    // Text that is no date leaves the field as it was, without an error.
    if (!JetSql::parseDate(Vb::Trim(text), vbDate))
        return;
#ifdef PERIVO_HAS_FORMATS
    rs.setValue(fieldName, DateTime::LocalTZtoGMT(Vb::FromVbDate(vbDate)));
#else
    QDateTime local = Vb::FromVbDate(vbDate);
    local.setTimeZone(QTimeZone::systemTimeZone());
    const QDateTime utc = local.toUTC();
    // Rebuilt from date and time alone, so the GMT reading is stored as a plain value with no zone
    // attached.
    rs.setValue(fieldName, QDateTime(utc.date(), utc.time()));
#endif
}

void cRules::ChangeDates(RuleDatesForm &frm)
{
    if (!frm.DataRules || frm.CancelAction)
        return;
    Dao::Recordset &rs = frm.DataRules->recordset();
    // Position -1 means there is no current row to write to.
    if (!rs.isValid() || rs.AbsolutePosition() == -1)
        return;
    const struct {
        bool changed;
        const QString &text;
        const char *field;
    } boxes[] = {
        {frm.txtDateFrom2Change, frm.txtDateFrom2, "DateFrom2"},
        {frm.txtDateTo2Change, frm.txtDateTo2, "DateTo2"},
        {frm.txtDateFrom1Change, frm.txtDateFrom1, "DateFrom1"},
        {frm.txtDateTo1Change, frm.txtDateTo1, "DateTo1"},
    };
    for (const auto &b : boxes) {
        if (!b.changed)
            continue;
        // Edit is called once, at the first changed box. A row already being edited or added keeps
        // its state.
        if (rs.EditMode() == Dao::dbEditNone)
            rs.Edit();
        SetRuleDateField(*frm.DataRules, QString::fromUtf8(b.field), b.text);
    }
    // Also saves an edit that was open before the call, even when no date box changed.
    if (rs.EditMode() != Dao::dbEditNone)
        rs.Update();
}
