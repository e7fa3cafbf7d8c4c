#include "Tovrel/dialogs/frmInputbox2.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Picture.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/panels/IconChoice.h"
#include "Tovrel/projects/PackageHost.h"

#include <QApplication>
#include <QImage>

namespace Dialogs {

frmInputbox2::frmInputbox2(const NameAndCommentsRequest &request, const Pictures &pictures, QWidget *owner)
    : Forms::Form(QStringLiteral("frmInputbox2"), owner)
{
    setCaption(request.caption);
    setFixedToolWindow();
    // Wide enough for the longest of its titles.
    setWidth(6240);
    setHeight(2640);
    lblName = new Forms::Label(this, QStringLiteral("lblName"));
    lblName->setCaption(request.nameLabel.isEmpty() ? QStringLiteral("Введите имя проекта:") : request.nameLabel);
    lblName->Move(120, 120, 4755, 255);
    txtName = new Forms::TextBox(this, QStringLiteral("txtName"));
    txtName->Move(120, 420, 4755, 315);
    txtName->setText(request.name);
    Picture1 = new Forms::PictureBox(this, QStringLiteral("Picture1"));
    Picture1->Move(4980, 300, 540, 540);
    Picture1->setToolTipText(QStringLiteral("Для смены иконки нажмите правую кнопку мыши"));
    cmdProp = new Forms::CommandButton(this, QStringLiteral("cmdProp"));
    cmdProp->Move(5580, 360, 420, 420);
    // A picture button: a program's picture, "…" where the theme has none.
    cmdProp->setPicture(Forms::Picture(QPixmap::fromImage(
        IconExtract::themeIconOrLetter(QStringLiteral("application-x-executable system-run"), QStringLiteral("…"), 16))));
    cmdProp->setToolTipText(QStringLiteral("Открывать проект с помощью Приложения..."));
    cmdProp->setVisible(request.withApplication);
    lblComments = new Forms::Label(this, QStringLiteral("lblComments"));
    lblComments->setCaption(request.commentsLabel.isEmpty() ? QStringLiteral("Комментарии:") : request.commentsLabel);
    lblComments->Move(120, 840, 5880, 255);
    txtComments = new Forms::TextBox(this, QStringLiteral("txtComments"));
    txtComments->Move(120, 1140, 5880, 555);
    txtComments->setText(request.comments);
    txtComments->setToolTipText(QStringLiteral("Введённый в это поле текст будет отображаться во всплывающей подсказке"));
    cmdOK = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefaultButton(true);
    cmdOK->Move(3480, 1860, 1215, 375);
    cmdCancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(4785, 1860, 1215, 375);

    // An icon file wins over the caller's picture.
    if (pictures && !request.picture.isEmpty()) {
        const QPixmap picture = pictures(request.picture);
        if (!picture.isNull())
            Picture1->setPicture(Forms::Picture(picture));
    }
    if (!request.iconFile.isEmpty()) {
        IcFile = request.iconFile;
        IconIndex = request.iconIndex;
        showIcon();
    }
    if (shell().themed()) {
        MakeGlimra::instance().MakeXPButton(cmdProp);
    }
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmInputbox2::cmdOK_Click);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmInputbox2::cmdCancel_Click);
    connect(cmdProp, &Forms::CommandButton::Click, this, &frmInputbox2::cmdProp_Click);
    connect(Picture1, &Forms::PictureBox::Click, this, &frmInputbox2::Picture1_Click);
    // The picture's tool tip sends the user to the right button: it opens the picker too.
    connect(Picture1, &Forms::PictureBox::MouseUp, this, [this](int button, int, double x, double y) {
        const QPoint at(Forms::Twips::toPixelsX(x), Forms::Twips::toPixelsY(y));
        if (button == Forms::vbRightButton && Picture1->rect().contains(at))
            Picture1_Click();
    });
    connect(this, &Forms::Form::Activate, this, &frmInputbox2::Form_Activate);
}

void frmInputbox2::showIcon()
{
    QImage icon;
    Picture1->setPicture({});
    if (cQuenta::instance().Icon_Extract2(IcFile, icon, IconSize::Icon32, IconIndex, false, false) && !icon.isNull())
        Picture1->setPicture(Forms::Picture(QPixmap::fromImage(icon)));
}

void frmInputbox2::Form_Activate()
{
    txtName->setSelStart(0);
    txtName->setSelLength(int(txtName->Text().size()));
    txtName->setFocus();
}

void frmInputbox2::cmdOK_Click()
{
    OKFlag = true;
    Hide();
}

void frmInputbox2::cmdCancel_Click()
{
    CancelFlag = true;
    Hide();
}

void frmInputbox2::Picture1_Click()
{
    QString file = IcFile;
    int index = IconIndex;
    if (!IconChoice::pick(file, index))
        return;
    IcFile = file;
    IconIndex = index;
    showIcon();
}

void frmInputbox2::cmdProp_Click()
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.title = QStringLiteral("Выбор Приложения для открытия документа");
    r.initDir = applicationStartFolder(shell().Dir1Path(), Pkg::packageHost().programsFolder());
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    m_application = a.cancelled ? QString() : a.fileName;
}

NameAndCommentsOutcome frmInputbox2::outcome() const
{
    NameAndCommentsOutcome o;
    o.ok = OKFlag;
    o.cancelled = CancelFlag;
    o.name = txtName->Text();
    o.comments = txtComments->Text();
    o.iconFile = IcFile;
    o.iconIndex = IconIndex;
    o.application = m_application;
    return o;
}

QVariantMap frmInputbox2::ask(const QVariantMap &arguments, const Pictures &pictures, QWidget *owner)
{
    const NameAndCommentsRequest request = NameAndCommentsRequest::fromArguments(arguments);
    frmInputbox2 dlg(request, pictures, owner);
    dlg.Show(Forms::vbModal, owner);
    const QVariantMap answer = answerOf(request, dlg.outcome());
    if (dlg.Loaded())
        dlg.runUnload(Forms::vbFormCode);
    return answer;
}

void frmInputbox2::registerWindow(Pictures pictures)
{
    Boxes::registerDialog(QStringLiteral("InputNameAndComments"), [pictures](const QVariantMap &arguments) {
        QWidget *owner = shell().mainWindow();
        return ask(arguments, pictures, owner ? owner : QApplication::activeWindow());
    });
}

} // namespace Dialogs
