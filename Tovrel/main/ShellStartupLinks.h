#pragma once
// What the shell's dialogs and package windows need of the main window, answered over Form1:
// the dialogs' link (its panel variables, folder model and panels) and the packages' host (the
// view window's folder and panel 1, the folder browser).

#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/projects/PackageHost.h"

#include <QPointer>

class Form1;

namespace ShellStartup {

class FormShellLink : public Dialogs::ShellLink {
public:
    explicit FormShellLink(Form1 &form) : m_form(&form) {}
    // The variables are read from the main window on each call; a change the dialog makes is
    // handed back before the main window acts on it (Navigate, the folder model, the panels).
    Dialogs::ShellVars &vars() override;
    QString Dir1Root() override;
    void setDir1Root(const QString &root) override;
    QString Dir1Path() override;
    void setDir1Path(const QString &path) override;
    void Navigate(const QString &folder, const QString &mask, int panel, int workNumber) override;
    Forms::ListView *panel(int number) override;
    bool panelVisible(int number) override;
    void ListView1_KeyDown(int number, int keyCode, int shift) override;
    void ListView1_DblClick(int number) override;
    Forms::ImageList *ImageListFiltr() override;
    Forms::ImageList *kindImages() override;
    QWidget *mainWindow() override;
    bool themed() override;

private:
    void writeBack();
    QPointer<Form1> m_form;
    Dialogs::ShellVars m_vars;
    bool m_read = false;
};

class FormPackageHost : public Pkg::PackageHost {
public:
    explicit FormPackageHost(Form1 &form) : m_form(&form) {}
    bool mainWindowLoaded() override;
    QString viewFolder() override;
    bool viewPanelBusy() override;
    void showPackageItem(const QString &fileName, const QString &title, const QString &comments) override;
    void removePackageItem(const QString &fileName) override;
    QString browseFolder(const QString &start, const QString &caption, QWidget *owner) override;
    // The program registered for the document's type, else the desktop's default application's.
    QString findExecutable(const QString &document, const QString &folder) override;
    // A web or mail address opens as the shell opens addresses; programs start and are waited for.
    bool runStep(const QString &program, const QStringList &arguments, const QString &folder, int show,
                 const std::function<bool()> &stop) override;

private:
    QPointer<Form1> m_form;
};

} // namespace ShellStartup
