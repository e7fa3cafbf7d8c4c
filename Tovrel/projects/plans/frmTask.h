#pragma once
// frmTask: the topmost task card window over TaskCard: the task's text, close, previous and
// next task of the same target, and the context menu "Пометить как выполненное". It has no
// owner; the launch of a task shows it.

#include "Platform/Forms/MultiLineText.h"
#include "Tovrel/projects/plans/TaskCard.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"

class frmTask : public Forms::Form {
    Q_OBJECT
public:
    explicit frmTask(TaskCard &card);

    // Makes the card's window follow TaskCard::instance() (the shell calls it once).
    static void attachToCard();
    // The card's window while it is loaded.
    static frmTask *current();

    Forms::MultiLineText *txtTask;
    Forms::CommandButton *cmdClose, *cmdForward, *cmdBack;
    Forms::Menu *mnuPop, *mnuPopReady;

    void layout();
    // Places the card at the screen's right edge with its bottom at statusBarTop (global y; -1: the
    // bottom of the screen's free area).
    void place(int statusBarTop);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // The first showing places the card again, its border now known.
    void showEvent(QShowEvent *e) override;

private:
    TaskCard &m_card;
    bool m_filling = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    int m_statusBarTop = -1;
    bool m_placed = false;
};
