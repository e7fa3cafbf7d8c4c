#pragma once
// The state of the step properties dialog (frmPackItemProp): one step of a package window's
// list shown in boxes and combos arranged for its kind, the previews of jump targets, and
// Apply with the branch upkeep of a question. The dialog window shows this state.

#include "Tovrel/projects/PackageEditor.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <array>

namespace Pkg {

class StepProperties : public QObject {
    Q_OBJECT
public:
    explicit StepProperties(PackageEditor *frmPar, QObject *parent = nullptr);

    PackageEditor *frmPar;
    int CurrentItemNumber = 1;
    bool IsNew = false;
    bool OKFlag = false;
    bool CancelFlag = false;

    // One of the three rows (row 1 txtApp, row 2 txtArg, row 3 txtWork) and its target display.
    struct Row {
        QString label;
        bool labelVisible = true;
        bool boxVisible = true;
        bool enabled = true;
        bool bold = false;
        bool wide = false;         // 4395 twips left-aligned, else 500 centred
        bool targetVisible = false;
        QString targetName;        // Lbl(i)
        QString targetKind;        // picture key shown in Picture3(i)
    };
    std::array<Row, 3> rows;

    // Texts of the boxes; set them through setText so the change reactions run.
    enum Box { Name, App, Arg, Work, IconFile, IconNumber, CommentsBox, ItemNumber };
    QString text(Box box) const { return m_text[box]; }
    void setText(Box box, const QString &value);

    QStringList cmbWindowItems;
    int cmbWindow = -1;
    QStringList cmbButtonsViewItems;
    int cmbButtonsView = -1;
    QStringList cmbButtonDefaultItems;
    int cmbButtonDefault = -1;
    void setCmbWindow(int index);
    void setCmbButtonsView(int index);
    void setCmbButtonDefault(int index);

    QString lblComments = QStringLiteral("Комментарии");
    QString lblIconFile = QStringLiteral("Файл с иконкой");
    QString frameCaption = QStringLiteral("Иконка");
    QString lblWindow = QStringLiteral("Окно");
    bool buttonsVisible = false;      // lblButtons, cmbButtonDefault, cmbButtonsView
    bool iconFileVisible = true;      // txtIconFile, lblIconNumber, txtIconNumber, UpDown1, cmdBrowse(2)
    bool windowVisible = true;        // lblWindow, cmbWindow
    bool browseVisible = true;        // cmdBrowse(0), cmdBrowse(1)
    QString picture1Key;              // a step picture of the window, or "" with picture1 below
    QImage picture1;                  // the icon of an application step
    QString picture2Key;              // the dialog kind's picture
    int upDownMax = 0;

    void Init();
    void CmbInit(const QString &kind);
    void cmbButtonDefaultInit(int buttonSet);
    void ShowIcon(int row);
    int FindSelectorbyNum(int selectNum, int n) const { return frmPar->list().FindSelectorbyNum(selectNum, n); }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdClose_Click();
    void cmdBrowse_Click(int index);

signals:
    void changed();
    void closeRequested();

private:
    QString currentKind() const;
    void textChanged(Box box);
    void cmbButtonsView_Click();
    void cmbButtonDefault_Click();
    void cmbWindow_Click();
    void showOwnIcon();
    void branchUpkeep(int i, int buttons);
    void applyError(int number, const QString &description);

    std::array<QString, 8> m_text;
};

} // namespace Pkg
