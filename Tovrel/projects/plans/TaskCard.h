#pragma once
// TaskCard: the state of the topmost task card (frmTask): the task on view, the launch target
// it walks through, and its writes into the open plan, which happen only while the card's
// folder is the view window's folder, EditTask is set and the plan window is loaded.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class PlanModel;
class PlanHost;

class TaskCard : public QObject {
    Q_OBJECT
public:
    // The one card of the shell.
    static TaskCard &instance();

    qint16 taskNumber = 0;
    qint16 prjType = 0;
    QString prjName;
    QString prjExt;
    QString Path;
    bool EditTask = false;

    QString text() const { return m_text; }
    // Sets the card's text as the program does (no write into the plan while EditTask is False).
    void setText(const QString &text);
    // The plan whose tags the card reads, the host and whether the plan window is loaded.
    void attach(std::shared_ptr<PlanModel> plan, PlanHost *host, std::function<bool()> planWindowLoaded);
    void detachHost() { m_host = nullptr; }
    PlanHost *host() const { return m_host; }

    void Show();      // loads (EditTask False) and activates (EditTask True)
    void Close();
    bool Visible() const { return m_visible; }

    void cmdBack_Click() { step(true); }
    void cmdForward_Click() { step(false); }
    // The user typed: txtTask_Change.
    void txtTask_Change(const QString &text);
    void mnuPopReady_Click();

signals:
    void textChanged(const QString &text);
    void shown();
    void closed();

private:
    void step(bool backwards);
    bool guard() const;
    bool rowValid(int row) const;

    std::shared_ptr<PlanModel> m_plan;
    PlanHost *m_host = nullptr;
    std::function<bool()> m_planLoaded;
    QString m_text;
    bool m_visible = false;
    bool m_loaded = false;
};
