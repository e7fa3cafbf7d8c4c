/*
 * The constructor runs the panels' setup steps in a fixed order, the state comes from the main
 * form, and list returns null for a number outside 1..4.
 */
#include "Tovrel/panels/ShellPanels.h"

#include "Tovrel/main/Form1.h"

ShellPanels::ShellPanels(Form1 &form) : QObject(&form), m_form(form)
{
    setUpViews();
    buildFilterToolbar();
    connectHistory();
    connectFileOp();
    connectQuickSearch();
    connectFolderView();
}

ShellPanels::~ShellPanels() = default;

ShellState &ShellPanels::state() const
{
    return m_form.state();
}

Forms::ListView *ShellPanels::list(int panel) const
{
    return panel >= 1 && panel <= 4 ? m_form.ListView1(panel) : nullptr;
}
