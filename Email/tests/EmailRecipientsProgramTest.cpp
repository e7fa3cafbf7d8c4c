// The program under a virtual X server: New opens the composer, "Кому" opens the address
// book's recipient picker, the one person of the book is picked with the mouse and OK, and the
// letter sent to aiosmtpd carries him as "\"Name\"<address>".

#include "Email/tests/EmailProgramFixture.h"

#include <QJsonArray>
#include <QThread>

namespace {

using ProgramRun::waitFor;

class EmailRecipientsProgramTest : public EmailProgram {};

TEST_F(EmailRecipientsProgramTest, ToButtonPicksAPersonOfTheAddressBook)
{
    addressBookOf(QStringLiteral("Иванов Иван"), {QStringLiteral("ivan@example.org")});
    ASSERT_TRUE(sendThroughSmtp());
    ASSERT_TRUE(start());
    Composer composer;
    ASSERT_TRUE(openNewComposer(composer)) << output();
    const QStringList subject = pointNow(QStringLiteral("frmLetter"), QStringLiteral("txtSubject"));
    ASSERT_EQ(subject.size(), 2);
    typeInto(subject, QStringLiteral("Picked"));
    click(pointNow(QStringLiteral("frmLetter"), QStringLiteral("cmdTo")));

    // The picker: ">>" takes every listed person, then OK. Its places follow its layout from
    // the client size (twips, 15 a pixel on the virtual screen).
    const QString picker = window(QStringLiteral("Выбор получателей"));
    ASSERT_FALSE(picker.isEmpty()) << output();
    const QRect geometry = this->geometry(picker);
    ASSERT_GT(geometry.width(), 0);
    const double tw = 15;
    const double sw = geometry.width() * tw, sh = geometry.height() * tw;
    const double half = (sw - 555 - 60) / 2, buttonsLeft = 60 + half + 30;
    const int x0 = geometry.x(), y0 = geometry.y();
    focus(picker);
    QThread::msleep(500);
    click(x0 + int((buttonsLeft + 555 / 2.0) / tw), y0 + int((2490 + 375 / 2.0) / tw));
    const double lv2h = sh - 1110 - 375 - 120 - 315 - 240;
    const double okTop = 1110 + lv2h + 180 + 315 + 180;
    const double cancelLeft = buttonsLeft + 555 + half - 1095 - 30, okLeft = cancelLeft - 1095 - 120;
    QThread::msleep(500);
    click(x0 + int((okLeft + 1095 / 2.0) / tw), y0 + int((okTop + 375 / 2.0) / tw));
    ASSERT_TRUE(waitFor([&] { return !m_run.windowShown(QStringLiteral("Выбор получателей")); }, 10000))
        << "the picker's rows or buttons could not be driven";

    focus(composer.window);
    const QStringList send = pointNow(QStringLiteral("frmLetter"), QStringLiteral("Send"));
    ASSERT_EQ(send.size(), 2);
    click(send);
    ASSERT_TRUE(waitFor([&] { return smtp().received() > 0; }, 30000)) << output();
    EXPECT_EQ(smtp().envelope(1).value(QStringLiteral("to")).toArray().first().toString(), QStringLiteral("ivan@example.org"));
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder=\"Sent\"")) == 1; }, 10000));
    EXPECT_EQ(rows(QStringLiteral("SELECT [To] FROM Letters"), {"To"}), QStringLiteral("\"Иванов Иван\"<ivan@example.org>"));
    EXPECT_TRUE(endBySigterm());
}

} // namespace
