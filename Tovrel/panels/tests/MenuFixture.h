#pragma once
// A main window built offscreen for the menu and rename tests: panel folders under the test's
// home, rows put in as the listing gives them, the context menu closed as soon as it opens
// (its prepared states stay readable), and the process layer's recording runner.

#include "Platform/Process/Process.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/ShellPanels.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Forms {
class ListItem;
}

class MenuFixture : public testing::Test {
public:
    static QString win(const QString &relative);
    static QString native(const QString &relative);

protected:
    void SetUp() override;
    void TearDown() override;

    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }

    // Panel n shows the folder (relative to the home); its display-name table is read from the
    // folder's Newname.dat.
    void place(int n, const QString &folder);
    // A row as the listing gives it: text, kind, type column, display-name record (0 none).
    Forms::ListItem *row(int n, const QString &text, const QString &kind, const QString &type = {}, int record = 0);
    // A point (list-view twips) on the row's label; one below the last row.
    void pointOn(int n, Forms::ListItem *item, double &x, double &y);
    void pointBelowRows(int n, double &x, double &y);
    // A right click (press and release) at the point; the menu that opens is closed at once.
    // Returns whether a menu opened.
    bool rightClick(int n, double x, double y, int shift = 0);
    // Whether PopMenu2's item with that key is shown.
    bool shown(const char *key) const;

    std::unique_ptr<Form1> m_form;
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previousRunner;
};
