#pragma once
// A mail database and project folders for the letter manager's windows: the project Клиент
// with two sub-folders (one under a display name, "Смета"), a hidden one and a relative;
// letters of the project (1, 2), a recycled one (3), one of no project (4) and one of the
// project's pack only (5); the packs "Пачка" (1, holding letter 5) and "Старая" (2, deleted).
// The main window is made and shown, not loaded as a program.

#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikPlaces.h"
#include "Perivo/tests/MailDbFixture.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/Relatives.h"

#include <QApplication>

class SorvikDb : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        const QString client = TestEnv::makeDir(QStringLiteral("Проекты/Клиент"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/Договор"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/a1"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/.скрытая"));
        NewNameTable names;
        const qint32 path = names.AddPath(WinPath::fromNative(client), true);
        names.AddItem(QStringLiteral("a1"), {}, QStringLiteral("Смета"), {}, каталог, path);
        names.Save(path);
        Relatives links;
        links.Read(WinPath::fromNative(client));
        links.AddItem({QStringLiteral("Поставщик"), QStringLiteral("Поставщик")});
        links.Save();

        addLetters(2);                                  // 1, 2: of the project
        addLetters(1, QStringLiteral("Recycle"), 3);    // 3: recycled, was in the inbox
        addLetters(1, QStringLiteral("Inbox"), 4);      // 4: of no project
        addLetters(1, QStringLiteral("Sent"), 5);       // 5: of the project through its pack only
        exec({R"(UPDATE Letters SET OldMailFolder = "Inbox" WHERE key = 3)",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (3, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Packs (Name) VALUES ("Пачка"))",
              R"(INSERT INTO Packs (Name, Deleted) VALUES ("Старая", True))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 1, "Проекты\Клиент"))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 5))"});

        m_form = std::make_unique<Sorvik::MDIForm1>(false);
        m_form->Show();
        QApplication::processEvents();
    }

    // The panel's items as "icon:text:tag", in list order.
    static QStringList items(const Sorvik::Form1 &panel)
    {
        QStringList out;
        Forms::ListItemCollection &list = panel.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i) {
            const Forms::ListItem *item = list.Item(i);
            out << item->SmallIcon() + u':' + item->Text() + u':' + item->Tag().toString();
        }
        return out;
    }

    Sorvik::Form1 &go(int root, const QString &project, qint32 pack = 0)
    {
        Sorvik::Form1 &panel = *m_form->frmLeft;
        panel.tRoot = root;
        panel.rProject = project;
        panel.PackNumber = pack;
        panel.Navigate();
        return panel;
    }

    std::unique_ptr<Sorvik::MDIForm1> m_form;
};
