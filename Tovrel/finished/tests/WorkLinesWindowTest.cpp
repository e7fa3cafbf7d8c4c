// The lines of work.lst that a backup and a move to the archive write, byte for byte, under a
// user's hands: the main window as the program loads it, a work's row clicked, "Проекты" >
// "Резервное копирование" and "Отправить в архив" chosen. The right panel's template stands in
// a line only where it differs from the main one; a list the command leaves keeps its bytes.

#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QtTest/QTest>

namespace {

class WorkLinesWindow : public FinishedMove {
protected:
    void TearDown() override
    {
        form.reset();
        FinishedMove::TearDown();
    }
    void load(const QString &current)
    {
        ShellWindowFixture::writeIni(roots.projects, current, QStringLiteral("ArcProjects=") + roots.archive + QStringLiteral("\r\n"));
        form = ShellWindowFixture::start(app);
        form->setWidth(12000);
        form->setHeight(8000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Resize();
        QApplication::processEvents();
    }
    QAbstractItemView *view() const { return form->ListView1(1)->currentView(); }
    void pick(const QString &text)
    {
        const QModelIndex row = UserInput::rowWithText(view(), text);
        ASSERT_TRUE(row.isValid()) << text.toStdString();
        UserInput::clickRow(view(), row);
    }
    void choose(const QString &item)
    {
        ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты")}), QString());
        ASSERT_EQ(UserInput::chooseInPopup({item}), QString());
    }
    static QByteArray lines(const QStringList &l) { return CodePage::toAnsi(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }
    static QByteArray listOf(const QString &folder) { return TestEnv::readFile(native(Works::fileOf(folder))); }
    std::unique_ptr<Form1> form;
};

TEST_F(WorkLinesWindow, BackupAndArchiveWriteEachWorksLineAsTheListFormatHasIt)
{
    const QString base = prj(QStringLiteral("Alpha"));
    const QString mirror = arc(QStringLiteral("Alpha"));
    QDir().mkpath(native(mirror));
    // As an earlier writer left them: the first work's right template equal to its main one.
    const QString first = QStringLiteral("Первая,") + base + QStringLiteral(",*.txt|*.TXT,0,True,True");
    const QString second = QStringLiteral("Вторая,") + base + QStringLiteral(",*.doc|*.dot,0,False,False");
    write(Works::fileOf(base), lines({first, second}));
    Files::SetAttr(Works::fileOf(base), Files::vbHidden);
    ASSERT_NO_FATAL_FAILURE(load(base));

    // A backup copies the work's line into the mirror's list; the project's own list stays.
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Первая")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Резервное копирование")));
    const QString firstWritten = QStringLiteral("Первая,") + base + QStringLiteral(",*.txt,0,True,True");
    EXPECT_EQ(listOf(mirror), lines({firstWritten}));
    EXPECT_EQ(listOf(base), lines({first, second}));

    // Sent to the archive: its line into the mirror's list, the project's list written without it.
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Вторая")));
    ASSERT_NO_FATAL_FAILURE(choose(UserInput::plainCaption(form->Menus(QStringLiteral("mnuProjSendRepostry"))->action()->text())));
    EXPECT_EQ(listOf(mirror), lines({firstWritten, second}));
    EXPECT_EQ(listOf(base), lines({firstWritten}));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
