#include "Perivo/windows/AccountsLogic.h"

#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/cPassw.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/Dao.h"

#include <functional>

namespace Email {

namespace {

constexpr int kMethod = 6;

QString text(const Dao::Recordset &rs, const char *name)
{
    const QVariant v = rs.value(QLatin1String(name));
    return v.isValid() ? v.toString() : QString();
}

// Runs f on the Accounts table; an edit left open by a failure is cancelled.
void withTable(const QString &path, const std::function<void(Dao::Recordset &)> &f)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral("Access"));
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
    try {
        f(rs);
    } catch (...) {
        if (rs.EditMode() != Dao::dbEditNone)
            rs.CancelUpdate();
        rs.Close();
        db.Close();
        throw;
    }
    rs.Close();
    db.Close();
}

// Runs f on row index of the Accounts table (table order).
void withRow(const QString &path, int index, const std::function<void(Dao::Recordset &)> &f)
{
    withTable(path, [&](Dao::Recordset &rs) {
        rs.MoveFirst();
        if (index > 0)
            rs.Move(index);
        if (rs.eof())
            Vb::raise(3021);
        f(rs);
    });
}

// A field the table refuses keeps its old value.
void trySet(Dao::Recordset &rs, const char *name, const QVariant &value)
{
    try {
        rs.setValue(QLatin1String(name), value);
    } catch (const Vb::VbError &) {
    }
}

QVariant port(const QString &text, const char *field)
{
    bool ok = false;
    const int n = Vb::Trim(text).toInt(&ok);
    if (Vb::Trim(text).isEmpty())
        return {};
    if (!ok || n < 0 || n > 65535)
        Vb::raise(3421, QStringLiteral("Неверное значение поля «%1»").arg(QLatin1String(field)));
    return n;
}

void writeFields(Dao::Recordset &rs, const AccountFields &f)
{
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    rs.setValue(QStringLiteral("boxName"), orNull(f.boxName));
    rs.setValue(QStringLiteral("Personal"), orNull(f.personal));
    rs.setValue(QStringLiteral("firm"), orNull(f.firm));
    rs.setValue(QStringLiteral("POP"), orNull(f.pop));
    rs.setValue(QStringLiteral("POPport"), port(f.popPort, "POP: Порт"));
    rs.setValue(QStringLiteral("SMTP"), orNull(f.smtp));
    rs.setValue(QStringLiteral("SMTPport"), port(f.smtpPort, "SMTP: Порт"));
    rs.setValue(QStringLiteral("SMTPauth"), f.smtpAuth);
}

} // namespace

MailAccounts::MailAccounts(QString databasePath) : m_path(std::move(databasePath))
{
    reload();
}

void MailAccounts::reload()
{
    m_names.clear();
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_path, false, true);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
        for (; !rs.eof(); rs.MoveNext())
            m_names << text(rs, "boxName");
        rs.Close();
        db.Close();
    } catch (const Vb::VbError &) {
        // Counted as none.
    }
    if (m_current >= count() && !m_new)
        m_current = count() - 1;
}

void MailAccounts::splitEmail(const QString &text, QString &user, QString &domain)
{
    const qsizetype at = text.indexOf(u'@');
    if (at < 0) {
        user = text;
        domain.clear();
        return;
    }
    user = Vb::Trim(text.left(at));
    domain = text.mid(at + 1);
}

QString MailAccounts::select(int index)
{
    if (index == m_current && !m_new)
        return {};
    if (m_current >= 0) {
        const QString error = save();
        if (!error.isEmpty())
            return error;
    }
    m_current = index;
    load();
    return {};
}

void MailAccounts::load()
{
    m_new.reset();
    m_fields = {};
    m_user.clear();
    m_domain.clear();
    m_password.clear();
    if (m_current < 0 || m_current >= count())
        return;
    withRow(m_path, m_current, [this](Dao::Recordset &rs) {
        m_fields.boxName = text(rs, "boxName");
        m_fields.personal = text(rs, "Personal");
        m_fields.firm = text(rs, "firm");
        m_fields.pop = text(rs, "POP");
        m_fields.popPort = text(rs, "POPport");
        m_fields.smtp = text(rs, "SMTP");
        m_fields.smtpPort = text(rs, "SMTPport");
        m_fields.smtpAuth = rs.value(QStringLiteral("SMTPauth")).toBool();
        m_user = text(rs, "User");
        m_domain = text(rs, "@after");
        m_password = cPassw::DecodePassword(text(rs, "Password"), rs.value(QStringLiteral("Method")).toInt());
    });
}

AccountFields MailAccounts::fields() const
{
    return m_new ? *m_new : m_fields;
}

QString MailAccounts::email() const
{
    return !m_user.isEmpty() && !m_domain.isEmpty() ? m_user + u'@' + m_domain : QString();
}

QString MailAccounts::password() const
{
    return m_password;
}

void MailAccounts::setFields(const AccountFields &f)
{
    if (m_new)
        *m_new = f;
    else
        m_fields = f;
}

void MailAccounts::setEmail(const QString &address)
{
    QString user, domain;
    splitEmail(address, user, domain);
    if (m_new || m_current < 0) {
        m_user = user;
        m_domain = domain;
        return;
    }
    try {
        withRow(m_path, m_current, [&](Dao::Recordset &rs) {
            rs.Edit();
            trySet(rs, "User", user);
            trySet(rs, "@after", domain);
            rs.Update();
            m_user = text(rs, "User");
            m_domain = text(rs, "@after");
        });
    } catch (const Vb::VbError &) {
        // A part the table refuses leaves the row as it was.
    }
}

void MailAccounts::setPassword(const QString &plain)
{
    m_password = plain;
    m_passwordSet = true;
    if (m_new || m_current < 0)
        return;
    const QString coded = cPassw::CodePassword(plain, kMethod);
    try {
        withRow(m_path, m_current, [&](Dao::Recordset &rs) {
            rs.Edit();
            rs.setValue(QStringLiteral("Password"), coded.isEmpty() ? QVariant() : QVariant(coded));
            rs.setValue(QStringLiteral("Method"), kMethod);
            rs.Update();
        });
    } catch (const Vb::VbError &) {
        // Reported when the account is saved; the text never carries the password.
    }
}

void MailAccounts::addNew()
{
    if (m_current >= 0 && !m_new)
        save();
    m_new = AccountFields{};
    m_current = count();
    m_user.clear();
    m_domain.clear();
    m_password.clear();
    m_passwordSet = false;
}

void MailAccounts::dropNew()
{
    if (!m_new)
        return;
    m_new.reset();
    m_current = -1;
}

void MailAccounts::remove(int index)
{
    if (m_new && index == m_current) {
        m_new.reset();
        m_current = count() - 1;
        load();
        return;
    }
    try {
        withRow(m_path, index, [](Dao::Recordset &rs) { rs.Delete(); });
    } catch (const Vb::VbError &) {
    }
    m_current = -1;
    reload();
}

QString MailAccounts::save()
{
    try {
        if (m_new) {
            withTable(m_path, [this](Dao::Recordset &rs) {
                rs.AddNew();
                writeFields(rs, *m_new);
                rs.setValue(QStringLiteral("User"), m_user);
                rs.setValue(QStringLiteral("@after"), m_domain);
                const QString coded = cPassw::CodePassword(m_password, kMethod);
                rs.setValue(QStringLiteral("Password"), coded.isEmpty() ? QVariant() : QVariant(coded));
                rs.setValue(QStringLiteral("Method"), kMethod);
                rs.Update();
            });
            m_fields = *m_new;
            m_new.reset();
            reload();
            m_current = count() - 1;
            return {};
        }
        if (m_current < 0 || m_current >= count())
            return {};
        withRow(m_path, m_current, [this](Dao::Recordset &rs) {
            rs.Edit();
            writeFields(rs, m_fields);
            rs.Update();
        });
        m_names[m_current] = m_fields.boxName;
        return {};
    } catch (const Vb::VbError &e) {
        return QStringLiteral("Учётная запись не сохранена: ") + e.description();
    }
}

GeneralSettings readGeneralSettings()
{
    GeneralSettings g;
    g.html = MailSettings::GetDefaultDocType() == 1;
    g.replyInLetterFormat = MailSettings::ReadReplyFormat();
    MailSettings::ReadAntivirusSettings(g.avpPath, g.avpKeys);
    g.msgPerList = QString::number(MailSettings::ReadMsgListCount());
    return g;
}

QString checkAccount(const QString &email, const QString &boxName, const QString &smtp, const QString &pop)
{
    const qsizetype p = email.indexOf(u'@') + 1;
    if (p < 2 || p == email.size())
        return QStringLiteral("Неверный формат поля \"Email адрес\"");
    if (boxName.isEmpty() || smtp.isEmpty() || pop.isEmpty())
        return QStringLiteral("Заполните поля, выделенные жирным шрифтом");
    return {};
}

QString checkPageSize(const QString &text)
{
    try {
        Vb::CLng(Vb::Val(text));
    } catch (const Vb::VbError &) {
        return QStringLiteral("Число сообщений на страницу должно быть от -2147483648 до 2147483647");
    }
    return {};
}

bool writeGeneralSettings(const GeneralSettings &g)
{
    if (!checkPageSize(g.msgPerList).isEmpty())
        return false;
    if (!MailSettings::SaveGeneralSettings(g.avpPath, g.avpKeys, g.html, g.replyInLetterFormat) ||
        !MailSettings::SaveMsgListCount(Vb::CLng(Vb::Val(g.msgPerList))))
        return false;
    const QString ini = MailSettings::iniPath();
    if (Fso::FileExists(ini))
        Files::SetAttr(ini, Files::vbHidden);
    return true;
}

} // namespace Email
