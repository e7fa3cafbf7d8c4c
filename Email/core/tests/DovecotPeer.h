#pragma once
// A real POP3 server for the receiving tests and the benchmark: dovecot started in the
// foreground with a configuration made in a fresh folder (a passwd-file user, a Maildir the
// caller fills, a plain and a TLS listener on free loopback ports, a certificate made by
// openssl). It runs as the current user; under root the login processes take dovecot's own
// unprivileged users and the mail process its internal user, which then owns the Maildir.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class DovecotPeer {
public:
    explicit DovecotPeer(QString user = QStringLiteral("box"), QString password = QStringLiteral("secret1"));
    ~DovecotPeer();
    DovecotPeer(const DovecotPeer &) = delete;
    DovecotPeer &operator=(const DovecotPeer &) = delete;

    // Whether dovecot and openssl are installed.
    static bool available();

    // Puts a letter into the Maildir (new/), before or after start; returns its file name.
    QString addLetter(const QByteArray &letter);
    // Whether the server speaks TLS (STLS and the TLS listener); on by default. Before start.
    void setTls(bool on) { m_tls = on; }
    // Writes the configuration and the certificate, starts dovecot and waits until both
    // listeners answer. False (with the reason in error()) when it did not come up.
    bool start();
    void stop();
    bool ready() const { return m_ready; }

    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString certificatePath() const;
    QString error() const { return m_error; }
    // dovecot's own log.
    QByteArray log() const;

    // The letters in the mailbox now (new/ and cur/), in file-name order.
    QList<QByteArray> letters() const;
    qsizetype letterCount() const;
    // Takes a letter out of the Maildir, as another client's delete does; its file name from addLetter.
    bool removeLetter(const QString &name) const;
    // Takes every letter out of the Maildir.
    void clear() const;

private:
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    void giveToMailUser() const;

    QString m_user, m_password;
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0, m_tlsPort = 0;
    int m_next = 0;
    bool m_ready = false;
    bool m_tls = true;
    QString m_error;
};
