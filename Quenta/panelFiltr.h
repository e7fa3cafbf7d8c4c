#pragma once
// The shell's per-panel filter record (one for each panel 1 to 4): what a listing shows.

#include <QString>

struct panelFiltr {
    bool ShowFolders = false;
    bool ShowWorks = false;
    bool ShowRelatives = false;
    bool ShowPlans = false;
    bool ShowPackages = false;
    bool ShowFiles = false;
    bool ShowHidden = false;
    bool UseTemplate = false;
    bool UseTemplateForSubfolders = false;
    QString Template;  // the panel's name template
    bool ShowMailPacks = false;
    bool ShowMailFolders = false;
    bool ShowUsers = false;
    bool ShowOrgs = false;
};
