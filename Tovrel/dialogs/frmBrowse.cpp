/*
 * Builds the folder choosing window and joins it to the shell. The tree, folder creation, deletion
 * and comments come from the Quenta::FolderBrowser base; this code adds the filter row, the
 * layout, the keys and the answer. The constructor makes the controls once and binds them to the
 * base, loading clears the tree and refreshes the pictures, and the first activation of a showing
 * picks the filter and opens Path. OK and Cancel set OKFlag and cFlag and hide the window, so the
 * caller can read the result before unloading it. Unloading saves the comment and resets the
 * options of the call.
 */
#include "Tovrel/dialogs/frmBrowse.h"

#include "Glimra/MakeGlimra.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <cmath>

namespace Dialogs {

namespace {

// Runs a function when the watched widget loses the focus.
class FocusOutWatcher : public QObject {
public:
    // The watched widget becomes the parent, so the watcher needs no delete and ends together with
    // it. Whatever the callback captures must live at least as long as that widget.
    FocusOutWatcher(QWidget *watched, std::function<void()> onFocusOut)
        : QObject(watched), m_onFocusOut(std::move(onFocusOut))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onFocusOut();
        // The event is passed on rather than swallowed, so the widget still handles its own loss
        // of focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onFocusOut;
};

} // namespace

frmBrowse &frmBrowse::instance()
{
    // QPointer turns null when the window is destroyed, so the next call makes a new one instead
    // of returning a dead object. A reference kept by a caller has no such protection.
    static QPointer<frmBrowse> one;
    if (!one)
        one = new frmBrowse;
    return *one;
}

// Positions and sizes here are in twips. The controls must all exist before bindControls() and
// before key preview is switched on, because onKeyDown() uses cmdOK, txtPath, txtDirinfo and
// txtTemplate without testing them for null.
frmBrowse::frmBrowse(QWidget *owner) : Quenta::FolderBrowser(QStringLiteral("frmBrowse"), owner)
{
    setCaption(QStringLiteral("Выбор папки"));
    setWidth(kDesignWidth);
    setHeight(kDesignHeight);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    TreeView1 = new Forms::TreeView(this, QStringLiteral("TreeView1"));
    TreeView1->Move(0, 0, 7555, 3075);
    Label1 = new Forms::Label(this, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Путь:"));
    Label1->Move(120, 3180, 500, 255);
    txtPath = new Forms::TextBox(this, QStringLiteral("txtPath"));
    txtPath->Move(1380, 3120, 6075, 315);
    Picture3 = new Forms::PictureBox(this, QStringLiteral("Picture3"));
    Picture3->Move(630, 3120, 735, 375);
    Toolbar2 = new Forms::Toolbar(Picture3, QStringLiteral("Toolbar2"));
    Toolbar2->setImageList(Quenta::filterPictures(this));
    Toolbar2->Buttons()
        .Add(0, QStringLiteral("NewFolder"), {}, Forms::Button::tbrDefault, QStringLiteral("NewFolder"))
        ->setToolTipText(QStringLiteral("Новая папка (F7)"));
    Toolbar2->Buttons()
        .Add(0, QStringLiteral("Delete"), {}, Forms::Button::tbrDefault, QStringLiteral("RecycleBin"))
        ->setToolTipText(QStringLiteral("Удалить в корзину (Del, F8)"));
    lblComments = new Forms::Label(this, QStringLiteral("lblComments"));
    lblComments->setCaption(QStringLiteral("Комментарии:"));
    lblComments->Move(60, 3480, 1300, 255);
    // A plain Qt widget, unlike its neighbours: it has no Move() in twips, so it is placed through
    // setDirinfoGeometry().
    txtDirinfo = new QPlainTextEdit(client());
    txtDirinfo->setObjectName(QStringLiteral("txtDirinfo"));
    txtDirinfo->setToolTip(QStringLiteral("Описание текущего объекта"));
    QPalette tip = txtDirinfo->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    txtDirinfo->setPalette(tip);
    setDirinfoGeometry(1380, 3480, 5115, 795);
    cmdOK = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(6540, 3480, 975, 375);
    cmdCancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(6540, 3900, 975, 375);
    lblFiltr = new Forms::Label(this, QStringLiteral("lblFiltr"));
    lblFiltr->setCaption(QStringLiteral("Фильтр:"));
    Picture2 = new Forms::PictureBox(this, QStringLiteral("Picture2"));
    Picture2->Move(1380, 4320, 5115, 390);
    txtTemplate = new Forms::TextBox(Picture2, QStringLiteral("txtTemplate"));
    txtTemplate->setText(QStringLiteral("*.*"));
    txtTemplate->setToolTipText(QStringLiteral("Шаблон имени файлов"));
    tip = txtTemplate->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    txtTemplate->setPalette(tip);
    txtTemplate->Move(0, 0, 915, 330);
    Toolbar1 = new Forms::Toolbar(Picture2, QStringLiteral("Toolbar1"));
    Toolbar1->Move(930, 0);
    Toolbar1->setImageList(Quenta::filterPictures(this));
    // A button tied to a filter field is a check button that can stay pressed; one without a field
    // is an ordinary push button. The keys given here are the ones onLoad() and onActivate() look
    // the buttons up by.
    for (const Quenta::FilterButton &b : Quenta::filterButtons()) {
        Forms::Button *button = Toolbar1->Buttons().Add(0, QString::fromLatin1(b.key), {},
                                                        b.field ? Forms::Button::tbrCheck : Forms::Button::tbrDefault,
                                                        QString::fromLatin1(b.picture));
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    Forms::Menu *mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    // Kept off the menu bar; it appears when the right mouse button is released over the tree.
    mnuPop->setVisible(false);
    mnuPopResize = AddMenu(QStringLiteral("mnuPopResize"), QStringLiteral("Развернуть    F11"), mnuPop);
    mnuPopOK = AddMenu(QStringLiteral("mnuPopOK"), QStringLiteral("OK                   Shift+Enter"), mnuPop);

    Profile profile;
    // Reads the shell's variables at the time of the call, so a link or project root set after
    // construction counts. An empty prj matches no root.
    profile.projectTree = [](const QString &root) {
        const QString &prj = shell().vars().prj;
        return !prj.isEmpty() && root.compare(prj, Qt::CaseInsensitive) == 0;
    };
    profile.nameTables = [] { return std::make_unique<NameTableAdapter<NewNameTable>>(); };
    profile.keepCommentBreak = true;
    profile.focusAfterNoName = true;
    profile.deleting = [this](const QString &parentFolder) { Path = parentFolder; };
    bindControls({TreeView1, ImageList1, txtPath, lblComments, Toolbar2, cmdOK, Quenta::CommentBox::of(txtDirinfo)},
                 std::move(profile));
    // The window sees every key before its controls, from now on: every control exists.
    setKeyPreview(true);
    new FocusOutWatcher(txtDirinfo, [this] { saveComment(); });

    connect(this, &Forms::Form::Load, this, &frmBrowse::onLoad);
    connect(this, &Forms::Form::Activate, this, &frmBrowse::onActivate);
    // Hiding ends a showing even without an unload, so the next Show runs the activation steps
    // again.
    connect(this, &Forms::Form::hidden, this, [this] { m_activated = false; });
    connect(this, &Forms::Form::Resize, this, &frmBrowse::onResize);
    connect(this, &Forms::Form::QueryUnload, this, &frmBrowse::onQueryUnload);
    connect(this, &Forms::Form::KeyDown, this, &frmBrowse::onKeyDown);
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmBrowse::cmdOK_Click);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmBrowse::cmdCancel_Click);
    connect(mnuPopResize, &Forms::Menu::Click, this, &frmBrowse::sizeToggle);
    connect(mnuPopOK, &Forms::Menu::Click, this, [this] {
        // The menu item goes through the key handler to get the same test of cmdOK as Shift+Enter.
        // A variable is needed because the handler takes the key by reference and zeroes it.
        int key = Forms::vbKeyReturn;
        onKeyDown(key, 1);
    });
    // Plain Enter acts as a double click. Shift+Enter does not get this far as a key: onKeyDown()
    // sees it first and zeroes it.
    connect(TreeView1, &Forms::TreeView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyReturn && Shift == 0)
            TreeView1_DblClick();
    });
    connect(TreeView1, &Forms::TreeView::MouseUp, this, [this, mnuPop](int Button, int Shift, double, double) {
        if (Button == Forms::vbRightButton && Shift == 0)
            PopupMenu(mnuPop);
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    connect(Toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        if (b->Key() == QLatin1String("NewFolder"))
            newFolder();
        else if (b->Key() == QLatin1String("Delete"))
            DeleteSelectedObject(0);
    });
}

frmBrowse::~frmBrowse() = default;

void frmBrowse::onLoad()
{
    releaseTree();
    // Replaces the list set in the constructor with the shell's own, which may be null; the block
    // at the end of this method is then skipped.
    Toolbar1->setImageList(shell().ImageListFiltr());
    if (shell().themed()) {
        cQuenta &q = cQuenta::instance();
        const std::pair<const char *, int> library[] = {{"AllNetwork", 2}, {"Domain", 3}};
        for (const auto &[key, number] : library) {
            QImage icon;
            const QString k = QString::fromLatin1(key);
            // The old picture is removed only once a new one has been obtained, so a failed
            // extraction leaves it in place. The new one goes in at the same index, which keeps
            // the positions of the other pictures.
            if (q.Get32bitIcon(number, IconSize::Icon16, icon) && !icon.isNull()) {
                const int at = ImageList1->IndexOf(k);
                ImageList1->Remove(at);
                ImageList1->Add(at, k, Forms::Picture(QPixmap::fromImage(icon)));
            }
        }
        MakeGlimra::instance().MakeXPToolbar(Toolbar1);
        MakeGlimra::instance().MakeXPToolbar(Toolbar2);
    }
    if (Forms::ImageList *pictures = Toolbar1->imageList()) {
        // Buttons whose picture name is absent from the shell's list keep the image they have.
        for (const Quenta::FilterButton &b : Quenta::filterButtons())
            if (pictures->Exists(QString::fromLatin1(b.picture)))
                Toolbar1->Buttons().Item(QString::fromLatin1(b.key))->setImage(QString::fromLatin1(b.picture));
    }
}

// Prepares one showing from Root, Path, panelNumber and the shell's variables, so callers must set
// these before the window is shown.
void frmBrowse::onActivate()
{
    // Once a showing: the window becoming active again (after an input box or a question over
    // it) leaves the selection, the path and the filter buttons as the user left them.
    if (m_activated)
        return;
    m_activated = true;
    ShellVars &v = shell().vars();
    const bool projectTree = Root == v.prj;
    // These kinds of objects are filtered in a project tree; elsewhere their buttons are hidden
    // and the option to apply the template to subfolders is offered instead.
    for (const char *k : {"Work", "Plans", "Relative", "Package", "mPack", "Mail", "User", "Org"})
        Toolbar1->Buttons().Item(QString::fromLatin1(k))->setVisible(projectTree);
    Toolbar1->Buttons().Item(QStringLiteral("UseTemplSubfld"))->setVisible(!projectTree);

    // Turns the filter fully on with the template *.*. A false argument does not switch its field
    // off: UseTemplateForSubfolders or ShowUsers then keeps the value it had.
    auto allOn = [this](bool subfolders, bool users) {
        m_filtr.ShowFolders = m_filtr.ShowWorks = m_filtr.ShowRelatives = m_filtr.ShowPlans = true;
        m_filtr.ShowPackages = m_filtr.ShowFiles = m_filtr.UseTemplate = true;
        if (subfolders)
            m_filtr.UseTemplateForSubfolders = true;
        m_filtr.ShowMailPacks = m_filtr.ShowMailFolders = m_filtr.ShowOrgs = true;
        if (users)
            m_filtr.ShowUsers = true;
        m_filtr.Template = QStringLiteral("*.*");
    };
    if (Root.compare(v.prj, Qt::CaseInsensitive) == 0 && !v.prj.isEmpty()) {
        if (!v.Par_dir.isEmpty()) {
            allOn(false, true);
        } else {
            // The button for this option is hidden in a project tree, so its value is carried
            // across the copy of panel 1's filter rather than being overwritten by it.
            const bool keep = m_filtr.UseTemplateForSubfolders;
            m_filtr = v.filters[0];
            m_filtr.UseTemplateForSubfolders = keep;
        }
    } else {
        // No panel counts as panel 1. Panel 1 takes filters[0] if Par_dir is set, otherwise
        // everything on; panel 4 takes filters[3] while Frame2Visible is true, otherwise
        // everything on except that ShowUsers is left alone. Panels 2 and 3 match no branch and
        // keep the filter of the previous showing.
        const int panel = panelNumber == 0 ? 1 : panelNumber;
        if (panel == 1 && v.Par_dir.isEmpty())
            allOn(true, true);
        else if (panel == 1 || (panel == 4 && v.Frame2Visible))
            m_filtr = v.filters[panel - 1];
        else if (panel == 4)
            allOn(true, false);
    }
    txtTemplate->setText(m_filtr.Template);
    Toolbar1_ButtonClick(QStringLiteral("ApplyFiltr"));
    // The layout depends on panelNumber and on how many filter buttons are visible. Both may have
    // changed since the last Resize event, so it is computed again here.
    onResize();
    TreeView1_DblClick();
    if (!Path.isEmpty())
        FindPath(Path);
    TreeView1->SetFocus();
    showDetails(TreeView1->SelectedItem());
}

// The answer is the text of the path box, not the selected node. The window is hidden, not
// unloaded, because onQueryUnload() resets panelNumber and the caller may still need the filter
// and the path.
void frmBrowse::cmdOK_Click()
{
    OKFlag = true;
    cFlag = false;
    Path = txtPath->Text();
    Hide();
}

void frmBrowse::cmdCancel_Click()
{
    cFlag = true;
    OKFlag = false;
    Hide();
}

// Closing the window without OK counts as cancelling. After OK, cFlag keeps the false that
// cmdOK_Click() gave it.
void frmBrowse::onQueryUnload(int &, int)
{
    // Comes before releaseTree(), while the object that the comment describes is still in the
    // tree.
    saveComment();
    if (!OKFlag)
        cFlag = true;
    panelNumber = 0;
    ShowArchives = false;
    ShowPrinters = false;
    releaseTree();
    // The next showing starts as a window loaded afresh: its own size, not maximised, centred on
    // the window it is shown over.
    setWindowStateValue(Forms::vbNormal);
    setWidth(kDesignWidth);
    setHeight(kDesignHeight);
    // Qt sets this attribute once a window has been given a position; clearing it lets the next
    // showing be placed anew.
    setAttribute(Qt::WA_Moved, false);
    mnuPopResize->setCaption(QStringLiteral("Развернуть    F11"));
}

// Runs before the focused control sees the key; setting KeyCode to 0 keeps the key from that
// control. Delete is left to the three text boxes while they have the focus, so it erases
// characters there, but F8 deletes the selected object wherever the focus is. Shift is handed on
// to the deletion.
void frmBrowse::onKeyDown(int &KeyCode, int Shift)
{
    // The codes of the function keys follow one another, so F7 is F1 + 6.
    const int F7 = Forms::vbKeyF1 + 6;
    const int F8 = Forms::vbKeyF1 + 7;
    const int F11 = Forms::vbKeyF1 + 10;
    if (KeyCode == F11 && Shift == 0) {
        sizeToggle();
        KeyCode = 0;
    } else if (KeyCode == Forms::vbKeyReturn && Shift == 1) {
        if (cmdOK->isEnabled())
            cmdOK_Click();
        // Cleared even when OK is disabled, so Shift+Enter does not end up as a line break in the
        // comment.
        KeyCode = 0;
    } else if (KeyCode == F7) {
        newFolder();
        KeyCode = 0;
    } else if (KeyCode == F8 || (KeyCode == Forms::vbKeyDelete && !txtPath->hasFocus() && !txtDirinfo->hasFocus() &&
                                 !txtTemplate->hasFocus())) {
        DeleteSelectedObject(Shift);
        KeyCode = 0;
    }
}

void frmBrowse::setDirinfoGeometry(double left, double top, double width, double height)
{
    // Widths and heights below zero, which a narrow window can produce, are cut to zero before the
    // conversion to pixels.
    txtDirinfo->setGeometry(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(std::max(0.0, width)),
                            Forms::Twips::toPixelsY(std::max(0.0, height)));
}

// Gives the tree whatever height the rows below it leave, then stacks those rows under it. Apart
// from pixel rounding the result is stable: the comment box ends 1200 below the tree, so room is
// 1230 on every run. With a client height of 4680 the tree gets 3450, or 3060 when the filter row
// of 390 is shown.
void frmBrowse::onResize()
{
    const double dirBottom = Forms::Twips::fromPixelsY(txtDirinfo->geometry().y() + txtDirinfo->height());
    double room = dirBottom - (TreeView1->Top() + TreeView1->Height()) + 30;
    Picture2->setVisible(panelNumber != 0);
    lblFiltr->setVisible(panelNumber != 0);
    if (panelNumber != 0)
        room += Picture2->Height();
    const double treeH = ScaleHeight() - room;
    if (treeH < 0)
        return;  // a window too small for the tree: the layout stays as it was
    TreeView1->setHeight(treeH);
    TreeView1->setWidth(ScaleWidth());
    Label1->setTop(treeH + 105);
    txtPath->setTop(treeH + 45);
    txtPath->setWidth(std::max(0.0, Width() - txtPath->Left() - 135));
    // The order matters from here: the path box fixes the right edge, the buttons align to it, and
    // the comment box and filter row then end 120 before the buttons.
    cmdCancel->setLeft(txtPath->Left() + txtPath->Width() - cmdCancel->Width());
    cmdOK->setLeft(cmdCancel->Left());
    const double dirLeft = Forms::Twips::fromPixelsX(txtDirinfo->geometry().x());
    const double dirTop = txtPath->Top() + txtPath->Height() + 45;
    const double dirW = std::max(0.0, cmdCancel->Left() - dirLeft - 120);
    lblComments->setTop(dirTop);
    setDirinfoGeometry(dirLeft, dirTop, dirW, 795);
    Picture2->setTop(dirTop + 795 + 45);
    Picture2->setWidth(dirW);
    // The toolbar takes what its visible buttons need and the template box gets the rest. With ten
    // buttons of 345 and a row of 5115, the toolbar is 3480 wide, the box is 5115 - 3480 - 45 =
    // 1590, and the toolbar starts at 1620.
    Toolbar1->setWidth(Toolbar1_v_width() + 30);
    txtTemplate->setWidth(std::max(0.0, Picture2->Width() - Toolbar1->Width() - 45));
    Toolbar1->setLeft(txtTemplate->Width() + 30);
    cmdOK->setTop(dirTop);
    cmdCancel->setTop(cmdOK->Top() + cmdOK->Height() + 60);
    lblFiltr->setTop(Picture2->Top());
    Picture3->setTop(Label1->Top() - 60);
}

// Counts visible buttons, numbered from 1, because onActivate() hides some of them and those
// should take no room.
double frmBrowse::Toolbar1_v_width() const
{
    int visible = 0;
    for (int i = 1; i <= Toolbar1->Buttons().Count(); ++i)
        if (Toolbar1->Buttons().Item(i)->Visible())
            ++visible;
    return std::round(visible * Toolbar1->ButtonWidth());
}

// m_filtr is changed first and the buttons are then set from it, so the filter and not the toolbar
// holds the state. The text of txtTemplate is not copied into m_filtr here; a caller who wants it
// reads the box.
void frmBrowse::Toolbar1_ButtonClick(const QString &key)
{
    Quenta::toggleFilter(m_filtr, key);
    Quenta::showFilter(Toolbar1, m_filtr);
}

} // namespace Dialogs
