// The project and pack toolbars of a letter window with items listed but none selected: the
// commands on the selected item do nothing, with no message, in every writing mode.

#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/tests/PackListFixture.h"

#include "Platform/Forms/ListView.h"

#include <QWidget>

using PerivoWindows::LetterProjects;

namespace {

// Checks that the toolbar commands needing a selected item leave everything alone when none is
// selected. One stored letter with a project and a pack is shown in each writing mode, the
// selection is cleared, and the buttons are pressed. The lists, the database rows, the message
// boxes and the change signal are then compared with their state before.
class LetterProjectsSelection : public PackListDb {
protected:
    // Joins the letter's project rows and pack rows into one string, so a single comparison covers
    // both tables.
    QString letterRows(qint32 key) const
    {
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(key),
                    {"Project", "InsArcPrj"})
               + u'/' + rows(QStringLiteral("SELECT Pack_N FROM PackItems WHERE Msg_N=%1").arg(key), {"Pack_N"});
    }
};

TEST_F(LetterProjectsSelection, CommandsOnTheSelectedItemDoNothingWithoutOne)
{
    const qint32 pack = addPack(QStringLiteral("Альфа"));
    const qint32 key = addLetter(QStringLiteral("письмо"), pack, prj(QStringLiteral("Клиент")));
    const QString stored = letterRows(key);
    const LetterProjects::Writing modes[] = {LetterProjects::LinkRows, LetterProjects::RewriteRows,
                                             LetterProjects::InWindow};
    for (const LetterProjects::Writing mode : modes) {
        SCOPED_TRACE(int(mode));
        // Declared before the object that uses them, so they are destroyed after it.
        QWidget prjPage, packPage;
        LetterProjects v(p, &prjPage, &packPage, nullptr, mode);
        v.showLetter(key);
        ASSERT_EQ(v.LvwPrj->ListItems().Count(), 1);
        ASSERT_EQ(v.LvwPacks->ListItems().Count(), 1);
        // Both lists have a row that a command falling back to the first item would hit.
        v.LvwPrj->setSelectedItem(nullptr);
        v.LvwPacks->setSelectedItem(nullptr);
        ASSERT_EQ(v.LvwPrj->SelectedItem(), nullptr);
        const QString shown = items(*v.LvwPrj) + u'/' + items(*v.LvwPacks);
        int changes = 0;
        QObject::connect(&v, &LetterProjects::listsChanged, [&changes] { ++changes; });
        // Boxes of an earlier mode must not count for this one.
        TestEnv::boxes().clear();
        // Add is left out because it needs no selected item.
        for (const char *k : {"Del", "InsArcPrj"})
            v.tbPrj_ButtonClick(QString::fromLatin1(k));
        for (const char *k : {"Del", "Prop"})
            v.tbPacks_ButtonClick(QString::fromLatin1(k));
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown().front().prompt.toStdString();
        EXPECT_EQ(items(*v.LvwPrj) + u'/' + items(*v.LvwPacks), shown);
        EXPECT_EQ(letterRows(key), stored);
        EXPECT_EQ(changes, 0);
    }
}

} // namespace
