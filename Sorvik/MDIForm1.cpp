/*
 * Builds the main window, creates the two panels and the preview when it loads, and lays all of
 * them out again on resizing. A click on an operation goes to the active panel, whose side is read
 * from the preview's tag. The filter buttons change tbFilter, and their pressed look is set from
 * that array. The constructor makes the controls and the filter, while the panel pointers stay
 * null until loadWindow runs, so code reached earlier has to allow for null.
 */
#include "Sorvik/MDIForm1.h"
#include "Sorvik/Form1.h"
#include "Sorvik/frmView.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QPalette>
#include <QScreen>

namespace Sorvik {

namespace {

// The key is the name by which toolbar buttons ask for the image. Both strings are read as Latin-1
// in picture(), so they have to stay plain ASCII.
struct ImageSpec {
    const char *key;
    const char *icons;  // theme names, the first the theme has is taken
};

// The items of both panels and the filter buttons.
constexpr ImageSpec kItemImages[] = {
    {"CloseFold", "folder"},
    {"DirUp", "go-up go-previous"},
    {"Root", "go-top go-home"},
    {"Pack", "package-x-generic folder-documents"},
    {"Inbox", "mail-folder-inbox mail-unread"},
    {"Outbox", "mail-folder-outbox mail-send-receive"},
    {"Sent", "mail-folder-sent mail-send"},
    {"Rough copies", "mail-folder-drafts accessories-text-editor"},
    {"ReturnFolder", "go-up go-previous"},
    {"InboxDel", "mail-read user-trash-full"},
    {"OutboxDel", "mail-forward user-trash-full"},
    {"SentDel", "mail-reply-sender user-trash-full"},
    {"Rough copiesDel", "user-trash-full"},
    {"Relative", "emblem-symbolic-link folder-remote"},
    {"PackDel", "user-trash-full user-trash"},
    {"OpenFold", "folder-open"},
    {"PTree", "document-open-recent folder-open"},
    {"Del", "user-trash edit-delete"},
    {"Filtr", "edit-find system-search"},
};

// The operations.
constexpr ImageSpec kOperationImages[] = {
    {"Left", "go-previous"},
    {"Right", "go-next"},
    {"Recycle", "user-trash"},
    {"Del", "edit-delete"},
    {"Redistr", "edit-cut"},
    {"UnDelete", "edit-undo"},
    {"NewPack", "package-x-generic document-new"},
    {"NewDir", "folder-new"},
    {"Move", "go-jump go-next"},
    {"Copy", "edit-copy"},
};

// The key doubles as the image key in ImageList2, and an empty one makes a separator. The tip is
// read as UTF-8, so it can hold Cyrillic text.
struct ButtonSpec {
    const char *key;
    const char *tip;
};

constexpr ButtonSpec kOperations[] = {
    {"Move", "Переместить F6"},
    {"Copy", "Псевдокопирование (F5)"},
    {"", ""},
    {"Recycle", "В Корзину F8, Delete"},
    {"UnDelete", "Восстановить из Корзины"},
    {"Del", "Удалить Shift+F8, Shift+Delete"},
    {"Redistr", "Расформировать выделенные пачки"},
    {"", ""},
    {"NewPack", "Новая пачка"},
    {"NewDir", "Новый Составной проект Shift+F7"},
};

// The image has a key of its own because it can differ from the button's: "Folder" shows
// "CloseFold".
struct FilterSpec {
    const char *key;
    const char *image;
    const char *tip;
};

// The order is significant. A button's position is its index in tbFilter, so "Del" is 4, the one
// tbFInit switches off, and "Filtr" has to stay last because Toolbar2_ButtonClick takes the last
// index as the order to apply.
constexpr FilterSpec kFilters[] = {
    {"Folder", "CloseFold", "Показывать папки"},
    {"Relative", "Relative", "Показывать Родственные проекты"},
    {"Pack", "Pack", "Показывать Пачки"},
    {"Del", "Del", "Показывать Удалённые"},
    {"Inbox", "Inbox", "Показывать Входящие"},
    {"Outbox", "Outbox", "Показывать Исходящие"},
    {"Sent", "Sent", "Показывать Отправленные"},
    {"Rough copies", "Rough copies", "Показывать Черновики"},
    {"Filtr", "Filtr", "Применить фильтр"},
};

Forms::Picture picture(const ImageSpec &spec)
{
    return Forms::Picture(QPixmap::fromImage(
        IconExtract::themeIconOrLetter(QString::fromLatin1(spec.icons), QString::fromLatin1(spec.key), 16)));
}

} // namespace

MDIForm1::MDIForm1(bool standAlone, QWidget *owner) : Forms::Form(QStringLiteral("MDIForm1"), owner), StandAlone(standAlone)
{
    // Made first, since perivo() dereferences this pointer without a test; its application path
    // follows in loadWindow.
    m_perivo = std::make_unique<Perivo>();
    setCaption(QStringLiteral("Сорвик"));
    // In twips: at 15 to the pixel this is 603 by 389 pixels.
    setClientSize(9045, 5835);
    QPalette p = client()->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Dark));
    client()->setPalette(p);
    // Without this Qt does not paint a plain child widget's background from its own palette, and
    // the dark colour would not show.
    client()->setAutoFillBackground(true);
    buildControls();
    connect(this, &Forms::Form::Load, this, [this] { loadWindow(); });
    connect(this, &Forms::Form::Resize, this, [this] { resizeWindow(); });
    // Closing the main window closes the panels and the preview with it.
    connect(this, &Forms::Form::Unload, this, [this](int &Cancel) {
        // A close that has been refused must leave the panels and the preview loaded.
        if (Cancel)
            return;
        for (Forms::Form *child : std::initializer_list<Forms::Form *>{frmLeft, frmRight, View})
            if (child)
                child->runUnload(Forms::vbFormOwner);
    });
}

// Defined here because the header only declares Perivo, and unique_ptr needs the complete type to
// delete it.
MDIForm1::~MDIForm1() = default;

// The image lists are filled before the toolbars, whose buttons refer to the images by key.
void MDIForm1::buildControls()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const ImageSpec &s : kItemImages)
        ImageList1->Add(QString::fromLatin1(s.key), picture(s));
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    for (const ImageSpec &s : kOperationImages)
        ImageList2->Add(QString::fromLatin1(s.key), picture(s));

    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    lblOp = AddControl<Forms::Label>(QStringLiteral("lblOp"), Picture1);
    lblOp->setCaption(QStringLiteral("Операции:"));
    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"), Picture1);
    Toolbar1->setImageList(ImageList2);
    for (const ButtonSpec &b : kOperations) {
        const QString key = QString::fromLatin1(b.key);
        Forms::Button *button = Toolbar1->Buttons().Add(0, key, {}, key.isEmpty() ? Forms::Button::tbrSeparator
                                                                                  : Forms::Button::tbrDefault,
                                                        key);
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });

    lblFiltr = AddControl<Forms::Label>(QStringLiteral("lblFiltr"), Picture1);
    lblFiltr->setCaption(QStringLiteral("Фильтр:"));
    Toolbar2 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar2"), Picture1);
    Toolbar2->setImageList(ImageList1);
    for (const FilterSpec &f : kFilters) {
        const QString key = QString::fromLatin1(f.key);
        // "Filtr" is a push button that starts an action; the others are check buttons that stay
        // pressed or released.
        const bool apply = key == QLatin1String("Filtr");
        Forms::Button *button = Toolbar2->Buttons().Add(0, key, {}, apply ? Forms::Button::tbrDefault
                                                                          : Forms::Button::tbrCheck,
                                                        QString::fromLatin1(f.image));
        button->setToolTipText(QString::fromUtf8(f.tip));
    }
    // This toolbar reports the index and not the key, since tbFilter is addressed by position.
    connect(Toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar2_ButtonClick(b->Index()); });

    Picture2 = AddControl<Forms::PictureBox>(QStringLiteral("Picture2"));
    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"), Picture2);
    // The single panel that setStatus, statusText and resizeWindow address as Item(1).
    StatusBar1->Panels().Add();

    // Has to come after the buttons and before tbFInit, which loops over the size. Nine buttons
    // give elements 0 to 8: 0 is spare, 1 to 8 match the check buttons, and "Filtr" at 9 has none.
    tbFilter.resize(Toolbar2->Buttons().Count());  // elements 1..count-1 are used
    tbFInit();
    tb2Refresh();
}

// The starting filter shows everything but element 4, the deleted items. The buttons do not follow
// until tb2Refresh is called.
void MDIForm1::tbFInit()
{
    for (int i = 1; i < tbFilter.size(); ++i)
        tbFilter[i] = i == 4 ? 0 : 1;
}

// Carries the state one way, from tbFilter to the buttons. The loop stops short of the last
// button, which has no state.
void MDIForm1::tb2Refresh()
{
    for (int i = 1; i < Toolbar2->Buttons().Count() && i < tbFilter.size(); ++i)
        Toolbar2->Buttons().Item(i)->setValue(tbFilter[i] == 1 ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
}

// With the starting filter "Del" gives index 4 and so 0, and "Inbox" gives index 5 and so 1.
// "Filtr" is a known key, but its index 9 lies past the array and also yields 0.
int MDIForm1::filterOf(const QString &key) const
{
    if (!Toolbar2->Buttons().Exists(key))
        return 0;
    const int i = Toolbar2->Buttons().Item(key)->Index();
    return i >= 1 && i < tbFilter.size() ? tbFilter[i] : 0;
}

// The sum is kept as a double and cut to whole twips once at the end, so fractions do not get lost
// button by button.
qint32 MDIForm1::GetTb1Width() const
{
    double w = 0;
    for (int i = 1; i <= Toolbar1->Buttons().Count(); ++i) {
        const Forms::Button *b = Toolbar1->Buttons().Item(i);
        if (b->Visible())
            w += b->Width();
    }
    return qint32(w);
}

Form1 *MDIForm1::GetPanel(int side, bool same) const
{
    if (same)
        return side == 0 ? frmLeft : side == 1 ? frmRight : nullptr;
    return side == 0 ? frmRight : frmLeft;
}

// A missing preview, or a tag other than "1", counts as the left side.
int MDIForm1::activeSide() const
{
    return View && View->Tag().toString() == QLatin1String("1") ? 1 : 0;
}

// The order matters: paths and options are settled before the panels exist, and the panels are
// created and laid out before they are listed.
void MDIForm1::loadWindow()
{
    themed = MakeGlimra::themeActive();
    if (themed) {
        MakeGlimra::instance().MakeXPToolbar(Toolbar1);
        MakeGlimra::instance().MakeXPToolbar(Toolbar2);
        MakeGlimra::instance().MakeXPStatusBar(StatusBar1);
    }
    const QString appPath = WinPath::fromNative(QCoreApplication::applicationDirPath());
    cQuenta &q = cQuenta::instance();
    q.setAppPath(appPath);
    // Without a settings file the options window comes up first. It is modal, so loading goes on
    // after it is closed.
    if (!Fso::FileExists(q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini"))) {
        cOptions options;
        options.setAppPath(appPath);
        options.ChangeDlg(0, cOptions::vbModal);
    }
    m_perivo->setAppPath(appPath);
    // The size at load becomes the lower limit in resizeWindow. Until then m_minimum is empty and
    // no limit applies.
    m_minimum = size();
    // Centred on the screen it opens on.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // Keep the three creations together: resizeWindow tests only frmLeft and then uses all three.
    frmLeft = new Form1(*this, 0, client());
    frmRight = new Form1(*this, 1, client());
    View = new frmView(*this, client());
    View->setTag(QStringLiteral("0"));
    View->SSTab1->setTab(1);
    for (Forms::Form *child : std::initializer_list<Forms::Form *>{frmRight, frmLeft, View})
        child->show();
    // Resizes that came before the panels existed were ignored, so the first layout is asked for
    // here.
    resizeWindow();
    if (StandAlone && !ProgramEnd::requested()) {
        // The shell's current project on the left, the list of roots on the right; the left
        // one, listed last, stays active.
        GetPrjKeyByPath(q.GetCurrentProjectFolder(), frmLeft->rProject, frmLeft->tRoot);
        // One try covers both panels: an error in the right one ends the loop before the left one
        // is listed. It is reported and the window stays open.
        try {
            for (Form1 *panel : {frmRight, frmLeft}) {
                panel->Navigate();
                panel->SelectItem(QStringLiteral("DirUp"), QStringLiteral(".."));
            }
        } catch (const Vb::VbError &e) {
            m_perivo->msgError(e, QStringLiteral("MDIForm1"));
        }
    }
}

void MDIForm1::resizeWindow()
{
    if (WindowState() == Forms::vbMinimized || !frmLeft)
        return;
    if (!m_minimum.isEmpty() && (width() < m_minimum.width() || height() < m_minimum.height())) {
        // Resizing raises Resize again, and that pass does the layout. With a minimum of 600 by
        // 400, a window of 500 by 700 becomes 600 by 700.
        resize(qMax(width(), m_minimum.width()), qMax(height(), m_minimum.height()));
        return;
    }
    const int w = client()->width(), h = client()->height();
    const int top = 23, bottom = 19;  // Picture1 345 twips, Picture2 285 twips
    Picture1->setGeometry(0, 0, w, top);
    Picture2->setGeometry(0, h - bottom, w, bottom);
    lblOp->setGeometry(2, 6, 74, top - 6);
    Toolbar1->setGeometry(76, 0, qMax(Toolbar1->sizeHint().width(), 200), top);
    // The filter toolbar is at least 216 pixels wide and sits against the right edge; its label
    // ends 2 pixels before it.
    const int filterWidth = qMax(Toolbar2->sizeHint().width(), 9 * 24);
    Toolbar2->setGeometry(w - filterWidth, 0, filterWidth, top);
    lblFiltr->setGeometry(w - filterWidth - 60, 6, 58, top - 6);
    StatusBar1->setGeometry(0, 0, w, bottom);
    // Panel widths are in twips, unlike the pixel geometry around this line.
    StatusBar1->Panels().Item(1)->setWidth(Forms::Twips::fromPixelsX(w));

    const int inner = h - top - bottom;
    // Whole-number division, with the remainders given to the preview and the right panel so that
    // no gap is left. A client area of 603 by 389 has 347 between the bars: 231 for the panels and
    // 116 for the preview, with widths of 301 and 302.
    const int upper = inner * 2 / 3;
    frmLeft->setGeometry(0, top, w / 2, upper);
    frmRight->setGeometry(w / 2, top, w - w / 2, upper);
    View->setGeometry(0, top + upper, w, inner - upper);
}

void MDIForm1::setStatus(const QString &text)
{
    StatusBar1->Panels().Item(1)->setText(text);
}

QString MDIForm1::statusText() const
{
    return StatusBar1->Panels().Item(1)->Text();
}

void MDIForm1::toggleMaximized()
{
    if (WindowState() == Forms::vbNormal)
        setWindowStateValue(Forms::vbMaximized);
    else if (WindowState() == Forms::vbMaximized)
        setWindowStateValue(Forms::vbNormal);
}

void MDIForm1::Toolbar1_ButtonClick(const QString &key)
{
    if (Form1 *panel = GetPanel(activeSide(), true))
        panel->Toolbar1_ButtonClick(key);
}

// A check button just flips its element; the panels are listed again when the last button is
// clicked.
void MDIForm1::Toolbar2_ButtonClick(int index)
{
    Form1 *active = GetPanel(activeSide(), true);
    Form1 *other = GetPanel(activeSide(), false);
    const int count = Toolbar2->Buttons().Count();
    if (index >= 1 && index < count) {
        tbFilter[index] = tbFilter[index] == 0 ? 1 : 0;
    } else if (index == count) {
        // The active panel is listed last so that it stays the active one, as in loadWindow.
        for (Form1 *panel : {other, active}) {
            if (!panel)
                continue;
            panel->Navigate();
            // Inside a pack the row leading up is "ReturnFolder", elsewhere "DirUp". At root 0 no
            // row is selected.
            if (panel->tRoot != 0)
                panel->SelectItem(panel->PackNumber != 0 ? QStringLiteral("ReturnFolder") : QStringLiteral("DirUp"),
                                  QStringLiteral(".."));
        }
    }
    tb2Refresh();
}

bool MDIForm1::followFolderMove(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1,
                                bool InsArcPrj2)
{
    const int oldRoot = InsArcPrj1 ? InsArc : InsPrj;
    const QString old = oldrProject.trimmed();
    // An empty old key would equal the key of a panel that has no project and move it by mistake.
    if (old.isEmpty())
        return false;
    bool moved = false;
    for (Form1 *panel : {frmRight, frmLeft}) {
        if (!panel || panel->tRoot != oldRoot)
            continue;
        const QString key = panel->rProject;
        const bool same = key.compare(old, Qt::CaseInsensitive) == 0;
        // The added backslash keeps siblings apart: a move of "A\B" takes "A\B\C" along but not
        // "A\BC".
        if (!same && !key.startsWith(old + u'\\', Qt::CaseInsensitive))
            continue;
        // The part below the moved folder is kept. With "A\B" moved to "X", a panel on "a\b\C"
        // goes to "X\C". Key and root are both set before Navigate lists the new place.
        panel->rProject = newrProject + key.mid(old.size());
        panel->tRoot = InsArcPrj2 ? InsArc : InsPrj;
        panel->Navigate();
        moved = true;
    }
    return moved;
}

} // namespace Sorvik
