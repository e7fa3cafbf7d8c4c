#pragma once
// What the display-name table asks of the common library: path rules, the projects root,
// the name-input window, FTP works and the relative-project links. The members forward to
// cQuenta and Relatives; NewNameTable reaches them only through here, so a caller (or a test)
// can put other answers in their place.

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
    // The projects root; links are looked after only for folders under it.
    virtual QString GetProjectsRoot();
    // The name-input window (cQuenta.InputFileName); true on OK.
    virtual bool InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath);

    // Relative-project links of a folder and of every sub-folder below it.
    virtual QList<FolderLinks> ReadTreeLinks(const QString &folder);
    // Removes, in each linked project, the back links to these folders (which are gone).
    virtual void RemoveBackLinks(const QList<FolderLinks> &gone);

    // The services every new table starts with (replaceable by a program at start-up).
    static std::shared_ptr<WelkServices> standard();
    static void setStandard(std::shared_ptr<WelkServices> services);
};
