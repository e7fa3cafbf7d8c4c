/*
 * Holds one task of the open plan on a card and writes the user's changes back into it. Each write
 * sets the tag and the grid's text together, and typing reaches the plan only when guard() finds
 * the folder, EditTask and the plan window in agreement. step() moves the card to the next undone
 * task of the same launch target, using SubPrj::FindProjectTask.
 */
#include "Tovrel/projects/plans/TaskCard.h"

#include "Tovrel/projects/plans/PlanHost.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "Tovrel/projects/plans/SubPrj.h"

TaskCard &TaskCard::instance()
{
    static TaskCard *card = new TaskCard;
    return *card;
}

void TaskCard::attach(std::shared_ptr<PlanModel> plan, PlanHost *host, std::function<bool()> planWindowLoaded)
{
    m_plan = std::move(plan);
    m_host = host;
    m_planLoaded = std::move(planWindowLoaded);
}

void TaskCard::setText(const QString &text)
{
    m_text = text;
    emit textChanged(text);
    txtTask_Change(text);
}

void TaskCard::Show()
{
    // The first Show after a Close emits shown with EditTask still False, so text set by its
    // listeners does not reach the plan.
    if (!m_loaded) {
        m_loaded = true;
        EditTask = false;
    }
    m_visible = true;
    emit shown();
    EditTask = true;  // activation
}

void TaskCard::Close()
{
    m_visible = false;
    m_loaded = false;
    emit closed();
}

bool TaskCard::rowValid(int row) const
{
    // Row 0 holds the headings, and a row must exist both in the grid and among the tags.
    return m_plan && row >= 1 && row < m_plan->grid().Rows() && row < m_plan->tagRows();
}

bool TaskCard::guard() const
{
    return m_host && m_plan && Path == m_host->Dir1Path() && EditTask && m_planLoaded && m_planLoaded();
}

void TaskCard::txtTask_Change(const QString &text)
{
    m_text = text;
    if (!guard() || !rowValid(taskNumber))
        return;
    m_plan->setTag(Plan::colName, taskNumber, text);
    m_plan->grid().setTextMatrix(taskNumber, Plan::colName, text);
}

void TaskCard::mnuPopReady_Click()
{
    if (!guard() || !rowValid(taskNumber))
        return;
    m_plan->setTag(Plan::colState, taskNumber, 2);
    m_plan->grid().setTextMatrix(taskNumber, Plan::colState, Plan::kDoneMark);
}

void TaskCard::step(bool backwards)
{
    if (!m_host || !m_plan || Path != m_host->Dir1Path())
        return;
    const qint16 r = SubPrj::FindProjectTask(*m_plan, qint16(taskNumber + (backwards ? -1 : 1)), prjName, prjExt,
                                             prjType, backwards, true);
    if (r == -1)
        return;
    // taskNumber still names the old row here; with EditTask left True, setText would write the
    // new task's name over the old one.
    EditTask = false;
    setText(m_plan->tag(Plan::colName, r).toString());
    if (m_planLoaded && m_planLoaded() && rowValid(taskNumber)
        && Plan::tagNumber(m_plan->tag(Plan::colState, taskNumber)) != 2) {
        m_plan->setTag(Plan::colState, taskNumber, 0);
        m_plan->grid().setTextMatrix(taskNumber, Plan::colState, Plan::kWaiting);
        m_plan->grid().setRow(r);
    }
    taskNumber = r;
    EditTask = true;
}
