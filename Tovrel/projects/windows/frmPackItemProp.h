#pragma once
// The step properties dialog window: shows StepProperties and forwards its controls' events.

#include "Tovrel/projects/StepProperties.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/MultiLineText.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/UpDown.h"

#include <QPointer>

namespace Pkg {

class frmPackage;

class frmPackItemProp : public Forms::Form {
    Q_OBJECT
public:
    frmPackItemProp(PackageEditor *frmPar, QWidget *owner = nullptr);

    StepProperties &props() { return m_props; }

    // The named dialog "frmPackItemProp": the step properties of the package window "window"
    // (a frmPackage) from step "step", "IsNew" for a step just added; edits the window's list.
    static QVariantMap ask(const QVariantMap &arguments);

    Forms::TextBox *txtName, *txtApp, *txtArg, *txtWork, *txtIconFile, *txtIconNumber, *txtItemNumber;
    Forms::MultiLineText *txtComments;
    Forms::Label *lblName, *lblApp, *lblArg, *lblWork, *lblIconFile, *lblIconNumber, *lblButtons, *lblWindow,
        *lblComments, *lblItemNumber;
    Forms::Frame *Frame1;
    Forms::PictureBox *Picture1, *Picture2;
    Forms::UpDown *UpDown1;
    Forms::ComboBox *cmbButtonDefault, *cmbButtonsView, *cmbWindow;
    Forms::CommandButton *cmdOK, *cmdCancel, *cmdClose, *cmdPrev, *cmdNext, *cmdHelp;
    Forms::Label *Lbl(int i) const { return Controls<Forms::Label>(QStringLiteral("Lbl"), i); }
    Forms::PictureBox *Picture3(int i) const { return Controls<Forms::PictureBox>(QStringLiteral("Picture3"), i); }
    Forms::CommandButton *cmdBrowse(int i) const { return Controls<Forms::CommandButton>(QStringLiteral("cmdBrowse"), i); }

private:
    void refresh();
    // The picture the package window shows for a step kind or program key; none when it holds none.
    Forms::Picture stepImage(const QString &key) const;

    StepProperties m_props;
    bool m_showing = false;
    // The package window that opened the dialog (its step pictures), when it is one.
    QPointer<frmPackage> m_window;
};

} // namespace Pkg
