/*
 * Gives pack window tests a mail database and a recording box layer that replaces the current one
 * for the length of a test. Letters go through the library's own StoreLetter, while packs are
 * inserted as bare rows so that no pack window has to open. The helpers return record numbers for
 * later queries.
 */
#pragma once
// A mail database with letters stored by the library, packs made of them, and a box layer whose
// named windows the test answers with code of its own (message boxes are recorded and answered
// from a queue, OK when it is empty).

#include "Perivo/tests/MailDbFixture.h"

#include "Perivo/formats/MailRecords.h"
#include "Platform/Core/Boxes.h"
#include "tests/support/TestEnv.h"

#include <QStringList>

#include <deque>
#include <functional>

// messages and styles grow together, so equal indexes belong to the same box. Without a handler,
// named windows and file dialogs get an empty answer.
class PackWinBoxes : public TestEnv::DialogBoxes {
public:
    std::function<QVariantMap(const QString &name, const QVariantMap &args)> onDialog;
    QStringList messages;
    QList<int> styles;
    QStringList dialogs;
    std::deque<int> answers;
    std::function<Boxes::FileDialogAnswer(const Boxes::FileDialogRequest &)> onFile;

    int msgBox(const QString &prompt, int style, const QString &) override
    {
        messages << prompt;
        styles << style;
        // An unexpected box is answered at once and does not block the run; the test finds it in
        // messages.
        if (answers.empty())
            return Boxes::vbOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override
    {
        return onFile ? onFile(r) : Boxes::FileDialogAnswer{};
    }
    QVariantMap dialog(const QString &name, const QVariantMap &args) override
    {
        // The name is noted before the handler runs, so a window opened from inside the handler is
        // listed after its opener.
        dialogs << name;
        return onDialog ? onDialog(name, args) : QVariantMap{};
    }
};

class PackWin : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        auto b = std::make_unique<PackWinBoxes>();
        // The plain pointer is taken before ownership moves to the box layer, and is good for use
        // until TearDown.
        boxes = b.get();
        m_previous = Boxes::setProvider(std::move(b));
    }
    void TearDown() override
    {
        // Puts the earlier provider back and drops this fixture's one, so boxes must not be used
        // after this line.
        Boxes::setProvider(std::move(m_previous));
        MailDb::TearDown();
    }

    // An empty disposition marks a part that is not declared an attachment; htmlLetter uses that
    // for the body.
    static AttachFile attachment(const QString &name, const QString &type, const QString &sub, const QByteArray &data,
                                 const QString &disposition = QStringLiteral("attachment"))
    {
        AttachFile a;
        a.fname = name;
        a.ftype = type;
        a.fsubtype = sub;
        a.fData = data;
        a.ContentDisposition = disposition;
        return a;
    }

    // A plain letter stored by the library into the pack.
    qint32 plainLetter(qint32 pack, const QString &from, const QString &text, const QString &folder = QStringLiteral("Inbox"),
                       const QList<AttachFile> &parts = {})
    {
        mailHeader h;
        h.from = from;
        h.to = QStringLiteral("me@example.org");
        h.subject = QStringLiteral("Тема");
        h.Content_Type = parts.isEmpty() ? QStringLiteral("text") : QStringLiteral("multipart");
        h.Content_subtype = parts.isEmpty() ? QStringLiteral("plain") : QStringLiteral("mixed");
        h.Message = text;
        h.attFiles = parts;
        return p.StoreLetter(h, folder, 100, {}, false, pack);
    }

    // An HTML letter (its body an unnamed text/html part) stored into the pack.
    qint32 htmlLetter(qint32 pack, const QString &from, const QByteArray &html)
    {
        mailHeader h;
        h.from = from;
        h.to = QStringLiteral("me@example.org");
        h.subject = QStringLiteral("HTML");
        h.Content_Type = QStringLiteral("multipart");
        h.Content_subtype = QStringLiteral("related");
        h.attFiles << attachment({}, QStringLiteral("text"), QStringLiteral("html"), html, {});
        return p.StoreLetter(h, QStringLiteral("Inbox"), 100, {}, false, pack);
    }

    // The name and project go into the SQL text as they are, so they must not contain double
    // quotes.
    qint32 newPackRow(const QString &name, const QString &project = {}, bool arc = false)
    {
        exec({QStringLiteral("INSERT INTO Packs (Name) VALUES (\"%1\")").arg(name)});
        // The highest N is taken as the row just added. Rows are joined by semicolons, so from
        // "7;3;1" the first section gives 7.
        const qint32 n = qint32(rows(QStringLiteral("SELECT N FROM Packs ORDER BY N DESC"), {"N"}).section(u';', 0, 0).toInt());
        if (!project.isEmpty())
            exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 1, \"%2\", %3)")
                      .arg(n)
                      .arg(project, arc ? QStringLiteral("True") : QStringLiteral("False"))});
        // With an empty project the pack has no link row at all; otherwise its link is stored
        // under ObjType 1.
        return n;
    }

    PackWinBoxes *boxes = nullptr;

private:
    std::unique_ptr<Boxes::BoxProvider> m_previous;
};
