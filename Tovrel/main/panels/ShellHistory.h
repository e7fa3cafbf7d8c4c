#pragma once
// The navigation history of panels 1 and 4 as the panels use it: each finished listing is
// recorded as a step, Back and Forward move the panel's current step and list its place again.
// The steps themselves live in the shell's state (NavigationHistory, sized by the settings).

#include "Tovrel/services/ShellHelpers.h"

#include <QString>

class NavigationHistory;
class ShellPanels;

class ShellHistory {
public:
    explicit ShellHistory(ShellPanels &panels);

    // Records the step of a finished listing (work is 1-based, 0 none).
    void HistoryRecord(int panel, const QString &path, const QString &tmpl, int work,
                       const ShellHelpers::PathCollection &altFolders);
    // Empties the steps of panel index from start on.
    void History_clear(int start, int index);
    // Lists the current step of panel 1 or 4 again, leaving an FTP site or archive first.
    void ExecuteHistory(int index);
    // Back and Forward in a panel's history (0: the active panel); each does nothing at its end.
    void GoBack(int panel = 0);
    void GoForward(int panel = 0);
    bool CanGoBack(int panel) const;
    bool CanGoForward(int panel) const;

private:
    void moveStep(int panel, int by);

    ShellPanels &m_panels;
    NavigationHistory &m_steps;
};
