// Password scrambling of accounts and stored project paths.

#include "Perivo/formats/cArcPrj.h"
#include "Perivo/formats/cPassw.h"

#include <gtest/gtest.h>

TEST(Passwords, StoredFormsOfEveryMethod)
{
    // Method 2 swaps "abc" to "bac" and reverses it to "cab", which is "Y2Fi" in base64. Methods
    // 3, 5 and -1 have no case of their own and store plain base64.
    struct Row {
        int method;
        const char *stored;
    } rows[] = {{0, "abc"}, {1, "Y2Jh"}, {2, "Y2Fi"}, {3, "YWJj"}, {5, "YWJj"}, {-1, "YWJj"}};
    for (const Row &r : rows) {
        EXPECT_EQ(cPassw::CodePassword("abc", r.method), r.stored) << r.method;
        EXPECT_EQ(cPassw::DecodePassword(r.stored, r.method), "abc") << r.method;
    }
    // Thirteen characters, so the pair swap leaves the last one in place; that one is U+0098,
    // whose code has no character in windows-1251, and it must survive the trip through bytes.
    const QString pw = QStringLiteral("Пароль-№1 ~x\x98");
    for (int m : {0, 1, 2, 4, 6, 7}) {
        EXPECT_EQ(cPassw::DecodePassword(cPassw::CodePassword(pw, m), m), pw) << m;
        EXPECT_EQ(cPassw::CodePassword("", m), "");
        EXPECT_EQ(cPassw::DecodePassword("", m), "");
    }
    EXPECT_NE(cPassw::CodePassword(pw, 6), cPassw::CodePassword(pw, 2));
    // One byte per character: 189 bytes are 63 groups of three and give 252 characters, while one
    // more byte opens a 64th group, padded to 256. No line breaks are added.
    EXPECT_EQ(cPassw::CodePassword(QString(189, 'x'), 6).size(), 252);
    EXPECT_EQ(cPassw::CodePassword(QString(190, 'x'), 6).size(), 256);
    EXPECT_EQ(cPassw::DecodePassword("YWJj", 0), "YWJj");
    EXPECT_EQ(cPassw::DecodePassword("abc", 1), "cba");  // too short for base64: only the steps
    EXPECT_EQ(cPassw::strM2("abc"), "bac");
    EXPECT_EQ(cPassw::strM2("abcd"), "badc");
    EXPECT_EQ(cPassw::strReverse("a"), "a");
    EXPECT_EQ(cPassw::strMirror(cPassw::strMirror(pw)), pw);
}

TEST(ProjectPaths, ConvertBetweenTrees)
{
    QString seenApp;
    // The lambda refers to the local seenApp and the provider is process-wide, so it has to be
    // replaced before the test returns. One root ends in a backslash and the other does not, which
    // covers both forms.
    cArcPrj::setRootProvider([&](const QString &app, bool arc) {
        seenApp = app;
        return arc ? QStringLiteral("D:\\Работа\\Архив законченных проектов") : QStringLiteral("D:\\Работа\\Проекты\\");
    });
    cArcPrj::setAppPath(QStringLiteral("C:\\Program Files\\Tovrel"));
    EXPECT_EQ(cArcPrj::GetPrjRelPath(QStringLiteral("Проекты")), "");
    EXPECT_EQ(cArcPrj::GetPrjRelPath(QStringLiteral("Проекты\\")), "");
    EXPECT_EQ(cArcPrj::GetPrjRelPath(QStringLiteral("\\А")), QStringLiteral("А"));
    EXPECT_EQ(cArcPrj::GetPrjRelPath(QStringLiteral("Проекты\\А\\Б")), QStringLiteral("А\\Б"));
    EXPECT_EQ(cArcPrj::GetRootFolderName(false), QStringLiteral("Проекты"));
    EXPECT_EQ(cArcPrj::GetAbsPrjPath(QStringLiteral("Проекты"), false), QStringLiteral("D:\\Работа\\Проекты\\"));
    // The first folder of a stored path is not compared with the root: "Другое" is dropped just as
    // "Проекты" would be.
    EXPECT_EQ(cArcPrj::GetAbsPrjPath(QStringLiteral("Другое\\А"), false), QStringLiteral("D:\\Работа\\Проекты\\А"));
    const QString arc = cArcPrj::ConvertPath(QStringLiteral("Проекты\\А\\Б"), false);
    EXPECT_EQ(arc, QStringLiteral("Архив законченных проектов\\А\\Б"));
    EXPECT_EQ(cArcPrj::ConvertPath(arc, true), QStringLiteral("Проекты\\А\\Б"));
    EXPECT_EQ(cArcPrj::ConvertPath(QStringLiteral("Проекты"), false), QStringLiteral("Архив законченных проектов"));
    EXPECT_EQ(cArcPrj::ConvertPath("", false), "");
    EXPECT_EQ(seenApp, QStringLiteral("C:\\Program Files\\Tovrel"));

    // A drive root has no folder name, so the converted path is only the part below the root, and
    // nothing at all for the root itself.
    cArcPrj::setRootProvider([](const QString &, bool arc) { return arc ? QStringLiteral("D:\\") : QStringLiteral("D:\\P"); });
    EXPECT_EQ(cArcPrj::GetRootFolderName(true), "");
    EXPECT_EQ(cArcPrj::ConvertPath(QStringLiteral("P\\x"), false), "x");
    EXPECT_EQ(cArcPrj::ConvertPath(QStringLiteral("P"), false), "");
    // An empty provider gives an empty root, and no backslash is put before the relative part. It
    // also leaves no provider behind for later tests.
    cArcPrj::setRootProvider({});
    EXPECT_EQ(cArcPrj::GetAbsPrjPath(QStringLiteral("P\\x"), false), "x");
}
