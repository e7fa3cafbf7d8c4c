#pragma once
// A POP3 server on loopback for the mail client's tests (server/pop3_server.py in a child
// process), the letters it serves and a test certificate made with openssl.

#include "tests/support/Peers.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

namespace {

using Peers::freePort;
using Peers::python;
using Peers::TestCertificate;

const QByteArray kPlain =
    "From: =?windows-1251?B?yOLg7SDP5fLw7uI=?= <ivan@example.org>\r\n"
    "To: box@example.org\r\n"
    "Subject: first\r\n"
    "Date: Mon, 21 Dec 2026 10:00:00 +0300\r\n"
    "\r\n"
    "Line one\r\n"
    ".hidden line\r\n"
    "..two dots\r\n"
    ".\r\n"
    "end\r\n";

inline QByteArray attachmentBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

inline QByteArray multipartLetter()
{
    return "From: anna@example.org\r\n"
           "To: someone-else@example.org\r\n"
           "Subject: with a file\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"XYZ\"\r\n"
           "\r\n"
           "--XYZ\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n"
           "\r\n"
           "see the file\r\n"
           "--XYZ\r\n"
           "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"data.bin\"\r\n"
           "\r\n"
           + attachmentBytes().toBase64() + "\r\n"
           "--XYZ--\r\n";
}

inline QByteArray simpleLetter(int n)
{
    return "From: sender" + QByteArray::number(n) + "@example.org\r\nTo: box@example.org\r\nSubject: letter "
           + QByteArray::number(n) + "\r\n\r\nbody " + QByteArray::number(n) + "\r\n";
}

// The POP3 server in a child process; letters from a folder of the test's home.
class Pop3Server {
public:
    explicit Pop3Server(const QList<QByteArray> &letters, const QStringList &extra = {})
    {
        const QString dir = TestEnv::makeDir(QStringLiteral("pop3-letters"));
        for (int i = 0; i < letters.size(); ++i)
            TestEnv::writeFile(dir + QStringLiteral("/%1.eml").arg(i + 1, 3, 10, QLatin1Char('0')), letters[i]);
        m_log = TestEnv::home() + QStringLiteral("/pop3.log");
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        // A free port can be taken by a test beside this one before the server binds it: then
        // another is tried.
        for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
            m_port = freePort();
            QStringList args{"--port", QString::number(m_port), "--letters", dir, "--log", m_log, "--user", "box",
                             "--password", "пароль1"};
            args << extra;
            m_ready = Peers::startPythonServer(m_proc, TestEnv::sourcePath(QStringLiteral("Email/core/tests/server/pop3_server.py")),
                                               args);
            if (!m_ready) {
                m_proc.kill();
                m_proc.waitForFinished(5000);
            }
        }
    }
    ~Pop3Server()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    // The command lines the client sent, PASS included.
    QStringList commands() const
    {
        QStringList out;
        for (const QByteArray &l : TestEnv::readFile(m_log).split('\n'))
            if (!l.isEmpty())
                out << QString::fromUtf8(l);
        return out;
    }
    // Messages the server deleted at QUIT ("" when the session did not end with QUIT).
    QString deleted() const
    {
        if (!QFile::exists(m_log + ".deleted"))
            return QStringLiteral("-");
        return QString::fromUtf8(TestEnv::readFile(m_log + ".deleted")).trimmed().replace(u'\n', u' ');
    }
    QString stderrText() { return QString::fromLocal8Bit(m_proc.readAllStandardError()); }

private:
    QProcess m_proc;
    QString m_log;
    int m_port = 0;
    bool m_ready = false;
};

}  // namespace
