// The sorting-rule editor's window: its controls laid out in groups, each user edit handed to
// RuleEditor, each rule shown from it.

#include "Email/frmRuleProp.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/MultiLineText.h"

#include "Email/MDIForm1.h"
#include "Perivo/Perivo.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace Email {

namespace {

// Builds the rule window once and afterwards keeps it in step with RuleEditor, which holds the
// rule's state. User edits go from a control's signal into an editor call; showRule is the way
// back, copying the editor's fields and the current record into the controls. Between the two
// stands m_filling, set while showRule writes, so that its own changes are not taken for edits.
// The controls must all exist before the first showRule, which is why build runs in the
// constructor and the first fill waits for Load. This table pairs column names with controls: row
// 0 holds the set numbered 1, row 1 the set numbered 2.
const char *const kColumns[2][3] = {{"Sender1", "Name1", "Org1"}, {"Sender2", "Name2", "Org2"}};

} // namespace

frmRuleProp::frmRuleProp(Perivo &perivo, QWidget *owner)
    : Forms::Form(QStringLiteral("frmRuleProp"), owner), editor(perivo), m_perivo(perivo)
{
    setCaption(QStringLiteral("Свойства Правила Сортировки"));
    build();
    // A fixed dialog without a control box.
    setFixedDialog(false);
    // The order matters: showRule reads the editor's fields and its current record, so editor.Load
    // has to come first.
    connect(this, &Forms::Form::Load, this, [this] {
        applyLook();
        editor.Load();
        showRule();
    });
}

void frmRuleProp::applyLook()
{
    // Without an active theme the controls keep the look they were built with.
    if (!MakeGlimra::themeActive())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPSStab(SSTab1);
    g.MakeXPData(DataRules, this);
    for (QWidget *b : std::initializer_list<QWidget *>{cmdSelectPack, cmdBrowsePrj, cmdNewRule, cmdDelRule})
        g.MakeXPButton(b);
    // The group boxes are locals of the build methods and have no members here, so they are found
    // again by the object names given there. A name that finds nothing is skipped.
    for (const char *frame : {"Frame1", "Frame2", "Frame3", "Frame4"})
        if (QWidget *f = findChild<QGroupBox *>(QLatin1String(frame)))
            g.MakeXPFrame(f);
    g.MakeXPButton(chkAutoSearch);
    for (Forms::CheckBox *c : chk)
        g.MakeXPButton(c);
}

// Text of one column of the current rule record, or an empty string when the recordset is invalid,
// closed or not standing on a record. Thus showRule can fill the boxes with no rule present and
// simply leaves them blank.
QString frmRuleProp::column(const char *name)
{
    Dao::Recordset &rs = editor.DataRulesSource.recordset();
    if (!rs.isValid() || !rs.isOpen() || rs.eof() || rs.bof())
        return {};
    return m_perivo.NullConvStr(rs.value(QLatin1String(name)));
}

void frmRuleProp::build()
{
    auto *top = new QVBoxLayout(client());
    buildHead(top);
    buildCriteria(top);
    buildAction(top);
    buildNavigator(top);
    resize(560, 560);
}

// A text box of a column of the rule: each edit goes to the editor.
Forms::TextBox *frmRuleProp::ruleText(const char *name, const char *col)
{
    // Control and column names pass through QLatin1String here, so both must be plain ASCII.
    auto *box = AddControl<Forms::TextBox>(QLatin1String(name));
    const QString c = QLatin1String(col);
    // textEdited comes only from the user's typing, not from setText, so filling the box in
    // showRule does not come back through here.
    connect(box, &QLineEdit::textEdited, this, [this, c](const QString &t) {
        if (m_filling)
            return;
        // Must be read before TextEdited, which can create a rule and so change the caption. The
        // caption "0" stands for no rules. The window is refilled only in that case; doing it on
        // each key would call setText on the box being typed in and move its cursor to the end.
        const bool none = editor.navigatorCaption == u"0";
        editor.TextEdited(c, t);
        if (none)
            showRule();  // the rule the key made
    });
    return box;
}

// The rule's name and comments.
void frmRuleProp::buildHead(QVBoxLayout *top)
{
    auto *head = new QFormLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Имя правила:"));
    QFont bold = nameLabel->font();
    bold.setBold(true);
    nameLabel->setFont(bold);
    txtRuleName = ruleText("txtRuleName", "RuleName");
    head->addRow(nameLabel, txtRuleName);
    // The comments in several lines, in the tool-tip colours.
    txtRuleComments = AddControl<Forms::MultiLineText>(QStringLiteral("txtRuleComments"));
    txtRuleComments->useToolTipColours();
    // Tab moves on to the next control instead of putting a tab character into the comments.
    txtRuleComments->setTabChangesFocus(true);
    // Room for three lines of text plus 10 pixels: with a line spacing of 16 the height is 3 * 16
    // + 10 = 58.
    txtRuleComments->setFixedHeight(3 * txtRuleComments->fontMetrics().lineSpacing() + 10);
    // Unlike textEdited of the single-line boxes, textChanged also fires when the program sets the
    // text. The m_filling test is therefore essential here: without it showRule would send each
    // displayed comment back to the editor as an edit.
    connect(txtRuleComments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        const bool none = editor.navigatorCaption == u"0";
        editor.TextEdited(QStringLiteral("Comments"), txtRuleComments->TextCrLf());
        if (none)
            showRule();
    });
    head->addRow(new QLabel(QStringLiteral("Комментарии:")), txtRuleComments);
    top->addLayout(head);
}

// The automatic search and its criteria: the subject, and per tab the sender or recipient with the dates.
void frmRuleProp::buildCriteria(QVBoxLayout *top)
{
    chkAutoSearch = AddControl<Forms::CheckBox>(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setCaption(QStringLiteral("Разрешить автопоиск по следующим критериям:"));
    connect(chkAutoSearch, &Forms::CheckBox::Click, this, [this] {
        if (!m_filling)
            editor.AutoSearchClicked(chkAutoSearch->Value() == Forms::CheckBox::vbChecked);
    });
    top->addWidget(chkAutoSearch);

    // Object names by criterion number. chk is later indexed with RuleEditor::Criterion values, so
    // the order here has to follow that enumeration, with one name for each number below
    // CriterionCount.
    static const char *const names[] = {"chkSubject", "chkSender1", "chkSender2", "chkName1", "chkOrg1", "chkName2",
                                        "chkOrg2", "chkDateFrom1", "chkDateTo1", "chkDateFrom2", "chkDateTo2"};
    for (int c = 0; c < RuleEditor::CriterionCount; ++c) {
        chk[c] = AddControl<Forms::CheckBox>(QLatin1String(names[c]));
        connect(chk[c], &Forms::CheckBox::Click, this, [this, c] {
            if (!m_filling) {
                // The editor decides what a click leads to; the showRule that follows sets each
                // box from editor.checks, so the window ends up showing the editor's state and not
                // merely the click.
                editor.CriterionClicked(RuleEditor::Criterion(c), chk[c]->Value() == Forms::CheckBox::vbChecked);
                showRule();
            }
        });
    }
    auto *frame1 = new QGroupBox;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *criteria = new QVBoxLayout(frame1);
    auto *subject = new QHBoxLayout;
    chk[RuleEditor::chkSubject]->setCaption(QStringLiteral("Тема писем"));
    subject->addWidget(chk[RuleEditor::chkSubject]);
    txtSubject = ruleText("txtSubject", "Subject");
    subject->addWidget(txtSubject, 1);
    criteria->addLayout(subject);

    SSTab1 = new QTabWidget;
    const RuleEditor::Criterion sender[2] = {RuleEditor::chkSender1, RuleEditor::chkSender2};
    const RuleEditor::Criterion name[2] = {RuleEditor::chkName1, RuleEditor::chkName2};
    const RuleEditor::Criterion org[2] = {RuleEditor::chkOrg1, RuleEditor::chkOrg2};
    const RuleEditor::Criterion from[2] = {RuleEditor::chkDateFrom1, RuleEditor::chkDateFrom2};
    const RuleEditor::Criterion to[2] = {RuleEditor::chkDateTo1, RuleEditor::chkDateTo2};
    QWidget *pages[2] = {};
    // Each pass builds one page: k = 0 makes the page for Sender1, Name1, Org1 and the first pair
    // of dates, k = 1 the one for the second set. The suffix n is k + 1, so k = 1 gives
    // txtSender2.
    for (int k = 0; k < 2; ++k) {
        pages[k] = new QWidget;
        auto *grid = new QGridLayout(pages[k]);
        const QString n = QString::number(k + 1);
        txtSender[k] = ruleText(qPrintable(QStringLiteral("txtSender") + n), kColumns[k][0]);
        txtName[k] = ruleText(qPrintable(QStringLiteral("txtName") + n), kColumns[k][1]);
        txtOrg[k] = ruleText(qPrintable(QStringLiteral("txtOrg") + n), kColumns[k][2]);
        const std::pair<Forms::CheckBox *, Forms::TextBox *> rows[] = {
            {chk[sender[k]], txtSender[k]}, {chk[name[k]], txtName[k]}, {chk[org[k]], txtOrg[k]}};
        const char *const captions[] = {"Email:", "Имя:", "Организация:"};
        for (int r = 0; r < 3; ++r) {
            // The captions are Cyrillic UTF-8 literals, so they need fromUtf8; QLatin1String, used
            // for the ASCII names, would garble them.
            rows[r].first->setCaption(QString::fromUtf8(captions[r]));
            grid->addWidget(rows[r].first, r, 0);
            grid->addWidget(rows[r].second, r, 1);
        }
        auto *dates = new QGroupBox(k == 0 ? QStringLiteral("Дата отправки Ответного письма:")
                                           : QStringLiteral("Дата отправки письма:"));
        dates->setObjectName(k == 0 ? QStringLiteral("Frame4") : QStringLiteral("Frame3"));
        auto *dl = new QGridLayout(dates);
        for (int d = 0; d < 2; ++d) {
            // The number identifies the date to the editor, and showRule lists its date texts in
            // the same order. For k = 1, d = 0 it is 1 * 2 + 0 = 2, the start date of the second
            // set.
            const int box = k * 2 + d;  // From1, To1, From2, To2
            Forms::CheckBox *check = chk[d == 0 ? from[k] : to[k]];
            check->setCaption(d == 0 ? QStringLiteral("начиная с:") : QStringLiteral("заканчивая:"));
            txtDate[box] = AddControl<Forms::TextBox>(
                (d == 0 ? QStringLiteral("txtDateFrom") : QStringLiteral("txtDateTo")) + n);
            connect(txtDate[box], &QLineEdit::textEdited, this, [this, box](const QString &t) {
                if (m_filling)
                    return;
                const bool none = editor.navigatorCaption == u"0";
                editor.DateChanged(box, t);
                if (none)
                    showRule();
            });
            // Typing reports each change through DateChanged; this signal, sent on Enter or when
            // the box loses the focus, tells the editor that the entry is complete.
            connect(txtDate[box], &QLineEdit::editingFinished, this, [this, box] {
                if (!m_filling)
                    editor.DateLostFocus(box);
            });
            dl->addWidget(check, d, 0);
            dl->addWidget(txtDate[box], d, 1);
        }
        // Rows 0 to 2 hold the three text criteria, so the dates go into row 3 across both
        // columns.
        grid->addWidget(dates, 3, 0, 1, 2);
    }
    // The pages are added in reverse: pages[1], with the second set of columns, becomes tab 0, and
    // pages[0] becomes tab 1. The setCurrentIndex(1) below therefore opens the window on the first
    // set.
    SSTab1->addTab(pages[1], QStringLiteral("Отправитель"));
    SSTab1->addTab(pages[0], QStringLiteral("Получатель"));
    SSTab1->setCurrentIndex(1);
    criteria->addWidget(SSTab1);
    top->addWidget(frame1);
}

// What the rule does with a letter it finds.
void frmRuleProp::buildAction(QVBoxLayout *top)
{
    auto *frame2 = new QGroupBox;
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *action = new QGridLayout(frame2);
    cmbAction = AddControl<Forms::ComboBox>(QStringLiteral("cmbAction"));
    // The position in this list is the number handed to ActionChosen and read back from
    // actionIndex, so the order must not change on its own.
    for (const char *item : {"Поместить в Пачку", "Поместить в Папку", "Поместить в папку Архива"})
        cmbAction->AddItem(QString::fromUtf8(item));
    // activated reports only a choice by the user, so setCurrentIndex in showRule does not run the
    // action again and no m_filling test is needed.
    connect(cmbAction, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Cleared before each choice so that a cancellation left from an earlier one does not
        // count for this one.
        editor.CancelAction = false;
        editor.ActionChosen(index);
        showRule();
    });
    action->addWidget(new QLabel(QStringLiteral("Действие:")), 0, 0);
    action->addWidget(cmbAction, 0, 1, 1, 2);
    lblPack = new QLabel(QStringLiteral("Пачка:"));
    txtPack = AddControl<Forms::TextBox>(QStringLiteral("txtPack"));
    // The pack is not typed in: it changes through selectPack, and showRule displays the editor's
    // text for it. The folder below can be both typed and browsed for.
    txtPack->setReadOnly(true);
    cmdSelectPack = AddControl<Forms::CommandButton>(QStringLiteral("cmdSelectPack"));
    cmdSelectPack->setText(QStringLiteral("..."));
    cmdSelectPack->setToolTip(QStringLiteral("Выбрать Пачку"));
    connect(cmdSelectPack, &QPushButton::clicked, this, [this] { selectPack(); });
    action->addWidget(lblPack, 1, 0);
    action->addWidget(txtPack, 1, 1);
    action->addWidget(cmdSelectPack, 1, 2);
    lblFolder = new QLabel(QStringLiteral("Составной проект:"));
    txtFolder = ruleText("txtFolder", "Folder");
    cmdBrowsePrj = AddControl<Forms::CommandButton>(QStringLiteral("cmdBrowsePrj"));
    cmdBrowsePrj->setText(QStringLiteral("..."));
    cmdBrowsePrj->setToolTip(QStringLiteral("Выбрать Составной проект"));
    connect(cmdBrowsePrj, &QPushButton::clicked, this, [this] { browseProject(); });
    action->addWidget(lblFolder, 2, 0);
    action->addWidget(txtFolder, 2, 1);
    action->addWidget(cmdBrowsePrj, 2, 2);
    top->addWidget(frame2);
}

// The navigator over the rules, new and delete, and OK.
void frmRuleProp::buildNavigator(QVBoxLayout *top)
{
    auto *bottom = new QHBoxLayout;
    DataRules = AddControl<Forms::DataBar>(QStringLiteral("DataRules"));
    // The bar moves through the editor's own recordset, the one column() reads, so a move changes
    // what showRule displays.
    DataRules->setDataControl(&editor.DataRulesSource);
    DataRules->setCaption(editor.navigatorCaption);
    DataRules->setFixedSize(160, 21);
    // Pending date edits end up in the rule they were made on.
    connect(DataRules, &Forms::DataBar::Validate, this, [this] {
        editor.DateLostFocus(0);
        editor.txtDateFrom1Change = editor.txtDateTo1Change = editor.txtDateFrom2Change = editor.txtDateTo2Change = false;
    });
    // Two methods whose names differ only in case: the editor's ShowRule brings its fields to the
    // new record, then the window's showRule copies them into the controls. Swapped, the window
    // would show the previous rule's fields.
    connect(DataRules, &Forms::DataBar::Click, this, [this] {
        editor.ShowRule();
        showRule();
    });
    bottom->addWidget(DataRules);
    cmdNewRule = AddControl<Forms::CommandButton>(QStringLiteral("cmdNewRule"));
    cmdNewRule->setIcon(themePicture("document-new list-add", QStringLiteral("+")).pixmap());
    cmdNewRule->setToolTip(QStringLiteral("Новое правило"));
    connect(cmdNewRule, &QPushButton::clicked, this, [this] {
        editor.NewRule();
        showRule();
    });
    cmdDelRule = AddControl<Forms::CommandButton>(QStringLiteral("cmdDelRule"));
    cmdDelRule->setText(QStringLiteral("X"));
    cmdDelRule->setToolTip(QStringLiteral("Удалить  правило"));
    connect(cmdDelRule, &QPushButton::clicked, this, [this] {
        editor.DelRule();
        showRule();
    });
    bottom->addWidget(cmdNewRule);
    bottom->addWidget(cmdDelRule);
    bottom->addStretch(1);
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setText(QStringLiteral("OK"));
    // Edits were handed to the editor as they were made, so OK has nothing to collect and only
    // hides the window.
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    bottom->addWidget(cmdOK);
    top->addLayout(bottom);
    // Hidden explicitly, these three stay out of sight when the window is shown, until
    // showAllRules reveals them.
    for (QWidget *w : std::initializer_list<QWidget *>{DataRules, cmdNewRule, cmdDelRule})
        w->hide();
}

void frmRuleProp::showAllRules()
{
    for (QWidget *w : std::initializer_list<QWidget *>{DataRules, cmdNewRule, cmdDelRule})
        w->show();
}

// Refills the whole window from the editor and the current record. It writes nothing back, and can
// be called after any editor call that may have changed more than the control in use.
void frmRuleProp::showRule()
{
    m_filling = true;
    DataRules->setCaption(editor.navigatorCaption);
    chkAutoSearch->setValue(editor.chkAutoSearch ? Forms::CheckBox::vbChecked : Forms::CheckBox::vbUnchecked);
    for (int c = 0; c < RuleEditor::CriterionCount; ++c)
        chk[c]->setValue(editor.checks[c] ? Forms::CheckBox::vbChecked : Forms::CheckBox::vbUnchecked);
    txtRuleName->setText(column("RuleName"));
    txtRuleComments->setTextCrLf(column("Comments"));
    txtSubject->setText(column("Subject"));
    for (int k = 0; k < 2; ++k) {
        txtSender[k]->setText(column(kColumns[k][0]));
        txtName[k]->setText(column(kColumns[k][1]));
        txtOrg[k]->setText(column(kColumns[k][2]));
    }
    // The order is that of the box numbers in buildCriteria: From1, To1, From2, To2. The dates
    // come from the editor's texts, not from the record, so an entry still being typed is kept as
    // the editor holds it.
    const QString *dates[] = {&editor.txtDateFrom1, &editor.txtDateTo1, &editor.txtDateFrom2, &editor.txtDateTo2};
    for (int d = 0; d < 4; ++d)
        txtDate[d]->setText(*dates[d]);
    cmbAction->setCurrentIndex(editor.actionIndex);
    txtPack->setText(editor.txtPack);
    txtFolder->setText(column("Folder"));
    // The pack row and the folder row are switched separately, each by its own flag in the editor.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPack, txtPack, cmdSelectPack})
        w->setVisible(editor.packFieldsVisible);
    for (QWidget *w : std::initializer_list<QWidget *>{lblFolder, txtFolder, cmdBrowsePrj})
        w->setVisible(editor.folderFieldsVisible);
    m_filling = false;
}

void frmRuleProp::selectPack()
{
    // Stays 0, meaning no pack to start from, when the rule has no Pack_N or DataPacks stands on
    // no record.
    qint32 pack = 0;
    Dao::Recordset &packs = editor.DataPacks.recordset();
    if (!column("Pack_N").isEmpty() && packs.isValid() && packs.isOpen() && !packs.eof() && !packs.bof())
        pack = m_perivo.NullConvLng(packs.value(QStringLiteral("N")));
    const bool chosen = m_perivo.SelectPack(pack, {}, false, Allmsg, true, statusText);
    // PackChosen is called in either case: when SelectPack returns false the editor gets 0, not
    // the pack number read above.
    editor.PackChosen(chosen ? pack : 0);
    showRule();
}

void frmRuleProp::browseProject()
{
    cQuenta &q = cQuenta::instance();
    Dao::Recordset &rs = editor.DataRulesSource.recordset();
    // With no current rule this is false and the dialog opens under the ordinary projects root.
    const bool arc = rs.isValid() && rs.isOpen() && !rs.eof() && !rs.bof()
                     && m_perivo.NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
    OpenFolderDlg dlg;
    dlg.AppPath = m_perivo.AppPath();
    dlg.Root = arc ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
    dlg.Path = txtFolder->Text();
    dlg.Title = QStringLiteral("Выбор Составного проекта");
    dlg.Show();
    // Cancel leaves both the text box and the rule as they were.
    if (dlg.Cancel)
        return;
    txtFolder->setText(dlg.Path);
    // setText does not send textEdited, so the chosen path has to be passed to the editor by hand;
    // otherwise it would appear in the box without reaching the rule.
    editor.TextEdited(QStringLiteral("Folder"), dlg.Path);
}

} // namespace Email
