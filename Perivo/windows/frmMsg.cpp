/*
 * Shows a long text in a modal window and hands the edited text back through the named dialog
 * frmMsg. Each request builds its own window, fills it from the arguments, waits in Show and
 * collects the answer before unloading. OK only sets accepted and hides the window, so the text
 * can still be read afterwards.
 */
#include "Perivo/windows/frmMsg.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace PerivoWindows {

frmMsg::frmMsg(QWidget *owner) : Forms::Form(QStringLiteral("frmMsg"), owner)
{
    setCaption(QStringLiteral("Msgbox"));
    setWidth(6480);
    setHeight(6090);
    txtMsg = new QPlainTextEdit(client());
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMsg->setGeometry(0, Forms::Twips::toPixelsY(60), Forms::Twips::toPixelsX(6435), Forms::Twips::toPixelsY(5595));
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(120, 5700, 1245, 375);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        accepted = true;
        hide();
    });
    connect(this, &Forms::Form::Resize, this, [this] { layoutControls(); });
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmMsg::layoutControls()
{
    const int inner = client()->height(), width = client()->width();
    // 495 twips are 33 pixels at 96 dpi: an inner height of 400 leaves 367 for the text, and a
    // very small window gives 0, not a negative height.
    const int height = qMax(0, inner - Forms::Twips::toPixelsY(495));
    txtMsg->setGeometry(txtMsg->x(), txtMsg->y(), qMax(0, width - txtMsg->x()), height);
    cmdOK->move(cmdOK->x(), txtMsg->y() + height + Forms::Twips::toPixelsY(30));
}

void frmMsg::registerWindow()
{
    // Lets the function be called repeatedly while registering the dialog once.
    static bool done = false;
    if (done)
        return;
    done = true;
    Boxes::registerDialog(QStringLiteral("frmMsg"), [](const QVariantMap &arguments) {
        frmMsg w;
        w.runLoad();
        w.txtMsg->clear();
        const QString title = arguments.value(QStringLiteral("Title")).toString();
        if (!title.isEmpty())
            w.setCaption(title);
        w.txtMsg->setPlainText(arguments.value(QStringLiteral("Msg")).toString());
        if (arguments.value(QStringLiteral("ReadOnly")).toBool()) {
            // Shown only: the text can still be selected and copied, with the mouse or the keys.
            w.txtMsg->setReadOnly(true);
            w.txtMsg->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        w.Show(Forms::vbModal);
        // Taken while the window still exists. Closing without the button gives OK false, yet Msg
        // still holds the text as it stood.
        const QVariantMap answer{{QStringLiteral("OK"), w.accepted}, {QStringLiteral("Msg"), w.txtMsg->toPlainText()}};
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return answer;
    });
}

} // namespace PerivoWindows
