#include "Tovrel/main/panels/ShellPanels.h"

// Item painting of the panels.

#include "Mirvane/Mirvane.h"
#include "Platform/Forms/ListView.h"

void ShellPanels::connectPainting()
{
    // Every panel is drawn item by item by the shell's painter: the view window and the
    // application cache in the main window, the right panel in Frame2, Quick Launch in Frame1.
    // A list view that is destroyed leaves the painter's registry by itself.
    Mirvane mirvane;
    for (int p : {1, 3, 4, 2})
        if (Forms::ListView *lv = list(p))
            mirvane.AddListview(lv);
}
