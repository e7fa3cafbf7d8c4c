/*
 * Puts the clash question through its paces in two ways: directly as a widget, where the answer is
 * read from cmdNumber, and through the factory that registerWindow makes available under
 * DlgFO::kName, where the answer comes back in a QVariantMap. clashSetup supplies the question and
 * the tests adjust their copy. The factory returns only once the question is answered, so the
 * clicks and keys are queued on a timer before it is called.
 */
#include "NewNameTable/DlgFO.h"
#include "NewNameTable/NewNameTable.h"
#include "NewNameTable/frmDlgFO.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/IconExtract.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Button numbers are 1-based while the arrays are 0-based: captions[0] and enabled[0] belong to
// cmd(1), captions[3] to cmd(4). A folder clash disables button 1 but keeps it as cmdDefault,
// which gives the case of a default that cannot take the focus.
DlgFO::Setup clashSetup(bool folder)
{
    DlgFO::Setup s = DlgFO::Setup::design();
    s.label = QStringLiteral("Папка\nx\nУже существует!");
    s.picture = folder ? QStringLiteral("folder") : QStringLiteral("file");
    s.captions[0] = QStringLiteral("Заменить");
    s.enabled[0] = !folder;
    s.captions[3] = QStringLiteral("Отменить");
    s.cancelButton = 4;
    s.cmdDefault = 1;
    s.heightTwips = 1575;
    return s;
}

} // namespace

TEST(frmDlgFO, ButtonsAnswerAndHide)
{
    frmDlgFO w;
    w.apply(clashSetup(true));
    EXPECT_EQ(w.lblFile1->text(), QStringLiteral("Папка\nx\nУже существует!"));
    EXPECT_FALSE(w.cmd(1)->isEnabled());
    EXPECT_FALSE(w.cmd(5)->isVisibleTo(&w));
    // Setup heights are in twips, 15 to a pixel at 96 dpi, and include the window frame, which
    // QWidget::height() leaves out.
    EXPECT_EQ(w.height(), (1575 - DlgFO::kFrameTwips) / 15);  // the first row of buttons only
    // The library's closed-folder picture.
    EXPECT_EQ(w.Picture1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              IconExtract::resourceIcon(QStringLiteral("CLOSEFOLD_32")).convertToFormat(QImage::Format_ARGB32));
    w.show();
    EXPECT_NE(w.focusWidget(), w.cmd(1));   // the default button is disabled: no focus on it
    w.cmd(2)->click();
    EXPECT_EQ(w.cmdNumber, 2);
    EXPECT_FALSE(w.isVisible());

    frmDlgFO esc;
    DlgFO::Setup file = clashSetup(false);
    file.picturePath = WinPath::fromNative(TestEnv::writeFile("x.txt", "x"));
    esc.apply(file);
    EXPECT_FALSE(esc.Picture1->pixmap().isNull());   // the file's icon
    EXPECT_TRUE(esc.cmd(1)->isEnabled());
    esc.show();
    // Sent straight to the dialog, so the result does not depend on which button has the focus.
    // Escape must answer with cancelButton, here 4.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&esc, &key);
    EXPECT_EQ(esc.cmdNumber, 4);
    EXPECT_FALSE(esc.isVisible());
}

TEST(frmDlgFO, RegisteredWindowAnswersTheNameClash)
{
    frmDlgFO::registerWindow();
    const auto factory = Boxes::registeredDialog(DlgFO::kName);
    ASSERT_TRUE(factory);
    QTimer::singleShot(0, [] {
        // Top-level widgets include hidden ones, so the open question is picked by type and
        // visibility.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dlg = qobject_cast<frmDlgFO *>(top); dlg && dlg->isVisible()) {
                EXPECT_EQ(dlg->focusWidget(), dlg->cmd(2));
                dlg->cmd(3)->click();
            }
        }
    });
    DlgFO::Setup s = clashSetup(false);
    s.cmdDefault = 2;
    const QVariantMap answer = factory(DlgFO::toArguments(s));
    EXPECT_EQ(DlgFO::cmdNumber(answer), 3);
}

// Enter presses the button that has the focus: the default one the caller named when the
// question opens, and the one Tab moved to after that.
TEST(frmDlgFO, EnterPressesTheFocusedButton)
{
    frmDlgFO::registerWindow();
    const auto factory = Boxes::registeredDialog(DlgFO::kName);
    ASSERT_TRUE(factory);
    for (const bool tab : {false, true}) {
        QTimer::singleShot(0, [tab] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dlg = qobject_cast<frmDlgFO *>(top); dlg && dlg->isVisible()) {
                    dlg->activateWindow();
                    if (tab)
                        UserInput::key(Qt::Key_Tab);
                    UserInput::key(Qt::Key_Return);
                    // A question left open would keep the factory call from returning. Answering
                    // 4, which neither run expects, turns that into a failed comparison.
                    if (dlg->isVisible())
                        dlg->cmd(4)->click();  // Enter answered nothing
                }
            }
        });
        DlgFO::Setup s = clashSetup(false);
        s.cmdDefault = 2;
        EXPECT_EQ(DlgFO::cmdNumber(factory(DlgFO::toArguments(s))), tab ? 3 : 2) << tab;
    }
}
