#pragma once
// A service of one-line requests on a local socket of the user's own: only peers that run as
// the same user are served; each line a peer sends (without its end) goes to the handler, whose
// answer goes back as one line. A peer that sends an over-long line without an end is dropped.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class LocalLineServer : public QObject {
    Q_OBJECT
public:
    // The answer to one request line, without its end.
    using Handler = std::function<QByteArray(const QByteArray &line)>;

    explicit LocalLineServer(Handler handler, QObject *parent = nullptr);
    ~LocalLineServer() override;

    // Listens on the socket path name; a socket file left there is removed first, so the caller
    // makes sure no other server of the user's answers there.
    bool listen(const QString &name);
    // Stops listening; safe inside a request's handler.
    void close();
    bool isListening() const;

    // The user's runtime folder, the temporary folder when there is none.
    static QString runtimeFolder();
    // Sends one line to the service at name and reads the answer line (without its end);
    // false when nobody answered within timeoutMs.
    static bool ask(const QString &name, const QByteArray &line, QByteArray &answer, int timeoutMs);

private:
    void onConnection();

    Handler m_handler;
    QLocalServer *m_server = nullptr;
};
