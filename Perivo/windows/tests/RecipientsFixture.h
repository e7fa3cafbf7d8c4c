#pragma once
// Email.mdb with letters (PackWin) beside an AddressBook.mdb made by the address book library,
// with helpers that add persons, photos, e-mail addresses, organisations, job titles and
// employees; the letter windows' settings in cEMail.ini; the recipient picker and the person
// card answered through the box layer.

#include "PackWinFixture.h"

#include "Lomdex/cAddressbook.h"
#include "Lomdex/dbPhoto.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/Profile.h"

#include <QImage>

class Recipients : public PackWin {
protected:
    void SetUp() override
    {
        PackWin::SetUp();
        abPath = book.GetDatabasename();
        book.CorrectDB(abPath);
        p.MailFilesFolder();  // the settings folder of cEMail.ini
        people();
        setSetting("ShowEML", "1");
        setSetting("EMLView", "0");
    }

    static QString setting(const char *key)
    {
        return Profile::GetPrivateProfileString(QStringLiteral("Letter"), QString::fromLatin1(key), QStringLiteral("-"), 5,
                                                MailSettings::iniPath());
    }
    static void setSetting(const char *key, const char *value)
    {
        Profile::WritePrivateProfileString(QStringLiteral("Letter"), QString::fromLatin1(key), QString::fromLatin1(value),
                                           MailSettings::iniPath());
    }
    // "text|icon|tag" of every item.
    static QStringList itemsOf(Forms::ListView *l)
    {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i) {
            const Forms::ListItem *it = l->ListItems().Item(i);
            out << it->Text() + u'|' + it->Icon() + u'|' + it->Tag().toString();
        }
        return out;
    }
    // The picker answers with a recipients text (Cancel when empty), its arguments kept; the
    // person cards asked for are kept.
    void pickerAnswers(const QString &text)
    {
        boxes->onDialog = [this, text](const QString &name, const QVariantMap &args) -> QVariantMap {
            if (name == u"frmSelectUsers") {
                pickerArgs = args;
                return {{QStringLiteral("Cancel"), text.isEmpty()}, {QStringLiteral("txtEmail"), text}};
            }
            if (name == u"frmMain")
                cards << args;
            return {};
        };
    }

    Dao::Database openBook() const { return Dao::DBEngine::OpenDatabase(abPath); }

    // Runs an INSERT into the address book; the newest key of the table.
    qint32 add(const QString &sql, const QString &table, const QString &key)
    {
        Dao::Database db = openBook();
        db.Execute(sql);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Max([%1]) AS m FROM %2").arg(key, table));
        const qint32 id = rs.field(0).Value().toInt();
        rs.Close();
        db.Close();
        return id;
    }
    qint32 person(const QString &name)
    {
        return add(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('%1')").arg(name), QStringLiteral("PersonalData"),
                   QStringLiteral("Personal ID"));
    }
    // OwnerType: 0 person, 1 organisation, 2 job title, 4 employee.
    void email(const QString &address, qint32 owner, int ownerType)
    {
        const qint32 r = add(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('%1', 2)").arg(address),
                             QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        add(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                .arg(r)
                .arg(owner)
                .arg(ownerType),
            QStringLiteral("ResourcesOwners"), QStringLiteral("Resource ID"));
    }
    // A photo of w x h pixels in one colour.
    void photo(qint32 personId, QRgb colour, int w = 60, int h = 80)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        Dao::Database db = openBook();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Photo"));
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), personId);
        rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(picture));
        rs.Update();
        rs.Close();
        db.Close();
    }
    qint32 organisation(const QString &name, qint32 parent = 0)
    {
        return add(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('%1', %2)").arg(name).arg(parent),
                   QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
    }
    qint32 job(const QString &title, qint32 org)
    {
        return add(QStringLiteral("INSERT INTO JobTitles (JobTitle, [Organization ID]) VALUES ('%1', %2)").arg(title).arg(org),
                   QStringLiteral("JobTitles"), QStringLiteral("Job ID"));
    }
    qint32 employee(qint32 personId, qint32 jobId)
    {
        return add(QStringLiteral("INSERT INTO Employees ([Personal ID], [Job ID]) VALUES (%1, %2)").arg(personId).arg(jobId),
                   QStringLiteral("Employees"), QStringLiteral("Employee ID"));
    }

    // The people of the tests: Иванов with a wide photo (ivanov@x.ru), Петров without one
    // (petrov@x.ru), Сидоров with a photo working as "Инженер" in the department "Отдел" of
    // "Завод" (the address of his post: sidorov@zavod.ru), and the organisation's own address
    // office@zavod.ru.
    void people()
    {
        ivanov = person(QStringLiteral("Иванов Иван"));
        photo(ivanov, qRgb(255, 0, 0), 60, 40);
        email(QStringLiteral("ivanov@x.ru"), ivanov, 0);
        petrov = person(QStringLiteral("Петров Пётр"));
        email(QStringLiteral("petrov@x.ru"), petrov, 0);
        sidorov = person(QStringLiteral("Сидоров Сидор"));
        photo(sidorov, qRgb(0, 0, 255), 80, 60);
        const qint32 top = organisation(QStringLiteral("Завод"));
        const qint32 dept = organisation(QStringLiteral("Отдел"), top);
        const qint32 post = employee(sidorov, job(QStringLiteral("Инженер"), dept));
        email(QStringLiteral("sidorov@zavod.ru"), post, 4);
        email(QStringLiteral("office@zavod.ru"), top, 1);
    }

    cAddressbook book;
    QString abPath;
    qint32 ivanov = 0, petrov = 0, sidorov = 0;
    QVariantMap pickerArgs;
    QList<QVariantMap> cards;
};
