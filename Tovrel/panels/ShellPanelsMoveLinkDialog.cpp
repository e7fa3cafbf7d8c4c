// The window that asks F11 for a shortcut's name and comment, whether folders become shell
// links or works, and whether the later shortcuts are named without asking.

#include "Tovrel/panels/ShellPanelsMoveLinkDialog.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"

namespace {

// The window only collects input: both buttons set CancelFlag and hide it, and the registered
// function reads the answers from the controls after the modal Show returns.
class frmCreateLnkMode : public Forms::Form {
public:
    frmCreateLnkMode() : Forms::Form(QStringLiteral("frmCreateLnkMode"))
    {
        setCaption(QStringLiteral("Ввод имени ярлыка"));
        setWidth(6000);
        setHeight(4200);
        lblPrompt1 = new Forms::Label(this, QStringLiteral("lblPrompt1"));
        lblPrompt1->setCaption(QStringLiteral("Введите имя ярлыка"));
        lblPrompt1->Move(120, 120, 4300, 270);
        Text1 = new Forms::TextBox(this, QStringLiteral("Text1"));
        Text1->Move(120, 420, 4300, 345);
        txtComments = new Forms::TextBox(this, QStringLiteral("txtComments"));
        txtComments->Move(120, 900, 4300, 345);
        auto *links = new Forms::Frame(this, QStringLiteral("fraLinks"));
        links->setCaption(QStringLiteral("Создавать ссылки на папки как:"));
        links->Move(120, 1380, 5700, 1095);
        optLnk = new Forms::OptionButton(links, QStringLiteral("optLnk"));
        optLnk->setCaption(QStringLiteral("Ярлыки в формате Microsoft Windows"));
        optLnk->Move(120, 300, 5400, 300);
        optWork = new Forms::OptionButton(links, QStringLiteral("optWork"));
        optWork->setCaption(QStringLiteral("Рабочие каталоги"));
        optWork->Move(120, 660, 5400, 300);
        optionFrame = links;
        // The naming options sit in a frame of their own because option buttons exclude each other
        // within one container. In a shared frame, choosing automatic names would clear the choice
        // of link kind.
        auto *naming = new Forms::Frame(this, QStringLiteral("fraNames"));
        naming->Move(120, 2580, 5700, 975);
        OptPersonal = new Forms::OptionButton(naming, QStringLiteral("OptPersonal"));
        OptPersonal->setCaption(QStringLiteral("Вводить имя для каждого ярлыка"));
        OptPersonal->Move(120, 180, 5400, 300);
        // Asking for each name is the preset, so OptAuto comes back true only if the user picks
        // it.
        OptPersonal->setValue(true);
        OptAuto = new Forms::OptionButton(naming, QStringLiteral("OptAuto"));
        OptAuto->setCaption(QStringLiteral("Давать имена ярлыкам автоматически "));
        OptAuto->Move(120, 540, 5400, 300);
        auto *ok = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
        ok->setCaption(QStringLiteral("OK"));
        ok->setDefaultButton(true);
        ok->Move(4560, 420, 1260, 390);
        auto *cancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
        cancel->setCaption(QStringLiteral("Cancel"));
        cancel->setCancel(true);
        cancel->Move(4560, 900, 1260, 390);
        // Hiding keeps the controls and their values alive for the caller, which still has to read
        // them.
        connect(ok, &Forms::CommandButton::Click, this, [this] {
            CancelFlag = false;
            Hide();
        });
        connect(cancel, &Forms::CommandButton::Click, this, [this] {
            CancelFlag = true;
            Hide();
        });
    }

    Forms::Label *lblPrompt1 = nullptr;
    Forms::TextBox *Text1 = nullptr;
    Forms::TextBox *txtComments = nullptr;
    Forms::Frame *optionFrame = nullptr;
    Forms::OptionButton *optLnk = nullptr, *optWork = nullptr, *OptPersonal = nullptr, *OptAuto = nullptr;
    // Starts as true so that closing the window without pressing a button counts as a cancel.
    bool CancelFlag = true;
};

} // namespace

// Must run before anything asks Boxes for this dialog by name. Requests and answers travel as
// string-keyed maps, so a changed key must be changed at the callers too.
void registerCreateLinkDialog()
{
    Boxes::registerDialog(QStringLiteral("frmCreateLnkMode"), [](const QVariantMap &args) {
        // A new window for each request means no text or choice carries over from the previous
        // one.
        frmCreateLnkMode dlg;
        // A missing Caption or lblPrompt1 argument keeps the text set in the constructor.
        dlg.setCaption(args.value(QStringLiteral("Caption"), dlg.Caption()).toString());
        dlg.lblPrompt1->setCaption(args.value(QStringLiteral("lblPrompt1"), dlg.lblPrompt1->Caption()).toString());
        dlg.Text1->setText(args.value(QStringLiteral("Text1")).toString());
        // With the suggested name selected, the first typed character replaces it.
        dlg.Text1->selectAll();
        dlg.txtComments->setText(args.value(QStringLiteral("txtComments")).toString());
        // For a folder the comment box is only hidden, so the text passed in is still returned.
        dlg.txtComments->setVisible(!args.value(QStringLiteral("Folder")).toBool());
        // Without OptionsEnabled the link frame is disabled and optLnk is chosen, even if the
        // caller passed optWork as true. With it, optWork decides between the two.
        const bool works = args.value(QStringLiteral("OptionsEnabled")).toBool();
        dlg.optionFrame->setEnabled(works);
        (works && args.value(QStringLiteral("optWork")).toBool() ? dlg.optWork : dlg.optLnk)->setValue(true);
        dlg.Show(Forms::vbModal);
        // The values are filled in after a cancel as well, so callers must look at CancelFlag
        // first. IcFile and IconIndex have no control here and go back exactly as they came.
        return QVariantMap{{QStringLiteral("CancelFlag"), dlg.CancelFlag},
                           {QStringLiteral("Text1"), dlg.Text1->Text()},
                           {QStringLiteral("txtComments"), dlg.txtComments->Text()},
                           {QStringLiteral("IcFile"), args.value(QStringLiteral("IcFile"))},
                           {QStringLiteral("IconIndex"), args.value(QStringLiteral("IconIndex"))},
                           {QStringLiteral("optWork"), dlg.optWork->Value()},
                           {QStringLiteral("OptAuto"), dlg.OptAuto->Value()}};
    });
}
