#pragma once
// A main window built offscreen with the right panel shown, and panel rows put in by hand, so
// the operations between panels are checked on what they do themselves.

#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Forms {
class ListItem;
}

class FileOpFixture : public testing::Test {
public:
    // Windows and native paths of a name under the test's home.
    static QString win(const QString &relative);
    static QString native(const QString &relative);
    // The display name that the folder's Newname.dat gives an on-disk name ("" for none).
    static QString displayName(const QString &folder, const QString &winName, const QString &winExtension);

protected:
    void SetUp() override;
    void TearDown() override;

    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }

    // Panel 1 or 4 shows the folder (relative to the home) with its alternative folders; the
    // panel's display-name table is read from their Newname.dat files.
    void place(int n, const QString &folder, const QStringList &alt = {});
    // A row as the listing gives it: the display name, kind, type, alternative-folder number,
    // table index (the record of the panel's table whose on-disk name it shows; 0 none).
    Forms::ListItem *row(int n, const QString &text, const QString &kind, const QString &type = {}, int alt = 0,
                         int tableIndex = 0, bool selected = true);
    // The texts of a panel's rows, sorted.
    QStringList texts(int n);
    Forms::ListItem *find(int n, const QString &text);
    // The index of the table record of the panel for that on-disk name (0 none).
    int recordOf(int n, const QString &winName, const QString &winExtension);

    // Whether SetUp installs the program's start-up (the sources a panel shows, the browser).
    bool m_installStartUp = false;
    std::unique_ptr<Form1> m_form;
};
