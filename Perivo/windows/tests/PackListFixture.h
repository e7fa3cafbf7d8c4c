#pragma once
// A mail database made by the library with packs, letters and their links, and list views to
// fill from it.

#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/windows/FormsPackList.h"

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Jet/JetSql.h"
#include "tests/support/TestEnv.h"

#include <memory>

class PackListDb : public MailDb {
protected:
    // A pack as the mail client makes one, linked to a project when one is given.
    qint32 addPack(const QString &name, const QString &project = {}, bool arc = false)
    {
        exec({QStringLiteral("INSERT INTO Packs (Name) VALUES (") + JetSql::quote(name) + QStringLiteral(")")});
        const qint32 n = rows(QStringLiteral("SELECT Max(N) AS M FROM Packs"), {"M"}).toInt();
        if (!project.isEmpty())
            p.pCopyPack(n, project, arc);
        return n;
    }

    // A plain letter stored by the library, in a pack and a project when given.
    qint32 addLetter(const QString &subject, qint32 pack = 0, const QString &project = {}, bool arc = false,
                     const QString &folder = QStringLiteral("Inbox"))
    {
        mailHeader h;
        h.subject = subject;
        h.from = QStringLiteral("Отправитель <a@example.org>");
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("plain");
        h.Message = QStringLiteral("Текст письма ") + subject;
        return p.StoreLetter(h, folder, 100, project, arc, pack, QStringLiteral("me@example.org"));
    }

    // A report list view with columns of the given keys ("" for a column without a key).
    std::unique_ptr<Forms::ListView> listView(const QStringList &columnKeys, bool icons = true)
    {
        auto list = std::make_unique<Forms::ListView>();
        list->setView(Forms::ListView::lvwReport);
        for (const QString &key : columnKeys)
            list->ColumnHeaders().Add(0, key, key.isEmpty() ? QStringLiteral("Колонка") : key);
        if (icons) {
            m_images = std::make_unique<Forms::ImageList>(QStringLiteral("ImlPrj"));
            PerivoWindows::addProjectListPictures(*m_images);
            list->setIcons(m_images.get());
            list->setSmallIcons(m_images.get());
        }
        return list;
    }

    // Items as "text|icon|tag|sub 1|sub 2..." joined by ";".
    static QString items(Forms::ListView &list)
    {
        QStringList out;
        for (Forms::ListItem *item : list.ListItems()) {
            QStringList cells{item->Text(), item->Icon(), item->Tag().toString()};
            for (int j = 1; j < list.ColumnHeaders().Count(); ++j)
                cells << item->SubItems(j);
            out << cells.join(u'|');
        }
        return out.join(u';');
    }

    std::unique_ptr<Forms::ImageList> m_images;
};
