#pragma once
// Stored project paths: "<root folder name>\<path below the root>" with InsArcPrj naming the
// tree (False: projects root, True: archive of finished projects). Converts them to folders
// and between the two trees. The roots come from a provider that the common library's
// wiring installs (cQuenta.GetProjectsRoot / GetArchiveProjectsRoot); without one they are "".
// AppPath is one value for the whole mail library.

#include <QString>
#include <functional>

class cArcPrj {
public:
    using RootProvider = std::function<QString(const QString &appPath, bool InsArcPrj)>;
    // Process-wide.
    static void setRootProvider(RootProvider provider);

    static QString GetPrjRelPath(const QString &dbPath);
    static QString GetRootFolderName(bool InsArcPrj);
    static QString GetRootPath(bool InsArcPrj);
    static QString GetAbsPrjPath(const QString &dbPath, bool InsArcPrj);
    static QString ConvertPath(const QString &rProject, bool InsArcPrj);

    static void setAppPath(const QString &path);
    static QString AppPath();
};
