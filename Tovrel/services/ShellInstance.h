#pragma once
// One shell per user: a lock file in the user's runtime folder says whether a copy runs, and
// a local socket of the running copy stands in for the DDE service "Tovrel.exe" / topic
// "webNavigate". Only peers of the same user are served. Lines: "webNavigate <address>" and
// "quit"; with a probe installed (tests) also "panel <n>" and the probe's other questions.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class LocalLineServer;
class QLockFile;

class ShellInstance : public QObject {
    Q_OBJECT
public:
    explicit ShellInstance(QObject *parent = nullptr);
    ~ShellInstance() override;

    // Takes the lock; false when another copy holds it (a second copy).
    bool acquire();
    bool isSecondCopy() const { return m_second; }
    // Registers the service (DdeNameService DNS_REGISTER) and withdraws it.
    bool registerService();
    void unregisterService();
    bool serviceRegistered() const;

    // The socket name of the service for this user, and the lock file.
    static QString serviceName();
    static QString lockPath();
    // Sends one line to a running copy; false when none answers.
    static bool send(const QString &line, int timeoutMs = 2000);

    // One received line: "quit", "webNavigate <address>" (the address as sent, the line's
    // outer blanks and its end dropped) or anything else, which is not understood.
    struct Request {
        enum Kind { Unknown, Quit, WebNavigate, Probe } kind = Unknown;
        QString address;  // the address, or the probe's question
    };
    static Request parseRequest(const QByteArray &line);
    // A received text as the log shows it: control characters (C0, DEL, C1), line and paragraph
    // separators and format characters (bidirectional overrides among them) are left out.
    static QString logText(const QString &text);
    // Where the service notes each address it was asked to open (stderr unless replaced).
    std::function<void(const QString &line)> log;
    // Answers a question about what the windows show (one line, without its end); unset, the
    // questions are not understood. The program installs one only for its tests.
    std::function<QString(const QString &question)> probe;
    // Whether "webNavigate" takes an address; one it refuses is answered "error refused" and
    // opens nothing. Unset, every address is taken.
    std::function<bool(const QString &address)> acceptsAddress;
    // Sends one line and gives the answer line after "ok " (empty and false when none).
    static bool ask(const QString &line, QString &answer, int timeoutMs = 2000);

signals:
    void navigateRequested(const QString &address);
    void quitRequested();

private:
    // The answer line to one request line.
    QByteArray answer(const QByteArray &line);

    std::unique_ptr<QLockFile> m_lock;
    LocalLineServer *m_server = nullptr;
    bool m_second = false;
};
