#include "Quenta/windows/frmLogin.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>

namespace Quenta {

namespace {

std::function<QPixmap()> &loginPicture()
{
    static std::function<QPixmap()> picture;
    return picture;
}

} // namespace

void setLoginPicture(std::function<QPixmap()> picture)
{
    loginPicture() = std::move(picture);
}

frmLogin::frmLogin(QWidget *owner) : Forms::Form(QStringLiteral("frmLogin"), owner)
{
    setCaption(QStringLiteral("Получение доступа к ресурсу"));
    // A fixed dialog frame without system menu, minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWidth(5880);
    setHeight(1815);
    setFixedSize(size());
    // The built-in picture: the desktop's password icon, else the style's own.
    Picture1 = new Forms::PictureBox(this, QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(120, 60, 530, 530);
    QPixmap own = loginPicture() ? loginPicture()() : QPixmap();
    if (own.isNull())
        own = QIcon::fromTheme(QStringLiteral("dialog-password"),
                               QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion))
                  .pixmap(32, 32);
    Picture1->setPicture(Forms::Picture(own));
    lblComments = new Forms::Label(this, QStringLiteral("lblComments"));
    lblComments->setCaption(QStringLiteral("Доступ к ресурсу ограничен. Необходимо ввести пароль"));
    lblComments->Move(720, 60, 5115, 555);
    lblComments->setWordWrap(true);
    QFont commentsFont = lblComments->font();
    commentsFont.setFamilies({QStringLiteral("MS Sans Serif"), commentsFont.family()});
    commentsFont.setPointSizeF(9.75);
    lblComments->setFont(commentsFont);
    auto *user = new Forms::Label(this, QStringLiteral("lblLabels"), 0);
    user->setCaption(QStringLiteral("Пользователь:"));
    user->Move(120, 870, 1395, 270);
    auto *pass = new Forms::Label(this, QStringLiteral("lblLabels"), 1);
    pass->setCaption(QStringLiteral("Пароль:"));
    pass->Move(120, 1380, 1395, 270);
    txtUserName = new Forms::TextBox(this, QStringLiteral("txtUserName"));
    txtUserName->Move(1590, 855, 2925, 345);
    txtPassword = new Forms::TextBox(this, QStringLiteral("txtPassword"));
    txtPassword->Move(1590, 1365, 2925, 345);
    txtPassword->setPasswordChar(QStringLiteral("*"));
    cmdOK = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefaultButton(true);
    cmdOK->Move(4650, 840, 1140, 390);
    cmdCancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(4650, 1350, 1140, 390);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        LoginSucceeded = true;
        Hide();
    });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        LoginSucceeded = false;
        Hide();
    });
}

void registerLoginDialog()
{
    Boxes::registerDialog(QStringLiteral("frmLogin"), [](const QVariantMap &args) {
        frmLogin dlg;
        dlg.lblComments->setCaption(args.value(QStringLiteral("Comments")).toString());
        dlg.txtUserName->setText(args.value(QStringLiteral("UserName")).toString());
        dlg.txtUserName->setLocked(true);
        // No owner: centred on the screen.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = dlg.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            dlg.move(frame.topLeft());
        }
        dlg.Show(Forms::vbModal);
        QVariantMap answer;
        answer.insert(QStringLiteral("LoginSucceeded"), dlg.LoginSucceeded);
        answer.insert(QStringLiteral("Password"), dlg.txtPassword->Text());
        return answer;
    });
}

} // namespace Quenta
