// The panels under a user's hands in a main window loaded over real project folders: rows
// clicked where they are drawn, keys pressed through the window system's queue.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

class HandsWindow : public HistoryFixture {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        HistoryFixture::TearDown();
    }
    // The right panel shown on a folder of the projects root, as its root.
    void showRight(const QString &relative)
    {
        m_form->Frame2()->show();
        state().Path4 = state().Root_dir4 = project(relative);
        state().Template4 = QStringLiteral("*.*");
        panels().panel[4].altFolders = QStringList();
        panels().Navigate(state().Path4, state().Template4, 4, 0, QString(), std::nullopt);
        QApplication::processEvents();
    }
    Forms::ListItem *row(int n, const QString &text)
    {
        for (Forms::ListItem *it : lv(n)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    // A click on the row's label where it is drawn; false when the panel has no such row.
    bool clickRow(int n, const QString &text)
    {
        Forms::ListItem *it = row(n, text);
        if (!it)
            return false;
        it->EnsureVisible();
        QApplication::processEvents();
        UserInput::click(lv(n)->widget(), lv(n)->ItemRect(it, Forms::ListView::lvirLabel).center());
        return true;
    }
    // A click into the panel's empty space below its rows.
    void clickSpace(int n)
    {
        QWidget *view = lv(n)->widget();
        UserInput::click(view, QPoint(view->width() / 2, view->height() - 4));
    }
};

} // namespace

// Ctrl+C on a row puts the file on the clipboard for the shell's own paste, and Ctrl+V in the
// other panel copies it there; the list's own copy of the row's text does not replace it.
TEST_F(HandsWindow, CtrlCOnARowThenCtrlVInTheOtherPanelCopiesTheFile)
{
    load(project(QStringLiteral("Alpha")));
    showRight(QStringLiteral("Beta"));
    ASSERT_TRUE(clickRow(1, QStringLiteral("plan"))) << texts(1).join(u',').toStdString();
    UserInput::key(Qt::Key_C, Qt::ControlModifier);
    clickSpace(4);
    UserInput::key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/Projects/Beta/plan.txt")), QByteArray("alpha"));
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Projects/Alpha/plan.txt")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("plan"))) << texts(4).join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}
