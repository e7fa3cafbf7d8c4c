#include "Email/core/MailSocketEvents.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Socket/Winsock.h"

MailSocketEvents::MailSocketEvents(Perivo &perivo, Winsock &Winsock1) : m_perivo(perivo), m_sock(Winsock1)
{
    m_connections << QObject::connect(&m_sock, &Winsock::DataArrival, &m_sock,
                                      [this](qint32 n) { Winsock1_DataArrival(n); });
    m_connections << QObject::connect(&m_sock, &Winsock::Error, &m_sock,
                                      [this](int n, const QString &d) { Winsock1_Error(n, d); });
    m_connections << QObject::connect(&m_sock, &Winsock::SendProgress, &m_sock,
                                      [this](qint32 s, qint32 r) { Winsock1_SendProgress(s, r); });
    m_connections << QObject::connect(&m_sock, &Winsock::Closed, &m_sock, [this] { Winsock1_Closed(); });
    m_connections << QObject::connect(&m_sock, &Winsock::Encrypted, &m_sock, [this] {
        if (!pop3Open())
            m_perivo.smtp().Winsock_Encrypted();
    });
}

MailSocketEvents::~MailSocketEvents()
{
    for (const auto &c : m_connections)
        QObject::disconnect(c);
}

void MailSocketEvents::Winsock1_DataArrival(qint32 bytesTotal)
{
    if (pop3Open())
        return;  // the POP3 window's session reads its own replies
    // Greeting, commands and QUIT alike: the library judges complete replies by their codes.
    m_perivo.Winsock_DataArrival(bytesTotal, m_sock);
}

void MailSocketEvents::Winsock1_Error(int number, const QString &description)
{
    m_lastError = description;
    if (!pop3Open())
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral("\r\n") + description,
                      Boxes::vbCritical);
    // The POP3 window's session shows the error in its status bar and ends its own wait.
    m_perivo.smtp().abortWait();
}

void MailSocketEvents::Winsock1_SendProgress(qint32 bytesSent, qint32 bytesRemaining)
{
    if (!pop3Open())
        m_perivo.smtp().Receive({}, m_sock);  // bytes leaving keep the reply wait from timing out
    if (m_progress)
        m_progress(bytesSent, bytesRemaining);
}

void MailSocketEvents::Winsock1_Closed()
{
    m_lastError = QStringLiteral("Сервер закрыл соединение");
    m_perivo.smtp().abortWait();
}
