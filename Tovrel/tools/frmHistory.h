#pragma once
// "История перемещений": the navigation history of one panel, oldest step first, the current
// step selected; choosing a row takes the panel to that step.

#include "Platform/Forms/Form.h"

class PanelCommandHost;

namespace Forms {
class CommandButton;
class ImageList;
class ListView;
} // namespace Forms

class frmHistory : public Forms::Form {
    Q_OBJECT
public:
    // host: the main window and its panels, whose history the window shows.
    frmHistory(PanelCommandHost &host, int pIndex, QWidget *owner = nullptr);

    int pIndex = 1;
    void List_Refresh();
    // "Открыть выделенный каталог" (and a double click).
    void cmdGo_Click();
    // "Справка" (and F1): the help page of the window.
    void cmdHelp_Click();

    Forms::ListView *ListView1;
    Forms::CommandButton *cmdGo;
    Forms::CommandButton *cmdRefresh;
    Forms::CommandButton *cmdHelp;
    Forms::CommandButton *cmdExit;
    // The rows' pictures: "CloseFold" a folder step, "Work" a work step.
    Forms::ImageList *ImageList1;

private:
    void onResize();
    PanelCommandHost &m_host;
};
