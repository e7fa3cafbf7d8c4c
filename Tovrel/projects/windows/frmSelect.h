#pragma once
// The choice dialog: a prompt, one option button per choice with the picture of its action,
// OK and "Отмена". Shared by the package runner and the disk-format command; shown through
// the box layer as the named dialog "frmSelect".

#include "Platform/Forms/Form.h"
#include "Platform/Forms/MultiLineText.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"

#include <QVariantMap>

namespace Pkg {

class frmSelect : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelect(QWidget *owner = nullptr);

    qint16 optNumber = 1;
    bool Cancel = false;

    // Builds the dialog: caption, prompt "prompt", "options" (texts), "pictures" (step picture
    // keys, drawn from pictures), "default" (1-based).
    void build(const QVariantMap &args, const QHash<QString, QPixmap> &pictures = {});
    // The answer as the box layer gives it: "Cancel" and "optNumber".
    QVariantMap answer() const;
    // Shows the dialog over the active window and answers: on top and modeless, waited for,
    // unless "Modal" is asked or a modal window is open. "images" (key to QImage) gives the
    // pictures of application steps.
    static QVariantMap ask(const QVariantMap &args);

    Forms::Label *lblTilte;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;
    Forms::OptionButton *opt(int i) const { return Controls<Forms::OptionButton>(QStringLiteral("opt"), i); }
    Forms::PictureBox *picture(int i) const { return Controls<Forms::PictureBox>(QStringLiteral("Picture1"), i); }
};

// The package properties dialog "frmPackageProp", a fixed dialog: title editable, file, folder
// and format shown, comments editable (several lines), the package picture; answers "OKFlag",
// "txtTitle", "txtComments".
class frmPackageProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmPackageProp(QWidget *owner = nullptr);
    void fill(const QVariantMap &args);
    QVariantMap answer() const;
    static QVariantMap ask(const QVariantMap &args);

    bool OKFlag = false;
    bool CancelFlag = false;
    Forms::TextBox *txtTitle;
    Forms::TextBox *txtFileName;
    Forms::TextBox *txtFolder;
    Forms::TextBox *txtVersion;
    Forms::MultiLineText *txtComments;
    Forms::PictureBox *Picture1;
    Forms::CommandButton *cmdOk;
    Forms::CommandButton *cmdCancel;
};

// Registers the named dialogs of the packages with the box layer (the shell calls it once).
void registerPackageDialogs();

} // namespace Pkg
