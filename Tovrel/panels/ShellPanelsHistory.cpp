/*
 * These members have no effect when called: the void ones return at once, IsNavigateNeeded answers
 * false for every pair of views, and GetPrivatePath gives an empty string.
 */
#include "Tovrel/panels/ShellPanels.h"

// The navigation history, project-bound commands, re-listing and the drive menus.

void ShellPanels::HistoryRecord(int, const QString &, const QString &, int, const ShellHelpers::PathCollection &) {}
void ShellPanels::History_clear(int, int) {}
void ShellPanels::ExecuteHistory(int) {}
void ShellPanels::SelectNavigate(int) {}
bool ShellPanels::IsNavigateNeeded(int, int) const { return false; }
QString ShellPanels::GetPrivatePath() const { return {}; }
void ShellPanels::CorrectMnNew() {}
void ShellPanels::EnableItems() {}
void ShellPanels::EnableTbBUttons() {}
void ShellPanels::DiskLst() {}
void ShellPanels::prepNavigate(int, const QString &) {}
void ShellPanels::ListView1_DblClick(int) {}
