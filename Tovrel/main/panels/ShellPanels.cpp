/*
 * Ties the panels' controller to the main window and gives the other areas look-ups of its state,
 * list views and status-bar fields, with nullptr for a list or field that cannot be had.
 */
#include "Tovrel/main/panels/ShellPanels.h"

#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellClipboard.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/StatusBar.h"

// The form is the QObject parent and so deletes this object. The helpers get *this while it is
// still being built; m_form is declared before them, so it is already bound.
ShellPanels::ShellPanels(Form1 &form)
    : QObject(&form), m_form(form), m_history(std::make_unique<ShellHistory>(*this)),
      m_fileOps(std::make_unique<ShellFileOps>(*this)), m_clipboard(std::make_unique<ShellClipboard>(*this))
{
    setUpViews();
    buildFilterToolbar();
    connectHistory();
    connectQuickSearch();
    connectFolderView();
    connectPainting();
    connectActivation();
    connectMenus();
    connectHoverDrag();
    connectKeys();
    connectCopy();
    connectMove();
    connectDelete();
    connectProps();
    connectClipboard();
}

// Defined here because unique_ptr needs the complete helper classes to delete them, and the header
// only forward-declares them.
ShellPanels::~ShellPanels() = default;

ShellState &ShellPanels::state() const
{
    return m_form.state();
}

Forms::ListView *ShellPanels::list(int panel) const
{
    // Panel 0 or 5 gives nullptr.
    return panel >= 1 && panel <= 4 ? m_form.ListView1(panel) : nullptr;
}

Forms::Panel *ShellPanels::StatusPanel(const QString &key) const
{
    Forms::StatusBar *bar = m_form.StatusBar1();
    if (!bar)
        return nullptr;
    try {
        return bar->Panels().Item(key);
    } catch (const Vb::VbError &) {
        return nullptr;  // a status bar without that panel
    }
}

void ShellPanels::SetStatusText(const QString &key, const QString &text) const
{
    // Without the bar or the key the text is silently dropped.
    if (Forms::Panel *p = StatusPanel(key))
        p->setText(text);
}
