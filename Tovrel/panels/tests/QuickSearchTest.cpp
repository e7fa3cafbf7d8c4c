// Type-to-find over a list of row labels: what each text finds, find next and its restart at the
// top, letter case, the status texts, and the box's keys.

#include "Tovrel/panels/QuickSearch.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace {

// A list of labels.
class RowList final : public QuickSearch::List {
public:
    explicit RowList(QStringList labels) : labels(std::move(labels)) {}
    int count() const override { return int(labels.size()); }
    QString text(int index) const override { return labels.at(index - 1); }
    void selectOnly(int index) override { selected = {index}; }
    QString selectedText() const override { return selected.empty() ? QString() : labels.at(*selected.begin() - 1); }
    QStringList labels;
    std::set<int> selected;
};

const QStringList kRows{QStringLiteral("Отчёт за май.doc"), QStringLiteral("photo_2024.JPG"),
                        QStringLiteral("Письма"), QStringLiteral("readme.txt"), QStringLiteral("Отчёт 2.doc")};

struct Search {
    QString typed;
    int found;       // 1-based, 0 none
    QString status;  // "" for untouched
};

class QuickSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        qs.Statustext = [this](const QString &t) { status = t; };
        qs.setListView1(&rows);
        qs.Show();
    }
    void type(const QString &text)
    {
        for (QChar c : text) {
            int k = c.unicode();
            qs.reDirectKeys(k);
        }
    }
    RowList rows{kRows};
    QuickSearch qs;
    QString status;
};

TEST_F(QuickSearchTest, EachTextFindsTheFirstLabelHoldingItAnyCase)
{
    const Search table[] = {
        {QStringLiteral("отч"), 1, QStringLiteral("Найдено: Отчёт за май.doc")},
        {QStringLiteral("ПИСЬ"), 3, QStringLiteral("Найдено: Письма")},
        {QStringLiteral("jpg"), 2, QStringLiteral("Найдено: photo_2024.JPG")},
        {QStringLiteral("ADM"), 4, QStringLiteral("Найдено: readme.txt")},
        {QStringLiteral("2.doc"), 5, QStringLiteral("Найдено: Отчёт 2.doc")},
        {QStringLiteral("qz"), 0, QStringLiteral("Ничего не найдено")},
    };
    for (const Search &s : table) {
        SCOPED_TRACE(s.typed.toStdString());
        qs.ClearSearchString();
        status.clear();
        rows.selected = {1, 2, 3};
        type(s.typed);
        EXPECT_EQ(qs.StartIndex(), s.found);
        EXPECT_EQ(status, s.status);
        if (s.found)
            EXPECT_EQ(rows.selected, std::set<int>{s.found});
        else
            EXPECT_EQ(rows.selected, (std::set<int>{1, 2, 3}));
        EXPECT_EQ(qs.boxText(), s.typed);
    }
}

TEST_F(QuickSearchTest, EveryChangeSearchesFromTheTopAndBackspaceEditsTheBox)
{
    type(QStringLiteral("2"));
    EXPECT_EQ(qs.StartIndex(), 2);
    type(QStringLiteral("."));  // "2." stands first in row 5
    EXPECT_EQ(qs.StartIndex(), 5);
    int bs = 8;
    qs.reDirectKeys(bs);
    EXPECT_EQ(qs.boxText(), QStringLiteral("2"));
    EXPECT_EQ(qs.StartIndex(), 2);  // back up the list
    qs.reDirectKeys(bs);
    EXPECT_EQ(qs.boxText(), QString());
    EXPECT_EQ(qs.StartIndex(), 0);
    status = QStringLiteral("kept");
    qs.reDirectKeys(bs);  // an empty box stays empty and searches nothing
    EXPECT_EQ(status, QStringLiteral("kept"));
    EXPECT_EQ(rows.selected, std::set<int>{2});  // an empty search leaves the selection
}

TEST_F(QuickSearchTest, FindNextGoesOnAfterTheHitAndRestartsAtTheTop)
{
    type(QStringLiteral(".doc"));
    EXPECT_EQ(qs.StartIndex(), 1);
    qs.FindNext();
    EXPECT_EQ(qs.StartIndex(), 5);
    qs.FindNext();  // after the last item: from the top at once
    EXPECT_EQ(qs.StartIndex(), 1);

    qs.ClearSearchString();
    type(QStringLiteral("me"));  // "readme.txt", then no later match
    EXPECT_EQ(qs.StartIndex(), 4);
    qs.boxKeyUp(13, 1);          // Shift+Enter is find next
    EXPECT_EQ(qs.StartIndex(), 0);
    EXPECT_EQ(status, QStringLiteral("Ничего не найдено"));
    EXPECT_EQ(rows.selected, std::set<int>{4});
    qs.FindNext();
    EXPECT_EQ(qs.StartIndex(), 4);
}

TEST_F(QuickSearchTest, EmptyListsNoListAndNoStatusTarget)
{
    RowList empty{{}};
    qs.setListView1(&empty);
    type(QStringLiteral("a"));
    EXPECT_EQ(status, QStringLiteral("Ничего не найдено"));

    qs.Statustext = nullptr;
    qs.setListView1(&rows);
    qs.ClearSearchString();
    type(QStringLiteral("txt"));
    EXPECT_EQ(rows.selected, std::set<int>{4});  // silently selected

    qs.setListView1(nullptr);  // no list: nothing found, nothing touched
    type(QStringLiteral("t"));
    EXPECT_EQ(qs.StartIndex(), 0);
}

TEST_F(QuickSearchTest, TheBarsLifeKeepsTheTextAndTheStartIndexRules)
{
    type(QStringLiteral("doc"));
    qs.FindNext();
    EXPECT_EQ(qs.StartIndex(), 5);
    qs.ResetStartIndex();
    EXPECT_EQ(qs.StartIndex(), 0);
    EXPECT_TRUE(qs.Visible());

    qs.boxKeyUp(13, 0);  // Enter closes the bar
    EXPECT_FALSE(qs.Visible());
    rows.selected.clear();
    status.clear();
    qs.Show();  // opened again: the old text, its first match selected again
    EXPECT_TRUE(qs.Visible());
    EXPECT_EQ(qs.boxText(), QStringLiteral("doc"));
    EXPECT_EQ(rows.selected, std::set<int>{1});
    EXPECT_EQ(qs.StartIndex(), 0);

    qs.boxKeyUp(13, 2);  // Ctrl+Enter does nothing
    EXPECT_TRUE(qs.Visible());
    qs.boxKeyUp(27, 0);  // Esc empties the box; the bar stays
    EXPECT_EQ(qs.boxText(), QString());
    EXPECT_TRUE(qs.Visible());
}

} // namespace
