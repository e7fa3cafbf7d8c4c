#pragma once
// "История перемещений": the navigation history of one panel, oldest step first, the current
// step selected; choosing a row takes the panel to that step.

#include "Platform/Forms/Form.h"

class ShellPanels;

namespace Forms {
class CommandButton;
class ListView;
} // namespace Forms

class frmHistory : public Forms::Form {
    Q_OBJECT
public:
    frmHistory(ShellPanels &panels, int pIndex, QWidget *owner = nullptr);

    int pIndex = 1;
    void List_Refresh();
    // "Открыть выделенный каталог" (and a double click).
    void cmdGo_Click();

    Forms::ListView *ListView1;
    Forms::CommandButton *cmdGo;
    Forms::CommandButton *cmdRefresh;
    Forms::CommandButton *cmdExit;

private:
    void onResize();
    ShellPanels &m_panels;
};
