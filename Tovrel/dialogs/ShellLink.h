#pragma once
// What the dialogs need of the shell's main window (Form1): its panel variables, its folder
// model, its four panels and the handlers they run. The shell implements this over Form1 and
// hands it to the dialogs with setShellLink(); tests put a fake in its place.

#include "Quenta/panelFiltr.h"

#include <QString>

class QWidget;

namespace Forms {
class ImageList;
class ListView;
} // namespace Forms

namespace Dialogs {

// The panel variables of the main window, by their names there.
struct ShellVars {
    QString Path1, Path4;
    QString Par_dir, Par_dir4;
    QString Root_dir, Root_dir4;
    QString Template = QStringLiteral("*.*"), Template4 = QStringLiteral("*.*");
    QString WN = QStringLiteral("-1"), WN4 = QStringLiteral("-1");
    int Ind_listview = 1;
    QString prj, ArcPrj;
    bool Frame2Visible = true;
    QString Frame2Caption;
    panelFiltr filters[4];  // panelFiltr(1) to (4) at 0 to 3
};

class ShellLink {
public:
    virtual ~ShellLink() = default;
    virtual ShellVars &vars() = 0;
    // Form1.Dir1: the view window's folder model. A new Path runs Form1.Dir1_Change.
    virtual QString Dir1Root() = 0;
    virtual void setDir1Root(const QString &root) = 0;
    virtual QString Dir1Path() = 0;
    virtual void setDir1Path(const QString &path) = 0;
    // Form1.Navigate(folder, mask, panel, work number 1-based or 0, "", no collection).
    virtual void Navigate(const QString &folder, const QString &mask, int panel, int workNumber) = 0;
    // Form1.ListView1(panel), 1 to 4.
    virtual Forms::ListView *panel(int number) = 0;
    virtual bool panelVisible(int number) = 0;
    // Form1.ListView1_KeyDown(panel, key, shift) and Form1.ListView1_DblClick(panel).
    virtual void ListView1_KeyDown(int number, int keyCode, int shift) = 0;
    virtual void ListView1_DblClick(int number) = 0;
    // Form1.ImageListFiltr: the pictures of the filter buttons (null: none).
    virtual Forms::ImageList *ImageListFiltr() = 0;
    // The panels' small pictures of the kinds of objects ("CloseFold", "Work", "Any_File", ...);
    // null: none.
    virtual Forms::ImageList *kindImages() { return nullptr; }
    // The main window, owner of the modal dialogs (may be null).
    virtual QWidget *mainWindow() = 0;
    // The program's themed flag: controls are handed to the themed drawing only when it is set.
    virtual bool themed() { return false; }
};

// The link in force; a plain record with no panels until the shell sets its own.
ShellLink &shell();
void setShellLink(ShellLink *link);
// Whether a link other than the plain record is in force.
bool shellLinkInstalled();

} // namespace Dialogs
