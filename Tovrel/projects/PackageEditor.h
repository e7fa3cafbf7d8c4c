#pragma once
// The state and commands of a package window (frmPackage): the package on view and its step
// list, the run flags and the runner, the package menu of the folder, adding, deleting and
// moving steps, the column captions. The window shows this state and forwards its events
// here; everything that asks the user goes through the box layer or the package host.

#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/PackageList.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QStringList>

namespace Pkg {

class PackageEditor : public QObject {
    Q_OBJECT
public:
    explicit PackageEditor(QObject *parent = nullptr);

    // Package fields and run flags, as the openers set them.
    QString folderPath;
    QString FName;
    QString PackTitle;
    QString Comments;
    quint8 v1 = 1, v2 = 0, v3 = 0, v4 = 0;
    bool AutoStartFlag = false;
    qint16 stNumber = 0;
    bool AutoCloseFlag = false;
    bool HideFlag = false;
    bool rFlag = false;
    bool UnloadFlag = false;

    // The package menu: file names and captions in menu order, the checked item (1-based, 0 none).
    QStringList FileNames;
    QStringList menuCaptions;
    int menuChecked = 0;
    bool openMenuVisible = false;
    int upDownValue = 1;
    int upDownMax = 10;

    PackageList &list() { return m_list; }
    const PackageList &list() const { return m_list; }
    // Pictures of application steps by key (the built-in pictures are the window's).
    const QMap<QString, QImage> &appIcons() const { return m_appIcons; }
    QString caption() const { return m_caption; }
    bool editFlag() const { return m_editFlag; }
    bool running() const { return m_runDepth > 0; }
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    QStringList columnCaptions() const { return m_captions; }
    bool addSelectorEnabled() const { return m_addSelector; }
    QString numberLabel() const { return PackageNumberPart(FName); }
    PackageFile::Status lastReadStatus() const { return m_lastRead; }

    // --- Package file -------------------------------------------------------------------
    // Loads a package file; a damaged file keeps what was read before the damage and says so.
    PackageFile::Status ReadPackage(const QString &path);
    // Writes the step list to the file; false (with a box) when it could not be written.
    bool SavePackage(const QString &path);
    // The save command.
    void cmdSave_Click();
    void ClearListview();
    void ReadBat(const QString &path);
    QString packagePath() const;

    // --- Runner -------------------------------------------------------------------------
    void cmdExe_Click();
    void cmdStop_Click();
    void Prepare();
    // Parses a package command line into the file path and the run flags.
    void cmdAnalyse(const QString &commandLine, QString &filePath);
    // Activation: false when the window must unload (a package without a file name).
    bool Form_Activate();
    // The close request; true when it is cancelled and the window is hidden instead.
    bool Form_QueryUnload(bool fromUser);

    // --- Package menu and folder --------------------------------------------------------
    void PackMenu();
    void mnuNew_Click();
    void mnuOpenPackage_Click(int index);
    // The up-down after it changed its value (up: the value went up).
    void UpDown1_Change(bool up);
    void mnuFolder_Click();
    void mnuProp_Click();
    void mnuHelp_Click();
    void mnuExit_Click();
    void setComments(const QString &text);

    // --- Steps --------------------------------------------------------------------------
    void cmdAdd_Click(int index);
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void selectStep(int position);
    void ListView1_ItemClick(int position);
    void RefreshColumnCaptions();
    // The in-place editor's write into the selected row (column 1 the name, 2 to 8 values).
    void setCell(int column, const QString &text);
    // ShowItemProp: asks the window to show the step properties dialog.
    void ShowItemProp(bool isNew);
    void mnuEditProp_Click() { ShowItemProp(false); }

    // The application picture key of a step read from a file, and the picture of it.
    void giveApplicationIcon(PackageStep &step);
    void addAppIcon(const QString &key, const QImage &image);

signals:
    void listChanged();
    void captionChanged();
    void headersChanged();
    void editModeChanged(bool editing);
    void menuChanged();
    void commentsChanged();
    void focusListRequested();
    void hideRequested();
    void minimiseRequested();
    void pointerChanged(int mousePointer);
    void stepPropertiesRequested(bool isNew);
    // The first column is to be fitted to its longest text.
    void fitColumnRequested();

private:
    enum StepOutcome { Next, EndRun, Failed };
    void run();
    StepOutcome runStep(int &j);
    StepOutcome jumpTo(double t, int &j);
    void setCaption(const QString &caption);
    void applyEditMode();
    void focusList() { emit focusListRequested(); }
    void hideWindow();
    void insertStep(int position, const PackageStep &step);
    int insertionPosition() const;
    void closingRefresh();
    void addApplication();
    // The other add buttons, each inserting its kind of step at p (a selector after the selected
    // row's dialog).
    void addQuestion(int p);
    void addGotoOrPause(bool jump, int p);
    void addExitOrNop(bool exit, int p);
    void addChoiceDialog(int p);
    void addSelector();
    void addBackupOfDamaged(const QString &path);
    bool isProtected(const QString &path) const;

    PackageList m_list;
    QMap<QString, QImage> m_appIcons;
    QString m_caption = QStringLiteral("Пакет");
    QStringList m_captions;
    bool m_addSelector = false;
    bool m_editFlag = true;
    bool m_hidden = false;
    int m_runDepth = 0;
    PackageFile::Status m_lastRead = PackageFile::Ok;
    QString m_damagedPath;
    QString m_protectedPath;   // a file that could not be read as a package: never written over
};

// The parent folder of a Windows path (a drive root keeps its backslash).
QString parentFolder(const QString &path);
// The file name of a Windows path.
QString fileTitle(const QString &path);
// A program to be started as a step: an ".exe" by its name, or a program file of the system (a
// binary or a script, which has no extension of its own).
bool isProgramPath(const QString &path);

} // namespace Pkg
