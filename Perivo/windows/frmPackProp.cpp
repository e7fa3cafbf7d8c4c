#include "Perivo/windows/frmPackProp.h"

#include "Perivo/windows/PictureButton.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"

#include <QFont>

namespace PerivoWindows {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

} // namespace

frmPackProp::frmPackProp(QWidget *owner)
    : Forms::Form(QStringLiteral("frmPackProp"), owner)
{
    setCaption(QStringLiteral("Свойства пачки"));
    setClientSize(6600, 6660);
    setFixedDialog();
    const QFont bold = buildHead();
    buildTabs();
    buildRulesPage(SSTab2->page(0), bold);
    buildProjectsPage(SSTab2->page(1));
    buildButtons();

    // Every box starts as the designer left it: the dates clear, all other criteria set.
    m_loading = true;
    chkAutoSearch->setValue(1);
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setValue(it.key().startsWith(QStringLiteral("chkDate")) ? 0 : 1);
    m_loading = false;
    wireControls();
    connect(this, &Forms::Form::Load, this, [this] {
        const QString db = m_perivo.GetDatabaseName();
        for (Dao::DataControl *d : {&DataRules, &DataPrj}) {
            d->setConnect(QStringLiteral("Access"));
            d->setDatabaseName(db);
        }
        applyLook();
    });
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        Request = false;
        PackNumber = 0;
        CancelAction = false;
    });
}

// The pack's name and comments; gives the bold font of the labels.
QFont frmPackProp::buildHead()
{
    auto *label = AddControl<Forms::Label>(QStringLiteral("Label1"));
    label->setCaption(QStringLiteral("Имя пачки:"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->Move(120, 120, 1400, 255);
    txtName = AddControl<Forms::TextBox>(QStringLiteral("txtName"));
    txtName->Move(1560, 90, 4920, 315);
    txtName->setMaxLength(255);
    label = AddControl<Forms::Label>(QStringLiteral("Label6"));
    label->setCaption(QStringLiteral("Комментарии:"));
    label->Move(120, 510, 1400, 255);
    txtPackComments = AddControl<Forms::TextBox>(QStringLiteral("txtPackComments"));
    txtPackComments->Move(1560, 480, 4920, 315);
    txtPackComments->setMaxLength(255);
    txtPackComments->setStyleSheet(QStringLiteral("background: #ffffe1;"));
    return bold;
}

// The tabs of the sorting rules and of the projects.
void frmPackProp::buildTabs()
{
    SSTab2 = AddControl<Forms::SSTab>(QStringLiteral("SSTab2"));
    SSTab2->setTabs(2);
    SSTab2->setTabCaption(0, QStringLiteral("Правила автосортировки"));
    SSTab2->setTabCaption(1, QStringLiteral("Проекты"));
    SSTab2->setProperty("TabsPerRow", 2);
    // Tall enough for the rule page under tabs as high as this style draws them.
    SSTab2->Move(60, 900, 6480, 5160);
}

// The rules page: the navigator over the rules, the rule's name and comments, and its criteria
// with the sender and recipient tabs.
void frmPackProp::buildRulesPage(QWidget *rulesPage, const QFont &bold)
{
    const auto add = [](auto *control, double l, double t, double w, double h) {
        control->Move(l, t, w, h);
        return control;
    };
    navRules = add(new Forms::DataBar(rulesPage, QStringLiteral("DataRules")), 60, 60, 2400, 315);
    navRules->setDataControl(&DataRules);
    navRules->setToolTip(QStringLiteral("Перемещение по правилам сортировки"));
    cmdNewRule = add(new Forms::CommandButton(rulesPage, QStringLiteral("cmdNewRule")), 2520, 60, 375, 315);
    setButtonPicture(cmdNewRule, QStringLiteral("document-new list-add"), QStringLiteral("+"));
    cmdNewRule->setToolTip(QStringLiteral("Новое правило"));
    cmdDelRule = add(new Forms::CommandButton(rulesPage, QStringLiteral("cmdDelRule")), 2940, 60, 375, 315);
    cmdDelRule->setCaption(QStringLiteral("X"));
    cmdDelRule->setToolTip(QStringLiteral("Удалить  правило"));

    const auto rowLabel = [&](QWidget *page, const QString &name, const QString &caption, double t, bool isBold) {
        auto *l = add(new Forms::Label(page, name), 60, t + 30, 1500, 255);
        l->setCaption(caption);
        if (isBold)
            l->setFont(bold);
    };
    const auto box = [&](QWidget *page, const QString &name, double l, double t, double w) {
        auto *b = add(new Forms::TextBox(page, name), l, t, w, 315);
        b->setMaxLength(255);
        return b;
    };
    rowLabel(rulesPage, QStringLiteral("Label4"), QStringLiteral("Имя правила:"), 450, true);
    txtRuleName = box(rulesPage, QStringLiteral("txtRuleName"), 1620, 450, 4680);
    rowLabel(rulesPage, QStringLiteral("Label5"), QStringLiteral("Комментарии:"), 840, false);
    txtRuleComments = box(rulesPage, QStringLiteral("txtRuleComments"), 1620, 840, 4680);
    txtRuleComments->setStyleSheet(QStringLiteral("background: #ffffe1;"));
    chkAutoSearch = add(new Forms::CheckBox(rulesPage, QStringLiteral("chkAutoSearch")), 60, 1230, 6240, 285);
    chkAutoSearch->setCaption(QStringLiteral("Разрешить автопоиск по следующим критериям:"));
    const auto check = [&](QWidget *page, const QString &name, const QString &caption, double l, double t, double w) {
        auto *c = add(new Forms::CheckBox(page, name), l, t, w, 285);
        c->setCaption(caption);
        m_checks.insert(name, c);
        return c;
    };
    check(rulesPage, QStringLiteral("chkSubject"), QStringLiteral("Тема писем"), 60, 1590, 1500);
    txtSubject = box(rulesPage, QStringLiteral("txtSubject"), 1620, 1560, 4680);

    SSTab1 = add(new Forms::SSTab(rulesPage, QStringLiteral("SSTab1")), 60, 1980, 6300, 2760);
    SSTab1->setTabs(2);
    SSTab1->setTabCaption(0, QStringLiteral("Отправитель"));
    SSTab1->setTabCaption(1, QStringLiteral("Получатель"));
    SSTab1->setProperty("TabsPerRow", 2);
    const auto group = [&](int tab, const QString &n, const QString &frameCaption, Forms::TextBox *&sender,
                           Forms::TextBox *&name, Forms::TextBox *&org, Forms::TextBox *&from, Forms::TextBox *&to) {
        QWidget *page = SSTab1->page(tab);
        check(page, QStringLiteral("chkSender") + n, QStringLiteral("Email:"), 60, 90, 1740);
        sender = box(page, QStringLiteral("txtSender") + n, 1860, 60, 4260);
        check(page, QStringLiteral("chkName") + n, QStringLiteral("Имя:"), 60, 480, 1740);
        name = box(page, QStringLiteral("txtName") + n, 1860, 450, 4260);
        check(page, QStringLiteral("chkOrg") + n, QStringLiteral("Организация:"), 60, 870, 1740);
        org = box(page, QStringLiteral("txtOrg") + n, 1860, 840, 4260);
        auto *frame = add(new Forms::Frame(page, QStringLiteral("FrameDate") + n), 60, 1260, 6060, 1020);
        frame->setCaption(frameCaption);
        check(frame, QStringLiteral("chkDateFrom") + n, QStringLiteral("начиная с:"), 120, 300, 1500);
        from = box(frame, QStringLiteral("txtDateFrom") + n, 1680, 270, 2400);
        check(frame, QStringLiteral("chkDateTo") + n, QStringLiteral("заканчивая:"), 120, 660, 1500);
        to = box(frame, QStringLiteral("txtDateTo") + n, 1680, 630, 2400);
    };
    group(0, QStringLiteral("2"), QStringLiteral("Дата отправки письма:"), txtSender2, txtName2, txtOrg2, txtDateFrom2,
          txtDateTo2);
    group(1, QStringLiteral("1"), QStringLiteral("Дата отправки Ответного письма:"), txtSender1, txtName1, txtOrg1,
          txtDateFrom1, txtDateTo1);
    SSTab1->setTab(1);
}

// The projects page: the pack's projects.
void frmPackProp::buildProjectsPage(QWidget *projectsPage)
{
    m_prj = new PackProjectList(projectsPage, this);
    LvwPrj = m_prj->LvwPrj;
    tbPrj = m_prj->tbPrj;
    LvwPrj->Move(60, 60, 5700, 4300);
}

void frmPackProp::buildButtons()
{
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(5160, 6180, 1245, 375);
    cmdOK->setDefaultButton(true);
    // "Отмена" is not shown: a pack's window is left through OK, with a name.
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->Move(3840, 6180, 1245, 375);
    cmdCancel->setVisible(false);
}

// Each edit goes to the rule shown; the buttons, the tabs and the project list act.
void frmPackProp::wireControls()
{
    m_bound = {{txtRuleName, QStringLiteral("RuleName")}, {txtRuleComments, QStringLiteral("Comments")},
               {txtSubject, QStringLiteral("Subject")},   {txtSender1, QStringLiteral("Sender1")},
               {txtName1, QStringLiteral("Name1")},       {txtOrg1, QStringLiteral("Org1")},
               {txtSender2, QStringLiteral("Sender2")},   {txtName2, QStringLiteral("Name2")},
               {txtOrg2, QStringLiteral("Org2")}};
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        Forms::TextBox *b = it.key();
        connect(b, &Forms::TextBox::Change, this, [this, b] { ruleBoxChanged(b); });
    }
    for (Forms::TextBox *b : {txtDateFrom1, txtDateTo1, txtDateFrom2, txtDateTo2}) {
        connect(b, &Forms::TextBox::Change, this, [this, b] { dateChanged(b); });
        connect(b, &Forms::TextBox::LostFocus, this, [this, b] { dateLeft(b); });
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &Forms::CheckBox::Click, this, [this, name] { criterionClicked(name); });
    }
    connect(chkAutoSearch, &Forms::CheckBox::Click, this, [this] { autoSearchClicked(); });
    connect(&DataRules, &Dao::DataControl::reposition, this, [this] { showRule(); });
    connect(cmdNewRule, &Forms::CommandButton::Click, this, [this] { cmdNewRule_Click(); });
    connect(cmdDelRule, &Forms::CommandButton::Click, this, [this] { cmdDelRule_Click(); });
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        Request = false;
        Hide();
    });
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { tbPrj_ButtonClick(b->Key()); });
    connect(LvwPrj, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) { m_prj->selectedClicked(); });
    connect(SSTab2, &Forms::SSTab::Click, this, [this](int) {
        if (SSTab2->Tab() != 1)
            return;
        LvwPrj->setFocus();
        m_prj->selectedClicked();
    });
}

// In a visual style: the buttons, the tabs, the frames, the navigator and the check boxes drawn themed.
void frmPackProp::applyLook()
{
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPButton(cmdNewRule);
    g.MakeXPSStab(SSTab1);
    g.MakeXPSStab(SSTab2);
    for (const char *f : {"FrameDate1", "FrameDate2"})
        if (auto *frame = findChild<Forms::Frame *>(QString::fromLatin1(f)))
            g.MakeXPFrame(frame);
    g.MakeXPData(navRules, SSTab2->page(0));
    g.MakeXPButton(chkAutoSearch);
    for (Forms::CheckBox *c : std::as_const(m_checks))
        g.MakeXPButton(c);
    g.MakeXPToolbar(tbPrj);
    g.MakeXPListview(LvwPrj);
}

frmPackProp::~frmPackProp() = default;

void frmPackProp::setChecked(Forms::CheckBox *box, bool on) { box->setValue(on ? 1 : 0); }

bool frmPackProp::hasRule()
{
    Dao::Recordset &rs = DataRules.recordset();
    return rs.isValid() && !rs.eof() && !rs.bof();
}

void frmPackProp::open(const QVariantMap &arguments)
{
    if (!Loaded())
        runLoad();
    PackNumber = arguments.value(QStringLiteral("PackNumber")).toInt();
    const QString db = arguments.value(QStringLiteral("DatabaseName")).toString();
    if (!db.isEmpty()) {
        DataRules.setDatabaseName(db);
        DataPrj.setDatabaseName(db);
    }
    DataRules.setRecordSource(m_perivo.GetRulesRecordsource2(intoPack, QString::number(PackNumber), false));
    DataRules.Refresh();
    FormsPackList &items = m_prj->items();
    items.clear();
    for (const QVariant &item : arguments.value(QStringLiteral("LvwPrj")).toList()) {
        const QVariantMap p = item.toMap();
        items.insert(items.count() + 1, p.value(QStringLiteral("Project")).toString(),
                          p.value(QStringLiteral("InsArcPrj")).toBool() ? QStringLiteral("ArcProjects")
                                                                         : QStringLiteral("Projects"));
    }
    if (items.count() > 0) {
        items.select(1);
        items.fitFirstColumn();
    }
    txtName->setText(arguments.value(QStringLiteral("txtName")).toString());
    txtPackComments->setText(arguments.value(QStringLiteral("txtPackComments")).toString());
    if (arguments.value(QStringLiteral("ClicksMakeRules")).toBool())
        CancelAction = false;
    if (arguments.contains(QStringLiteral("Defaults")))
        applyDefaults(arguments.value(QStringLiteral("Defaults")).toMap());
}

void frmPackProp::applyDefaults(const QVariantMap &defaults)
{
    // As typed by the user: the first rule box filled makes the pack's rule.
    const QString subject = defaults.value(QStringLiteral("Subject")).toString();
    txtName->setText(subject);
    txtSubject->setText(subject);
    const struct {
        QString text;
        Forms::TextBox *name, *address;
        const char *nameBox, *addressBox;
    } groups[] = {{defaults.value(QStringLiteral("To")).toString(), txtName1, txtSender1, "chkName1", "chkSender1"},
                  {defaults.value(QStringLiteral("From")).toString(), txtName2, txtSender2, "chkName2", "chkSender2"}};
    for (const auto &g : groups) {
        g.name->setText(m_perivo.GetName(g.text));
        if (g.name->text().isEmpty())
            setChecked(criterion(QString::fromLatin1(g.nameBox)), false);
        g.address->setText(m_perivo.GetEmail(g.text));
        if (g.address->text().isEmpty())
            setChecked(criterion(QString::fromLatin1(g.addressBox)), false);
    }
}

QVariantMap frmPackProp::answer() const
{
    Perivo::PackWindowValues v;
    v.Name = txtName->text();
    v.Comments = txtPackComments->text();
    v.Request = Request;
    const FormsPackList &items = m_prj->items();
    for (int i = 1; i <= items.count(); ++i)
        v.Projects << qMakePair(Vb::Trim(items.text(i)), items.icon(i) == QStringLiteral("ArcProjects"));
    return Perivo::packWindowMap(v);
}

void frmPackProp::showRule()
{
    CancelAction = true;
    Dao::Recordset &rs = DataRules.recordset();
    const bool has = hasRule();
    navRules->setCaption(QString::number(has ? rs.AbsolutePosition() + 1 : 0));
    if (!has)
        return;
    m_loading = true;
    chkAutoSearch->setValue(m_perivo.NullConvBool(rs.value(QStringLiteral("Enable"))) ? 1 : 0);
    const qint32 flags = m_perivo.NullConvLng(rs.value(QStringLiteral("Flags")));
    for (const auto &[name, weight] : Perivo::RuleFlagBoxes())
        setChecked(criterion(name), flags & weight);
    const struct {
        const char *field;
        Forms::TextBox *box;
    } dates[] = {{"DateFrom2", txtDateFrom2}, {"DateTo2", txtDateTo2}, {"DateFrom1", txtDateFrom1}, {"DateTo1", txtDateTo1}};
    for (const auto &d : dates) {
        const QVariant v = rs.value(QString::fromLatin1(d.field));
        d.box->setText(v.isValid() && !v.isNull() && v.toDateTime().isValid()
                           ? DateTime::GMTtoLocalTZ(v.toDateTime()).toString(kDateFormat)
                           : QString());
    }
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        it.key()->setText(m_perivo.NullConvStr(rs.value(it.value())));
    m_loading = false;
    txtDateFrom1Change = txtDateTo1Change = txtDateFrom2Change = txtDateTo2Change = false;
    CancelAction = false;
}

void frmPackProp::newRule()
{
    try {
        Dao::Recordset &rs = DataRules.recordset();
        if (!rs.isValid())
            DataRules.Refresh();
        rs.AddNew();
        rs.setValue(QStringLiteral("Pack_N"), PackNumber);
        rs.Update();
        rs.MoveLast();
    } catch (const Vb::VbError &) {
    }
}

void frmPackProp::cmdNewRule_Click() { newRule(); }

void frmPackProp::cmdDelRule_Click()
{
    if (!hasRule())
        return;
    Dao::Recordset &rs = DataRules.recordset();
    const int position = rs.AbsolutePosition();
    rs.Delete();
    DataRules.Refresh();
    Dao::Recordset &after = DataRules.recordset();
    if (after.eof() && after.bof())
        return;
    after.MoveLast();
    if (position < after.RecordCount())
        after.setAbsolutePosition(position);
}

void frmPackProp::criterionClicked(const QString &name)
{
    Q_UNUSED(name);
    if (CancelAction || m_loading)
        return;
    if (!hasRule()) {
        // The new rule is shown from its defaults; its flags are written from those boxes.
        newRule();
        if (!hasRule())
            return;
    }
    m_perivo.SetFlags(DataRules, [this](const QString &box) { return criterion(box)->Value(); });
}

void frmPackProp::autoSearchClicked()
{
    if (CancelAction || m_loading)
        return;
    const bool on = chkAutoSearch->Value() == 1;
    if (!hasRule()) {
        newRule();
        if (!hasRule())
            return;
        m_loading = true;
        chkAutoSearch->setValue(on ? 1 : 0);
        m_loading = false;
    }
    Dao::Recordset &rs = DataRules.recordset();
    rs.Edit();
    rs.setValue(QStringLiteral("Enable"), on);
    rs.Update();
}

void frmPackProp::ruleBoxChanged(Forms::TextBox *box)
{
    if (m_loading)
        return;
    if (!hasRule()) {
        // Typing while there is no rule makes one that keeps the typed text.
        const QString typed = box->text();
        const int caret = box->cursorPosition();
        newRule();
        if (!hasRule())
            return;
        m_loading = true;
        box->setText(typed);
        box->setCursorPosition(caret);
        m_loading = false;
    }
    Dao::Recordset &rs = DataRules.recordset();
    rs.Edit();
    rs.setValue(m_bound.value(box), m_perivo.strConvNull(box->text()));
    rs.Update();
}

bool &frmPackProp::dateFlag(Forms::TextBox *box)
{
    if (box == txtDateFrom1)
        return txtDateFrom1Change;
    if (box == txtDateTo1)
        return txtDateTo1Change;
    if (box == txtDateFrom2)
        return txtDateFrom2Change;
    return txtDateTo2Change;
}

void frmPackProp::dateChanged(Forms::TextBox *box)
{
    if (!CancelAction && !m_loading)
        dateFlag(box) = true;
}

void frmPackProp::dateLeft(Forms::TextBox *box)
{
    RuleDatesForm form;
    form.DataRules = &DataRules;
    form.CancelAction = CancelAction;
    form.txtDateFrom1 = txtDateFrom1->text();
    form.txtDateTo1 = txtDateTo1->text();
    form.txtDateFrom2 = txtDateFrom2->text();
    form.txtDateTo2 = txtDateTo2->text();
    form.txtDateFrom1Change = txtDateFrom1Change;
    form.txtDateTo1Change = txtDateTo1Change;
    form.txtDateFrom2Change = txtDateFrom2Change;
    form.txtDateTo2Change = txtDateTo2Change;
    m_rules.ChangeDates(form);
    dateFlag(box) = false;
}

void frmPackProp::cmdOK_Click()
{
    if (txtName->text().isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Необходимо дать имя пачке!"), Boxes::vbExclamation, QStringLiteral("Perivo"));
        txtName->setFocus();
        return;
    }
    Request = true;
    Hide();
}

void frmPackProp::tbPrj_ButtonClick(const QString &key)
{
    m_perivo.ProjectListButtonClick(key, m_prj->items());
    m_prj->selectedClicked();
}

void frmPackProp::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmPackProp"), [](const QVariantMap &arguments) {
        frmPackProp w;
        w.open(arguments);
        w.Show(Forms::vbModal);
        const QVariantMap a = w.answer();
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return a;
    });
}

} // namespace PerivoWindows
