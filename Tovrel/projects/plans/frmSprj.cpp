/*
 * Builds the plan window and connects its grid, frame, menus and cell editors to a PlanController,
 * which holds the plan and decides what an action does. User events go to m_ctl as calls; its
 * signals come back to refresh(), rebuildPlanMenu(), Form_Resize() and the unloading of the
 * window. m_filling marks the time when refresh() writes the fields, so that their Change events
 * are not taken for typing. OpenPlan() prepares the controller before the first Show(), because
 * the Load handler starts from it. Positions and sizes are in twips.
 */
#include "Tovrel/projects/plans/frmSprj.h"

#include "Tovrel/projects/plans/frmDate.h"
#include "Tovrel/projects/plans/frmSprjProp.h"
#include "Tovrel/projects/plans/frmTask.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QPainter>
#include <algorithm>

using namespace Forms;

namespace {

// Draws a 32 by 32 picture of a rounded square with a short text; icons from the libraries may
// replace some of these at load.
QPixmap tile(const QColor &back, const QString &text)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(back);
    p.setPen(back.darker());
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(text.size() > 2 ? 9 : 14);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return pm;
}

} // namespace

// The order matters: the image lists are filled before the grid and combos take them, the grid
// exists before its width goes to the controller, and the controls stand before their signals are
// connected.
frmSprj::frmSprj(PlanHost &host, QWidget *owner) : Form(QStringLiteral("frmSprj"), owner), m_ctl(host)
{
    setCaption(QStringLiteral("План работы"));
    setKeyPreview(true);
    setClientSize(9855, 6390);

    ImageListPrior = new Forms::ImageList(QStringLiteral("ImageListPrior"), this);
    const QColor prior[7] = {QColor(200, 30, 30), QColor(220, 90, 20), QColor(220, 160, 0), QColor(120, 160, 0),
                             QColor(30, 140, 60), QColor(30, 110, 170), QColor(110, 110, 110)};
    // Picture i + 1 belongs to priority i + 1; ImageCombo1 and LoadPriorityIcons() count on this
    // order.
    for (int i = 0; i < 7; ++i)
        ImageListPrior->Add(QString(), Picture(tile(prior[i], QString::number(i + 1))));
    ImageListTypeSprj = new Forms::ImageList(QStringLiteral("ImageListTypeSprj"), this);
    const QStringList typeText{QStringLiteral("Р"), QStringLiteral("А"), QStringLiteral("П"), QStringLiteral("В")};
    // Only the first picture has a key, by which LoadLibraryIcons() finds it; the third is found
    // by its position.
    for (int i = 0; i < 4; ++i)
        ImageListTypeSprj->Add(i == 0 ? QStringLiteral("Вручную") : QString(), Picture(tile(QColor(70, 90, 140), typeText[i])));
    ImageListExtPrj = new Forms::ImageList(QStringLiteral("ImageListExtPrj"), this);
    // refresh() looks these pictures up by key, so a key's spelling matters and its place in the
    // list does not.
    for (const char *k : {"bat", "com", "dll", "lnk", "pif", "CloseFold", "Work", "Relative", "doc", "xls", "mdb", "ppt",
                          "bmp", "hlp", "htm", "vbp", "txt", "other", "noprj", "Package"})
        ImageListExtPrj->Add(QString::fromLatin1(k), Picture(tile(QColor(90, 120, 90), QString::fromLatin1(k).left(3))));

    ImlMenu = new Forms::ImageList(QStringLiteral("ImlMenu"), this);
    for (const char *k : {"Save", "OpenFile", "Execute", "Del", "Copy", "Paste", "Prop", "New", "Up", "Down"})
        ImlMenu->Add(QString::fromLatin1(k), Picture(tile(QColor(60, 100, 160), QString::fromLatin1(k).left(2))));
    PopMenu1 = new Forms::PopMenu(this);

    MSFlexGrid1 = new MSFlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->Move(0, 0, 9735, 4575);
    MSFlexGrid1->addImageList(Plan::kPriorList, ImageListPrior);
    MSFlexGrid1->addImageList(Plan::kTypeList, ImageListTypeSprj);
    MSFlexGrid1->setGridModel(&m_ctl.grid());
    buildFrame();
    UpDown1 = new UpDown(this, QStringLiteral("UpDown1"));
    UpDown1->Move(9300, 6060, 480, 255);
    UpDown1->setToolTipText(QStringLiteral("Другие планы этого же проекта"));
    UpDown1->setMin(1);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    lblPlansCount = new Label(this, QStringLiteral("lblPlansCount"));
    lblPlansCount->setFont(small);
    lblPlansCount->setCaption(QStringLiteral("Всего Планов:"));
    lblPlansCount->Move(7440, 6120, 960, 165);
    lblPlansCount->setAutoSize(true);
    lblPlNumber = new Label(this, QStringLiteral("lblPlNumber"));
    lblPlNumber->setFont(small);
    lblPlNumber->setAlignment(2);
    lblPlNumber->setCaption(QStringLiteral("1"));
    lblPlNumber->Move(8940, 6120, 315, 135);
    ImageCombo1 = new ImageCombo(this, QStringLiteral("ImageCombo1"));
    ImageCombo1->setImageList(ImageListPrior);
    ImageCombo1->hide();
    ImageCombo2 = new ImageCombo(this, QStringLiteral("ImageCombo2"));
    ImageCombo2->setImageList(ImageListTypeSprj);
    ImageCombo2->hide();
    for (int i = 1; i <= ImageListPrior->Count(); ++i)
        ImageCombo1->ComboItems().Add(i, {}, {}, QString::number(i));
    for (int i = 1; i <= ImageListTypeSprj->Count(); ++i)
        ImageCombo2->ComboItems().Add(i, {}, {}, QString::number(i));
    Text1 = new MultiLineText(this, QStringLiteral("Text1"));
    Text1->hide();
    buildMenus();

    m_ctl.setGridWidth(MSFlexGrid1->Width());
    m_ctl.setDatePicker([](DatePick &p) { return frmDate::pick(p); });
    frmTask::attachToCard();

    connect(this, &Form::Load, this, [this] {
        // Once per load: QueryUnload clears the flag, so the next load dresses the controls again.
        if (!m_themedPicturesSet && MakeGlimra::themeActive()) {
            MakeGlimra &g = MakeGlimra::instance();
            g.MakeXPUpDown(UpDown1);
            for (CommandButton *b : {cmdDate0, cmdDate1, cmdInputUrl, cmdPrjNav})
                g.MakeXPButton(b);
            LoadPriorityIcons();
            LoadLibraryIcons();
            m_themedPicturesSet = true;
        }
        // Measures the space under the frame and the 255-twip up-down before the controller's
        // Form_Load() can ask for a new layout. Height 6800 gives 6800 - (4620 + 1455 + 255) =
        // 470, which Form_Resize() keeps free.
        m_bottomMargin = Height() - (Frame1->Top() + Frame1->Height() + 255);
        m_ctl.Form_Load();
        InitPlanMenus();
    });
    connect(this, &Form::Activate, this, [this] {
        m_ctl.MenuPlans();
        Form_Resize();
        MSFlexGrid1->setFocus();
    });
    connect(this, &Form::Resize, this, &frmSprj::Form_Resize);
    // The controller is told before the window goes; the two flags are cleared so that a new load
    // sets up the pictures and the pop-up menu again.
    connect(this, &Form::QueryUnload, this, [this](int &, int) {
        m_ctl.Form_QueryUnload();
        m_themedPicturesSet = false;
        m_popMenuAttached = false;
    });
    connect(this, &Form::KeyDown, this, [this](int &key, int shift) {
        // Key 122 without Shift, Ctrl or Alt switches between maximised and normal size; a
        // minimised window ignores it.
        if (key == 122 && shift == 0 && WindowState() != vbMinimized)
            setWindowStateValue(WindowState() == vbMaximized ? vbNormal : vbMaximized);
    });
    connect(&m_ctl, &PlanController::frameChanged, this, &frmSprj::refresh);
    // The columns are widened before the view takes over the geometry, so that it is given the new
    // widths.
    connect(&m_ctl, &PlanController::gridReset, this, [this] {
        fitTitleColumns();
        MSFlexGrid1->syncGeometry();
        MSFlexGrid1->syncCurrent();
    });
    connect(&m_ctl, &PlanController::menuChanged, this, &frmSprj::rebuildPlanMenu);
    connect(&m_ctl, &PlanController::layoutRequested, this, &frmSprj::Form_Resize);
    connect(&m_ctl, &PlanController::closeRequested, this, [this] { Forms::Unload(this); });
    connect(&m_ctl, &PlanController::minimizeRequested, this, [this] { setWindowStateValue(vbMinimized); });
    connect(&m_ctl, &PlanController::focusGrid, this, [this] { MSFlexGrid1->setFocus(); });

    connect(MSFlexGrid1, &MSFlexGrid::EnterCell, this, [this] { m_ctl.MSFlexGrid1_EnterCell(); });
    connect(MSFlexGrid1, &MSFlexGrid::LeaveCell, this, [this] { m_ctl.MSFlexGrid1_LeaveCell(); });
    // The editors lie on the form at the cell's old place, so a scroll counts as leaving the cell.
    connect(MSFlexGrid1, &MSFlexGrid::Scroll, this, [this] { m_ctl.MSFlexGrid1_LeaveCell(); });
    connect(MSFlexGrid1, &MSFlexGrid::DblClick, this, [this] { m_ctl.MSFlexGrid1_DblClick(); });
    connect(MSFlexGrid1, &MSFlexGrid::KeyUp, this, [this](int &key, int shift) { m_ctl.MSFlexGrid1_KeyUp(key, shift); });
    connect(Text1, &MultiLineText::Change, this, [this] {
        // Text1 also changes when refresh() fills it, which is not an edit.
        if (!m_filling)
            m_ctl.Text1_Change(Text1->Text());
    });
    connect(Text1, &MultiLineText::KeyDown, this, [this](int &key, int) {
        if (key == 27) {
            key = 0;
            m_ctl.Text1_Escape();
        }
    });
    // Escape in a picture combo, or the focus leaving it, closes it without a choice.
    ImageCombo1->installEventFilter(this);
    ImageCombo2->installEventFilter(this);
    connect(ImageCombo1, &ImageCombo::Click, this, [this] {
        m_ctl.ImageCombo1_Click(ImageCombo1->SelectedItem() ? ImageCombo1->SelectedItem()->Index() : 0);
    });
    connect(ImageCombo2, &ImageCombo::Click, this, [this] {
        m_ctl.ImageCombo2_Click(ImageCombo2->SelectedItem() ? ImageCombo2->SelectedItem()->Index() : 0);
    });
    TextBox *dates[3] = {txtDataStart, txtDataEnd, txtDataLastStart};
    // f is the field's number for the controller: 0 start, 1 end, 2 last start. The array of
    // pointers is captured by copy, as the handlers outlive this constructor.
    for (int f = 0; f < 3; ++f) {
        connect(dates[f], &TextBox::Change, this, [this, f, dates] {
            if (!m_filling)
                m_ctl.txtDate_Change(f, dates[f]->text());
        });
        connect(dates[f], &TextBox::KeyUp, this, [this, f](int &key, int) {
            if (key == 27)
                m_ctl.txtDate_Escape(f);
        });
    }
    connect(cmdDate0, &CommandButton::Click, this, [this] { m_ctl.cmdDate_Click(0); });
    connect(cmdDate1, &CommandButton::Click, this, [this] { m_ctl.cmdDate_Click(1); });
    connect(cmdPrjNav, &CommandButton::Click, this, [this] { m_ctl.cmdPrjNav_Click(); });
    connect(cmdInputUrl, &CommandButton::Click, this, [this] { m_ctl.cmdInputUrl_Click(); });
    // The controller is given the control's value first, for UpDown1_Click() takes no argument; up
    // and down are handled alike because the value already tells which plan is wanted.
    connect(UpDown1, &UpDown::UpClick, this, [this] {
        m_ctl.setUpDownValue(UpDown1->Value());
        m_ctl.UpDown1_Click();
    });
    connect(UpDown1, &UpDown::DownClick, this, [this] {
        m_ctl.setUpDownValue(UpDown1->Value());
        m_ctl.UpDown1_Click();
    });
}

// Covers a window destroyed while its plan is still open, so that the controller gets its unload
// call all the same.
frmSprj::~frmSprj()
{
    if (m_ctl.isOpen())
        m_ctl.Form_QueryUnload();
}

// The frame's controls are its children, so the positions below count from the frame's corner and
// move with it when Form_Resize() shifts the frame.
void frmSprj::buildFrame()
{
    Frame1 = new Frame(this, QStringLiteral("Frame1"));
    Frame1->Move(0, 4620, 9795, 1455);
    auto label = [this](const char *name, const QString &caption, double l, double t, double w, double h) {
        auto *x = new Label(Frame1, QString::fromLatin1(name));
        x->setCaption(caption);
        x->Move(l, t, w, h);
        return x;
    };
    Label2 = label("Label2", QStringLiteral("Начать:"), 120, 180, 915, 195);
    Label3 = label("Label3", QStringLiteral("Завершить:"), 2340, 180, 1035, 195);
    Label4 = label("Label4", QStringLiteral("Последний запуск:"), 4560, 180, 1515, 195);
    // The field captions take the width their texts need.
    for (Label *l : {Label2, Label3, Label4})
        l->setAutoSize(true);
    // 6780 here and 8400 below are repeated in placeLaunchType(); change them together.
    Label1 = label("Label1", QStringLiteral("Тип запуска:"), 6780, 120, 1515, 225);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    lblTypePrj = label("lblTypePrj", QString(), 8400, 120, 1300, 225);
    lblTypePrj->setAutoSize(true);
    Label8 = label("Label8", QString(), 6780, 420, 1395, 195);
    Label5 = label("Label5", QString(), 120, 720, 1035, 495);
    Label5->setWordWrap(true);
    auto box = [this](const char *name, double l, double t, double w, double h) {
        auto *x = new TextBox(Frame1, QString::fromLatin1(name));
        x->Move(l, t, w, h);
        return x;
    };
    txtDataStart = box("txtDataStart", 120, 360, 1575, 315);
    txtDataEnd = box("txtDataEnd", 2340, 360, 1575, 315);
    txtDataLastStart = box("txtDataLastStart", 4560, 360, 1575, 315);
    txtDataLastStart->setLocked(true);
    txtPrjName = box("txtPrjName", 1740, 720, 4395, 615);
    txtPrjName->setLocked(true);
    auto button = [this](const char *name, int index, const QString &caption, double l, double t, double w, double h) {
        auto *x = new CommandButton(Frame1, QString::fromLatin1(name), index);
        x->setCaption(caption);
        x->Move(l, t, w, h);
        return x;
    };
    cmdDate0 = button("cmdDate", 0, QStringLiteral("..."), 1740, 360, 315, 315);
    cmdDate0->setToolTipText(QStringLiteral("Выбор Даты начала"));
    cmdDate1 = button("cmdDate", 1, QStringLiteral("..."), 3960, 360, 315, 315);
    cmdDate1->setToolTipText(QStringLiteral("Выбор Даты завершения задачи"));
    cmdPrjNav = button("cmdPrjNav", -1, QStringLiteral("..."), 6660, 720, 375, 315);
    cmdPrjNav->setToolTipText(QStringLiteral("Обзор текущего Составного проекта"));
    cmdInputUrl = button("cmdInputUrl", -1, QStringLiteral("Url"), 6660, 1020, 375, 315);
    Image2 = new PictureBox(Frame1, QStringLiteral("Image2"));
    Image2->Move(1200, 720, 530, 530);
    Image2->setBorderStyle(0);
}

// Items appear in the order they are created, and AddMenu without a parent puts an entry on the
// menu bar itself.
void frmSprj::buildMenus()
{
    mnuSprjFo = AddMenu(QStringLiteral("mnuSprjFo"), QStringLiteral("План"));
    mnuSprjNew = AddMenu(QStringLiteral("mnuSprjNew"), QStringLiteral("Создать новый"), mnuSprjFo);
    mnuSprjOpen = AddMenu(QStringLiteral("mnuSprjOpen"), QStringLiteral("Открыть"), mnuSprjFo);
    // This separator is the anchor before which rebuildPlanMenu() puts the plans; it is created
    // before the browse item so as to stand above it.
    lp = AddMenu(QStringLiteral("lp"), QStringLiteral("-"), mnuSprjOpen);
    mnuSprjOpenBrowse = AddMenu(QStringLiteral("mnuSprjOpenBrowse"), QStringLiteral("Открыть..."), mnuSprjOpen);
    mnuSprjOpenBrowse->setShortcut(QStringLiteral("Ctrl+O"));
    mnuSprjSave = AddMenu(QStringLiteral("mnuSprjSave"), QStringLiteral("Сохранить"), mnuSprjFo);
    mnuSprjSave->setShortcut(QStringLiteral("Ctrl+S"));
    mnuSprjSaveAs = AddMenu(QStringLiteral("mnuSprjSaveAs"), QStringLiteral("Сохранить как ..."), mnuSprjFo);
    mnuSprjSaveRez = AddMenu(QStringLiteral("mnuSprjSaveRez"), QStringLiteral("Сделать копию в архиве"), mnuSprjFo);
    AddMenu(QStringLiteral("mnuSprjSep1"), QStringLiteral("-"), mnuSprjFo);
    mnuSprjProp = AddMenu(QStringLiteral("mnuSprjProp"), QStringLiteral("Свойства"), mnuSprjFo);

    mnuSprjEdit = AddMenu(QStringLiteral("mnuSprjEdit"), QStringLiteral("Задача"));
    // The key is only written into the caption, the 39 spaces pushing it to the right; no shortcut
    // is set here. Alt+Up and Alt+Down below are treated the same way.
    mnuSprjTaskExecute = AddMenu(QStringLiteral("mnuSprjTaskExecute"),
                                 QStringLiteral("Запустить") + QString(39, u' ') + QStringLiteral("Shift+Enter"), mnuSprjEdit);
    AddMenu(QStringLiteral("mnuSprjSep2"), QStringLiteral("-"), mnuSprjEdit);
    mnuSubprjEditNew = AddMenu(QStringLiteral("mnuSubprjEditNew"), QStringLiteral("Новая"), mnuSprjEdit);
    mnuSubprjEditNew->setShortcut(QStringLiteral("Ctrl+N"));
    mnuSprjTaskStatReady = AddMenu(QStringLiteral("mnuSprjTaskStatReady"),
                                   QStringLiteral("Пометить/Снять пометку о выполнении"), mnuSprjEdit);
    mnuSprjTaskStatReady->setShortcut(QStringLiteral("Ctrl+R"));
    mnuSubprjEditDel = AddMenu(QStringLiteral("mnuSubprjEditDel"), QStringLiteral("Удалить"), mnuSprjEdit);
    mnuSubprjEditDel->setShortcut(QStringLiteral("Shift+Del"));
    AddMenu(QStringLiteral("mnuSprjSep3"), QStringLiteral("-"), mnuSprjEdit);
    mnuSprjEditCopy = AddMenu(QStringLiteral("mnuSprjEditCopy"), QStringLiteral("Копировать"), mnuSprjEdit);
    mnuSprjEditPaste = AddMenu(QStringLiteral("mnuSprjEditPaste"), QStringLiteral("Вставить"), mnuSprjEdit);
    AddMenu(QStringLiteral("mnuSprjSep4"), QStringLiteral("-"), mnuSprjEdit);
    mnuSubprjEditUp = AddMenu(QStringLiteral("mnuSubprjEditUp"),
                              QStringLiteral("Переместить Вверх по списку      Alt+Up"), mnuSprjEdit);
    mnuSubprjEditDown = AddMenu(QStringLiteral("mnuSubprjEditDown"),
                                QStringLiteral("Переместить Вниз по списку        Alt+Down"), mnuSprjEdit);
    AddMenu(QStringLiteral("mnuSprjSep5"), QStringLiteral("-"), mnuSprjEdit);
    mnuSubprjEditClearActivePrj = AddMenu(QStringLiteral("mnuSubprjEditClearActivePrj"),
                                          QStringLiteral("Очистить поле Активизируемого проекта"), mnuSprjEdit);
    mnuSprjHelp = AddMenu(QStringLiteral("mnuSprjHelp"), QStringLiteral("Помощь"));
    mnuSprjExit = AddMenu(QStringLiteral("mnuSprjExit"), QStringLiteral("Закрыть"));

    connect(mnuSprjNew, &Menu::Click, this, [this] { m_ctl.mnuSprjNew_Click(); });
    connect(mnuSprjOpenBrowse, &Menu::Click, this, [this] { m_ctl.mnuSprjOpenBrowse_Click(); });
    connect(mnuSprjSave, &Menu::Click, this, [this] { m_ctl.mnuSprjSave_Click(); });
    connect(mnuSprjSaveAs, &Menu::Click, this, [this] { m_ctl.mnuSprjSaveAs_Click(); });
    connect(mnuSprjSaveRez, &Menu::Click, this, [this] { m_ctl.mnuSprjSaveRez_Click(); });
    connect(mnuSprjProp, &Menu::Click, this, &frmSprj::mnuSprjProp_Click);
    connect(mnuSprjTaskExecute, &Menu::Click, this, [this] { m_ctl.mnuSprjTaskExecute_Click(); });
    connect(mnuSubprjEditNew, &Menu::Click, this, [this] { m_ctl.mnuSubprjEditNew_Click(); });
    connect(mnuSprjTaskStatReady, &Menu::Click, this, [this] { m_ctl.mnuSprjTaskStatReady_Click(); });
    connect(mnuSubprjEditDel, &Menu::Click, this, [this] { m_ctl.mnuSubprjEditDel_Click(); });
    connect(mnuSprjEditCopy, &Menu::Click, this, [this] { m_ctl.mnuSprjEditCopy_Click(); });
    connect(mnuSprjEditPaste, &Menu::Click, this, [this] { m_ctl.mnuSprjEditPaste_Click(); });
    connect(mnuSubprjEditUp, &Menu::Click, this, [this] { m_ctl.mnuSubprjEditUp_Click(); });
    connect(mnuSubprjEditDown, &Menu::Click, this, [this] { m_ctl.mnuSubprjEditDown_Click(); });
    connect(mnuSubprjEditClearActivePrj, &Menu::Click, this, [this] { m_ctl.mnuSubprjEditClearActivePrj_Click(); });
    connect(mnuSprjHelp, &Menu::Click, this, [this] { m_ctl.mnuSprjHelp_Click(); });
    connect(mnuSprjExit, &Menu::Click, this, [this] { Forms::Unload(this); });
}

void frmSprj::rebuildPlanMenu()
{
    const auto &items = m_ctl.planItems();
    for (Menu *m : mnuSprjOpenPlan)
        delete m;
    mnuSprjOpenPlan.clear();
    QMenu *sub = mnuSprjOpen->subMenu();
    for (int k = 0; k < items.size(); ++k) {
        Menu *m = new Menu(this, QStringLiteral("mnuSprjOpenPlan"), items[k].caption, mnuSprjOpen, k + 1);
        // A new item lands after the browse item, so it is moved above the separator; the menu
        // then reads plans, separator, browse item.
        sub->removeAction(m->action());
        sub->insertAction(lp->action(), m->action());
        m->setChecked(items[k].checked);
        // k counts from 0 and the controller's plan numbers from 1; k is copied into the handler.
        connect(m, &Menu::Click, this, [this, k] { m_ctl.mnuSprjOpenPlan_Click(k + 1); });
        mnuSprjOpenPlan.append(m);
    }
    lp->setVisible(!items.isEmpty());
    // At least 1, which is also the minimum, so the clamp below has a valid range.
    UpDown1->setMax(std::max(1, m_ctl.upDownMax()));
    if (m_ctl.upDownValue() > 0) {
        // A folder of fewer plans brings the browser's number within its plans.
        const int value = std::clamp(m_ctl.upDownValue(), UpDown1->Min(), UpDown1->Max());
        // Both sides get the same number: with a maximum of 3 an old value of 5 becomes 3 in the
        // controller and in the control.
        m_ctl.setUpDownValue(value);
        UpDown1->setValue(value);
    }
    lblPlNumber->setCaption(m_ctl.lblPlNumber());
    if (!m_ctl.lblPlansCount().isEmpty())
        lblPlansCount->setCaption(m_ctl.lblPlansCount());
}

// The launch type's name stands at its place; where the frame ends before the name does, the name
// and the caption "Тип запуска:" before it move left, as far as the end of the last-start field
// and its caption.
void frmSprj::placeLaunchType()
{
    const double gap = 60;
    const double captionWidth = Forms::Twips::fromPixelsX(Label1->fontMetrics().horizontalAdvance(Label1->text()));
    // How far the name would pass the frame's end. A frame of 9000 and a name of 1300 give 8400 +
    // 1300 - 8940 = 760.
    const double overflow = 8400 + lblTypePrj->Width() - (Frame1->Width() - gap);
    const double leftmost = std::max(txtDataLastStart->Left() + txtDataLastStart->Width(), Label4->Left() + Label4->Width()) + gap;
    // In that example 6780 - 760 = 6020, but the last-start field ends at 4560 + 1575 = 6135, so
    // the caption stops at 6195 if Label4 ends no further right. A negative overflow leaves it at
    // 6780.
    const double captionLeft = std::max(leftmost, std::min(6780.0, 6780 - overflow));
    Label1->setLeft(captionLeft);
    // The name moves by the same overflow, to 7640 in the example, unless the caption's text would
    // reach into it.
    lblTypePrj->setLeft(std::max(captionLeft + captionWidth + gap, std::min(8400.0, 8400 - overflow)));
}

// Puts an editor over the grid's current cell; the widget passed in has to be a Control as well.
void frmSprj::placeEditor(QWidget *editor, bool widthOnly)
{
    auto *c = dynamic_cast<Control *>(editor);
    // Cell positions count from the grid's corner, and the editors are the form's children, so the
    // grid's own offset is added.
    c->setLeft(MSFlexGrid1->Left() + MSFlexGrid1->CellLeft());
    c->setTop(MSFlexGrid1->Top() + MSFlexGrid1->CellTop());
    c->setWidth(MSFlexGrid1->CellWidth());
    if (!widthOnly)
        c->setHeight(MSFlexGrid1->CellHeight());
    // A picture combo over a cell narrower than its picture and arrow reaches past the cell.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->resize(std::max(combo->width(), combo->minimumSizeHint().width()), combo->height());
    editor->show();
    editor->raise();
}

// Brings the controls in line with the controller's frame. The cell editors are filled and placed
// only as they appear, so a refresh during editing leaves the user's text and choice alone.
void frmSprj::refresh()
{
    const PlanController::Frame &f = m_ctl.frame();
    // Stays true until the fields are written; a return added before it is cleared would leave the
    // Change handlers deaf.
    m_filling = true;
    setCaption(f.caption);
    // Written only when different, so a refresh caused by typing does not disturb the field being
    // typed in.
    if (txtDataStart->text() != f.txtDataStart)
        txtDataStart->setText(f.txtDataStart);
    if (txtDataEnd->text() != f.txtDataEnd)
        txtDataEnd->setText(f.txtDataEnd);
    if (txtDataLastStart->text() != f.txtDataLastStart)
        txtDataLastStart->setText(f.txtDataLastStart);
    txtPrjName->setText(f.txtPrjName);
    Label5->setCaption(f.Label5);
    Label8->setCaption(f.Label8);
    lblTypePrj->setCaption(f.lblTypePrj);
    placeLaunchType();
    // An icon goes before a key, and having neither clears the picture. A key missing from the
    // list leaves the former picture in place.
    if (!f.image2Icon.isNull())
        Image2->setPicture(Picture(QPixmap::fromImage(f.image2Icon)));
    else if (Forms::ListImage *img = f.image2Key.isEmpty() ? nullptr : ImageListExtPrj->Item(f.image2Key))
        Image2->setPicture(img->Picture());
    else if (f.image2Key.isEmpty())
        Image2->setPicture(Picture());
    if (MakeGlimra::themeActive() && !Image2->Picture().pixmap().isNull())
        MakeGlimra::instance().MakeTransparentPicture(Image2);
    if (f.text1Visible) {
        // While the editor is open its text is the user's; it is filled, placed and given the
        // focus only on opening.
        if (!Text1->isVisible()) {
            Text1->setText(f.text1);
            placeEditor(Text1, false);
            Text1->setFocus();
        }
    } else {
        Text1->hide();
    }
    if (f.imageCombo1Visible && !ImageCombo1->isVisible()) {
        ImageCombo1->setCurrentIndex(f.cmbPriority);
        placeEditor(ImageCombo1, true);
    } else if (!f.imageCombo1Visible) {
        ImageCombo1->hide();
    }
    if (f.imageCombo2Visible && !ImageCombo2->isVisible()) {
        ImageCombo2->setCurrentIndex(f.cmbSprjType);
        placeEditor(ImageCombo2, true);
    } else if (!f.imageCombo2Visible) {
        ImageCombo2->hide();
    }
    m_filling = false;
    MSFlexGrid1->syncCurrent();
    MSFlexGrid1->viewport()->update();
}

// The narrow columns before the task's name are at least as wide as the longest word of
// their titles (the fixed row wraps a title over its two lines); the name column keeps the rest.
void frmSprj::fitTitleColumns()
{
    const QFontMetrics fm(MSFlexGrid1->font());
    // Each side takes the style's focus margin plus 1, and 2 more pixels are added: a focus margin
    // of 2 gives 2 * 3 + 2 = 8.
    const int margin = 2 * (MSFlexGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid1) + 1) + 2;
    for (int c = 0; c <= 3 && c < MSFlexGrid1->Cols(); ++c) {
        int widest = 0;
        for (const QString &word : MSFlexGrid1->TextMatrix(0, c).split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        // At 15 twips a pixel, a word of 50 pixels with that margin needs (50 + 8) * 15 = 870.
        const double need = Forms::Twips::fromPixelsX(widest + margin);
        if (MSFlexGrid1->ColWidth(c) < need)
            MSFlexGrid1->setColWidth(c, need);
    }
}

// Lays the window out step by step: grid width, frame, grid height, frame contents, then the plan
// browser below. Later steps read what earlier ones set, and sizes that a small window would turn
// negative are tested before use.
void frmSprj::Form_Resize()
{
    if (WindowState() == vbMinimized)
        return;
    // A resize can come before Load has measured the margin.
    if (m_bottomMargin < 0)
        m_bottomMargin = Height() - (Frame1->Top() + Frame1->Height() + 255);
    auto attempt = [](auto &&step) {
        try {
            step();
        } catch (const Vb::VbError &) {
        }
    };
    // Below 250 the grid's width, W - 250, would be negative.
    if (Width() < 250)
        setWidth(250);
    const double W = Width();
    const double H = Height();
    attempt([&] {
        MSFlexGrid1->setWidth(W - 250);
        double s = 0;
        for (int c = 0; c <= 3; ++c)
            s += MSFlexGrid1->ColWidth(c);
        // The name column takes what the first four leave: a grid of 9605 with 3000 used gives
        // 6605. When they already fill the grid, its width stays.
        if (MSFlexGrid1->Width() > s)
            MSFlexGrid1->setColWidth(4, MSFlexGrid1->Width() - s);
    });
    // With Height 6800 and a margin of 470 this gives 6800 - 1455 - 255 - 15 - 470 = 4605.
    const double t = H - Frame1->Height() - UpDown1->Height() - 15 - m_bottomMargin;
    if (t > 0)
        Frame1->setTop(t);
    // The grid reaches down to the frame, so the frame is moved first.
    const double h = Frame1->Top() - MSFlexGrid1->Top();
    if (h > 0)
        MSFlexGrid1->setHeight(h);
    if (W > 180)
        Frame1->setWidth(W - 180);
    placeLaunchType();
    // A frame of 9795 gives 9795 - 1740 - 120 - 375 = 7560; the button beside the field then
    // starts at 9360 and ends 60 before the frame does.
    const double pw = Frame1->Width() - txtPrjName->Left() - 120 - cmdPrjNav->Width();
    if (pw > 0)
        txtPrjName->setWidth(pw);
    cmdPrjNav->setLeft(txtPrjName->Left() + txtPrjName->Width() + 60);
    cmdInputUrl->setLeft(cmdPrjNav->Left());
    cmdPrjNav->setTop(txtPrjName->Top());
    // The cell may have moved or changed width, so an open text editor is placed again.
    if (Text1->isVisible())
        placeEditor(Text1, false);
    // The browser is placed from the right, each part from the one before: at W = 9855 the up-down
    // starts at 9175, its number at 8855, and a count 960 wide at 7485.
    const double x = W - UpDown1->Width() - 200;
    if (x > 0)
        UpDown1->setLeft(x);
    if (x - 320 > 0)
        lblPlNumber->setLeft(x - 320);
    const double y = Frame1->Top() + Frame1->Height();
    if (y > 0)
        UpDown1->setTop(y);
    lblPlNumber->setTop(UpDown1->Top() + 30);
    const double z = lblPlNumber->Left() - lblPlansCount->Width() - 410;
    if (z > 0)
        lblPlansCount->setLeft(z);
    lblPlansCount->setTop(lblPlNumber->Top());
    // The next load shares the columns out of the grid's present width.
    m_ctl.setGridWidth(MSFlexGrid1->Width());
}

// Opens the chosen plan, loading the window if needed; an empty file name means nothing was chosen
// and changes nothing.
void frmSprj::OpenPlan(ProjectChoice &choice)
{
    if (choice.sFile.isEmpty())
        return;
    if (!Loaded()) {
        // The first load reads the chosen plan from the chosen folder.
        m_ctl.host().setDir1Path(choice.Path);
        // File and title must stand in the plan before Show(), because showing raises Load, whose
        // handler runs the controller's Form_Load().
        m_ctl.plan().sFileName = choice.sFile;
        m_ctl.plan().sTitle = choice.sTitle;
        if (m_ctl.host().Par_dir().isEmpty())
            m_ctl.host().SelectPlanItem(choice.sFile);
        Show();
        return;
    }
    m_ctl.OpenPlan(choice);
    Show();
}

// Attaches the picture menu once per load; later calls only read the menu items again.
void frmSprj::InitPlanMenus()
{
    if (m_popMenuAttached) {
        PopMenu1->ReadMenus();
        return;
    }
    PopMenu1->Attach(this, false);
    PopMenu1->setImageList(ImlMenu);
    const std::pair<const char *, const char *> pictures[] = {
        {"Save", "mnuSprjSave"}, {"Prop", "mnuSprjProp"}, {"Execute", "mnuSprjTaskExecute"},
        {"New", "mnuSubprjEditNew"}, {"Del", "mnuSubprjEditDel"}, {"Copy", "mnuSprjEditCopy"},
        {"Paste", "mnuSprjEditPaste"}, {"Up", "mnuSubprjEditUp"}, {"Down", "mnuSubprjEditDown"},
        {"OpenFile", "mnuSprjOpenBrowse"}};
    // Pairs a picture's key with a menu item's name. List indexes count from 1 and icon numbers
    // from 0, hence the 1 taken off.
    for (const auto &[key, item] : pictures)
        if (Forms::ListImage *img = ImlMenu->Item(QString::fromLatin1(key)))
            PopMenu1->setItemIcon(QString::fromLatin1(item), img->Index() - 1);
    m_popMenuAttached = true;
}

// Replaces the drawn priority pictures one by one; without the library, or for an icon it cannot
// give, the drawn picture stays.
void frmSprj::LoadPriorityIcons()
{
    const QString file = cQuenta::instance().PathAndSlash(m_ctl.host().AppPath()) + QStringLiteral("Priority.icl");
    if (m_ctl.host().AppPath().isEmpty() || !Fso::FileExists(file))
        return;
    for (int p = 7; p >= 1; --p) {
        QImage icon;
        if (!cQuenta::instance().Icon_Extract2(file, icon, IconSize::Icon32, p - 1, false, true) || icon.isNull())
            continue;
        // Removed and added at the same place, so picture p still means priority p; icon p - 1 of
        // the library goes there, 6 for priority 7.
        ImageListPrior->Remove(p);
        ImageListPrior->Add(p, QString(), Picture(QPixmap::fromImage(icon)));
    }
}

// The product's icon library replaces the pictures of a task without a target and of the launch
// types "вручную" and "периодически", where it has them.
void frmSprj::LoadLibraryIcons()
{
    const QString library = cQuenta::instance().PathAndSlash(m_ctl.host().AppPath()) + QStringLiteral("Tovrel.icl");
    if (m_ctl.host().AppPath().isEmpty() || !Fso::FileExists(library))
        return;
    auto icon = [&library](int number, QImage &out) {
        return cQuenta::instance().Icon_Extract2(library, out, IconSize::Icon32, number, false, true) && !out.isNull();
    };
    QImage picture;
    if (icon(18, picture)) {
        // This list is searched by key, so the new picture may go to the end.
        ImageListExtPrj->Remove(QStringLiteral("noprj"));
        ImageListExtPrj->Add(QStringLiteral("noprj"), Picture(QPixmap::fromImage(picture)));
    }
    if (icon(20, picture)) {
        // The launch types are found by position, so the new picture returns to place 1 under its
        // old key; the one below goes back to 3.
        ImageListTypeSprj->Remove(QStringLiteral("Вручную"));
        ImageListTypeSprj->Add(1, QStringLiteral("Вручную"), Picture(QPixmap::fromImage(picture)));
    }
    if (icon(21, picture)) {
        ImageListTypeSprj->Remove(3);
        ImageListTypeSprj->Add(3, QString(), Picture(QPixmap::fromImage(picture)));
    }
}

// Shows the properties and takes back the title alone; the folder's name, the file name and the
// version are sent but not read again.
void frmSprj::mnuSprjProp_Click()
{
    QString folder = m_ctl.host().Dir1Path();
    while (folder.endsWith(u'\\'))
        folder.chop(1);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSprjProp"),
                                             {{QStringLiteral("Title"), m_ctl.plan().sTitle},
                                              {QStringLiteral("Prj"), folder.section(u'\\', -1)},
                                              {QStringLiteral("FileName"), m_ctl.plan().sFileName},
                                              {QStringLiteral("Ver"), QString::number(m_ctl.plan().Ver)}});
    if (answer.value(QStringLiteral("OK")).toBool())
        m_ctl.setTitleFromProperties(answer.value(QStringLiteral("Title")).toString());
}

// Must run before a plan window asks for a date or shows its properties, as Boxes::Dialog finds
// both windows by name.
void registerPlanWindows()
{
    frmDate::registerWindow();
    frmSprjProp::registerWindow();
}

// Closes the picture combos without a choice on Escape or on lost focus; other events go on to
// Form.
bool frmSprj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageCombo1 || watched == ImageCombo2) {
        auto *combo = static_cast<ImageCombo *>(watched);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_ctl.hideCombos();
            MSFlexGrid1->setFocus();
            return true;
        }
        // Its own list taking the focus is not the focus leaving it.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
            && !(combo->view() && combo->view()->isVisible()))
            m_ctl.hideCombos();
    }
    return Form::eventFilter(watched, event);
}
