#include "Tovrel/projects/plans/frmTask.h"

#include "Tovrel/projects/plans/PlanHost.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <utility>

using namespace Forms;

namespace {
QPointer<frmTask> g_card;
}

frmTask::frmTask(TaskCard &card) : Form(QStringLiteral("frmTask")), m_card(card)
{
    // Sizable, without a caption or a control box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The surface holds the task text (1035 high) and the back button below the others whole.
    setClientSize(2700, 1035);
    txtTask = new MultiLineText(this, QStringLiteral("txtTask"));
    txtTask->Move(0, 0, 2355, 1035);
    txtTask->setFrameShape(QFrame::NoFrame);
    txtTask->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base); color: palette(tooltip-text)"));
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"));
    cmdClose->setCaption(QStringLiteral("x"));
    cmdClose->setToolTipText(QStringLiteral("Закрыть"));
    cmdClose->Move(2400, 0, 315, 255);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    cmdClose->setFont(bold);
    // The arrows of the symbol font, as the characters they stand for.
    QFont arrows = font();
    arrows.setPointSizeF(8.25);
    arrows.setBold(true);
    cmdForward = new CommandButton(this, QStringLiteral("cmdForward"));
    cmdForward->setCaption(QStringLiteral("→"));
    cmdForward->setFont(arrows);
    cmdForward->setToolTipText(QStringLiteral("Следующая задача этого проекта"));
    cmdForward->Move(2400, 480, 315, 255);
    cmdBack = new CommandButton(this, QStringLiteral("cmdBack"));
    cmdBack->setCaption(QStringLiteral("←"));
    cmdBack->setFont(arrows);
    cmdBack->setToolTipText(QStringLiteral("Предыдущая задача этого проекта"));
    cmdBack->Move(2400, 780, 315, 255);
    mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    mnuPop->setVisible(false);
    mnuPopReady = AddMenu(QStringLiteral("mnuPopReady"), QStringLiteral("Пометить как выполненное"), mnuPop);
    if (menuBar())
        menuBar()->hide();

    txtTask->setText(card.text());
    connect(txtTask, &MultiLineText::Change, this, [this] {
        if (!m_filling)
            m_card.txtTask_Change(txtTask->Text());
    });
    connect(&card, &TaskCard::textChanged, this, [this](const QString &t) {
        m_filling = true;
        txtTask->setText(t);
        m_filling = false;
    });
    connect(cmdClose, &CommandButton::Click, this, [this] { m_card.Close(); });
    connect(&card, &TaskCard::closed, this, [this] { close(); });
    connect(cmdForward, &CommandButton::Click, this, [this] { m_card.cmdForward_Click(); });
    connect(cmdBack, &CommandButton::Click, this, [this] { m_card.cmdBack_Click(); });
    connect(mnuPopReady, &Menu::Click, this, [this] { m_card.mnuPopReady_Click(); });
    // The card has no title bar: the left button on its surface drags it, the right one offers its menu.
    connect(this, &Form::MouseDown, this, [this](int button, int, double x, double y) {
        if (button == 2)
            PopupMenu(mnuPop, x, y);
    });
    connect(this, &Form::MouseUp, this, [this] { m_dragging = false; });
    connect(this, &Form::Resize, this, &frmTask::layout);
    m_statusBarTop = card.host() ? card.host()->StatusBarTop() : -1;
    place(m_statusBarTop);
}

void frmTask::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!std::exchange(m_placed, true))
        place(m_statusBarTop);
}

// At the screen's right edge, its bottom on the top of the main window's status bar (the screen's
// bottom without a main window).
void frmTask::place(int statusBarTop)
{
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect screen = s->geometry();
    const int bottom = statusBarTop >= 0 ? statusBarTop : s->availableGeometry().bottom() + 1;
    move(screen.right() + 1 - frameGeometry().width(), bottom - frameGeometry().height());
}

void frmTask::mousePressEvent(QMouseEvent *e)
{
    // The window manager moves the card where it can; elsewhere the card follows the pointer.
    if (e->button() == Qt::LeftButton && (!windowHandle() || !windowHandle()->startSystemMove())) {
        m_dragging = true;
        m_dragOffset = e->globalPosition().toPoint() - pos();
    }
    Form::mousePressEvent(e);
}

void frmTask::mouseMoveEvent(QMouseEvent *e)
{
    if (m_dragging)
        move(e->globalPosition().toPoint() - m_dragOffset);
    Form::mouseMoveEvent(e);
}

void frmTask::layout()
{
    const double w = Width() - cmdClose->Width() - 90 - 60;
    if (w > 0)
        txtTask->setWidth(w);
    const double h = Height() - 105;
    if (h > 0)
        txtTask->setHeight(h);
    const double left = txtTask->Left() + txtTask->Width() + 45;
    cmdClose->setLeft(left);
    cmdBack->setLeft(left);
    cmdForward->setLeft(left);
}

frmTask *frmTask::current() { return g_card.data(); }

void frmTask::attachToCard()
{
    static bool attached = false;
    if (attached)
        return;
    attached = true;
    TaskCard &card = TaskCard::instance();
    QObject::connect(&card, &TaskCard::shown, [&card] {
        if (!g_card)
            g_card = new frmTask(card);
        g_card->Show();
        g_card->raise();
    });
}
