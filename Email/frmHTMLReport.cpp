/*
 * Opening by the registered name builds a fresh window, reads the file into memory and lays it
 * out; a viewer already open is unloaded only once the new one has its file. The bytes kept from
 * that read serve later changes of code page, so the disk is not read again. The page in effect
 * lives in CP, and the menu marks are derived from it. Unloading ends in a deferred delete, and a
 * guarded pointer shared by the opener and openViewer finds the current window.
 */
#include "Email/frmHTMLReport.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPointer>

namespace Email {

namespace {

// The position of a row is also its index in mnuPopCPItem: the constructor fills that array in
// this order and CheckCPmenu compares the two by position. The array and the loop are both fixed
// at five, so a row added here needs both changed.
const struct {
    const char *name;
    const char *caption;
    int code;
} kCodePages[] = {
    {"mnuPopCPWin", "Windows-1251", MailCodePage::Win}, {"mnuPopCPKoi", "Koi-8r", MailCodePage::Koi},
    {"mnuPopCPIso", "ISO-8859-5", MailCodePage::Iso},   {"mnuPopCPDos", "DOS-866", MailCodePage::Dos},
    {"mnuPopCPUTF8", "UTF-8", MailCodePage::UTF8},
};

// Bound of each wait for the view to lay a document out.
constexpr int kViewWaitMs = 10000;

QPointer<frmHTMLReport> &theViewer()
{
    // QPointer turns null by itself when the window is destroyed, so no code has to clear it.
    static QPointer<frmHTMLReport> one;
    return one;
}

// Runs step, ignoring the error it raises (each layout step stands on its own).
template <class F>
void step(F &&f)
{
    try {
        f();
    } catch (const Vb::VbError &) {
    }
}

} // namespace

frmHTMLReport::frmHTMLReport(QWidget *owner)
    : Forms::Form(QString::fromLatin1(kName), owner), m_perivo(std::make_unique<Perivo>())
{
    setCaption(QStringLiteral("Отчёт о последней Сортировке"));
    setClientSize(8760, 3135);
    DHTMLEdit1 = new Html::HtmlView(client());
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    DHTMLEdit1->setGeometry(0, 0, Forms::Twips::toPixelsX(8760), Forms::Twips::toPixelsY(2640));
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("Закрыть"));
    cmdOK->Move(60, 2730, 1335, 375);
    cmdOK->setDefaultButton(true);
    cmdOK->setCancel(true);
    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(1455, 2760, 7245, 375);
    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"), Picture1);
    StatusBar1->Move(0, 0, 7245, 345);
    StatusBar1->Panels().Add();

    mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    // The menu is there only to be popped up by the view's context menu request, hence hidden here
    // along with its bar.
    mnuPop->setVisible(false);
    menuBar()->hide();
    mnuPopCP = AddMenu(QStringLiteral("mnuPopCP"), QStringLiteral("Кодировка"), mnuPop);
    int i = 0;
    for (const auto &page : kCodePages) {
        Forms::Menu *m = AddMenu(QLatin1String(page.name), QString::fromLatin1(page.caption), mnuPopCP);
        m->action()->setCheckable(true);
        // Each handler carries its own code, so a click need not find out which item sent it.
        const int code = page.code;
        connect(m, &Forms::Menu::Click, this, [this, code] { mnuPopCP_Click(code); });
        mnuPopCPItem[i++] = m;
    }

    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(DHTMLEdit1, &Html::HtmlView::contextMenuRequested, this, [this](const QPoint &p) { DHTMLEdit1_oncontextmenu(p); });
    connect(DHTMLEdit1, &Html::HtmlView::mouseMove, this, [this](const Html::ViewEvent &e) {
        // The link under the mouse; the window shows the hourglass while the view is busy.
        StatusBar1->Panels().Item(1)->setText(PerivoWindows::DHTMLEdit_GetStatusText(*m_perivo, *DHTMLEdit1, DHTMLEdit1->Busy(), e));
    });
    connect(DHTMLEdit1, &Html::HtmlView::keyUp, this, [this](int &keyCode, int) { DHTMLEdit1_onkeyup(keyCode); });
    connect(this, &Forms::Form::Resize, this, [this] { Form_Resize(); });
    connect(this, &Forms::Form::Load, this, [this] { CP = 0; });
    // Unloaded is gone: the next opening makes the window afresh.
    connect(this, &Forms::Form::Unload, this, [this](int &) { deleteLater(); });
}

frmHTMLReport::~frmHTMLReport() = default;

// On failure it returns before touching the kept bytes, the view or CP.
bool frmHTMLReport::LoadReport(const QString &nativePath)
{
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_bytes = f.readAll();
    // Read as the mail library reads a page: by its declared charset, else as Windows-1251.
    QString text;
    PerivoHtml::RecodeHTML(m_bytes, text);
    DHTMLEdit1->setDocumentHTML(text);
    CP = 0;
    CheckCPmenu();
    return true;
}

void frmHTMLReport::CheckCPmenu()
{
    for (int i = 0; i < 5; ++i)
        mnuPopCPItem[i]->setChecked(kCodePages[i].code == CP);
}

int frmHTMLReport::SetReportCodePage(int current, int chosen)
{
    // Both early returns hand back current, so the caller's CP and the menu mark stay with the
    // page still on show, also when the view is busy past the wait.
    if (chosen == current)
        return current;
    if (DHTMLEdit1->Busy() && !DHTMLEdit1->waitIdle(kViewWaitMs))
        return current;
    // From the file's own bytes, so no pick loses what an earlier one could not show.
    DHTMLEdit1->setDocumentHTML(MailCodePage::decode(m_bytes, MailCodePage::Code(chosen)));
    // The document is already handed over, so chosen is returned even if this wait runs out.
    DHTMLEdit1->waitIdle(kViewWaitMs);
    return chosen;
}

void frmHTMLReport::mnuPopCP_Click(int code)
{
    CP = SetReportCodePage(CP, code);
    CheckCPmenu();
}

void frmHTMLReport::cmdOK_Click()
{
    Forms::Unload(this);
}

void frmHTMLReport::DHTMLEdit1_oncontextmenu(const QPoint &pos)
{
    if (isSortReport)
        return;
    CheckCPmenu();
    // pos is in pixels of the view; the popup is placed in twips of the client area.
    const QPoint at = DHTMLEdit1->mapTo(client(), pos);
    PopupMenu(mnuPop, Forms::Twips::fromPixelsX(at.x()), Forms::Twips::fromPixelsY(at.y()));
}

void frmHTMLReport::DHTMLEdit1_onkeyup(int &keyCode)
{
    if (DHTMLEdit1->Busy())
        return;
    if (keyCode == 122) {
        keyCode = 0;
        // A minimized window keeps its state; otherwise the key toggles between maximized and
        // normal.
        const int state = WindowState();
        if (state != Forms::vbMinimized)
            setWindowStateValue(state == Forms::vbMaximized ? Forms::vbNormal : Forms::vbMaximized);
    } else if (keyCode == 13 || keyCode == 27) {
        keyCode = 0;
        cmdOK_Click();
    }
}

// Order matters: the button goes to the bottom edge first, and the view's height and the status
// area are measured from it. With a client area of 8760 by 3135 and a button 375 high, the
// button's top is 3135 - 375 - 30 = 2730, the view ends at 2730 - 60 = 2670, and the status area
// starts at 60 + 1335 + 60 = 1455 with width 8760 - 1455 - 60 = 7245.
void frmHTMLReport::Form_Resize()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    const double left = Forms::Twips::fromPixelsX(DHTMLEdit1->x()), top = Forms::Twips::fromPixelsY(DHTMLEdit1->y());
    step([&] { DHTMLEdit1->resize(Forms::Twips::toPixelsX(qMax(0.0, w - left)), DHTMLEdit1->height()); });
    step([&] { cmdOK->Move(cmdOK->Left(), qMax(0.0, h - cmdOK->Height() - 30)); });
    step([&] { DHTMLEdit1->resize(DHTMLEdit1->width(), Forms::Twips::toPixelsY(qMax(0.0, cmdOK->Top() - 60 - top))); });
    step([&] { Picture1->Move(cmdOK->Left() + cmdOK->Width() + 60, qMax(0.0, h - Picture1->Height())); });
    step([&] { Picture1->Move(Picture1->Left(), Picture1->Top(), qMax(0.0, w - Picture1->Left() - 60)); });
    step([&] {
        StatusBar1->Move(0, 0, Picture1->Width(), qMax(0.0, Picture1->Height() - 30));
        StatusBar1->Panels().Item(1)->setWidth(StatusBar1->Width());
    });
}

frmHTMLReport *frmHTMLReport::openViewer()
{
    return theViewer();
}

void frmHTMLReport::registerDialog()
{
    Boxes::registerDialog(QString::fromLatin1(kName), [](const QVariantMap &arguments) {
        const QString file = arguments.value(QStringLiteral("FileName")).toString();
        QPointer<frmHTMLReport> &viewer = theViewer();
        QWidget *owner = arguments.value(QStringLiteral("Owner")).value<QWidget *>();
        // Without a given owner a second opening takes the old viewer's parent, since the active
        // window may be the old viewer itself, which is about to go.
        if (!owner)
            owner = viewer ? viewer->parentWidget() : QApplication::activeWindow();
        auto *window = new frmHTMLReport(owner);
        window->isSortReport = arguments.value(QStringLiteral("isSortReport")).toBool();
        window->runLoad();
        if (!window->LoadReport(WinPath::toNative(file))) {
            // This window was never shown and is not yet in the shared pointer, so it is deleted
            // directly and a viewer already open stays as it is.
            delete window;
            Boxes::MsgBox(QStringLiteral("Отчёт о Сортировке не найден: нет файла \"%1\" или его не удалось прочитать.\r\n"
                                         "Отчёт составляется, когда Сортировка находит письма по правилам.")
                              .arg(file),
                          Boxes::vbExclamation, QStringLiteral("Отчёт о Сортировке"));
            return QVariantMap{{QStringLiteral("shown"), false}};
        }
        // One viewer: a second opening takes the place of the first.
        if (viewer)
            viewer->runUnload(Forms::vbFormCode);
        viewer = window;
        window->Show(Forms::vbModeless, owner);
        return QVariantMap{{QStringLiteral("shown"), true}};
    });
}

} // namespace Email
