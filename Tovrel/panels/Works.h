#pragma once
// The works of a project: the hidden text file work.lst, one work per line.

#include <QList>
#include <QString>
#include <QStringList>

// One work: its folders with their template, the further folders of the right panel with
// their own template, and three display flags.
struct WorkEntry {
    QString Name;
    QStringList Paths;      // the main folders; Path() is the first
    QString Template;
    QStringList AddPaths;   // the additional-panel folders
    QString AddTemplate;
    bool ShowSubFolders = false;
    bool TemplateInSubFolders = false;
    bool Transparent = false;
    QString Path() const { return Paths.value(0); }
    bool operator==(const WorkEntry &) const = default;
};

// Works are numbered from 1 by the callers; the list holds them from index 0.
using WorkList = QList<WorkEntry>;
