// The mail settings dialog's state over a real Email.mdb and cEMail.ini: addresses split at
// their first "@", passwords stored scrambled at every change and never in an error text, new
// accounts with the table's defaults, the OK checks and the general settings written.

#include "Perivo/windows/AccountsLogic.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Profile.h"

using Email::MailAccounts;

// Drives MailAccounts and the general settings functions against files on disk and checks the
// outcome by reading the table or the ini file back, not just by asking the object that wrote it.
// An account has to be selected, or begun with addNew, before its fields are used. Setters on a
// selected account write the row at once, so a query may follow directly, while a new account
// stays in memory until save. The address checks need no database and so run as a plain test
// outside the fixture.
class AccountsLogic : public MailDb {
protected:
    // The values are pasted between single quotes in the SQL text, so an argument must not contain
    // one itself. The domain is given without its "@".
    void addAccount(const char *box, const char *user, const char *domain)
    {
        exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('%1', '%2', '%3', 'p', 's')")
                  .arg(QLatin1String(box), QLatin1String(user), QLatin1String(domain))});
    }
};

TEST_F(AccountsLogic, AddressSplitAtTheFirstAt)
{
    // The user part is trimmed at both ends, but the domain keeps its spaces as typed. Without an
    // "@" the whole text is the user and the domain is empty.
    const struct { const char *text, *user, *domain; } cases[] = {
        {"  ivan  @ mail.org ", "ivan", " mail.org "},
        {"a@b@c", "a", "b@c"},
        {"nobody", "nobody", ""},
    };
    for (const auto &c : cases) {
        QString user, domain;
        MailAccounts::splitEmail(QString::fromUtf8(c.text), user, domain);
        EXPECT_EQ(user, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(domain, QString::fromUtf8(c.domain)) << c.text;
    }
    addAccount("Личный", "me", "home.org");
    MailAccounts a(m_path);
    ASSERT_EQ(a.count(), 1);
    a.select(0);
    EXPECT_EQ(a.email(), QStringLiteral("me@home.org"));
    a.setEmail(QStringLiteral(" work @ firm.ru"));
    // No save is called: setEmail alone has changed the row, and the space before "firm.ru" is
    // stored with it.
    EXPECT_EQ(rows("SELECT [User], [@after] FROM Accounts", {"User", "@after"}),
              QStringLiteral("work| firm.ru"));
    // This text yields an empty domain, which the table does not take, so the " firm.ru" written
    // just before stays.
    a.setEmail(QStringLiteral("nobody"));
    EXPECT_EQ(rows("SELECT [@after] FROM Accounts", {"@after"}), QStringLiteral(" firm.ru"))
        << "a part the table refuses keeps its old value";
}

TEST_F(AccountsLogic, PasswordScrambledAtEveryChangeAndNeverInAnErrorText)
{
    addAccount("Личный", "me", "home.org");
    MailAccounts a(m_path);
    a.select(0);
    a.setPassword(QStringLiteral("s3cr3t-Пароль"));
    // The method number is stored beside the scrambled text, and both columns must match: 6 is the
    // number given to CodePassword and the one expected in Method.
    EXPECT_EQ(rows("SELECT [Password], [Method] FROM Accounts", {"Password", "Method"}),
              cPassw::CodePassword(QStringLiteral("s3cr3t-Пароль"), 6) + QStringLiteral("|6"));
    // A second object over the same file has nothing in memory, so the password it returns must
    // have been decoded from the row.
    MailAccounts again(m_path);
    again.select(0);
    EXPECT_EQ(again.password(), QStringLiteral("s3cr3t-Пароль"));

    Email::AccountFields f = again.fields();
    // The password's text is used as a port so that the save fails on a value that an error
    // message could quote.
    f.popPort = QStringLiteral("s3cr3t-Пароль");
    again.setFields(f);
    const QString error = again.save();
    // An error must exist first; the next check would pass on an empty text without proving
    // anything.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("s3cr3t"))) << error.toStdString();

    a.setPassword({});
    EXPECT_EQ(rows("SELECT [Password], [Method] FROM Accounts", {"Password", "Method"}), QStringLiteral("~|6"));
}

TEST_F(AccountsLogic, NewAccountTakesTheDefaultsAndDeleteIsImmediate)
{
    MailAccounts a(m_path);
    EXPECT_EQ(a.count(), 0);
    a.addNew();
    EXPECT_TRUE(a.isNew());
    EXPECT_EQ(a.fields().popPort, QStringLiteral("110"));
    // The defaults are copied out, three fields are changed and the whole set is put back. The
    // ports 110 and 25 and the "F" of SMTPauth therefore reach the row untouched.
    Email::AccountFields f = a.fields();
    f.boxName = QStringLiteral("Новый");
    f.pop = QStringLiteral("pop.x.org");
    f.smtp = QStringLiteral("smtp.x.org");
    a.setFields(f);
    a.setEmail(QStringLiteral("new@x.org"));
    a.setPassword(QStringLiteral("pw"));
    EXPECT_EQ(count(QStringLiteral("SELECT boxName FROM Accounts")), 0) << "held until saved";
    // save reports success by an empty text; any other result is the error message.
    EXPECT_EQ(a.save(), QString());
    EXPECT_EQ(rows("SELECT boxName, [User], [@after], POPport, SMTPport, SMTPauth, [Method] FROM Accounts",
                   {"boxName", "User", "@after", "POPport", "SMTPport", "SMTPauth", "Method"}),
              QStringLiteral("Новый|new|x.org|110|25|F|6"));
    EXPECT_EQ(a.count(), 1);
    // remove takes the 0-based position in the list and needs no save: both the list and the table
    // are empty afterwards.
    a.remove(0);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT boxName FROM Accounts")), 0);
}

TEST(AccountsChecks, AddressAndRequiredFields)
{
    const QString addr = QStringLiteral("Неверный формат поля \"Email адрес\"");
    const QString required = QStringLiteral("Заполните поля, выделенные жирным шрифтом");
    // An "@" that is first, last or absent gives the address warning; "a@b" is enough to pass. A
    // box name of two spaces counts as filled in, so only a truly empty one is refused. A null
    // warning stands for an accepted account.
    const struct { const char *email, *box, *smtp, *pop; const QString *warning; } cases[] = {
        {"@ab", "b", "s", "p", &addr},   {"ab@", "b", "s", "p", &addr}, {"abc", "b", "s", "p", &addr},
        {"a@b", "b", "s", "p", nullptr}, {"a@b", "  ", "s", "p", nullptr}, {"a@b", "b", "", "p", &required},
        {"a@b", "b", "s", "", &required}, {"a@b", "", "s", "p", &required},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Email::checkAccount(QString::fromUtf8(c.email), QString::fromUtf8(c.box), QString::fromUtf8(c.smtp),
                                      QString::fromUtf8(c.pop)),
                  c.warning ? *c.warning : QString())
            << c.email << "/" << c.box;
}

TEST_F(AccountsLogic, GeneralSettingsWrittenAndReadBack)
{
    const Email::GeneralSettings fresh = Email::readGeneralSettings();
    EXPECT_FALSE(fresh.html);
    EXPECT_TRUE(fresh.replyInLetterFormat);
    EXPECT_EQ(fresh.msgPerList, QStringLiteral("10"));
    // The typed count is stored as a rounded whole number: "12.6" becomes 13, not 12. Text that is
    // no number becomes 0, and a negative number is kept.
    const struct { const char *typed, *stored; } pages[] = {{"12.6", "13"}, {"x", "0"}, {"-3", "-3"}, {"25", "25"}};
    for (const auto &c : pages) {
        Email::GeneralSettings g;
        g.html = true;
        g.replyInLetterFormat = false;
        g.avpPath = QStringLiteral("C:\\usr\\bin\\clamscan");
        g.avpKeys = QStringLiteral("--no-summary");
        g.msgPerList = QString::fromUtf8(c.typed);
        Email::writeGeneralSettings(g);
        EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("Letter"), QStringLiteral("MsgCount"), {},
                                                   MailSettings::iniPath()),
                  QString::fromUtf8(c.stored))
            << c.typed;
    }
    // Reads what the last pass wrote. Both flags were set to the opposite of their defaults, so a
    // flag that was not written would show here.
    const Email::GeneralSettings back = Email::readGeneralSettings();
    EXPECT_TRUE(back.html);
    EXPECT_FALSE(back.replyInLetterFormat);
    EXPECT_EQ(back.avpKeys, QStringLiteral("--no-summary"));
    EXPECT_EQ(Files::GetAttr(MailSettings::iniPath()) & Files::vbHidden, int(Files::vbHidden));
}
