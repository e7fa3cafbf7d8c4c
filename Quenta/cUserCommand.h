#pragma once
// One user command of Tovrel.ini: section "UserCommand" followed by Index.

#include <QString>

class cUserCommand {
public:
    cUserCommand() = default;
    explicit cUserCommand(qint32 index) : m_Index(index) {}

    qint32 Index() const { return m_Index; }
    void setIndex(qint32 value) { m_Index = value; }
    // Program file of the command.
    QString Command() const;
    void setCommand(const QString &value);
    // Menu text of the command.
    QString Caption() const;
    void setCaption(const QString &value);

private:
    QString section() const;

    qint32 m_Index = 0;
};
