// Every button of the mail client's toolbars, every item of their drop-downs and of the letter
// list's context menus, pressed and chosen in the running window as a user does (the face or the
// arrow clicked where it is drawn, a row right-clicked, the item clicked in the menu), with the
// program's own start-up: each one acts (a box or a window shown, a program started, or a
// change of what the window shows), the filter buttons leave exactly their own button pressed,
// and a plain button keeps the pressed state the program gave it.

#include "Email/EmailStartup.h"
#include "Email/frmSortOk.h"
#include "Email/tests/ListFixture.h"
#include "Lomdex/LomdexDb.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Process/Process.h"
#include "tests/support/Peers.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Every box answered as a user who cancels, its prompt (or the dialog's name) kept.
class CancellingBoxes : public TestEnv::DialogBoxes {
public:
    QStringList shown;
    int msgBox(const QString &prompt, int, const QString &) override { return shown << prompt, Boxes::vbCancel; }
    QString inputBox(const QString &prompt, const QString &, const QString &) override { return shown << prompt, QString(); }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override
    {
        shown << r.title;
        Boxes::FileDialogAnswer cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    QVariantMap dialog(const QString &name, const QVariantMap &) override { return shown << name, QVariantMap(); }
};

class EmailCommandWalk : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        store(plain("Счёт за май", "Ann Lee <ann@example.org>"), "Inbox", 1);
        store(plain("Акт сверки"), "Inbox", 2);
        store(plain("Старое"), "Recycle", 3);
        // Two accounts on loopback, where nothing listens: "Send" and "Get" carry their drop-downs.
        for (const char *box : {"work", "home"})
            exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Method], POP, POPport, SMTP, SMTPport) "
                                 "VALUES ('%1', '%1', 'example.org', 6, '127.0.0.1', 9, '127.0.0.1', 9)")
                      .arg(QLatin1String(box))});
        exec({R"(UPDATE Letters SET OldMailFolder = "Inbox" WHERE MailFolder = "Recycle")",
              R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))"});
        auto runner = std::make_unique<Proc::RecordingRunner>();
        m_runner = runner.get();
        m_previousRunner = Proc::setRunner(std::move(runner));
        auto boxes = std::make_unique<CancellingBoxes>();
        m_boxes = boxes.get();
        m_previousBoxes = Boxes::setProvider(std::move(boxes));
        // As the program starts: the start-up's wiring, the load, the window shown, activated.
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Show();
        form->resize(1200, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Activate();
        // The unsorted letters, as a user who picks them.
        form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }
    void TearDown() override
    {
        form.reset();
        Proc::setRunner(std::move(m_previousRunner));
        Boxes::setProvider(std::move(m_previousBoxes));
        // The start-up's links to the letter manager and the shell, which no other test expects.
        Perivo::setLetterManager({});
        Perivo::setWebLinkOpener({});
        Lomdex::setShellRequest({});
    }

    static QString buttons(Forms::Toolbar *bar)
    {
        QStringList out;
        for (int i = 1; i <= bar->Buttons().Count(); ++i) {
            const Forms::Button *b = bar->Buttons().Item(i);
            out << b->Key() + u':' + QString::number(b->Value()) + QString::number(b->Visible()) + b->Image();
        }
        return out.join(u',');
    }
    // What a command may change that the user sees.
    QString fingerprint() const
    {
        const Forms::Node *node = form->TreeView1->SelectedItem();
        return QStringList{form->statusText(), column(1).join(u'|'), node ? node->Text() : QString(),
                           buttons(form->Toolbar1), buttons(form->tbPrj), form->txtPrj->Text(),
                           rows(QStringLiteral("SELECT * FROM Projects ORDER BY ObjType, [Obj ID]"), {"ObjType", "Obj ID", "Project"})}
            .join(u'\n');
    }
    // Runs an activation; true when it showed or started something or changed the window.
    bool acts(const std::function<void()> &activation)
    {
        const qsizetype boxes = m_boxes->shown.size();
        const size_t starts = m_runner->requests.size();
        const QString before = fingerprint();
        // The sort run's result panel waits in the window for its answer.
        const bool windowShown = UserInput::closeWindowsShownBy(activation, [this] {
            for (Email::frmSortOk *panel : form->findChildren<Email::frmSortOk *>())
                if (panel->isVisible()) {
                    UserInput::press(panel->cmdCancel);
                    return true;
                }
            return false;
        });
        return windowShown || m_boxes->shown.size() != boxes || m_runner->requests.size() != starts ||
               fingerprint() != before;
    }
    // The folder chosen in the tree and the first letter of the list, by mouse.
    void start(const QString &folder = QStringLiteral("Входящие"))
    {
        // A menu still closing would take the click.
        ASSERT_TRUE(UserInput::waitUntil([] { return !QApplication::activePopupWidget(); }));
        form->activateWindow();
        const QModelIndex node = UserInput::rowWithText(form->TreeView1, folder);
        ASSERT_TRUE(node.isValid()) << folder.toStdString();
        // A folder already chosen is left first, so that the list is read again (a second click
        // on the same row soon after the first would be a double click, which lists nothing).
        if (form->TreeView1->SelectedItem() && form->TreeView1->SelectedItem()->Text() == folder) {
            const QString other = folder == u"Входящие" ? QStringLiteral("Исходящие") : QStringLiteral("Входящие");
            UserInput::clickRow(form->TreeView1, UserInput::rowWithText(form->TreeView1, other));
            ASSERT_TRUE(UserInput::waitUntil([&] { return form->TreeView1->SelectedItem()->Text() == other; }));
        }
        UserInput::clickRow(form->TreeView1, node);
        ASSERT_TRUE(UserInput::waitUntil([&] { return form->TreeView1->SelectedItem()->Text() == folder; }));
        if (form->ListView1->ListItems().Count() > 0) {
            QAbstractItemView *list = form->ListView1->currentView();
            UserInput::clickRow(list, list->model()->index(0, 0, list->rootIndex()));
        }
    }
    Forms::Button *button(Forms::Toolbar *bar, const char *key) const { return bar->Buttons().Item(QLatin1String(key)); }
    void press(Forms::Toolbar *bar, const char *key) const { UserInput::press(button(bar, key)->widget()); }

    CancellingBoxes *m_boxes = nullptr;
    std::unique_ptr<Boxes::BoxProvider> m_previousBoxes;
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previousRunner;
};

TEST_F(EmailCommandWalk, EveryToolbarButtonAndDropDownItemActs)
{
    // Where a button acts on more than an inbox letter: the packs folder with its pack chosen,
    // the recycle bin with its letter.
    const QHash<QString, QString> folders = {
        {QStringLiteral("ReDistrPack"), QStringLiteral("Пачки")},
        {QStringLiteral("Restore"), QStringLiteral("Удалённые")},
        {QStringLiteral("MailList"), QStringLiteral("Пачки")},
        {QStringLiteral("PackProp"), QStringLiteral("Пачки")},
    };
    // "Stop" stops a transfer, and none runs here; the help file lies beside the program, not
    // the test; the letter manager is reached over the session bus as a program of its own; no
    // sort has run, so there is no report to show.
    const QSet<QString> idleHere = {QStringLiteral("Stop"), QStringLiteral("Help"), QStringLiteral("Sorvik"),
                                    QStringLiteral("SortReport")};

    QStringList idle, undrawn, notChosen;
    Forms::ButtonCollection &all = form->Toolbar1->Buttons();
    QStringList keys;
    for (int i = 1; i <= all.Count(); ++i)
        keys << all.Item(i)->Key();
    keys.removeAll(QStringLiteral("Exit"));
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        start(folders.value(key, QStringLiteral("Входящие")));
        Forms::Button *b = all.Item(key);
        QWidget *face = b->widget();
        if (!b->Visible())
            continue;  // shown only in the folders it acts in
        if (!face || !face->isVisible()) {
            undrawn << key;
            continue;
        }
        if (!acts([face] { UserInput::press(face); }) && !idleHere.contains(key))
            idle << key;
        // The drop-down's items, chosen in the menu its arrow opens.
        for (int n = 1; b->Style() == Forms::Button::tbrDropdown && n <= b->ButtonMenus().Count(); ++n) {
            const Forms::ButtonMenu *item = b->ButtonMenus().Item(n);
            if (item->Text() == QLatin1String("-"))
                continue;
            SCOPED_TRACE(item->Text().toStdString());
            start(folders.value(item->Key(), QStringLiteral("Входящие")));
            // Items the folder hides are not drawn in it.
            const Forms::PopupMenu *drawn = form->dropDownMenu(key);
            if (drawn && !drawn->Visible(n))
                continue;
            QString why;
            const bool acted = acts([&] {
                why = UserInput::chooseInPopupOpenedBy(
                    [face] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); }, {item->Text()});
            });
            if (!why.isEmpty())
                notChosen << key + u'/' + item->Text() + QStringLiteral(": ") + why;
            else if (!acted && !idleHere.contains(item->Key()))
                idle << key + u'/' + item->Key();
        }
    }
    EXPECT_TRUE(undrawn.isEmpty()) << "not drawn: " << undrawn.join(u' ').toStdString();
    EXPECT_TRUE(notChosen.isEmpty()) << notChosen.join(u'\n').toStdString();
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u' ').toStdString();
    for (const QString &prompt : m_boxes->shown)
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("Ошибка"))) << prompt.toStdString();

    // "Выход" closes the window.
    start();
    press(form->Toolbar1, "Exit");
    EXPECT_TRUE(UserInput::waitUntil([&] { return !form->Loaded(); }, 30000));
}

TEST_F(EmailCommandWalk, EveryItemOfTheListsContextMenusActs)
{
    // A letter and a pack of the project on view, so that they can be sent to the archive and
    // the letter marked unsorted again.
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    const auto link = [this] {
        exec({R"(DELETE FROM Projects WHERE ([Obj ID] = 2 AND ObjType = 0) OR ([Obj ID] = 1 AND ObjType = 1))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\Дом"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\Дом"))"});
    };
    start();
    UserInput::click(form->txtPrj, form->txtPrj->rect().center());
    UserInput::type(QStringLiteral("Проекты\\Дом"));
    UserInput::key(Qt::Key_Return);
    // The letters are shown in their own code page already.
    const QSet<QString> sameAsShown = {QStringLiteral("cpWIN")};
    // The letter (2) and the pack (1) each menu is for, right-clicked where they are drawn; found
    // by number, since a code page chosen for the list stays for its next listing.
    const struct {
        Forms::PopupMenu *menu;
        QString folder;
        std::function<bool(const Forms::ListItem *)> row;
    } menus[] = {{form->List->mnPop, QStringLiteral("Входящие"), [this](const Forms::ListItem *i) { return form->List->letterKey(i) == 2; }},
                 {form->List->mnPopPack, QStringLiteral("Пачки"),
                  [](const Forms::ListItem *i) { return i->Icon() == QLatin1String("Pack") && i->Tag().toInt() == 1; }}};
    // Only a pack's own letters leave it.
    const QSet<QString> disabledHere = {QStringLiteral("NoPack")};
    QStringList idle, notChosen;
    for (const auto &m : menus) {
        for (int i = 1; i <= m.menu->Count(); ++i) {
            const QString key = m.menu->ItemKey(i);
            const bool parent = [&] {
                for (int j = 1; j <= m.menu->Count(); ++j)
                    if (m.menu->ParentIndex(j) == i)
                        return true;
                return false;
            }();
            if (m.menu->Caption(i) == QLatin1String("-") || parent || disabledHere.contains(key))
                continue;
            SCOPED_TRACE(key.toStdString());
            QStringList path{m.menu->Caption(i)};
            if (const int up = m.menu->ParentIndex(i))
                path.prepend(m.menu->Caption(up));
            link();
            start(m.folder);
            Forms::ListItem *row = nullptr;
            for (int n = 1; n <= form->ListView1->ListItems().Count() && !row; ++n)
                if (m.row(form->ListView1->ListItems().Item(n)))
                    row = form->ListView1->ListItems().Item(n);
            ASSERT_TRUE(row) << column(1).join(u'|').toStdString();
            const QPoint at = form->ListView1->ItemRect(row, Forms::ListView::lvirLabel).center();
            QString why;
            const bool acted = acts([&] {
                why = UserInput::chooseInPopupOpenedBy([&] { UserInput::click(form->ListView1, at, Qt::RightButton); }, path);
            });
            if (!why.isEmpty())
                notChosen << path.join(QStringLiteral(" ▸ ")) + QStringLiteral(": ") + why;
            else if (!acted && !sameAsShown.contains(key))
                idle << path.join(QStringLiteral(" ▸ "));
        }
    }
    EXPECT_TRUE(notChosen.isEmpty()) << notChosen.join(u'\n').toStdString();
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u'|').toStdString();
    for (const QString &prompt : m_boxes->shown)
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("Ошибка"))) << prompt.toStdString();
}

TEST_F(EmailCommandWalk, TheFilterButtonsPressOnlyTheirOwnAndPlainButtonsStayUp)
{
    start();
    const struct {
        const char *key;
        const char *status;
    } filters[] = {{"AllMsg", "(Все сообщения)"}, {"NoPrj", "(Неотсортированные)"}, {"AllMsg", "(Все сообщения)"}};
    for (const auto &f : filters) {
        SCOPED_TRACE(f.key);
        // Pressed again, a pressed filter stays pressed.
        for (int twice = 0; twice < 2; ++twice) {
            press(form->tbPrj, f.key);
            for (const char *other : {"CurPrj", "NoPrj", "AllMsg"})
                EXPECT_EQ(button(form->tbPrj, other)->Value() == Forms::Button::tbrPressed, qstrcmp(other, f.key) == 0)
                    << other;
            EXPECT_TRUE(form->statusText().contains(QString::fromUtf8(f.status))) << form->statusText().toStdString();
        }
    }

    // A project typed into the project box and Enter: the current-project filter is pressed, the
    // program setting every other button up.
    UserInput::click(form->txtPrj, form->txtPrj->rect().center());
    UserInput::type(QStringLiteral("Проекты\\Дом"));
    UserInput::key(Qt::Key_Return);
    EXPECT_EQ(button(form->tbPrj, "CurPrj")->Value(), Forms::Button::tbrPressed);
    EXPECT_TRUE(column(1).isEmpty());

    // The pack-letters button shows the letters of packs too, then hides them again, turning its
    // picture over; a plain button, it is never left pressed.
    press(form->tbPrj, "AllMsg");
    const QStringList unpacked = column(1);
    const QString picture = button(form->tbPrj, "HidePackItems")->Image();
    press(form->tbPrj, "HidePackItems");
    EXPECT_EQ(column(1).size(), unpacked.size() + 1);
    EXPECT_NE(button(form->tbPrj, "HidePackItems")->Image(), picture);
    EXPECT_EQ(button(form->tbPrj, "HidePackItems")->Value(), Forms::Button::tbrUnpressed);
    press(form->tbPrj, "HidePackItems");
    EXPECT_EQ(column(1), unpacked);
    EXPECT_EQ(button(form->tbPrj, "HidePackItems")->Image(), picture);
    EXPECT_EQ(button(form->tbPrj, "HidePackItems")->Value(), Forms::Button::tbrUnpressed);
    EXPECT_EQ(button(form->tbPrj, "AllMsg")->Value(), Forms::Button::tbrPressed);
}

} // namespace

TEST_F(EmailCommandWalk, ExitWhileASendWaitsForTheServerEndsTheWaitAndKeepsTheLetter)
{
    // A server that takes the connection and never greets: the send waits for its reply.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    exec({QStringLiteral("UPDATE Accounts SET SMTPport=%1 WHERE boxName='work'").arg(silent.serverPort()),
          R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("Ждёт", "work@example.org", "ann@example.org", "Outbox", #1/5/2024#))"});
    bool exitPressed = false;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        QTimer::singleShot(200, form.get(), [&] {
            exitPressed = true;
            press(form->Toolbar1, "Exit");
        });
    });
    press(form->Toolbar1, "Send");
    EXPECT_TRUE(exitPressed) << "the send returned before the server was reached";
    EXPECT_TRUE(UserInput::waitUntil([&] { return !form->Loaded(); }, 30000));
    EXPECT_NE(form->closeOutcome, -1) << "the close's backup and compaction ran once the send returned";
    form.reset();
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, MailFolder FROM Letters WHERE Subject='Ждёт'"), {"Subject", "MailFolder"}),
              QStringLiteral("Ждёт|Outbox"));
}

TEST_F(EmailCommandWalk, SendPressedAgainWhileASendWaitsLeavesTheRunningSendsCountsAlone)
{
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Email/core/tests/server/smtp_outbox.py")));
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    // The older letter goes first and is taken; the server holds its reply to the second.
    exec({QStringLiteral("UPDATE Accounts SET SMTPport=%1 WHERE boxName='work'").arg(smtp.port()),
          R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("Первое", "work@example.org", "ann@example.org", "Outbox", #1/5/2024#))",
          R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("Второе", "work@example.org", "hold@example.org", "Outbox", #1/6/2024#))"});
    QString statusMeanwhile;
    bool pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, form.get(), [&] {
        if (pressed || smtp.received() < 1)
            return;
        pressed = true;
        QTimer::singleShot(300, form.get(), [&] {
            press(form->Toolbar1, "Send");
            statusMeanwhile = form->statusText();
            press(form->Toolbar1, "Stop");
        });
    });
    watch.start(50);
    press(form->Toolbar1, "Send");
    watch.stop();
    ASSERT_TRUE(pressed) << "the first letter never reached the server";
    EXPECT_FALSE(statusMeanwhile.startsWith(QStringLiteral("Отправлено писем: 0"))) << statusMeanwhile.toStdString();
    EXPECT_EQ(form->statusText(), QStringLiteral("Отправлено писем: 1.  Не отправлено писем: 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, MailFolder FROM Letters WHERE Subject IN ('Первое', 'Второе') ORDER BY DateWrote"),
                   {"Subject", "MailFolder"}).section(u';', 0, 0),
              QStringLiteral("Второе|Outbox"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE Subject='Первое' AND MailFolder='Sent'")), 1);
}
