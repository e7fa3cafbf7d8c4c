/*
 * Each web or mail option is one key of the settings file, reached through IniRead and IniWrite.
 * The object keeps no copy, so a getter reads the key on each call, and a getter and its setter
 * must agree on section, key and number format.
 */
#include "Quenta/wOptions.h"

#include "Platform/Core/Vb.h"
#include "Quenta/QuentaSettings.h"

using namespace QuentaSettings;

namespace {
const QString kWeb = QStringLiteral("Web");
}

QString wOptions::WebArcPath() const
{
    return IniRead(kWeb, QStringLiteral("WEBArchive"), QString());
}

void wOptions::setWebArcPath(const QString &value)
{
    IniWrite(kWeb, QStringLiteral("WEBArchive"), value);
}

bool wOptions::WriteToIECacheForce() const
{
    return iniFlagNonZero(IniRead(kWeb, QStringLiteral("WritetoIECacheForce"), QStringLiteral("1")));
}

void wOptions::setWriteToIECacheForce(bool value)
{
    IniWrite(kWeb, QStringLiteral("WritetoIECacheForce"), Vb::BoolStr(value));
}

BrowserTypes wOptions::BrowserType() const
{
    // The enum's number is stored as it stands, so renumbering BrowserTypes would change the
    // meaning of settings already saved.
    return BrowserTypes(iniNumber(IniRead(kWeb, QStringLiteral("browser"), QString())));
}

void wOptions::setBrowserType(BrowserTypes value)
{
    IniWrite(kWeb, QStringLiteral("browser"), QString::number(qint32(value)));
}

QString wOptions::OtherBrowserName() const
{
    return IniRead(kWeb, QStringLiteral("browserName"), QString());
}

void wOptions::setOtherBrowserName(const QString &value)
{
    IniWrite(kWeb, QStringLiteral("browserName"), value);
}

QString wOptions::OtherBrowserPath() const
{
    return IniRead(kWeb, QStringLiteral("browserPath"), QString());
}

void wOptions::setOtherBrowserPath(const QString &value)
{
    IniWrite(kWeb, QStringLiteral("browserPath"), value);
}

MailTypes wOptions::MailType() const
{
    const qint32 n = iniNumber(IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QString()));
    return n == 1 ? MailTypes::mInternal : MailTypes::mSystem;
}

void wOptions::setMailType(MailTypes value)
{
    // The key holds 1 for mInternal although that enum value is 0, so the value is translated, not
    // cast. MailType reads any number but 1 as mSystem.
    IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"),
             value == MailTypes::mInternal ? QStringLiteral("1") : QStringLiteral("0"));
}
