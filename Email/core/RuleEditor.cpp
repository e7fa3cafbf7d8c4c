/*
 * Edits the table of rules one record at a time: the handlers write a changed field straight into
 * the current record of DataRulesSource, while ShowRule copies that record into the plain fields
 * the window displays. Load must run first, since it opens both the rules and the packs. Changes
 * that affect how the action is shown go through refreshTo, which requeries, finds the position
 * again and calls ShowRule. Dates take a longer path: DateChanged only keeps the text and a
 * changed mark, and DateLostFocus hands the editor to m_rules.
 */
#include "Email/core/RuleEditor.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/cArcPrj.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Jet/Dao.h"

#include <QLocale>

RuleEditor::RuleEditor(Perivo &perivo) : m_perivo(perivo)
{
    DataRules = &DataRulesSource;
}

// False for an empty table and also when the cursor stands before the first or after the last
// record, so a true result means the current record can be read.
bool RuleEditor::hasRule()
{
    Dao::Recordset &rs = DataRulesSource.recordset();
    return rs.isValid() && rs.isOpen() && !rs.eof() && !rs.bof();
}

void RuleEditor::Load()
{
    CancelAction = true;
    const QString db = m_perivo.GetDatabaseName();
    DataRulesSource.setDatabaseName(db);
    DataRulesSource.setRecordSource(QStringLiteral("Rules"));
    DataRulesSource.Refresh();
    DataPacks.setDatabaseName(db);
    DataPacks.setRecordSource(QStringLiteral("Packs"));
    DataPacks.Refresh();
    ShowRule();
}

void RuleEditor::ShowRule()
{
    // While this is true DateChanged sets no changed marks, so filling the boxes does not pass for
    // typing. It stays true when there is no rule to show.
    CancelAction = true;
    Dao::Recordset &rs = DataRulesSource.recordset();
    if (!hasRule()) {
        navigatorCaption = QStringLiteral("0");
        actionIndex = -1;
        packFieldsVisible = folderFieldsVisible = true;
        return;
    }
    navigatorCaption = QString::number(rs.AbsolutePosition() + 1);
    chkAutoSearch = m_perivo.NullConvBool(rs.value(QStringLiteral("Enable")));
    const qint32 flags = m_perivo.NullConvLng(rs.value(QStringLiteral("Flags")));
    for (int c = 0; c < CriterionCount; ++c)
        checks[c] = flags & weight(Criterion(c));
    // Dates are stored in GMT and shown in local time in the locale's short format; a null column
    // gives an empty box.
    auto shown = [&rs](const char *column) {
        const QVariant v = rs.value(QLatin1String(column));
        if (v.isNull() || !v.isValid())
            return QString();
        return QLocale().toString(DateTime::GMTtoLocalTZ(v.toDateTime()), QLocale::ShortFormat);
    };
    txtDateFrom2 = shown("DateFrom2");
    txtDateTo2 = shown("DateTo2");
    txtDateFrom1 = shown("DateFrom1");
    txtDateTo1 = shown("DateTo1");
    txtDateFrom1Change = txtDateTo1Change = txtDateFrom2Change = txtDateTo2Change = false;
    // Any Action other than intoPack is shown as a folder action, and InsArcPrj then picks between
    // index 1 and 2.
    if (m_perivo.NullConvLng(rs.value(QStringLiteral("Action"))) == intoPack)
        actionIndex = 0;
    else
        actionIndex = m_perivo.NullConvBool(rs.value(QStringLiteral("InsArcPrj"))) ? 2 : 1;
    arrangeAction();
    CancelAction = false;
}

void RuleEditor::arrangeAction()
{
    packFieldsVisible = actionIndex == 0;
    folderFieldsVisible = !packFieldsVisible;
    // Cleared before the early returns, so that the name of the previous rule's pack cannot
    // remain.
    txtPack.clear();
    if (!packFieldsVisible || !hasRule())
        return;
    Dao::Recordset &packs = DataPacks.recordset();
    if (packs.eof() && packs.bof())
        return;
    const QVariant n = DataRulesSource.recordset().value(QStringLiteral("Pack_N"));
    if (n.isNull())
        return;
    packs.FindFirst(QStringLiteral("[N]=") + QString::number(m_perivo.NullConvLng(n)));
    if (!packs.NoMatch())
        txtPack = m_perivo.NullConvStr(packs.value(QStringLiteral("Name")));
}

// position counts from 1, AbsolutePosition from 0. A position out of range leaves the cursor on
// the last rule: after deleting rule 3 of 3, last is 2, so rule 2 is shown.
void RuleEditor::refreshTo(int position)
{
    DataRulesSource.Refresh();
    Dao::Recordset &rs = DataRulesSource.recordset();
    if (!(rs.eof() && rs.bof())) {
        rs.MoveLast();
        const int last = rs.AbsolutePosition() + 1;
        if (position >= 1 && position <= last)
            rs.setAbsolutePosition(position - 1);
    }
    ShowRule();
}

void RuleEditor::AddNewRule()
{
    if (!hasRule())
        NewRule();
}

void RuleEditor::NewRule()
{
    try {
        Dao::Recordset &rs = DataRulesSource.recordset();
        rs.AddNew();
        rs.Update();
        refreshTo(-1);  // the new rule is the last one
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmRuleProp.cmdNewRule_Click"));
    }
}

void RuleEditor::DelRule()
{
    if (!hasRule())
        return;
    Dao::Recordset &rs = DataRulesSource.recordset();
    // Taken before Delete, while the record is still current; the same number then selects the
    // rule that followed.
    const int p = rs.AbsolutePosition() + 1;
    rs.Delete();
    refreshTo(p);
}

void RuleEditor::ActionChosen(int index)
{
    if (index < 0 || index > 2)
        return;
    const bool wasNew = !hasRule();
    if (wasNew)
        AddNewRule();
    Dao::Recordset &rs = DataRulesSource.recordset();
    const int p = rs.AbsolutePosition() + 1;
    const bool oldArc = m_perivo.NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    const QString oldFolder = m_perivo.NullConvStr(rs.value(QStringLiteral("Folder")));
    rs.Edit();
    const bool arc = index == 2;
    rs.setValue(QStringLiteral("Action"), index == 0 ? intoPack : intoFolder);
    rs.setValue(QStringLiteral("InsArcPrj"), arc);
    // The folder's form depends on InsArcPrj, so a stored path is converted only when that flag
    // flips.
    if (oldArc != arc && !oldFolder.isEmpty())
        rs.setValue(QStringLiteral("Folder"), cArcPrj::ConvertPath(oldFolder, oldArc));
    if (index != 0)
        rs.setValue(QStringLiteral("Pack_N"), QVariant());
    rs.Update();
    refreshTo(p);
}

void RuleEditor::CriterionClicked(Criterion c, bool checked)
{
    // Must precede the assignment to checks: creating a rule runs ShowRule, which reloads them
    // from the new record.
    AddNewRule();
    // NewRule reports a database error instead of passing it on, so there may still be no rule
    // here.
    if (!hasRule())
        return;
    checks[c] = checked;
    qint32 flags = 0;
    for (int k = 0; k < CriterionCount; ++k)
        if (checks[k])
            flags += weight(Criterion(k));
    Dao::Recordset &rs = DataRulesSource.recordset();
    rs.Edit();
    rs.setValue(QStringLiteral("Flags"), flags);
    rs.Update();
}

void RuleEditor::AutoSearchClicked(bool checked)
{
    AddNewRule();
    if (!hasRule())
        return;
    chkAutoSearch = checked;
    Dao::Recordset &rs = DataRulesSource.recordset();
    rs.Edit();
    rs.setValue(QStringLiteral("Enable"), checked);
    rs.Update();
}

void RuleEditor::TextEdited(const QString &column, const QString &text)
{
    AddNewRule();
    if (!hasRule())
        return;
    Dao::Recordset &rs = DataRulesSource.recordset();
    rs.Edit();
    rs.setValue(column, text);
    rs.Update();
}

void RuleEditor::DateChanged(int box, const QString &text)
{
    QString *boxes[] = {&txtDateFrom1, &txtDateTo1, &txtDateFrom2, &txtDateTo2};
    bool *flags[] = {&txtDateFrom1Change, &txtDateTo1Change, &txtDateFrom2Change, &txtDateTo2Change};
    if (box < 0 || box > 3)
        return;
    // Creating the rule first also ends with CancelAction false, so the first typed text is marked
    // as changed.
    AddNewRule();
    *boxes[box] = text;
    if (!CancelAction)
        *flags[box] = true;
}

void RuleEditor::DateLostFocus(int box)
{
    bool *flags[] = {&txtDateFrom1Change, &txtDateTo1Change, &txtDateFrom2Change, &txtDateTo2Change};
    if (box < 0 || box > 3)
        return;
    // The mark is cleared only afterwards, so it is still set while ChangeDates runs.
    m_rules.ChangeDates(*this);
    *flags[box] = false;
}

void RuleEditor::PackChosen(qint32 packN)
{
    // Requeried so that arrangeAction can find a pack added since Load.
    DataPacks.Refresh();
    if (packN <= 0) {
        ShowRule();
        return;
    }
    AddNewRule();
    Dao::Recordset &rs = DataRulesSource.recordset();
    const int p = rs.AbsolutePosition() + 1;
    rs.Edit();
    rs.setValue(QStringLiteral("Pack_N"), packN);
    rs.Update();
    refreshTo(p);
}
