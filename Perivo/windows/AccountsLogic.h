#pragma once
// The state of the mail settings dialog: the mail accounts of the Accounts table (in table
// order) with the account on view, its address and password written at every change (the
// password scrambled, method 6), its other fields when the account on view changes and when
// the dialog closes; a new account held until it is saved; and the general settings of
// cEMail.ini, written on OK after the checks of the address and the required fields.
// Passwords never reach an error text: a failed write names the field, not its value.

#include <QString>
#include <QVariant>

#include <optional>

namespace Email {

// The bound fields of one account, as the boxes show them.
struct AccountFields {
    QString boxName;
    QString personal;
    QString firm;
    QString pop;
    QString popPort = QStringLiteral("110");
    QString smtp;
    QString smtpPort = QStringLiteral("25");
    bool smtpAuth = false;
};

struct GeneralSettings {
    bool html = false;
    bool replyInLetterFormat = true;
    QString avpPath;
    QString avpKeys;
    QString msgPerList = QStringLiteral("10");
};

class MailAccounts {
public:
    explicit MailAccounts(QString databasePath);

    // The rows of Accounts, read again.
    void reload();
    int count() const { return int(m_names.size()); }
    QString boxName(int index) const { return m_names.value(index); }

    // The account on view: 0-based row, or the new one (current() == count()).
    int current() const { return m_current; }
    bool isNew() const { return m_new.has_value(); }
    // Makes a row current: the fields of the one on view are saved first (a failure leaves it
    // current and gives its text).
    QString select(int index);
    AccountFields fields() const;
    QString email() const;
    QString password() const;

    // The boxes' values: kept for the account on view, written by save().
    void setFields(const AccountFields &f);
    // Written at once (a new account keeps them until it is saved); parts the table refuses
    // are left as they were.
    void setEmail(const QString &text);
    void setPassword(const QString &text);

    // "Новая": a new account with the table's defaults, on view.
    void addNew();
    // A new account left unsaved: no row is current then.
    void dropNew();
    // "Удалить": the account at index leaves the table at once.
    void remove(int index);
    // Writes the fields of the account on view (a new one becomes a row). "" or the error text.
    QString save();

    // The address split at its first "@": the user part trimmed, the rest as it stands.
    static void splitEmail(const QString &text, QString &user, QString &domain);

private:
    QString m_path;
    QStringList m_names;
    int m_current = -1;
    AccountFields m_fields;
    QString m_user, m_domain, m_password;
    bool m_passwordSet = false;
    std::optional<AccountFields> m_new;
    void load();
};

// The general tab: read from cEMail.ini, checked and written on OK.
GeneralSettings readGeneralSettings();
// The warning that keeps the dialog open, "" when the values pass.
QString checkAccount(const QString &email, const QString &boxName, const QString &smtp, const QString &pop);
// The warning for a page size that no whole number of the settings file holds, "" when it fits.
QString checkPageSize(const QString &text);
// False when cEMail.ini was not written.
bool writeGeneralSettings(const GeneralSettings &g);

} // namespace Email
