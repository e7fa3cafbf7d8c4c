#pragma once
// The row readers of the panels' window sources live with the panels' logic.
#include "Tovrel/panels/PanelRows.h"
