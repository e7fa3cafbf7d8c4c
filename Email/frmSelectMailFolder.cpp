/*
 * Builds and runs the modal dialog in which the user picks the mail folder for a letter and the
 * place it is filed under. The named entry installed by registerWindow drives it: runLoad lets
 * Form_Load set the defaults, take puts in the letter's fields, Show waits for the user and answer
 * collects the result. The choice lives in dlgCancel, MailFolder and the text and Tag of
 * txtPathPack, which the click handlers keep up to date. OK and Cancel just hide the window, so
 * these values can still be read before the unload.
 */
#include "Email/frmSelectMailFolder.h"
#include "Platform/Forms/MultiLineText.h"

#include "Glimra/MakeGlimra.h"
#include "Email/EmailLogic.h"
#include "Email/MDIForm1.h"
#include "Email/frmFolders.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

#include <QPointer>

namespace Email {

namespace {

// The three tables run in step with Option1 and picMF: slot 0 is filler, so option 3 is
// kFolders[3], "Sent". They part at 4, where the stored folder name is "Rough copies" but the
// picture key in the folder tree's image list is "Черновики".
const char *const kFolders[] = {"", "Inbox", "Outbox", "Sent", "Rough copies"};
const char *const kPictures[] = {"", "Inbox", "Outbox", "Sent", "Черновики"};
const char *const kOptions[] = {"", "Входящие", "Исходящие", "Отправленные", "Черновики"};

} // namespace

frmSelectMailFolder::frmSelectMailFolder(MDIForm1 &main, QWidget *owner)
    : Forms::Form(QStringLiteral("frmSelectMailFolder"), owner), m_main(main)
{
    setCaption(QStringLiteral("Выбор почтовой папки"));
    setClientSize(5715, 6480);
    setFixedDialog(false);
    // With key preview the form sees a key before the control that has the focus; the Esc handler
    // below relies on it.
    setKeyPreview(true);
    auto *folders = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    folders->setCaption(QStringLiteral("Выберите почтовую папку:"));
    folders->Move(120, 120, 5475, 1900);
    for (int i = 1; i <= 4; ++i) {
        picMF[i] = AddControl<Forms::PictureBox>(QStringLiteral("picMF"), folders, i);
        // Rows are 380 twips apart, so option 4 starts at 300 + 3 * 380 = 1440 and ends at 1740,
        // inside the frame's 1900.
        picMF[i]->Move(240, 300 + (i - 1) * 380, 300, 300);
        Option1[i] = AddControl<Forms::OptionButton>(QStringLiteral("Option1"), folders, i);
        Option1[i]->setCaption(QString::fromUtf8(kOptions[i]));
        Option1[i]->Move(660, 300 + (i - 1) * 380, 4500, 300);
        connect(Option1[i], &Forms::OptionButton::Click, this, [this, i] { Option1_Click(i); });
    }
    Option1[1]->setChecked(true);

    auto *place = AddControl<Forms::Frame>(QStringLiteral("Frame2"));
    place->setCaption(QStringLiteral("Пачка/Проект"));
    place->Move(120, 2100, 5475, 1500);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Folder", "folder"}, {"Pack", "package-x-generic folder"}, {"NoSort", "edit-clear"}})
        ImageList1->Add(QString::fromLatin1(key), themePicture(names, QString::fromLatin1(key)));
    Combo1 = AddControl<Forms::ImageCombo>(QStringLiteral("Combo1"), place);
    Combo1->setImageList(ImageList1);
    Combo1->Move(240, 300, 5000, 330);
    connect(Combo1, &Forms::ImageCombo::Click, this, [this] { Combo1_Click(); });
    txtPathPack = AddControl<Forms::MultiLineText>(QStringLiteral("txtPathPack"), place);
    txtPathPack->setTabChangesFocus(true);
    txtPathPack->Move(240, 760, 4500, 500);
    cmdSelect = AddControl<Forms::CommandButton>(QStringLiteral("cmdSelect"), place);
    cmdSelect->setCaption(QStringLiteral("..."));
    cmdSelect->Move(4860, 760, 380, 330);
    connect(cmdSelect, &Forms::CommandButton::Click, this, [this] { cmdSelect_Click(); });

    auto *details = AddControl<Forms::Frame>(QStringLiteral("Frame3"));
    details->setCaption(QStringLiteral("Сведения о письме"));
    details->Move(120, 3680, 5475, 2100);
    // Adds a caption with its read-only box and hands the box back through the reference. Row 3
    // puts the caption at 300 + 3 * 440 = 1620.
    auto field = [&](const char *name, const char *label, int row, Forms::TextBox *&box) {
        auto *l = AddControl<Forms::Label>(QStringLiteral("lbl") + QLatin1String(name), details);
        l->setCaption(QString::fromUtf8(label));
        l->Move(240, 300 + row * 440, 1500, 300);
        box = AddControl<Forms::TextBox>(QLatin1String(name), details);
        box->setReadOnly(true);
        box->Move(1800, 280 + row * 440, 3440, 330);
    };
    field("txtSender", "Отправитель:", 0, txtSender);
    field("txtReceiver", "Получатели:", 1, txtReceiver);
    field("txtSubject", "Тема:", 2, txtSubject);
    field("txtDate", "Дата отправки:", 3, txtDate);

    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(120, 5940, 1400, 380);
    cmdOK->setDefaultButton(true);
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->Move(4195, 5940, 1400, 380);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
    connect(this, &Forms::Form::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == 27) {
            // 27 is Esc; zeroing the code, which comes by reference, marks the key as used.
            KeyCode = 0;
            cmdCancel_Click();
        }
    });
    connect(this, &Forms::Form::Load, this, [this] { Form_Load(); });
    connect(this, &Forms::Form::QueryUnload, this, [this](int &Cancel, int) {
        Cancel = 0;
        dlgCancel = false;
    });
}

void frmSelectMailFolder::Form_Load()
{
    // The pictures are borrowed from the folder tree, so main.Folders must exist before this
    // dialog is loaded.
    Forms::ImageList *trees = m_main.Folders->ImageList1;
    for (int i = 1; i <= 4; ++i)
        picMF[i]->setPicture(Forms::Picture(trees->iconOf(QString::fromUtf8(kPictures[i])).pixmap(16)));
    if (m_main.themed) {
        for (int i = 1; i <= 4; ++i)
            MakeGlimra::instance().MakeXPButton(Option1[i]);
        MakeGlimra::instance().MakeXPButton(cmdSelect);
    }
    // Combo1_Click tells the entries apart by position and cmdSelect_Click by key, so the order
    // Folder, Pack, NoSort has to stay 1, 2, 3.
    Combo1->ComboItems().Clear();
    Combo1->ComboItems().Add(0, QStringLiteral("Folder"), QStringLiteral("Поместить в папку"), QStringLiteral("Folder"));
    Combo1->ComboItems().Add(0, QStringLiteral("Pack"), QStringLiteral("Поместить в пачку"), QStringLiteral("Pack"));
    Combo1->ComboItems().Add(0, QStringLiteral("NoSort"), QStringLiteral("Оставить неотсортированным"),
                             QStringLiteral("NoSort"));
    Combo1->setSelectedItem(Combo1->ComboItems().Item(1));
    // Combo1_Click empties txtPathPack, so the current project's path has to be filled in after
    // this call, not before it.
    Combo1_Click();
    QString current = m_main.CurPrjPath;
    txtPathPack->setText(EmailLogic::CurrentProjectRelPath(current));
    txtPathPack->setTag(QStringLiteral("0"));
    dlgCancel = false;
    MailFolder = QStringLiteral("Inbox");
}

void frmSelectMailFolder::Option1_Click(int index)
{
    if (index >= 1 && index <= 4)
        MailFolder = QLatin1String(kFolders[index]);
}

void frmSelectMailFolder::Combo1_Click()
{
    txtPathPack->setText({});
    Forms::ComboItem *sel = Combo1->SelectedItem();
    // With nothing selected the index is 0 and none of the branches runs; the path text is emptied
    // all the same.
    const int index = sel ? sel->Index() : 0;
    if (index == 1) {
        cmdSelect->setToolTipText(QStringLiteral("Выбрать папку"));
        txtPathPack->setTag(QStringLiteral("0"));
    } else if (index == 2) {
        cmdSelect->setToolTipText(QStringLiteral("Выбрать пачку"));
    } else if (index == 3) {
        cmdSelect->setToolTipText({});
        txtPathPack->setTag(QStringLiteral("0"));
    }
    // Form_Load calls this before the window is shown, and a hidden window cannot take the focus.
    if (isVisible())
        cmdSelect->setFocus();
}

void frmSelectMailFolder::cmdSelect_Click()
{
    Forms::ComboItem *sel = Combo1->SelectedItem();
    const QString key = sel ? sel->Key() : QString();
    if (key == u"Folder") {
        cQuenta &q = cQuenta::instance();
        const QString appPath = m_main.perivo().AppPath();
        q.setAppPath(appPath);
        OpenFolderDlg dlg;
        dlg.AppPath = appPath;
        // The folder dialog starts from the archive's project root or the normal one, depending on
        // which the main window is working in.
        dlg.Root = m_main.IsInsArc() ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        dlg.Path = txtPathPack->Text();
        dlg.Show();
        // A cancelled folder choice keeps the path and Tag that are already there.
        if (dlg.Cancel)
            return;
        txtPathPack->setText(dlg.Path);
        txtPathPack->setTag(QStringLiteral("0"));
    } else if (key == u"Pack") {
        // The chooser's answer is taken as it comes: a cancel gives no name and pack 0.
        qint32 pack = 0;
        QString name;
        if (!m_main.perivo().SelectPack2(pack, {}, m_main.IsInsArc(), Allmsg, true, {}, &name)) {
            pack = 0;
            name.clear();
        }
        txtPathPack->setText(name);
        // The Tag carries the pack number beside the visible name; answer passes it on as PackTag,
        // with 0 for no pack.
        txtPathPack->setTag(QString::number(pack));
    }
}

void frmSelectMailFolder::cmdOK_Click()
{
    dlgCancel = false;
    hide();
}

void frmSelectMailFolder::cmdCancel_Click()
{
    // A cancel leaves no folder name behind, but the path text stays and still goes out through
    // answer, so the caller has to look at dlgCancel first.
    dlgCancel = true;
    MailFolder.clear();
    hide();
}

void frmSelectMailFolder::take(const QVariantMap &arguments)
{
    txtReceiver->setText(arguments.value(QStringLiteral("txtReceiver")).toString());
    txtSender->setText(arguments.value(QStringLiteral("txtSender")).toString());
    txtSubject->setText(arguments.value(QStringLiteral("txtSubject")).toString());
    txtDate->setText(arguments.value(QStringLiteral("txtDate")).toString());
    const int option = arguments.value(QStringLiteral("Option"), 1).toInt();
    // A missing option counts as 1, and so does one outside 1 to 4: 7, or a text that is no number
    // (toInt gives 0), selects option 1 instead of reading past the array.
    Option1[option >= 1 && option <= 4 ? option : 1]->setValue(true);
}

QVariantMap frmSelectMailFolder::answer() const
{
    return {{QStringLiteral("dlgCancel"), dlgCancel},
            {QStringLiteral("MailFolder"), MailFolder},
            {QStringLiteral("txtPathPack"), txtPathPack->Text()},
            {QStringLiteral("PackTag"), txtPathPack->Tag().toString()},
            {QStringLiteral("txtReceiver"), txtReceiver->Text()}};
}

void frmSelectMailFolder::registerWindow(MDIForm1 &main)
{
    // The dialog is registered once, but the owner is replaced at each call, so the entry serves
    // the latest main window. The lambda reaches this static without a capture. QPointer turns
    // null when that window is destroyed, and the entry then returns an empty map.
    static QPointer<MDIForm1> owner;
    owner = &main;
    static bool done = false;
    if (done)
        return;
    done = true;
    Boxes::registerDialog(QStringLiteral("frmSelectMailFolder"), [](const QVariantMap &arguments) -> QVariantMap {
        if (!owner)
            return {};
        frmSelectMailFolder w(*owner, owner);
        // Load comes before take: Form_Load sets MailFolder back to "Inbox" and would overwrite
        // the folder of an option passed in earlier.
        w.runLoad();
        w.take(arguments);
        w.Show(Forms::vbModal, owner);
        // The answer is copied before the unload, because the QueryUnload handler sets dlgCancel
        // to false and would turn a cancel into an acceptance.
        const QVariantMap a = w.answer();
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return a;
    });
}

} // namespace Email
