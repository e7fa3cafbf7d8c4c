// Packs lists filled from the library's pack record sources: the shapes of list views the mail
// windows have, the order of the rows, the status text and the recycle bin of packs.

#include "Perivo/windows/tests/PackListFixture.h"

class PackListRead : public PackListDb {
protected:
    // Fills a list with the packs of a record source, returns the items.
    QString fill(Forms::ListView &list, const QString &source, int mode, qint32 *added = nullptr,
                 QString *status = nullptr)
    {
        Dao::DataControl data;
        data.setDatabaseName(m_path);
        data.setRecordSource(source);
        data.Refresh();
        PerivoWindows::FormsPackList adapter(list);
        const qint32 n = p.RereadPacksData2(data.recordset(), adapter, mode,
                                            [&](const QString &text) { if (status) *status = text; });
        if (added)
            *added = n;
        return items(list);
    }
};

TEST_F(PackListRead, EveryListShapeGetsNameTagProjectAndTypeWhereItHasRoom)
{
    const qint32 a = addPack(QStringLiteral("Первая"), prj(QStringLiteral("Клиент")));
    const qint32 b = addPack(QStringLiteral("Вторая \"в кавычках\""));
    const QString A = QString::number(a), B = QString::number(b);
    const QString all = p.GetPacksRecordSource({}, Allmsg);
    struct Case {
        QStringList columns;
        QString expected;
    } cases[] = {
        // Name, №, Folder: the type in sub-item 1, the project in sub-item 2.
        {{"", "", "Folder"},
         "Вторая \"в кавычках\"|Pack|" + B + "| Стопка писем|;Первая|Pack|" + A + "| Стопка писем|" + prj("Клиент")},
        // Folder second: the project in sub-item 1, no type text.
        {{"", "Folder"}, "Вторая \"в кавычках\"|Pack|" + B + "|;Первая|Pack|" + A + "|" + prj("Клиент")},
        // No Folder column: the type text only.
        {{"", ""}, "Вторая \"в кавычках\"|Pack|" + B + "| Стопка писем;Первая|Pack|" + A + "| Стопка писем"},
        // One column: neither.
        {{""}, "Вторая \"в кавычках\"|Pack|" + B + ";Первая|Pack|" + A},
    };
    for (const Case &c : cases) {
        auto list = listView(c.columns);
        EXPECT_EQ(fill(*list, all, ShowAll), c.expected) << c.columns.join(u',').toStdString();
    }
    // The project's tree rides on the Folder sub-item's tag.
    auto list = listView({"", "", "Folder"});
    fill(*list, all, ShowAll);
    EXPECT_EQ(list->ListItems().Item(2)->SubItemTag(2), QVariant(false));
    // Without an icon image list the items have no picture.
    auto bare = listView({""}, false);
    EXPECT_EQ(fill(*bare, all, ShowAll), "Вторая \"в кавычках\"||" + B + ";Первая||" + A);
}

TEST_F(PackListRead, ItemsAlreadyThereStayOnTopAndTheStatusCountsThemAll)
{
    addPack(QStringLiteral("П1"));
    addPack(QStringLiteral("П2"));
    auto list = listView({""});
    list->ListItems().Add(0, {}, QStringLiteral("прежний"));
    qint32 added = 0;
    QString status;
    EXPECT_EQ(fill(*list, p.GetPacksRecordSource({}, Allmsg), ShowAll, &added, &status), "прежний||;П2|Pack|2;П1|Pack|1");
    EXPECT_EQ(added, 2);
    EXPECT_EQ(status, QStringLiteral("Всего пачек: 3"));

    // An empty selection adds nothing and still writes the status.
    auto empty = listView({""});
    EXPECT_EQ(fill(*empty, p.GetPacksRecordSource(prj(QStringLiteral("Нет такого")), CurPrj), ShowAll, &added, &status),
              QString());
    EXPECT_EQ(added, 0);
    EXPECT_EQ(status, QStringLiteral("Всего пачек: 0"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(PackListRead, RecycleBinListsDeletedPacksAndPacksWithRecycledLetters)
{
    const qint32 deleted = addPack(QStringLiteral("Удалённая"));
    const qint32 kept = addPack(QStringLiteral("Целая"));
    const qint32 partly = addPack(QStringLiteral("С письмом в корзине"));
    addLetter(QStringLiteral("в удалённой"), deleted);
    addLetter(QStringLiteral("в целой"), kept);
    const qint32 recycled = addLetter(QStringLiteral("в корзине"), partly);
    p.DeletePack2(deleted);
    p.DeleteLetter2(recycled);
    auto list = listView({""});
    qint32 added = 0;
    // This record source keeps the stored order of the packs.
    EXPECT_EQ(fill(*list, p.GetPacksRecordSource({}, Allmsg, true), DeletedOnly, &added),
              QStringLiteral("Удалённая|Pack|%1;С письмом в корзине|Pack|%2").arg(deleted).arg(partly));
    EXPECT_EQ(added, 2);
}

TEST_F(PackListRead, AFailingRowShowsTheErrorBoxAndKeepsWhatWasListed)
{
    addPack(QStringLiteral("П1"));
    addPack(QStringLiteral("П2"));
    auto list = listView({""});
    qint32 added = 0;
    QString status;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в пп Perivo.RereadPacksData"));
    // Rows without a pack number fail at the first tag.
    EXPECT_EQ(fill(*list, QStringLiteral("SELECT Name FROM Packs ORDER BY N"), ShowAll, &added, &status),
              QStringLiteral("П2|Pack|"));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(status, QStringLiteral("Всего пачек: 1"));
}

TEST_F(PackListRead, RunningNumbersFollowTheListsOrderAndColumnOneIsRefused)
{
    addPack(QStringLiteral("П1"));
    addPack(QStringLiteral("П2"));
    auto list = listView({"", "", ""});
    fill(*list, p.GetPacksRecordSource({}, Allmsg), ShowAll);
    PerivoWindows::FormsPackList adapter(*list);
    p.RenumLvwItems(adapter, 3);
    EXPECT_EQ(list->ListItems().Item(1)->SubItems(2), QStringLiteral("1"));
    EXPECT_EQ(list->ListItems().Item(2)->SubItems(2), QStringLiteral("2"));
    try {
        p.RenumLvwItems(adapter, 1);
        ADD_FAILURE() << "column 1 was numbered";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), Vb::errInvalidPropertyValue);
    }
    EXPECT_EQ(list->ListItems().Item(1)->Text(), QStringLiteral("П2"));
    // An empty list is left as it is.
    auto empty = listView({"", ""});
    PerivoWindows::FormsPackList none(*empty);
    p.RenumLvwItems(none, 2);
    EXPECT_EQ(empty->ListItems().Count(), 0);
}
