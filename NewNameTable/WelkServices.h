#pragma once
// What the display-name table asks of the common library: path rules, the projects root,
// the name-input window, FTP works and the relative-project links. NewNameTable reaches them
// only through this interface, so a program can hand in the common library's own services
// and tests can fake them.

#include <QList>
#include <QString>
#include <memory>

class WelkServices {
public:
    // The links of one folder: {name shown, linked project relative to the projects root}.
    struct Link {
        QString Name;
        QString Path;
    };
    struct FolderLinks {
        QString folder;       // full Windows path
        QList<Link> links;
    };

    virtual ~WelkServices() = default;

    // cQuenta path rules.
    virtual QString PathAndSlash(const QString &Path);
    virtual QString Dir_parent(QString &Path);
    virtual QString FileTitle(const QString &Path);
    virtual QString ReplNotAllowedSymb(QString &txt);
    // The file is a ".url" file of an FTP address.
    virtual bool isFTPCloseFold(const QString &FilePath);
    // The projects root; empty when unknown (no links are then looked after).
    virtual QString GetProjectsRoot();
    // The name-input window (box-layer dialog "frmInputFileName"); true on OK.
    virtual bool InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath);

    // Relative-project links of a folder and of every sub-folder below it.
    virtual QList<FolderLinks> ReadTreeLinks(const QString &folder);
    // Removes, in each linked project, the back links to these folders (which are gone).
    virtual void RemoveBackLinks(const QList<FolderLinks> &gone);

    // The services every new table starts with (replaceable by a program at start-up).
    static std::shared_ptr<WelkServices> standard();
    static void setStandard(std::shared_ptr<WelkServices> services);
};
