/*
 * Checks FtpTransferAsk both as plain functions and through its windows. Tables of inputs and
 * expected results drive the window setup, the button answers and the time and speed texts. The
 * test of ask() instead queues scripted replies in TestEnv::boxes() before each call, then
 * examines the reply and the arguments the last window was shown with.
 */
#include "Tovrel/ftp/FtpTransferAsk.h"
#include "Tovrel/panels/FileNameInput.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

// The conflict window as each kind of conflict sets it up, and what its buttons answer.
TEST(FtpTransferAsk, ConflictWindowFollowsTheConflict)
{
    // canResume and batch are the inputs, the rest is expected. canResume alone moves the default
    // button between 1 and 2 and shows the resume button; batch alone changes the cancel button,
    // the height, the third caption and the lower row.
    struct Row {
        bool canResume, batch;
        bool resumeShown;
        int cmdDefault, cancelButton, heightTwips;
        const char *third;
        bool lowerRow;
    } rows[] = {
        {false, false, false, 2, 3, 1575, "Отменить", false},
        {true, false, true, 1, 3, 1575, "Отменить", false},
        {false, true, false, 2, 8, 2070, "Пропустить", true},
        {true, true, true, 1, 8, 2070, "Пропустить", true},
    };
    for (const Row &r : rows) {
        // gtest prints a bool as a word, so a failure in the second row is traced as "truefalse".
        SCOPED_TRACE(testing::Message() << r.canResume << r.batch);
        const DlgFO::Setup s = FtpTransferAsk::conflictSetup({QStringLiteral("отчёт.txt"), 10, 20, r.canResume, r.batch, {}});
        EXPECT_EQ(s.label, QStringLiteral("Файл\r\nотчёт.txt\r\nуже существует"));
        // captions and visible count from 0 while button numbers count from 1: captions[1] belongs
        // to button 2, which answers Replace.
        EXPECT_EQ(s.captions[1], QStringLiteral("Заменить"));
        EXPECT_EQ(s.captions[2], QString::fromUtf8(r.third));
        EXPECT_EQ(s.captions[3], QStringLiteral("Переименовать"));
        EXPECT_EQ(s.visible[0], r.resumeShown);
        EXPECT_EQ(s.cmdDefault, r.cmdDefault);
        EXPECT_EQ(s.cancelButton, r.cancelButton);
        EXPECT_EQ(s.heightTwips, r.heightTwips);
        for (int i : {5, 6, 7})
            EXPECT_EQ(s.visible[i], r.lowerRow);
    }
    // Button 3 means Cancel for a single file and Skip in a batch, in step with its caption above.
    // 0 is no button's number and still has to give Cancel.
    struct Answer {
        int button;
        bool batch;
        Conflict answer;
    } answers[] = {
        {1, true, Conflict::Resume},     {2, false, Conflict::Replace}, {3, false, Conflict::Cancel},
        {3, true, Conflict::Skip},       {4, true, Conflict::Rename},   {6, true, Conflict::ReplaceAll},
        {7, true, Conflict::SkipAll},    {8, true, Conflict::Cancel},   {0, true, Conflict::Cancel},
    };
    for (const Answer &a : answers)
        EXPECT_EQ(FtpTransferAsk::answerOf(a.button, a.batch), a.answer) << a.button;
}

// Through the box layer: "Переименовать" asks for the name and the extension in the file-name
// window, the shown name's proposed; Cancel there cancels; "Докачать" where no resume is
// possible cancels rather than replacing.
TEST(FtpTransferAsk, RenameAsksForTheName)
{
    // canResume is false here, which the last case below depends on.
    const ConflictAsk ask{QStringLiteral("a.txt"), 1, 2, false, true, QStringLiteral("C:\\a.txt")};
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4)).answerDialog(FileNameInput::kWindow,
        {{QStringLiteral("OKFlag"), true}, {QStringLiteral("FileName"), QStringLiteral(" b ")}, {QStringLiteral("FileExtension"), QStringLiteral("log")}});
    ConflictReply r = FtpTransferAsk::ask(ask);
    EXPECT_EQ(r.answer, Conflict::Rename);
    // The spaces around the typed name must survive: ask() hands it back untrimmed.
    EXPECT_EQ(r.newName, QStringLiteral(" b "));
    EXPECT_EQ(r.newExt, QStringLiteral("log"));
    // back() is the window shown last, here the name window, so these are the values proposed
    // before the reply.
    const QVariantMap shown = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(shown.value(QStringLiteral("Prompt")).toString(), QStringLiteral("Введите имя файла"));
    EXPECT_EQ(shown.value(QStringLiteral("Caption")).toString(), QStringLiteral("Ввод нового имени файла"));
    EXPECT_EQ(shown.value(QStringLiteral("FileName")).toString(), QStringLiteral("a"));
    EXPECT_EQ(shown.value(QStringLiteral("FileExtension")).toString(), QStringLiteral("txt"));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4)).answerDialog(FileNameInput::kWindow, {{QStringLiteral("OKFlag"), false}});
    EXPECT_EQ(FtpTransferAsk::ask(ask).answer, Conflict::Cancel);
    // answerOf() alone would turn button 1 into Resume; ask() must also take canResume into
    // account.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(1));
    EXPECT_EQ(FtpTransferAsk::ask(ask).answer, Conflict::Cancel);
    // Zero left over proves that all five queued replies were used, so each expected window did
    // open.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// An elapsed time is a time of day (it counts modulo one day); the time left shows its days
// alone once its hours are more than 24, and 24 hours and some minutes as a time of day.
TEST(FtpTransferAsk, TimesSpeedsAndRemaining)
{
    // The limit for days goes by whole hours: 25 * 3600 - 1 seconds is still 24 hours and shows
    // 00:59:59, while 90600 seconds is 25 hours and shows 1 day, its remaining 1:10 dropped. The
    // space after "дней" is part of the text.
    struct Row {
        qint64 seconds;
        const char *elapsed, *left;
    } rows[] = {
        {0, "00:00:00", "Осталось: 00:00:00"},
        {59, "00:00:59", "Осталось: 00:00:59"},
        {3 * 3600, "03:00:00", "Осталось: 03:00:00"},
        {24 * 3600, "00:00:00", "Осталось: 00:00:00"},
        {24 * 3600 + 1800, "00:30:00", "Осталось: 00:30:00"},
        {25 * 3600 - 1, "00:59:59", "Осталось: 00:59:59"},
        {25 * 3600 + 600, "01:10:00", "Осталось: 1 дней "},
        {3 * 86400 + 5, "00:00:05", "Осталось: 3 дней "},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(FtpTransferAsk::durationText(r.seconds), QString::fromUtf8(r.elapsed)) << r.seconds;
        EXPECT_EQ(FtpTransferAsk::restTimeText(r.seconds), QString::fromUtf8(r.left)) << r.seconds;
    }
    // The amount is divided by the speed to get seconds: 90600000 / 1000 = 90600, the "1 дней" row
    // above.
    EXPECT_EQ(FtpTransferAsk::remainingText(1000LL * (25 * 3600 + 600), 1000), QStringLiteral("Осталось: 1 дней "));
    EXPECT_EQ(FtpTransferAsk::remainingText(1000LL * 3 * 3600, 1000), QStringLiteral("Осталось: 03:00:00"));
    // A speed of 0 gives no estimate, so a fixed text takes its place.
    EXPECT_EQ(FtpTransferAsk::remainingText(100, 0), QStringLiteral("Осталось: Не известно"));
    // Below 1024 the number is whole; from 1024 on it is divided by 1024 and gets two decimals.
    // Thousands are split by a no-break space, so an ordinary space here would fail the
    // comparison.
    EXPECT_EQ(FtpTransferAsk::speedText(1023), QStringLiteral("1\u00a0023 Б/с"));
    EXPECT_EQ(FtpTransferAsk::speedText(1024), QStringLiteral("1,00 кБ/с"));
    EXPECT_EQ(FtpTransferAsk::speedText(1536 * 1024), QStringLiteral("1\u00a0536,00 кБ/с"));
}
