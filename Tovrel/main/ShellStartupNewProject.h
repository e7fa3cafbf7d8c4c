#pragma once
// The new-project commands over the main window: the chooser's host (view folder, current
// project, re-listing a panel and selecting the new item, the main window's own commands).

#include "Tovrel/newproject/NewProjectHost.h"

#include <QPointer>

class Form1;

namespace ShellStartup {

class FormNewProjectHost : public NewProject::Host {
public:
    explicit FormNewProjectHost(Form1 &form) : m_form(&form) {}
    QString viewFolder() override;
    QString currentProject() override;
    QString panelFolder(int panel) override;
    void relist(int panel, const QString &folder, const QString &iconKey, const QString &text, NewProject::Listing how) override;
    void fitColumns() override;
    bool runKind(NewProject::Kind kind) override;
    void refreshCache() override;
    bool viewTakesNoProject() override;

private:
    void newOrganisation(const QString &project, bool inArchive);

    QPointer<Form1> m_form;
};

// Wires "Проекты ▸ Новый ▸ Выбрать ..." (Ctrl+N) to the chooser and "Добавить в кэш/ Удалить
// из кэша" (Alt+C) to the cache window.
void installNewProject(Form1 &form);

} // namespace ShellStartup
