/*
 * Connects a network resource through Quenta::network() and repeats the attempt with a newly typed
 * password for as long as the answer is ERROR_INVALID_PASSWORD_. Disconnect goes the other way,
 * after an optional question.
 */
#include "Quenta/LAN.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/NetworkConnections.h"

QString LAN::requestText(const QString &Path)
{
    return QStringLiteral("Введите пароль для доступа к ресурсу ") + QStringLiteral("\r\n") + Path;
}

int LAN::Connect(const QString &Path, const QString &Password)
{
    // The first attempt uses the caller's password, so no dialog appears if that one is accepted.
    QString password = Password;  // always a text, never the absent value
    for (;;) {
        const int result = Quenta::network().addConnection(Path, password);
        if (result != Quenta::ERROR_INVALID_PASSWORD_)
            return result;
        QVariantMap args;
        args.insert(QStringLiteral("Comments"), requestText(Path));
        args.insert(QStringLiteral("UserName"), Quenta::network().userName());
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmLogin"), args);
        // A cancelled dialog, or an answer without this entry, ends the loop with the password
        // error.
        if (!answer.value(QStringLiteral("LoginSucceeded")).toBool())
            return result;
        password = answer.value(QStringLiteral("Password")).toString();
    }
}

int LAN::Disconnect(const QString &Path, bool Request)
{
    // Starts as Yes so that without Request the connection is cancelled unasked.
    int answer = Boxes::vbYes;
    if (Request)
        answer = Boxes::MsgBox(QStringLiteral("Отсоединиться от ресурса ") + QStringLiteral("\r\n") + Path +
                                   QStringLiteral(" ?"),
                               Boxes::vbQuestion | Boxes::vbYesNo, QStringLiteral("Возврат в проектное дерево"));
    if (answer != Boxes::vbYes)
        return -1;
    return Quenta::network().cancelConnection(Path, false);
}
