#pragma once
// A main window loaded offscreen from a settings file whose projects root holds real projects,
// for the history, the activation of place rows and the drive menus.

#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/main/panels/ShellPanels.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Forms {
class ListItem;
}

class HistoryFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Tovrel.ini (the projects root, the current project and `extra` lines) and loads
    // the window.
    void load(const QString &currentProject, const QString &extra = {});
    ShellPanels &panels() { return m_form->panels(); }
    ShellState &state() { return m_form->state(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }

    // The Windows path of a folder under the projects root ("" is the root itself).
    QString project(const QString &relative) const;
    // The texts of a panel's rows in their order.
    QStringList texts(int n);
    // Double-clicks the row with that text where it is drawn; false when the panel shows no
    // such row.
    bool activate(int n, const QString &text);

    QString m_app;
    QString m_projects;
    // Whether load installs the program's start-up (the browser window, the areas' hosts).
    ShellWindowFixture::Install m_install = ShellWindowFixture::Install::BeforeLoad;
    std::unique_ptr<Form1> m_form;
};
