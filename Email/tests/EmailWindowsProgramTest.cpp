// The program under a virtual X server: the folder tree, the letter list and the letter view are
// children inside the main window "Почта", which stays Email's one top-level window; a letter
// being written when the program is told to end is kept in "Черновики".

#include "Email/tests/EmailProgramFixture.h"

#include <QSet>

namespace {

class EmailWindowsProgramTest : public EmailProgram {
protected:
    // The titles of Email's visible windows that stand on their own on the screen.
    QStringList topTitles() const
    {
        QSet<QString> topLevel;
        QByteArray tree;
        if (m_run.onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}, &tree))
            for (const QByteArray &line : tree.split('\n'))
                if (line.trimmed().startsWith("0x"))
                    topLevel.insert(QString::number(line.trimmed().split(' ').first().toUInt(nullptr, 16)));
        QStringList out;
        const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(m_pid), QString()});
        for (const QByteArray &id : ids.split('\n'))
            if (topLevel.contains(QString::fromLatin1(id.trimmed())))
                out << QString::fromUtf8(xdotool({QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())}).trimmed());
        return out;
    }
};

TEST_F(EmailWindowsProgramTest, TheTreeTheListAndTheViewAreInsideTheMainWindow)
{
    mailHeader h;
    h.from = QStringLiteral("a@example.ru");
    h.to = QStringLiteral("me@example.ru");
    h.subject = QStringLiteral("Письмо");
    h.Message = QStringLiteral("Текст письма");
    p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    ASSERT_TRUE(start());
    ASSERT_TRUE(shown(QStringLiteral("Почта"), 15000));
    const QString main = window(QStringLiteral("Почта"));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(topTitles(), QStringList{QStringLiteral("Почта")});
    // The probe's points of the tree, the list and the view lie on the main window.
    const QRect frame = geometry(main);
    for (const char *name : {"Inbox", "Letter", "Files", "Parts"}) {
        const QStringList p = probePoint(readyLines(), QLatin1String(name));
        ASSERT_EQ(p.size(), 2) << name;
        EXPECT_TRUE(frame.contains(p.at(0).toInt(), p.at(1).toInt())) << name;
    }
    EXPECT_TRUE(endBySigterm());
}

TEST_F(EmailWindowsProgramTest, ALetterBeingWrittenIsKeptAsADraftWhenTheProgramIsEnded)
{
    ASSERT_TRUE(start());
    Composer composer;
    ASSERT_TRUE(openNewComposer(composer)) << output();
    ASSERT_TRUE(writeLetter(composer, QStringLiteral("ivan@example.net"), QStringLiteral("Draft"),
                            QStringLiteral("Unfinished words")));
    EXPECT_EQ(rows(QStringLiteral("SELECT [key] FROM Letters"), {"key"}), QString()) << "nothing stored yet";
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters"), {"MailFolder", "Subject", "To"}),
              QStringLiteral("Rough copies|Draft|ivan@example.net"));
    const QString body = rows(QStringLiteral("SELECT * FROM Letters"), {"Message"}) +
                         rows(QStringLiteral("SELECT Data FROM Files"), {"Data"});
    EXPECT_TRUE(body.contains(QStringLiteral("Unfinished words"))) << body.toStdString();
}

} // namespace
