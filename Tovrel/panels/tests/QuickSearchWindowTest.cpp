// Typing into a panel of a real main window built offscreen: the first character opens the bar
// "Быстрый поиск", every character selects the first matching row, the status panel reports it,
// sub-items are not searched, a blank stays with the panel while the bar is hidden, Alt+F opens the bar with the kept text,
// and a new listing starts the next find from the top.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

class QuickSearchWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        m_form = std::make_unique<Form1>();
        m_form->show();
        QApplication::processEvents();
        lv()->ListItems().Clear();
        for (const char *name : {"Отчёт.doc", "photo.jpg", "Письма", "Письмо.txt"})
            lv()->ListItems().Add(0, {}, QString::fromUtf8(name))->setSubItems(1, QStringLiteral("1024"));
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
    }
    Forms::ListView *lv() { return m_form->ListView1(1); }
    void type(const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier, int key = Qt::Key_unknown)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
            QApplication::sendEvent(lv()->currentView(), &press);
        }
    }
    QStringList selected()
    {
        QStringList out;
        for (Forms::ListItem *it : lv()->ListItems())
            if (it->Selected())
                out << it->Text();
        return out;
    }
    QString status() { return m_form->StatusBar1()->Panels().Item(1)->Text(); }
    Forms::Form *bar() { return m_form->panels().quickSearchBar(); }
    std::unique_ptr<Form1> m_form;
};

TEST_F(QuickSearchWindowTest, TypingInAPanelSearchesItsRowsThroughTheBar)
{
    type(QStringLiteral(" "));  // a blank stays with the panel while the bar is hidden
    ASSERT_FALSE(bar() && bar()->isVisible());
    lv()->ListItems().Item(1)->setSelected(true);
    lv()->ListItems().Item(2)->setSelected(true);

    type(QStringLiteral("1024"));  // sub-items are not searched
    ASSERT_TRUE(bar() && bar()->isVisible());
    EXPECT_EQ(status(), QStringLiteral("Ничего не найдено"));
    EXPECT_EQ(selected().size(), 2);
    bar()->Controls<Forms::TextBox>(QStringLiteral("txtFind"))->clear();  // edited in the box itself

    type(QStringLiteral("ПИС"));
    ASSERT_TRUE(bar() && bar()->isVisible());
    EXPECT_EQ(bar()->Caption(), QStringLiteral("Быстрый поиск"));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Письма")});
    EXPECT_EQ(status(), QStringLiteral("Найдено: Письма"));
    EXPECT_EQ(bar()->Controls<Forms::TextBox>(QStringLiteral("txtFind"))->Text(), QStringLiteral("ПИС"));

    type(QStringLiteral("ьмо"));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Письмо.txt")});
    type(QStringLiteral("z"));
    EXPECT_EQ(status(), QStringLiteral("Ничего не найдено"));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Письмо.txt")});

    // Enter in the box closes the bar; Alt+F opens it with the kept text, found again.
    Forms::TextBox *box = bar()->Controls<Forms::TextBox>(QStringLiteral("txtFind"));
    QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(box, &bs);
    EXPECT_EQ(box->Text(), QStringLiteral("ПИСьмо"));
    QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enterUp);
    QApplication::processEvents();
    EXPECT_FALSE(bar() && bar()->isVisible());
    lv()->setSelectedItem(nullptr);
    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(lv()->currentView(), &altF);
    ASSERT_TRUE(bar() && bar()->isVisible());
    EXPECT_EQ(bar()->Controls<Forms::TextBox>(QStringLiteral("txtFind"))->Text(), QStringLiteral("ПИСьмо"));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Письмо.txt")});

    // Typing while the bar shows appends, a blank included.
    type(QStringLiteral(" "));
    EXPECT_EQ(bar()->Controls<Forms::TextBox>(QStringLiteral("txtFind"))->Text(), QStringLiteral("ПИСьмо "));
}

TEST_F(QuickSearchWindowTest, ANewListingStartsTheNextFindAtTheTop)
{
    type(QStringLiteral("пис"));
    QuickSearch &qs = m_form->panels().qSearch();
    qs.FindNext();
    ASSERT_EQ(qs.StartIndex(), 4);
    m_form->panels().Navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
    EXPECT_EQ(qs.StartIndex(), 0);
    EXPECT_EQ(qs.ListView1(), m_form->panels().quickSearchList(1));
}

} // namespace
