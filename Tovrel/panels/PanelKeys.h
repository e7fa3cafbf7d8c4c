#pragma once
// The panels' keyboard commands: what a key in a panel works out once before the command it
// runs (the context), and the table that picks the command.

#include <QString>

// The facts of one call of the panels' key handler, handed to the command the key runs. Built
// again on every call; nothing of it is kept.
struct KeyCommandContext {
    int index = 0;           // the active panel, 1..4
    int altNumber = 0;       // folder number of the selected row: 0 the panel's own folder, n >= 1
                             // item n of the panel's alternative folders
    QString itemKind;        // the selected row's icon key
    int targetPanel = 0;     // the panel that receives copies and moves (F5, F6)
    int altTargetPanel = 0;  // the panel Alt+F5 copies into
    QString sourceFolder;    // the active panel's folder
    QString targetFolder;    // the target panel's folder; empty where the other panel gives none
};
