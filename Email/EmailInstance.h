#pragma once
// One mail client per user: a running Email listens on a local socket in the user's runtime
// folder, and a second Email hands its command line over to it and ends (a "mailto:" link opens a
// composer there, an empty line shows the running main window). Only peers of the same user are
// served. One line each way: "mailto <command line>", answered by "ok".

#include <QObject>
#include <QString>

class LocalLineServer;

class EmailInstance : public QObject {
    Q_OBJECT
public:
    explicit EmailInstance(QObject *parent = nullptr);
    ~EmailInstance() override;

    // The socket of this user's running Email.
    static QString serviceName();
    // Hands the command line to a running Email; false when none took it within timeoutMs.
    static bool handOver(const QString &commandLine, int timeoutMs = 3000);
    // Starts listening; false when another Email already answers or the socket cannot be made.
    bool listen();
    bool listening() const;

    // The command line of a received line ("mailto <line>"); false for anything else.
    static bool parseRequest(const QByteArray &line, QString &commandLine);

signals:
    // A second Email handed over its command line.
    void commandLineReceived(const QString &commandLine);

private:
    LocalLineServer *m_server = nullptr;
};
