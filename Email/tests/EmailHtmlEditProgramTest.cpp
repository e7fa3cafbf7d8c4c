// The program under a virtual X server: New opens the composer of an HTML letter, the text
// typed into the body is selected with the keyboard and made bold with the mouse on the bold
// button, and the letter sent to aiosmtpd carries it bold in its HTML part.

#include "Email/tests/EmailProgramFixture.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using ProgramRun::waitFor;

class EmailHtmlEditProgramTest : public EmailProgram {};

TEST_F(EmailHtmlEditProgramTest, SelectedTextMadeBoldGoesOutBold)
{
    ASSERT_TRUE(sendThroughSmtp());
    // New letters are HTML letters: the settings file where the program finds it.
    PerivoHtml::setSettingsFolder({});
    const QString ini = WinPath::toNative(MailSettings::iniPath());
    QDir().mkpath(QFileInfo(ini).path());
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(ini), "[Send]\r\nFormat=1\r\n");

    ASSERT_TRUE(start());
    Composer composer;
    ASSERT_TRUE(openNewComposer(composer)) << output();
    ASSERT_TRUE(writeLetter(composer, QStringLiteral("ivan@example.net"), QStringLiteral("Bold"), QStringLiteral("Strong words")));
    keys({QStringLiteral("ctrl+a")});
    ASSERT_TRUE(click(probePoint(composer.points, QStringLiteral("Bold"))));
    ASSERT_TRUE(click(probePoint(composer.points, QStringLiteral("Send"))));
    ASSERT_TRUE(waitFor([&] { return smtp().received() > 0; }, 30000)) << output();

    const QByteArray letter = smtp().letter(1);
    const QString html = partsOfType(letter, QStringLiteral("text/html"));
    static const QRegularExpression bold(
        QStringLiteral("(<b>|font-weight:\\s*(700|bold|[6-9]00))[^<]*(<[^/][^>]*>)*Strong words"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(html.contains(bold)) << letter.toStdString();
    // The body is in the size a page gives text (12 pt), not in the windows' 8-point face.
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:12pt"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("Tahoma"))) << html.toStdString();
    EXPECT_TRUE(endBySigterm());
}

} // namespace
