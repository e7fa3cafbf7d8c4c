// The long-text window: its button stays 30 twips under the text box at any size, the box never
// gets a negative height, and the named dialog hands the edited text back on OK only.

#include "Perivo/windows/frmMsg.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

TEST(frmMsg, ButtonFollowsTheTextBoxAtEverySize)
{
    PerivoWindows::frmMsg w;
    w.runLoad();
    w.Show();
    // The last size is only 20 pixels high, less than the layout needs, and tries the lower limit
    // of the box's height.
    for (const QSize size : {QSize(500, 400), QSize(900, 700), QSize(300, 20)}) {
        w.resize(size);
        QApplication::processEvents();
        // Laid out once more by hand, so the checks do not depend on a resize event having
        // arrived.
        w.layoutControls();
        EXPECT_GE(w.txtMsg->height(), 0);
        EXPECT_EQ(w.cmdOK->y(), w.txtMsg->y() + w.txtMsg->height() + Forms::Twips::toPixelsY(30)) << size.width();
        EXPECT_EQ(w.txtMsg->width(), w.client()->width() - w.txtMsg->x());
    }
}

TEST(frmMsg, NamedDialogReturnsTheEditedTextOnOk)
{
    PerivoWindows::frmMsg::registerWindow();
    const Boxes::DialogFactory dialog = Boxes::registeredDialog(QStringLiteral("frmMsg"));
    ASSERT_TRUE(dialog);
    auto answer = [&](bool ok) {
        // The dialog call returns only when its window is closed, so the answer is queued
        // beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, [ok] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *w = qobject_cast<PerivoWindows::frmMsg *>(top);
                // Hidden windows of this class may still be among the top-level widgets; only the
                // one on the screen is answered.
                if (!w || !w->isVisible())
                    continue;
                EXPECT_EQ(w->Caption(), QStringLiteral("Исходный текст"));
                w->txtMsg->setPlainText(QStringLiteral("правка"));
                if (ok)
                    w->cmdOK->click();
                else
                    w->close();
            }
        });
        return dialog({{QStringLiteral("Msg"), QStringLiteral("<html>")}, {QStringLiteral("Title"), QStringLiteral("Исходный текст")}});
    };
    const QVariantMap yes = answer(true);
    EXPECT_TRUE(yes.value(QStringLiteral("OK")).toBool());
    EXPECT_EQ(yes.value(QStringLiteral("Msg")).toString(), QStringLiteral("правка"));
    // The same edit is typed in before the window is closed, so it is the way of closing that
    // decides OK, not the text.
    EXPECT_FALSE(answer(false).value(QStringLiteral("OK")).toBool());
}
