#pragma once
// Folders and panel defaults of Tovrel.ini, section Path. Every read reads the file, every write
// writes it at once. Panel numbers: 1 the view window, 4 the right panel; others give "".

#include <QString>

class cPath {
public:
    QString ProjectsRoot() const;
    void setProjectsRoot(const QString &value);
    QString ArchiveProjectsRoot() const;
    void setArchiveProjectsRoot(const QString &value);
    // Folder last shown in the panel (Path1 for 1, defaulting to CurrentProject; Work for 4).
    QString iPath(qint32 panel) const;
    // File-name pattern of the panel ("*.*" by default).
    QString Templates(qint32 panel) const;
    // Root folder of the panel.
    QString Roots(qint32 panel) const;
    QString Applications() const;
    void setApplications(const QString &value);
    // Folder of the current project, defaulting to the projects root.
    QString CurrentProject() const;
};
