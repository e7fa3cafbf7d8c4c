// Rule dates written from the date boxes of a rule window.

#include "MailDbFixture.h"

#include "Perivo/cRules.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Jet/DataControl.h"

class cRulesTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        exec({R"(INSERT INTO Rules (RuleName, DateFrom1, DateTo1) VALUES ("r", #1/1/2020#, #2/1/2020#))"});
        m_data.setDatabaseName(m_path);
        m_data.setRecordSource(QStringLiteral("SELECT * FROM Rules"));
        m_data.Refresh();
        m_form.DataRules = &m_data;
    }
    QString dates() const
    {
        return rows(QStringLiteral("SELECT * FROM Rules"), {"DateFrom1", "DateTo1", "DateFrom2", "DateTo2"});
    }
    Dao::DataControl m_data;
    RuleDatesForm m_form;
    cRules m_rules;
};

TEST_F(cRulesTest, OnlyEditedBoxesAreWritten)
{
    const QString before = dates();
    m_form.txtDateTo1 = QStringLiteral("15.03.2021 10:00");
    m_form.txtDateFrom1 = QStringLiteral("01.01.1999");
    m_form.txtDateTo1Change = true;
    m_rules.ChangeDates(m_form);
    const QDateTime stored = QDateTime::fromString(rows(QStringLiteral("SELECT * FROM Rules"), {"DateTo1"}), Qt::ISODate);
    EXPECT_EQ(DateTime::GMTtoLocalTZ(stored), QDateTime(QDate(2021, 3, 15), QTime(10, 0)));
    EXPECT_EQ(dates().section(u'|', 0, 0), before.section(u'|', 0, 0));
}

TEST_F(cRulesTest, EmptyBoxStoresNullAndTextThatIsNoDateIsIgnored)
{
    m_form.txtDateFrom1 = QString();
    m_form.txtDateTo1 = QStringLiteral("когда-нибудь");
    m_form.txtDateFrom1Change = m_form.txtDateTo1Change = true;
    const QString to1 = dates().section(u'|', 1, 1);
    m_rules.ChangeDates(m_form);
    EXPECT_EQ(dates().section(u'|', 0, 0), QStringLiteral("~"));
    EXPECT_EQ(dates().section(u'|', 1, 1), to1);
}

TEST_F(cRulesTest, CancelOrNoRuleWritesNothing)
{
    const QString before = dates();
    m_form.txtDateFrom1Change = true;
    m_form.CancelAction = true;
    m_rules.ChangeDates(m_form);
    m_form.CancelAction = false;
    m_data.setRecordSource(QStringLiteral("SELECT * FROM Rules WHERE N=99"));
    m_data.Refresh();
    m_rules.ChangeDates(m_form);
    EXPECT_EQ(dates(), before);
    EXPECT_EQ(m_data.recordset().EditMode(), Dao::dbEditNone);
}
