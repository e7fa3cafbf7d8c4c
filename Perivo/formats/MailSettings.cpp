/*
 * Settings are read and written one key at a time through read and write, which ask iniPath for
 * the path at each call, so a changed settings folder takes effect at once. Values are kept as
 * text, and number converts those used as whole numbers. The save methods chain their writes with
 * &&: the first failure stops the rest, and keys written before it keep their new values.
 */
#include "Perivo/formats/MailSettings.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Settings/Profile.h"

namespace {

QString read(const char *section, const char *key, const char *def, int buffer)
{
    return Profile::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(def), buffer,
                                            MailSettings::iniPath());
}

bool write(const char *section, const char *key, const QString &value)
{
    return Profile::WritePrivateProfileString(QLatin1String(section), QLatin1String(key), value, MailSettings::iniPath());
}

// The leading number of a value rounded to a whole number; fallback when out of range.
qint32 number(const QString &value, qint32 fallback)
{
    // Text without a leading number gives 0 and not the fallback, which serves only when the
    // conversion raises an error.
    try {
        return Vb::CLng(Vb::Val(value));
    } catch (const Vb::VbError &) {
        return fallback;
    }
}

// The position here is the folder number. The loop and the range check below use the length 5
// directly, so a new name needs those changed too.
const char *const kFolders[] = {"Inbox", "Outbox", "Sent", "Rough copies", "Recycle"};

} // namespace

QString MailSettings::iniPath()
{
    QString folder = PerivoHtml::settingsFolder();
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + QStringLiteral("cEMail.ini");
}

bool MailSettings::ReadReplyFormat()
{
    // Only "0" means false; an empty string differs from it and so counts as true.
    return read("Send", "ReplyFormat", "1", 10).compare(u"0", Qt::CaseInsensitive) != 0;
}

int MailSettings::GetDefaultDocType()
{
    return read("Send", "Format", "0", 10).compare(u"0", Qt::CaseInsensitive) == 0 ? 0 : 1;
}

void MailSettings::ReadAntivirusSettings(QString &Path, QString &keys)
{
    Path = read("AVP", "Path", "", 1000);
    keys = read("AVP", "keys", "", 1000);
}

void MailSettings::ReadLetterViewSettings(bool &ShowEML, bool &ShowSender)
{
    const QString eml = read("Letter", "ShowEML", "1", 5);
    const QString sender = read("Letter", "ShowSender", "1", 5);
    // Here only 1 means shown: "2" hides the item, whereas in the Send section it would count as
    // set.
    ShowEML = !eml.isEmpty() && number(eml, 0) == 1;
    ShowSender = !sender.isEmpty() && number(sender, 0) == 1;
}

bool MailSettings::SaveLetterViewSettings(int emlViewMode, bool emlVisible, bool ShowSender)
{
    return write("Letter", "EMLView", QString::number(emlViewMode)) &&
           write("Letter", "ShowEML", emlVisible ? QStringLiteral("1") : QStringLiteral("0")) &&
           write("Letter", "ShowSender", ShowSender ? QStringLiteral("1") : QStringLiteral("0"));
}

qint32 MailSettings::ReadMsgListCount()
{
    const QString v = read("Letter", "MsgCount", "10", 255);
    // A stored 0 or negative number is returned as it stands.
    return v.isEmpty() ? 10 : number(v, 10);
}

bool MailSettings::SaveMsgListCount(qint32 count)
{
    return write("Letter", "MsgCount", QString::number(count));
}

bool MailSettings::SaveGeneralSettings(const QString &avpPath, const QString &avpKeys, bool htmlFormat,
                                       bool replyInLetterFormat)
{
    return write("AVP", "Path", avpPath) && write("AVP", "keys", avpKeys) &&
           write("Send", "Format", htmlFormat ? QStringLiteral("1") : QStringLiteral("0")) &&
           write("Send", "ReplyFormat", replyInLetterFormat ? QStringLiteral("1") : QStringLiteral("0"));
}

bool MailSettings::toldWhenNotSaved(bool saved)
{
    if (!saved)
        Boxes::MsgBox(QStringLiteral("Не удалось записать настройки в файл %1").arg(iniPath()), Boxes::vbExclamation,
                      QStringLiteral("Perivo"));
    return saved;
}

qint32 MailSettings::MailFolderIndex(const QString &name)
{
    for (int i = 0; i < 5; ++i)
        if (name == QLatin1String(kFolders[i]))
            return i;
    // An unknown name gives the same 0 as "Inbox", so this is the inverse of MailFolderName only
    // for the five stored names.
    return 0;
}

QString MailSettings::MailFolderName(qint32 number)
{
    return number >= 0 && number < 5 ? QString::fromLatin1(kFolders[number]) : QString();
}
