#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/main/Form1.h"
#include "../main/panels/ShellPanels.h"
#include "Tovrel/mainframe/Frame.h"
