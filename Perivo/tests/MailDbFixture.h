#pragma once
// A mail database made by the library in the test's home, with the projects root and the
// archive root set in Tovrel.ini, and helpers to fill and read it.

#include "Perivo/Perivo.h"
#include "Perivo/formats/PerivoHtml.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QStringList>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

class MailDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mail settings' folder of an earlier test (its home is gone) is not this one's.
        PerivoHtml::setSettingsFolder(QString());
        m_composer = Boxes::registeredDialog(QStringLiteral("NewLetter2"));
        m_projects = TestEnv::makeDir(QStringLiteral("Проекты"));
        m_archive = TestEnv::makeDir(QStringLiteral("Архив"));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), WinPath::fromNative(m_projects));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), WinPath::fromNative(m_archive));
        m_path = p.GetDatabaseName();
        if (createDatabase())
            p.CorrectDB(m_path);
    }

    // The settings folder, the composer's window and the links to the letter manager and the
    // shell that the mail client's start-up gives the library, as the test found them.
    void TearDown() override
    {
        PerivoHtml::setSettingsFolder(QString());
        Boxes::registerDialog(QStringLiteral("NewLetter2"), m_composer);
        Perivo::setLetterManager({});
        Perivo::setWebLinkOpener({});
    }
    Boxes::DialogFactory m_composer;

    // Tests of the upgrade make their own file.
    virtual bool createDatabase() const { return true; }

    Dao::Database open() const { return Dao::DBEngine::OpenDatabase(m_path); }

    void exec(const QStringList &sql) const
    {
        Dao::Database db = open();
        for (const QString &s : sql)
            db.Execute(s);
        db.Close();
    }

    // Rows of a Jet SELECT as "a|b;c|d" over the named fields.
    QString rows(const QString &sql, const QStringList &fields) const
    {
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
        QStringList out;
        while (!rs.eof()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = rs.field(f).Value();
                if (!v.isValid())
                    cells << QStringLiteral("~");
                else if (v.typeId() == QMetaType::Bool)
                    cells << (v.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
                else
                    cells << v.toString();
            }
            out << cells.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        return out.join(u';');
    }

    qint64 count(const QString &sql) const
    {
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
        qint64 n = 0;
        if (!(rs.eof() && rs.bof())) {
            rs.MoveLast();
            n = rs.RecordCount();
        }
        rs.Close();
        db.Close();
        return n;
    }

    // Stored project path of a folder under a root: "<root name>\<rel>".
    static QString prj(const QString &rel) { return rel.isEmpty() ? QStringLiteral("Проекты") : QStringLiteral("Проекты\\") + rel; }
    static QString arc(const QString &rel) { return rel.isEmpty() ? QStringLiteral("Архив") : QStringLiteral("Архив\\") + rel; }

    // Letters 1..n in a folder, each with one Files row.
    void addLetters(int n, const QString &folder = QStringLiteral("Inbox"), int firstDay = 1) const
    {
        QStringList sql;
        for (int i = 0; i < n; ++i) {
            sql << QStringLiteral("INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES (\"s%1\", \"%2\", #1/%3/2020#)")
                       .arg(i + 1)
                       .arg(folder)
                       .arg(firstDay + i);
        }
        exec(sql);
    }

    Perivo p;
    QString m_path, m_projects, m_archive;
};
