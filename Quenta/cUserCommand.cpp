/*
 * Keeps one user command as a settings section named after m_Index, so index 3 uses
 * "UserCommand3". The accessors go to the settings on each call, and changing m_Index switches
 * them to another command.
 */
#include "Quenta/cUserCommand.h"

#include "Quenta/QuentaSettings.h"

using namespace QuentaSettings;

QString cUserCommand::section() const
{
    return QStringLiteral("UserCommand") + QString::number(m_Index);
}

QString cUserCommand::Command() const
{
    return IniRead(section(), QStringLiteral("Command"), QString());
}

void cUserCommand::setCommand(const QString &value)
{
    IniWrite(section(), QStringLiteral("Command"), value);
}

QString cUserCommand::Caption() const
{
    return IniRead(section(), QStringLiteral("Caption"), QString());
}

void cUserCommand::setCaption(const QString &value)
{
    IniWrite(section(), QStringLiteral("Caption"), value);
}
