// ImageList: VB's key rules, lookup by index and key, and removal.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/ImageList.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

Picture swatch(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return Picture(p);
}

int vbErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(ImageListTest, NumberLikeKeysAreRefused)
{
    struct Case {
        const char *key;
        bool numberLike;
    } cases[] = {
        {"1", true}, {"001", true}, {" 12 ", true}, {"-3", true}, {"1.5", true}, {"1,5", true}, {"1e3", true},
        {"2D5", true}, {"&H1F", true}, {"&o17", true},
        {"txt", false}, {"7z", false}, {"1a", false}, {"e5", false}, {"1e", false}, {"&H", false}, {"1.2.3", false},
        {"Any_File?h", false}, {"-", false}, {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isNumberLike(QString::fromLatin1(c.key)), c.numberLike) << c.key;
        ImageList list;
        const int err = vbErrorOf([&] { list.Add(QString::fromLatin1(c.key), swatch(Qt::red)); });
        EXPECT_EQ(err, c.numberLike ? errInvalidKey : 0) << c.key;
        // Looking a number-like key up is refused the same way, not "not found".
        if (c.numberLike)
            EXPECT_EQ(vbErrorOf([&] { list.Item(QString::fromLatin1(c.key)); }), errInvalidKey) << c.key;
    }
}

TEST(ImageListTest, DuplicateMissingAndOutOfRange)
{
    ImageList list;
    list.Add(QStringLiteral("txt"), swatch(Qt::red));
    EXPECT_EQ(vbErrorOf([&] { list.Add(QStringLiteral("txt"), swatch(Qt::blue)); }), errKeyNotUnique);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(vbErrorOf([&] { list.Item(QStringLiteral("doc")); }), errElementNotFound);
    EXPECT_EQ(vbErrorOf([&] { list.Item(2); }), errIndexOutOfBounds);
    EXPECT_EQ(vbErrorOf([&] { list.Add(3, QStringLiteral("far"), swatch(Qt::red)); }), errIndexOutOfBounds);
    EXPECT_EQ(vbErrorOf([&] { list.Add(QStringLiteral("empty"), Picture()); }), errInvalidPicture);
    EXPECT_NO_THROW(list.Add(QStringLiteral("TXT"), swatch(Qt::blue)));  // keys are exact
    EXPECT_EQ(list.IndexOf(QStringLiteral("missing")), 0);
}

TEST(ImageListTest, IndexesFollowInsertAndRemoveAndKeysStayRight)
{
    ImageList list;
    QSignalSpy changed(&list, &ImageList::Changed);
    list.Add(QStringLiteral("a"), swatch(Qt::red));
    list.Add(QStringLiteral("b"), swatch(Qt::green));
    list.Add(1, QStringLiteral("first"), swatch(Qt::blue));
    EXPECT_EQ(list.Item(QStringLiteral("a"))->Index(), 2);
    EXPECT_EQ(list.Item(1)->Key(), QStringLiteral("first"));
    list.Remove(QStringLiteral("first"));
    EXPECT_EQ(list.Item(QStringLiteral("b"))->Index(), 2);
    EXPECT_FALSE(list.Exists(QStringLiteral("first")));
    // A number-like text reaches an image by its index, as a Variant holding a number does.
    EXPECT_EQ(list.ItemOf(QStringLiteral("2"))->Key(), QStringLiteral("b"));
    EXPECT_EQ(list.iconOf(QStringLiteral("2")).pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(list.iconOf(QStringLiteral("nothing")).isNull());
    EXPECT_EQ(list.ImageWidth(), 16);
    EXPECT_EQ(changed.count(), 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(QStringLiteral("a")));
}

// A picture added with its maker is made once, when first asked for, whichever way it is
// reached; the keys' rules hold for it as for the others.
TEST(ImageListTest, MadePicturesAreMadeOnceWhenFirstUsed)
{
    ImageList list;
    list.setImageWidth(16);
    list.setImageHeight(16);
    int made = 0;
    list.Add(QStringLiteral("plain"), swatch(Qt::red));
    list.AddMade(QStringLiteral("made"), [&] {
        ++made;
        return swatch(Qt::green);
    });
    EXPECT_EQ(list.Item(QStringLiteral("made"))->Index(), 2);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(list.iconAt(2).pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(list.iconOf(QStringLiteral("made")).pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(list.Overlay(QStringLiteral("plain"), QStringLiteral("made")).icon().pixmap(16, 16).toImage().pixelColor(1, 1),
              QColor(Qt::green));
    EXPECT_FALSE(list.Item(2)->Picture().isNull());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(vbErrorOf([&] { list.AddMade(QStringLiteral("made"), [] { return swatch(Qt::blue); }); }), errKeyNotUnique);
    EXPECT_EQ(vbErrorOf([&] { list.AddMade(QStringLiteral("7"), [] { return swatch(Qt::blue); }); }), 35603);
}

// The icon of a picture not made yet, as a menu item gets it, makes the picture only when the
// menu draws it, once for every icon of it; it is not null before, and it still draws after
// the picture left the list.
TEST(ImageListTest, AnIconTakenBeforeItsPictureIsMadeMakesItWhenFirstDrawn)
{
    ImageList list;
    list.setImageWidth(16);
    list.setImageHeight(16);
    int made = 0;
    list.AddMade(QStringLiteral("made"), [&] {
        ++made;
        return swatch(Qt::green);
    });
    QMenu menu;
    QAction *item = menu.addAction(QStringLiteral("Пункт"));
    item->setIcon(list.iconAt(1));
    const QIcon other = list.iconOf(QStringLiteral("made"));
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_FALSE(other.isNull());
    EXPECT_EQ(made, 0);
    const QImage drawn = menu.grab().toImage();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(drawn.allGray()) << "the menu drew no coloured picture";
    EXPECT_EQ(other.pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(list.iconAt(1).pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(made, 1);
    list.Remove(1);
    EXPECT_EQ(item->icon().pixmap(16, 16).toImage().pixelColor(1, 1), QColor(Qt::green));
}
