#pragma once
// The main window of the file operation tests for the menu and rename tests: the panels in
// table view, rows put in as the listing gives them, the context menu closed as soon as it
// opens (its prepared states stay readable), and the process layer's recording runner.

#include "Platform/Process/Process.h"
#include "Tovrel/panels/tests/FileOpFixture.h"

#include <memory>

class MenuFixture : public FileOpFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A row as the listing gives it, not selected: text, kind, type column, display-name
    // record (0 none).
    Forms::ListItem *row(int n, const QString &text, const QString &kind, const QString &type = {}, int record = 0);
    // A point (list-view twips) on the row's label; one below the last row.
    void pointOn(int n, Forms::ListItem *item, double &x, double &y);
    void pointBelowRows(int n, double &x, double &y);
    // A right click (press and release) at the point; the menu that opens is closed at once.
    // Returns whether a menu opened.
    bool rightClick(int n, double x, double y, int shift = 0);
    // Whether PopMenu2's item with that key is shown.
    bool shown(const char *key) const;

    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previousRunner;
};
