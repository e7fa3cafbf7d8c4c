#include "Tovrel/projects/windows/frmPackage.h"

#include "Platform/Core/Boxes.h"

#include "Tovrel/projects/windows/frmPackItemProp.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QTimer>
#include <QTreeView>
#include <cmath>

namespace Pkg {

using namespace Forms;

int CellGeometry::columnAt(double x) const
{
    const double d = x - rowLeft;
    double s = 0;
    for (size_t i = 1; i <= widths.size(); ++i) {
        if (d < s)
            return int(i) - 1;
        s += widths[i - 1];
    }
    return 0;
}

void CellGeometry::rowBox(double y, double &top, double &height) const
{
    const double h = std::round(rowHeight) > 0 ? std::round(rowHeight) : 1;
    const double q = std::trunc((std::round(y) - std::round(firstTop)) / h);
    top = rowHeight * q + firstTop + 0.1 * rowHeight;
    height = 1.05 * rowHeight;
}

void CellGeometry::cellBox(int n, double &left, double &width) const
{
    double offset = 0;
    for (int i = 1; i < n && i <= int(widths.size()); ++i)
        offset += widths[size_t(i - 1)];
    left = rowLeft + offset;
    width = n >= 1 && n <= int(widths.size()) ? widths[size_t(n - 1)] : 0;
    if (left + width > listWidth)
        width = listWidth - left;
    if (left < 0) {
        width += left;
        left = 0;
    }
    left += 15;
    if (n == 1) {
        left += imageWidthTwips;
        width -= imageWidthTwips;
    }
}

QPixmap frmPackage::stepPicture(const QString &key)
{
    static const QHash<QString, QPair<QColor, QString>> looks = {
        {QStringLiteral("Package"), {QColor(80, 120, 200), QStringLiteral("P")}},
        {kMsgbox, {QColor(60, 140, 220), QStringLiteral("?")}},
        {kGoto, {QColor(60, 170, 90), QStringLiteral("→")}},
        {QStringLiteral("Critical"), {QColor(200, 40, 40), QStringLiteral("×")}},
        {QStringLiteral("Exclamation"), {QColor(230, 180, 30), QStringLiteral("!")}},
        {QStringLiteral("Question"), {QColor(60, 120, 220), QStringLiteral("?")}},
        {QStringLiteral("Information"), {QColor(60, 120, 220), QStringLiteral("i")}},
        {kExit, {QColor(170, 50, 50), QStringLiteral("⏏")}},
        {kPause, {QColor(120, 120, 120), QStringLiteral("‖")}},
        {kSelector, {QColor(90, 160, 90), QStringLiteral("•")}},
        {kEnd, {QColor(100, 100, 160), QStringLiteral("⊥")}},
        {kNop, {QColor(180, 180, 180), QStringLiteral("–")}},
        {kSelect, {QColor(140, 90, 180), QStringLiteral("≡")}},
    };
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const auto look = looks.value(key, {QColor(128, 128, 128), QString()});
    p.setBrush(look.first);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(2, 2, 28, 28, 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, look.second);
    return pm;
}

namespace {

// The pictures of the menus, in the order of ImageList2.
const char *const kMenuPictures[] = {"App",  "Msgbox", "Goto", "Exit",    "Pause",    "NOP",     "Select",    "OK",
                                     "Edit", "Del",    "Up",   "Down",    "Prop",     "New",     "Stop",      "Package",
                                     "OpenFold", "Info", "Execute", "Normal", "Maximized", "ViewList", "ViewReport"};

// A menu picture: the desktop theme's icon for the command where it has one, else the step's own picture.
QPixmap menuPicture(const QString &key)
{
    static const QHash<QString, const char *> themed = {
        {QStringLiteral("App"), "application-x-executable"}, {QStringLiteral("Edit"), "edit-rename"},
        {QStringLiteral("Del"), "edit-delete"},              {QStringLiteral("Up"), "go-up"},
        {QStringLiteral("Down"), "go-down"},                 {QStringLiteral("Prop"), "document-properties"},
        {QStringLiteral("New"), "document-new"},             {QStringLiteral("Stop"), "process-stop"},
        {QStringLiteral("OpenFold"), "folder-open"},         {QStringLiteral("Info"), "dialog-information"},
        {QStringLiteral("Execute"), "media-playback-start"}, {QStringLiteral("Normal"), "view-restore"},
        {QStringLiteral("Maximized"), "view-fullscreen"},    {QStringLiteral("ViewList"), "view-list"},
        {QStringLiteral("ViewReport"), "x-office-spreadsheet"}, {QStringLiteral("OK"), "object-select"}};
    if (const char *name = themed.value(key)) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull())
            return icon.pixmap(16, 16);
    }
    static const QHash<QString, QString> steps = {{QStringLiteral("App"), QStringLiteral("Package")}, {QStringLiteral("Msgbox"), kMsgbox},
                                                  {QStringLiteral("Goto"), kGoto},   {QStringLiteral("Exit"), kExit},
                                                  {QStringLiteral("Pause"), kPause}, {QStringLiteral("NOP"), kNop},
                                                  {QStringLiteral("Select"), kSelect}, {QStringLiteral("Package"), QStringLiteral("Package")}};
    if (steps.contains(key))
        return frmPackage::stepPicture(steps.value(key)).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // No theme icon: a tile with the command's initial, each command its own.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(QColor(70, 100, 150));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(0, 0, 16, 16, 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, key.left(2));
    return pm;
}

} // namespace

frmPackage::frmPackage(QWidget *owner) : Form(QStringLiteral("frmPackage"), owner)
{
    setCaption(QStringLiteral("Пакет"));
    setClientSize(5910, 4350);
    buildList();
    buildAddFrame();
    buildButtons();
    buildAbout();

    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    for (const char *key : kMenuPictures)
        ImageList2->Add(QString::fromLatin1(key), Forms::Picture(menuPicture(QString::fromLatin1(key))));
    PopMenu1 = new PopMenu(this);

    buildMenus();
    wireButtons();
    wireList();
    wireEditor();
    wireForm();
    syncHeaders();
}

frmPackage::~frmPackage() = default;

// The step list with its pictures and columns, and the box that edits a cell in place.
void frmPackage::buildList()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const QString &key : {QStringLiteral("Package"), kMsgbox, kGoto, QStringLiteral("Critical"),
                               QStringLiteral("Exclamation"), QStringLiteral("Question"), QStringLiteral("Information"),
                               kExit, kPause, kSelector, kEnd, kNop, kSelect})
        ImageList1->Add(key, Forms::Picture(stepPicture(key)));

    ListView1 = new ListView(this, QStringLiteral("ListView1"));
    ListView1->Move(0, 0, 4995, 3615);
    ListView1->setIcons(ImageList1);
    ListView1->setSmallIcons(ImageList1);
    ListView1->setHideSelection(false);
    ListView1->setFullRowLabelEdit(true);
    const struct {
        const char *caption;
        double width;
    } headers[] = {{"Имя", 3000},  {"Приложение", 5000}, {"Аргументы", 1440}, {"Папка", 5000},      {"Файл иконки", 5000},
                   {"№ иконки", 1440}, {"Окно", 1440},   {"Комментарии", 8000}, {"№", 500}};
    for (const auto &h : headers)
        ListView1->ColumnHeaders().Add(0, {}, QString::fromUtf8(h.caption), h.width);
    ListView1->reportView()->header()->moveSection(8, 0);
    ListView1->setView(ListView::lvwList);

    txtCorr = new MultiLineText(this, QStringLiteral("txtCorr"));
    txtCorr->setFrameShape(QFrame::Box);
    txtCorr->document()->setDocumentMargin(0);
    txtCorr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCorr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCorr->setTabChangesFocus(true);
    txtCorr->hide();
}

// The frame of buttons that add a step of each kind.
void frmPackage::buildAddFrame()
{
    FrameAdd = new Frame(this, QStringLiteral("FrameAdd"));
    FrameAdd->setCaption(QStringLiteral("++"));
    FrameAdd->Move(5400, 420, 495, 3195);
    const char *tips[] = {"Добавить Приложение", "Добавить Вопрос к Пользователю", "Добавить переход на другой пункт",
                          "Добавить Завершение выполнения Пакета", "Добавить Паузу", "Добавить Пустой пункт",
                          "Добавить Диалог выбора", "Добавить селектор"};
    const char *pics[] = {"Package", "Msgbox", "Goto", "Exit", "Pause", "Nop", "Select", "Selector"};
    const double tops[] = {180, 540, 900, 1260, 1620, 1980, 2400, 2760};
    for (int i = 0; i < 8; ++i) {
        auto *b = new CommandButton(FrameAdd, QStringLiteral("cmdAdd"), i);
        b->Move(60, tops[i], 375, 375);
        b->setToolTipText(QString::fromUtf8(tips[i]));
        b->setPicture(Forms::Picture(stepPicture(QString::fromLatin1(pics[i]))));
        connect(b, &CommandButton::Click, this, [this, i] { m_editor.cmdAdd_Click(i); });
    }
}

// The buttons beside the list.
void frmPackage::buildButtons()
{
    auto button = [this](const char *name, double left, double top, const char *tip, const char *caption) {
        auto *b = new CommandButton(this, QString::fromLatin1(name));
        b->Move(left, top, 375, 435);
        b->setToolTipText(QString::fromUtf8(tip));
        b->setCaption(QString::fromUtf8(caption));
        return b;
    };
    cmdExe = button("cmdExe", 4980, 0, "Запустить пакет с текущего элемента", "▶");
    cmdStop = button("cmdStop", 5460, 0, "Остановить выполнение Пакета", "■");
    cmdDel = button("cmdDel", 4980, 1440, "Удалить пункт", "✕");
    cmdUp = button("cmdUp", 4980, 1920, "", "▲");
    cmdDown = button("cmdDown", 4980, 2340, "", "▼");
    cmdSave = button("cmdSave", 4980, 3240, "Сохранить", "💾");
}

// Under the list: the package's picture, number and comments.
void frmPackage::buildAbout()
{
    Picture2 = new PictureBox(this, QStringLiteral("Picture2"));
    Picture2->Move(60, 3660, 530, 530);
    Picture2->setPicture(Forms::Picture(stepPicture(QStringLiteral("Package"))));
    lblAbout = new Label(this, QStringLiteral("lblAbout"));
    lblAbout->setCaption(QStringLiteral("О пакете:"));
    lblAbout->Move(660, 3720, 960, 255);   // as wide as the room up to the comments box
    lblN = new Label(this, QStringLiteral("lblN"));
    lblN->setCaption(QStringLiteral("№"));
    lblN->Move(660, 4020, 200, 255);
    lblNumber = new Label(this, QStringLiteral("lblNumber"));
    lblNumber->Move(900, 4020, 400, 255);
    UpDown1 = new UpDown(this, QStringLiteral("UpDown1"));
    UpDown1->Move(1320, 3960, 240, 375);
    UpDown1->setMin(1);
    UpDown1->setMax(10);
    UpDown1->setValue(1);
    txtComments = new MultiLineText(this, QStringLiteral("txtComments"));
    txtComments->Move(1620, 3660, 4275, 675);
    txtComments->useToolTipColours();
}

// The window forwards its events to the editor.
void frmPackage::wireButtons()
{
    connect(cmdExe, &CommandButton::Click, &m_editor, &PackageEditor::cmdExe_Click);
    connect(cmdStop, &CommandButton::Click, &m_editor, &PackageEditor::cmdStop_Click);
    connect(cmdDel, &CommandButton::Click, &m_editor, &PackageEditor::cmdDel_Click);
    connect(cmdUp, &CommandButton::Click, &m_editor, &PackageEditor::cmdUp_Click);
    connect(cmdDown, &CommandButton::Click, &m_editor, &PackageEditor::cmdDown_Click);
    connect(cmdSave, &CommandButton::Click, &m_editor, &PackageEditor::cmdSave_Click);
    connect(txtComments, &MultiLineText::Change, this, [this] {
        if (!m_syncing)
            m_editor.setComments(txtComments->TextCrLf());
    });
    connect(UpDown1, &UpDown::UpClick, this, [this] {
        m_editor.upDownValue = UpDown1->Value();
        m_editor.UpDown1_Change(true);
    });
    connect(UpDown1, &UpDown::DownClick, this, [this] {
        m_editor.upDownValue = UpDown1->Value();
        m_editor.UpDown1_Change(false);
    });
}

// The list's and the cell box's events.
void frmPackage::wireList()
{
    connect(ListView1, &ListView::ItemClick, this, [this](ListItem *item) {
        if (m_syncing || !item)
            return;
        m_editor.list().select(item->Index());
        m_editor.ListView1_ItemClick(item->Index());
    });
    // The keys move the list's selection: the step list follows it as it does a click.
    auto pullSelection = [this] {
        ListItem *item = ListView1->SelectedItem();
        if (item && !m_syncing && item->Index() != m_editor.list().selected()) {
            m_editor.list().select(item->Index());
            m_editor.ListView1_ItemClick(item->Index());
        }
    };
    connect(ListView1, &ListView::KeyUp, this, [pullSelection](int &, int) { pullSelection(); });
    connect(ListView1, &ListView::KeyDown, this, [this, pullSelection](int &key, int shift) {
        pullSelection();
        if (key == 13 && shift == 0)
            m_editor.cmdExe_Click();
        else if (key == 84 && shift == 4)
            menu(QStringLiteral("mnuPopReport"))->Click();
        else if (key == 76 && shift == 4)
            menu(QStringLiteral("mnuPopList"))->Click();
    });
    connect(ListView1, &ListView::MouseMove, this, [this](int button, int, double x, double y) {
        if (button != 0)
            return;
        ListItem *item = ListView1->HitTest(x, y);
        const int i = item ? item->Index() : 0;
        ListView1->setToolTipText(m_editor.list().inRange(i) ? m_editor.list().at(i).v(7) : QString());
    });
    connect(ListView1, &ListView::MouseUp, this, [this](int button, int shift, double x, double y) {
        if (button == 1 && shift == 0) {
            ClickX = x;
            ClickY = y;
        } else if (button == 2 && shift == 0) {
            PopupMenu(menu(QStringLiteral("mnuPop")), std::round(x), std::round(y));
        }
    });
    connect(ListView1, &ListView::DblClick, this, [this] {
        txtCorr->hide();
        m_editor.mnuEditProp_Click();
    });
    connect(ListView1, &ListView::BeforeLabelEdit, this, [this](int &Cancel) { ListView1_BeforeLabelEdit(Cancel); });
    connect(ListView1, &ListView::AfterLabelEdit, this, [](int &Cancel, QString &) { Cancel = 1; });
    connect(ListView1, &ListView::Scroll, this, [this] {
        if (txtCorr->isVisible())
            txtCorr_LostFocus();
    });
    connect(txtCorr, &MultiLineText::Change, this, [this] {
        if (!m_syncing)
            m_editor.setCell(txtCorr->Tag().toInt(), txtCorr->TextCrLf());
    });
    // Esc ends the edit; Enter ends it too, but in the comments column it starts a new line.
    connect(txtCorr, &MultiLineText::KeyDown, this, [this](int &key, int) {
        if (key == 27 || (key == 13 && txtCorr->Tag().toInt() != 8)) {
            txtCorr->hide();
            key = 0;
        }
    });
    connect(txtCorr, &MultiLineText::LostFocus, this, &frmPackage::txtCorr_LostFocus);
}

// What the editor changes shows in the window.
void frmPackage::wireEditor()
{
    connect(&m_editor, &PackageEditor::listChanged, this, &frmPackage::syncList);
    connect(&m_editor, &PackageEditor::headersChanged, this, &frmPackage::syncHeaders);
    connect(&m_editor, &PackageEditor::captionChanged, this, [this] { setCaption(m_editor.caption()); });
    connect(&m_editor, &PackageEditor::menuChanged, this, &frmPackage::syncMenu);
    connect(&m_editor, &PackageEditor::commentsChanged, this, [this] {
        m_syncing = true;
        txtComments->setTextCrLf(m_editor.Comments);
        m_syncing = false;
    });
    connect(&m_editor, &PackageEditor::editModeChanged, this, [this](bool editing) {
        FrameAdd->setEnabled(editing);
        cmdDel->setEnabled(editing);
        cmdDown->setEnabled(editing);
        cmdUp->setEnabled(editing);
        menu(QStringLiteral("mnuEdit"))->setEnabled(editing);
    });
    connect(&m_editor, &PackageEditor::focusListRequested, this, [this] {
        if (isVisible() && !isMinimized())
            ListView1->SetFocus();
    });
    connect(&m_editor, &PackageEditor::hideRequested, this, [this] { Hide(); });
    connect(&m_editor, &PackageEditor::minimiseRequested, this, [this] { setWindowStateValue(vbMinimized); });
    connect(&m_editor, &PackageEditor::pointerChanged, this, [this](int p) { ListView1->setMousePointer(p); });
    connect(&m_editor, &PackageEditor::stepPropertiesRequested, this, &frmPackage::showItemProp);
    connect(&m_editor, &PackageEditor::fitColumnRequested, this, [this] { Lvwscroll::instance().SetMaxColWidth(ListView1); });
}

// The window's own events.
void frmPackage::wireForm()
{
    connect(this, &Form::Load, this, [this] {
        m_minWidth = Width();
        m_minHeight = Height();
        themedLoad();
        MenuIcons();
    });
    connect(this, &Form::Resize, this, &frmPackage::Form_Resize);
    connect(this, &Form::Activate, this, [this] {
        lblNumber->setCaption(m_editor.numberLabel());
        if (!m_editor.Form_Activate())
            QTimer::singleShot(0, this, [this] { Forms::Unload(this); });
    });
    connect(this, &Form::QueryUnload, this, [this](int &Cancel, int mode) {
        releaseListDraw();
        m_iconsLoaded = false;
        if (m_editor.Form_QueryUnload(mode == vbFormControlMenu))
            Cancel = 1;
    });
    connect(this, &Form::hidden, this, [this] { m_editor.setHidden(true); });
}

void frmPackage::buildMenus()
{
    Menu *pack = AddMenu(QStringLiteral("mnuPackage"), QStringLiteral("Пакет"));
    connect(AddMenu(QStringLiteral("mnuExecute"), QStringLiteral("Запустить"), pack), &Menu::Click, &m_editor,
            &PackageEditor::cmdExe_Click);
    connect(AddMenu(QStringLiteral("mnuStop"), QStringLiteral("Остановить"), pack), &Menu::Click, &m_editor,
            &PackageEditor::cmdStop_Click);
    AddMenu(QStringLiteral("l3"), QStringLiteral("-"), pack);
    connect(AddMenu(QStringLiteral("mnuNew"), QStringLiteral("Новый"), pack), &Menu::Click, &m_editor,
            &PackageEditor::mnuNew_Click);
    Menu *open = AddMenu(QStringLiteral("mnuOpen"), QStringLiteral("Открыть"), pack);
    open->setVisible(false);
    connect(AddMenu(QStringLiteral("mnuFolder"), QStringLiteral("Папка"), pack), &Menu::Click, &m_editor,
            &PackageEditor::mnuFolder_Click);
    AddMenu(QStringLiteral("l1"), QStringLiteral("-"), pack);
    connect(AddMenu(QStringLiteral("mnuProp"), QStringLiteral("О Пакете"), pack), &Menu::Click, &m_editor,
            &PackageEditor::mnuProp_Click);

    Menu *edit = AddMenu(QStringLiteral("mnuEdit"), QStringLiteral("Пункт"));
    Menu *editNew = AddMenu(QStringLiteral("mnuEditNew"), QStringLiteral("Новый"), edit);
    const char *points[] = {"Приложение/Документ", "Вопрос", "Переход", "Выход", "Пауза", "Пустой", "Диалог выбора", "Селектор"};
    for (int i = 0; i < 8; ++i)
        connect(AddMenu(QStringLiteral("mnuEditNewPoint"), QString::fromUtf8(points[i]), editNew, i), &Menu::Click,
                this, [this, i] { m_editor.cmdAdd_Click(i); });
    connect(AddMenu(QStringLiteral("mnuEditRename"), QStringLiteral("Переименовать"), edit), &Menu::Click, this,
            &frmPackage::mnuEditRename_Click);
    connect(AddMenu(QStringLiteral("mnuEditDel"), QStringLiteral("Удалить"), edit), &Menu::Click, &m_editor,
            &PackageEditor::cmdDel_Click);
    connect(AddMenu(QStringLiteral("mnuEditUp"), QStringLiteral("Вверх по списку"), edit), &Menu::Click, &m_editor,
            &PackageEditor::cmdUp_Click);
    connect(AddMenu(QStringLiteral("mnuEditDown"), QStringLiteral("Вниз по списку"), edit), &Menu::Click, &m_editor,
            &PackageEditor::cmdDown_Click);
    AddMenu(QStringLiteral("l2"), QStringLiteral("-"), edit);
    connect(AddMenu(QStringLiteral("mnuEditProp"), QStringLiteral("Свойства"), edit), &Menu::Click, &m_editor,
            &PackageEditor::mnuEditProp_Click);

    Menu *view = AddMenu(QStringLiteral("mnuView"), QStringLiteral("Вид"));
    Menu *max = AddMenu(QStringLiteral("mnuViewMax"), QStringLiteral("Развернуть"), view);
    max->setShortcut(QStringLiteral("F11"));
    connect(max, &Menu::Click, this, [this] {
        setWindowStateValue(WindowState() == vbNormal ? vbMaximized : vbNormal);
        Form_Resize();
    });
    AddMenu(QStringLiteral("lv1"), QStringLiteral("-"), view);
    Menu *viewList = AddMenu(QStringLiteral("mnuViewList"), QStringLiteral("Список      Alt+L"), view);
    Menu *viewReport = AddMenu(QStringLiteral("mnuViewReport"), QStringLiteral("Таблица    Alt+T"), view);
    Menu *pop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    pop->setVisible(false);
    Menu *popList = AddMenu(QStringLiteral("mnuPopList"), QStringLiteral("Список"), pop);
    Menu *popReport = AddMenu(QStringLiteral("mnuPopReport"), QStringLiteral("Таблица"), pop);
    auto checkViewMenu = [=, this] {
        const bool list = ListView1->View() == ListView::lvwList;
        const bool report = ListView1->View() == ListView::lvwReport;
        if (!list && !report)
            return;
        popList->setChecked(list);
        viewList->setChecked(list);
        popReport->setChecked(report);
        viewReport->setChecked(report);
    };
    auto toList = [=, this] {
        ListView1->setView(ListView::lvwList);
        checkViewMenu();
    };
    auto toReport = [=, this] {
        ListView1->setView(ListView::lvwReport);
        checkViewMenu();
    };
    connect(viewList, &Menu::Click, this, toList);
    connect(popList, &Menu::Click, this, toList);
    connect(viewReport, &Menu::Click, this, toReport);
    connect(popReport, &Menu::Click, this, toReport);
    checkViewMenu();
    connect(AddMenu(QStringLiteral("mnuHelp"), QStringLiteral("Помощь")), &Menu::Click, &m_editor,
            &PackageEditor::mnuHelp_Click);
    connect(AddMenu(QStringLiteral("mnuExit"), QStringLiteral("Выход")), &Menu::Click, &m_editor,
            &PackageEditor::mnuExit_Click);
}

void frmPackage::syncList()
{
    m_syncing = true;
    const PackageList &list = m_editor.list();
    for (auto it = m_editor.appIcons().cbegin(); it != m_editor.appIcons().cend(); ++it)
        if (!ImageList1->Exists(it.key()))
            ImageList1->Add(it.key(), Forms::Picture(QPixmap::fromImage(it.value())));
    // The application pictures of steps no longer listed are dropped with the list.
    if (list.count() == 0)
        while (ImageList1->Count() > 13)
            ImageList1->Remove(ImageList1->Count());
    ListItemCollection &items = ListView1->ListItems();
    while (items.Count() > list.count())
        items.Remove(items.Count());
    while (items.Count() < list.count())
        items.Add();
    for (int i = 1; i <= list.count(); ++i) {
        const PackageStep &s = list.at(i);
        ListItem *item = items.Item(i);
        if (item->Text() != s.name)
            item->setText(s.name);
        const QString icon = ImageList1->Exists(s.kind) ? s.kind : QString();
        if (item->Icon() != icon) {
            item->setIcon(icon);
            item->setSmallIcon(icon);
        }
        for (int k = 1; k <= kValueCount; ++k)
            if (item->SubItems(k) != s.v(k))
                item->setSubItems(k, s.v(k));
        if (item->SubItems(8) != QString::number(i))
            item->setSubItems(8, QString::number(i));
        item->setToolTipText(s.v(7));
        item->setSelected(i == list.selected());
    }
    if (list.selected() >= 1)
        ListView1->setSelectedItem(items.Item(list.selected()));
    m_syncing = false;
}

void frmPackage::syncHeaders()
{
    const QStringList c = m_editor.columnCaptions();
    for (int k = 0; k < 7 && k < c.size(); ++k)
        ListView1->ColumnHeaders().Item(k + 2)->setText(c[k]);
    cmdAdd(7)->setEnabled(m_editor.addSelectorEnabled());
    menu(QStringLiteral("mnuEditNewPoint"), 7)->setEnabled(m_editor.addSelectorEnabled());
}

void frmPackage::syncMenu()
{
    // Menu items stay with the form once made: the items past the listed packages are hidden.
    Menu *open = menu(QStringLiteral("mnuOpen"));
    const int n = int(m_editor.menuCaptions.size());
    for (int i = m_openItems + 1; i <= n; ++i) {
        Menu *item = AddMenu(QStringLiteral("mnuOpenPackage"), QString(), open, i);
        connect(item, &Menu::Click, this, [this, i] { m_editor.mnuOpenPackage_Click(i); });
        m_openItems = i;
        if (PopMenu1->Count() > 0)
            PopMenu1->ReadMenus();
    }
    for (int i = 1; i <= m_openItems; ++i) {
        Menu *item = menu(QStringLiteral("mnuOpenPackage"), i);
        item->setVisible(i <= n);
        item->setCaption(i <= n ? m_editor.menuCaptions[i - 1] : QString());
        item->setChecked(i == m_editor.menuChecked);
    }
    open->setVisible(m_editor.openMenuVisible);
    UpDown1->setMax(std::max(1, m_editor.upDownMax));
    if (m_editor.upDownValue >= UpDown1->Min() && m_editor.upDownValue <= UpDown1->Max())
        UpDown1->setValue(m_editor.upDownValue);
    lblNumber->setCaption(m_editor.numberLabel());
}

void frmPackage::Form_Resize()
{
    if (WindowState() == vbMinimized || m_minWidth <= 0)
        return;
    const double W = Width(), H = Height();
    if (H < m_minHeight) {
        setHeight(m_minHeight);
        return;
    }
    if (W < m_minWidth) {
        setWidth(m_minWidth);
        return;
    }
    auto apply = [](double v, const std::function<void(double)> &set) {
        if (v > 0)
            set(v);
    };
    apply(W - FrameAdd->Width() - 105, [this](double v) { FrameAdd->setLeft(v); });
    apply(W - ListView1->Left() - (m_minWidth - 4995), [this](double v) { ListView1->setWidth(v); });
    const double x = ListView1->Left() + ListView1->Width() + 30;
    for (CommandButton *b : {cmdExe, cmdDel, cmdUp, cmdDown, cmdSave})
        apply(x, [b](double v) { b->setLeft(v); });
    apply(W - cmdStop->Width() - 135, [this](double v) { cmdStop->setLeft(v); });
    apply(H - (m_minHeight - 3615), [this](double v) { ListView1->setHeight(v); });
    const double y = ListView1->Height() + 45;
    apply(y, [this](double v) {
        txtComments->setTop(v);
        Picture2->setTop(v);
        lblAbout->setTop(v + 60);
        lblN->setTop(v + 360);
        lblNumber->setTop(v + 360);
        UpDown1->setTop(v + 300);
    });
    apply(W - txtComments->Left() - 135, [this](double v) { txtComments->setWidth(v); });
    MaxMenuCaption();
}

void frmPackage::MaxMenuCaption()
{
    const bool maximised = WindowState() == vbMaximized;
    const QString caption = maximised ? QStringLiteral("Нормальный размер") : QStringLiteral("Развернуть");
    menu(QStringLiteral("mnuViewMax"))->setCaption(caption);
    if (PopMenu1->ItemExists(QStringLiteral("mnuViewMax")))
        if (Forms::ListImage *img = ImageList2->Item(maximised ? QStringLiteral("Normal") : QStringLiteral("Maximized")))
            PopMenu1->setItemIcon(QStringLiteral("mnuViewMax"), img->Index() - 1);
}

void frmPackage::MenuIcons()
{
    PopMenu1->setImageList(ImageList2);
    PopMenu1->Attach(this, false);
    const std::pair<const char *, const char *> pictures[] = {
        {"mnuExecute", "Execute"},        {"mnuStop", "Stop"},
        {"mnuFolder", "OpenFold"},        {"mnuProp", "Info"},
        {"mnuEditNewPoint(0)", "App"},    {"mnuEditNewPoint(1)", "Msgbox"},
        {"mnuEditNewPoint(2)", "Goto"},   {"mnuEditNewPoint(3)", "Exit"},
        {"mnuEditNewPoint(4)", "Pause"},  {"mnuEditNewPoint(5)", "NOP"},
        {"mnuEditNewPoint(6)", "Select"}, {"mnuEditNewPoint(7)", "OK"},
        {"mnuEditRename", "Edit"},        {"mnuEditDel", "Del"},
        {"mnuEditUp", "Up"},              {"mnuEditDown", "Down"},
        {"mnuEditProp", "Prop"},          {"mnuEditNew", "New"},
        {"mnuViewMax", "Maximized"},      {"mnuViewList", "ViewList"},
        {"mnuViewReport", "ViewReport"},  {"mnuPopList", "ViewList"},
        {"mnuPopReport", "ViewReport"}};
    for (const auto &[item, key] : pictures)
        if (Forms::ListImage *img = ImageList2->Item(QString::fromLatin1(key)))
            PopMenu1->setItemIcon(QString::fromLatin1(item), img->Index() - 1);
    MaxMenuCaption();
}

void frmPackage::themedLoad()
{
    if (m_iconsLoaded || !MakeGlimra::themeActive())
        return;
    m_iconsLoaded = true;
    LoadLibraryIcons();
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPUpDown(UpDown1);
    for (CommandButton *b : {cmdExe, cmdUp, cmdDown, cmdDel})
        g.MakeXPButton(b);
    m_listDraw = std::make_unique<Mirvane>();
    m_listDraw->AddListview(ListView1);
    // A missing add button leaves the rest in the standard look.
    try {
        for (int i = 0; i < 8; ++i)
            g.MakeXPButton(cmdAdd(i));
        g.MakeXPButton(cmdSave);
        g.MakeXPButton(cmdStop);
        g.MakeXPListview(ListView1);
    } catch (const Vb::VbError &) {
    }
}

// The close gives the step list its own drawing back.
void frmPackage::releaseListDraw()
{
    if (!MakeGlimra::themeActive())
        return;
    if (!m_listDraw)
        m_listDraw = std::make_unique<Mirvane>();
    m_listDraw->UnSubClassContainer(ListView1->parentWidget());
    m_listDraw.reset();
}

// The product's icon library replaces the pictures of these keys where it yields them: the old
// picture goes and the new one is added under the same key at the end of its list.
void frmPackage::LoadLibraryIcons()
{
    cQuenta &q = cQuenta::instance();
    auto replace = [&q](Forms::ImageList *list, const QString &key, int number, IconSize size) {
        QImage picture;
        if (!q.Get32bitIcon(number, size, picture) || picture.isNull())
            return QImage();
        list->Remove(key);
        list->Add(key, Forms::Picture(QPixmap::fromImage(picture)));
        return picture;
    };
    replace(ImageList2, QStringLiteral("Info"), 7, IconSize::Icon32);
    const QImage msgbox = replace(ImageList2, kMsgbox, 14, IconSize::Icon16);
    if (!msgbox.isNull())
        cmdAdd(1)->setPicture(Forms::Picture(QPixmap::fromImage(msgbox)));
    const std::pair<QString, int> steps[] = {{kMsgbox, 12},
                                             {QStringLiteral("Information"), 7},
                                             {QStringLiteral("Exclamation"), 15},
                                             {QStringLiteral("Critical"), 16},
                                             {QStringLiteral("Question"), 17}};
    for (const auto &[key, number] : steps)
        replace(ImageList1, key, number, IconSize::Icon32);
}

CellGeometry frmPackage::geometry() const
{
    CellGeometry g;
    for (int i = 1; i <= ListView1->ColumnHeaders().Count(); ++i)
        g.widths.push_back(ListView1->ColumnHeaders().Item(i)->Width());
    ListItem *sel = ListView1->SelectedItem();
    g.rowLeft = sel ? sel->Left() : 0;
    if (ListView1->ListItems().Count() > 0) {
        ListItem *first = ListView1->ListItems().Item(1);
        g.rowHeight = first->Height();
        g.firstTop = first->Top();
    }
    g.listWidth = ListView1->Width();
    g.imageWidthTwips = ImageList1->ImageWidth() * Twips::perPixelX();
    return g;
}

void frmPackage::ListView1_BeforeLabelEdit(int &Cancel)
{
    Cancel = 1;
    const int s = m_editor.list().selected();
    if (s == 0)
        return;
    const CellGeometry g = geometry();
    const int n = g.columnAt(ClickX);
    double top = 0, height = 0;
    g.rowBox(ClickY, top, height);
    if (n == 0) {
        txtCorr->hide();
        return;
    }
    double left = 0, width = 0;
    g.cellBox(n, left, width);
    txtCorr->setTag(n);
    txtCorr->setFont(ListView1->font());
    m_syncing = true;
    txtCorr->setTextCrLf(n == 1 ? m_editor.list().at(s).name : m_editor.list().at(s).v(n - 1));
    txtCorr->moveCursor(QTextCursor::End);
    m_syncing = false;
    txtCorr->Move(left, top, std::max(0.0, width), height);
    txtCorr->show();
    txtCorr->raise();
    txtCorr->SetFocus();
}

void frmPackage::txtCorr_LostFocus()
{
    txtCorr->hide();
}

void frmPackage::mnuEditRename_Click()
{
    ListItem *sel = ListView1->SelectedItem();
    if (!sel || m_editor.list().selected() == 0)
        return;
    const int view = ListView1->View();
    ListView1->setView(ListView::lvwList);
    sel->EnsureVisible();
    ClickX = sel->Left();
    ClickY = sel->Top();
    int cancel = 0;
    ListView1_BeforeLabelEdit(cancel);
    Vb::WaitUntil([this] { return !txtCorr->isVisible(); }, -1);
    ListView1->setView(view);
}

void frmPackage::showItemProp(bool isNew)
{
    if (m_editor.list().count() == 0)
        return;
    Boxes::Dialog(QStringLiteral("frmPackItemProp"),
                  {{QStringLiteral("window"), QVariant::fromValue<QObject *>(this)},
                   {QStringLiteral("step"), std::max(1, m_editor.list().selected())},
                   {QStringLiteral("IsNew"), isNew}});
}

} // namespace Pkg
