// The window that asks F11 for a shortcut's name, comment and icon, whether folders become shell
// links or works, and whether the later shortcuts are named without asking.

#include "Tovrel/main/panels/ShellPanelsMoveLinkDialog.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/IconChoice.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPixmap>

namespace {

// The icon names are read as Latin-1 and the letter as UTF-8, so a Cyrillic letter such as "Я"
// comes through whole, while the names must stay plain Latin text.
Forms::Picture smallPicture(const char *names, const char *letter)
{
    return Forms::Picture(
        QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), QString::fromUtf8(letter), 16)));
}

// The controls and the icon fields are public because the answer function in
// registerCreateLinkDialog fills them before the modal Show and reads them after it. OK and Cancel
// therefore hide the window and destroy nothing: the typed values must outlive the click until
// they have been copied into the answer.
class frmCreateLnkMode : public Forms::Form {
public:
    frmCreateLnkMode() : Forms::Form(QStringLiteral("frmCreateLnkMode"))
    {
        setCaption(QStringLiteral("Ввод имени ярлыка"));
        setFixedDialog();
        setWidth(7170);
        setHeight(4050);
        lblPrompt1 = new Forms::Label(this, QStringLiteral("lblPrompt1"));
        lblPrompt1->setCaption(QStringLiteral("Введите имя ярлыка"));
        lblPrompt1->Move(120, 120, 4300, 270);
        Text1 = new Forms::TextBox(this, QStringLiteral("Text1"));
        Text1->Move(120, 420, 4300, 345);
        lblPrompt2 = new Forms::Label(this, QStringLiteral("lblPrompt2"));
        lblPrompt2->setCaption(QStringLiteral("Комментарии:"));
        lblPrompt2->Move(120, 840, 4300, 270);
        txtComments = new QPlainTextEdit(this);
        txtComments->setObjectName(QStringLiteral("txtComments"));
        // Tab leaves the comment box instead of being typed into it, so the options and buttons
        // below stay within reach of the keyboard.
        txtComments->setTabChangesFocus(true);
        // A plain Qt widget takes pixels, so the twips that the neighbouring controls hand to Move
        // are converted here by hand. The box ends at 1110 + 420 = 1530, just above the options
        // frame at 1620; a taller one would run into it.
        txtComments->setGeometry(Forms::Twips::toPixelsX(120), Forms::Twips::toPixelsY(1110), Forms::Twips::toPixelsX(4300),
                                 Forms::Twips::toPixelsY(420));
        Picture1 = new Forms::PictureBox(this, QStringLiteral("Picture1"));
        Picture1->Move(6000, 420, 540, 540);
        Picture1->setToolTipText(QStringLiteral("Для смены иконки нажмите правую кнопку мыши"));
        // The picked file and index stay in the two members, which are also what the caller gets
        // back. The redraw passes false, so a picked icon that cannot be extracted leaves the
        // picture empty instead of showing the folder.
        connect(Picture1, &Forms::PictureBox::Click, this, [this] {
            if (IconChoice::pick(IcFile, IconIndex))
                showIcon(false);
        });
        auto *links = new Forms::Frame(this, QStringLiteral("Frame2"));
        links->setCaption(QStringLiteral("Создавать ссылки на папки как:"));
        links->Move(120, 1620, 5700, 1095);
        // The option area: a click on it chooses works, one on the picture beside the shell
        // links chooses those.
        auto *area = new Forms::PictureBox(links, QStringLiteral("Picture2"), 0);
        area->setBorderStyle(0);
        area->Move(60, 240, 5580, 780);
        // The two link options are children of this area and the two naming options of Frame1.
        // Keep the pairs under separate parents, since they answer separate questions.
        optWork = new Forms::OptionButton(area, QStringLiteral("optWork"));
        optWork->setCaption(QStringLiteral("Рабочие каталоги"));
        optWork->Move(480, 60, 5000, 300);
        optLnk = new Forms::OptionButton(area, QStringLiteral("optLnk"));
        optLnk->setCaption(QStringLiteral("Ярлыки в формате Microsoft Windows"));
        optLnk->Move(480, 420, 5000, 300);
        auto *lnkPicture = new Forms::PictureBox(area, QStringLiteral("Picture2"), 1);
        lnkPicture->setBorderStyle(0);
        lnkPicture->Move(120, 420, 300, 300);
        lnkPicture->setPicture(smallPicture("emblem-symbolic-link", "Я"));
        auto *workPicture = new Forms::PictureBox(area, QStringLiteral("Picture2"), 2);
        workPicture->setBorderStyle(0);
        workPicture->Move(120, 60, 300, 300);
        workPicture->setPicture(smallPicture("folder-documents folder", "Р"));
        connect(area, &Forms::PictureBox::Click, this, [this] {
            if (!optWork->Value())
                optWork->setValue(true);
        });
        connect(lnkPicture, &Forms::PictureBox::Click, this, [this] {
            if (!optLnk->Value())
                optLnk->setValue(true);
        });
        // Kept as a member so that the answer function can disable the whole choice of link kind
        // at once.
        optionFrame = links;
        auto *naming = new Forms::Frame(this, QStringLiteral("Frame1"));
        naming->Move(120, 2760, 5700, 855);
        OptPersonal = new Forms::OptionButton(naming, QStringLiteral("OptPersonal"));
        OptPersonal->setCaption(QStringLiteral("Вводить имя для каждого ярлыка"));
        OptPersonal->Move(120, 180, 5400, 300);
        // Asking for each name is the starting state, so OptAuto comes back false unless the user
        // switches it on.
        OptPersonal->setValue(true);
        OptAuto = new Forms::OptionButton(naming, QStringLiteral("OptAuto"));
        OptAuto->setCaption(QStringLiteral("Давать имена ярлыкам автоматически "));
        OptAuto->Move(120, 480, 5400, 300);
        auto *ok = new Forms::CommandButton(this, QStringLiteral("OKButton"));
        ok->setCaption(QStringLiteral("OK"));
        ok->setDefaultButton(true);
        ok->Move(4560, 420, 1260, 390);
        auto *cancel = new Forms::CommandButton(this, QStringLiteral("CancelButton"));
        cancel->setCaption(QStringLiteral("Cancel"));
        cancel->setCancel(true);
        cancel->Move(4560, 900, 1260, 390);
        auto *help = new Forms::CommandButton(this, QStringLiteral("HelpButton"));
        help->setToolTipText(QStringLiteral("Помощь"));
        help->setPicture(smallPicture("help-browser help-contents", "?"));
        help->Move(6000, 1080, 540, 390);
        // The function captures nothing, so the button and the F1 key can share it without
        // depending on this window's lifetime.
        const auto showHelp = [] { ShellHelpers::Help(cQuenta::instance().AppPath(), QStringLiteral("Keyboard.htm")); };
        connect(help, &Forms::CommandButton::Click, this, showHelp);
        // The themed look of the help button.
        if (MakeGlimra::themeActive())
            MakeGlimra::instance().MakeXPButton(help);
        HelpPages::bindF1(this, showHelp);
        // The focus is set on activation because the constructor runs before the window is shown.
        connect(this, &Forms::Form::Activate, this, [this] { Text1->setFocus(); });
        connect(ok, &Forms::CommandButton::Click, this, [this] {
            // The flag is set before Hide, so it already holds the outcome when the modal Show
            // returns to the answer function.
            CancelFlag = false;
            Hide();
        });
        connect(cancel, &Forms::CommandButton::Click, this, [this] {
            CancelFlag = true;
            Hide();
        });
    }

    // The link's icon: the icon file's, else the folder picture for a folder.
    void showIcon(bool folder)
    {
        // The image starts out null and stays so without an icon file; that null is what the
        // fallback below tests. F11 passes an empty IcFile with Folder true for a folder row,
        // which gives the folder picture, and the file's own path with Folder false for a file
        // row.
        QImage icon;
        if (!IcFile.isEmpty())
            cQuenta::instance().Icon_Extract2(IcFile, icon, IconSize::Icon32, IconIndex, false, false);
        // The folder picture is the second choice: an icon that was extracted from IcFile is kept
        // even for a folder.
        if (icon.isNull() && folder)
            icon = IconExtract::resourceIcon(QStringLiteral("CLOSEFOLD_32"));
        // An empty Picture is set when nothing was found, so an icon shown earlier does not remain
        // beside a file it does not belong to.
        Picture1->setPicture(icon.isNull() ? Forms::Picture() : Forms::Picture(QPixmap::fromImage(icon)));
    }

    Forms::Label *lblPrompt1 = nullptr, *lblPrompt2 = nullptr;
    Forms::TextBox *Text1 = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    // IcFile and IconIndex belong together, as the index counts within that file. They come in
    // with the arguments, may be changed by a click on the picture and go out with the answer.
    QString IcFile;
    int IconIndex = 0;
    QPlainTextEdit *txtComments = nullptr;
    Forms::Frame *optionFrame = nullptr;
    Forms::OptionButton *optLnk = nullptr, *optWork = nullptr, *OptPersonal = nullptr, *OptAuto = nullptr;
    // Starts as true, so closing the window without either button counts as a cancel.
    bool CancelFlag = true;
};

} // namespace

void registerCreateLinkDialog()
{
    // The function builds a new window for each request, so no text or choice is carried over from
    // the last one. The answer holds copies, since the window is destroyed when the function
    // returns.
    Boxes::registerDialog(QStringLiteral("frmCreateLnkMode"), [](const QVariantMap &args) {
        frmCreateLnkMode dlg;
        // The window's own caption serves as the default here and for the first prompt; the other
        // arguments fall back to empty text, zero or false when they are missing.
        dlg.setCaption(args.value(QStringLiteral("Caption"), dlg.Caption()).toString());
        dlg.lblPrompt1->setCaption(args.value(QStringLiteral("lblPrompt1"), dlg.lblPrompt1->Caption()).toString());
        dlg.Text1->setText(args.value(QStringLiteral("Text1")).toString());
        // Selecting the proposed name lets the first key typed replace it; this has to follow
        // setText.
        dlg.Text1->selectAll();
        dlg.txtComments->setPlainText(args.value(QStringLiteral("txtComments")).toString());
        dlg.IcFile = args.value(QStringLiteral("IcFile")).toString();
        dlg.IconIndex = args.value(QStringLiteral("IconIndex")).toInt();
        // Must come after IcFile and IconIndex are set, because showIcon reads both.
        dlg.showIcon(args.value(QStringLiteral("Folder")).toBool());
        // Works can be preselected just where the options are enabled. With OptionsEnabled false
        // and optWork true, the shell link option is still chosen, so a disabled frame never
        // answers with works.
        const bool works = args.value(QStringLiteral("OptionsEnabled")).toBool();
        dlg.optionFrame->setEnabled(works);
        (works && args.value(QStringLiteral("optWork")).toBool() ? dlg.optWork : dlg.optLnk)->setValue(true);
        dlg.Show(Forms::vbModal);
        // The values are returned after a cancel too, so the caller has to test CancelFlag before
        // using them. The keys match those the F11 code reads; a renamed key would silently give
        // it an empty value.
        return QVariantMap{{QStringLiteral("CancelFlag"), dlg.CancelFlag},
                           {QStringLiteral("Text1"), dlg.Text1->Text()},
                           {QStringLiteral("txtComments"), dlg.txtComments->toPlainText()},
                           {QStringLiteral("IcFile"), dlg.IcFile},
                           {QStringLiteral("IconIndex"), dlg.IconIndex},
                           {QStringLiteral("optWork"), dlg.optWork->Value()},
                           {QStringLiteral("OptAuto"), dlg.OptAuto->Value()}};
    });
}
