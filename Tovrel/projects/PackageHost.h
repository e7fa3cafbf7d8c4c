#pragma once
// What the packages need of the shell around them: the main window's state, its view panel
// and folder, and the shell's dialogs. The shell installs its own host; until then (and in
// tests) the default host answers as a shell whose main window is loaded and shows no folder.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Pkg {

// A shortcut as the shell's reader gives it.
struct ShortcutInfo {
    QString target;
    QString workingFolder;
    QString arguments;
    QString iconFile;
    int iconIndex = 0;
    int showCommand = 1;
    QString description;
};

// The name dialog: offered texts in, the user's texts out.
struct NameRequest {
    QString name;
    QString comments;
    QString caption;
    QString nameLabel;
    QString pictureKey;
};

class PackageHost {
public:
    virtual ~PackageHost() = default;
    // The main window "Form1" is loaded (runs wait for programs only while it is).
    virtual bool mainWindowLoaded() { return true; }
    // The view window's folder (Windows path); "" when none.
    virtual QString viewFolder() { return {}; }
    // The main window's Par_dir is set: the view panel is left alone.
    virtual bool viewPanelBusy() { return false; }
    // View panel 1: the package item with this tag retitled, or added and selected.
    virtual void showPackageItem(const QString &fileName, const QString &title, const QString &comments) {}
    // View panel 1: the package item with this tag removed, the panel's selection re-selected.
    virtual void removePackageItem(const QString &fileName) {}
    // The folder chooser frmBrowse; "" when cancelled.
    virtual QString browseFolder(const QString &start, const QString &caption, QWidget *owner);
    // InputNameAndComments: 1 OK, 255 Cancel (texts emptied), 0 closed otherwise (texts
    // unchanged), -1 no window answered (texts emptied).
    virtual int inputNameAndComments(NameRequest &request, QWidget *owner);
    // ReadShortcut: false when the shortcut cannot be read.
    virtual bool readShortcut(const QString &file, ShortcutInfo &info);
    // FindExecutable: the program registered to open a document, "" when none (the default
    // reads the document type's open command from the registry).
    virtual QString findExecutable(const QString &document, const QString &folder);
    // The user's Programs folder, where the application picker starts.
    virtual QString programsFolder();
    // A step that starts a program (arguments already split, documents as native paths): the
    // default starts it and waits until it ends or stop() answers true. False when nothing started.
    virtual bool runStep(const QString &program, const QStringList &arguments, const QString &folder, int show,
                         const std::function<bool()> &stop);
};

// The installed host (the default one unless the shell installed its own; not owned).
PackageHost &packageHost();
void setPackageHost(PackageHost *host);
bool packageHostInstalled();

} // namespace Pkg
