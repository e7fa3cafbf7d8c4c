// The mail settings dialog offscreen, driven as a user types: an empty table opens on a new
// account, OK refuses a bad address or missing required fields with the warning, a good one
// stores the account with its password scrambled and writes cEMail.ini; Esc writes no settings.

#include "Perivo/windows/frmMailOptions.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QApplication>
#include <QTabWidget>
#include <QTabBar>
#include <QTimer>
#include <QAbstractItemView>
#include <QFontInfo>
#include <QImage>
#include <QScopeGuard>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>

#include "Platform/Dialogs/Look.h"
#include "Platform/Forms/Toolbar.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Form.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

// Runs Email::frmMailOptions against the Accounts table of the test database and a settings file
// in the test's own folder. A dialog built directly here takes the database path and a starting
// tab, and runLoad must come before its controls are read; the tests that edit also call
// Form_Activate first. Some tests call handlers on a dialog that is not shown, others show it and
// send mouse and key input. Warnings are met by answers queued in TestEnv::boxes() before the
// action that raises them, and a pending count of zero afterwards proves that the warning came.
// Results are read back from the list, the Accounts rows and the ini file.
class frmMailOptionsTest : public MailDb {
protected:
    // The settings folder outlives a single dialog: OkTellsWhenTheSettingsFileIsNotWritten points
    // it at a missing folder, and setting it here again keeps that from reaching the next test.
    void SetUp() override
    {
        MailDb::SetUp();
        // The mail settings file of this test's home (the library keeps the folder it was given).
        PerivoHtml::setSettingsFolder(cQuenta::instance().GetIniPath());
    }
    // Needs neither focus nor a visible window, unlike UserInput::type. Qt raises textEdited for a
    // user's edits and not for setText, so the signal is emitted by hand; without it, code that
    // listens for edits would not run.
    static void type(Forms::TextBox *box, const QString &text)
    {
        // As typed: the box changes and tells its edit.
        box->setText(text);
        emit box->textEdited(text);
    }
    // The default "?" tells a key that is absent from one stored with an empty value.
    QString ini(const char *section, const char *key) const
    {
        return Profile::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QStringLiteral("?"),
                                                MailSettings::iniPath());
    }
};

TEST_F(frmMailOptionsTest, NewAccountCheckedOnOkAndStored)
{
    Email::frmMailOptions dlg(m_path, 1);
    dlg.runLoad();
    dlg.Form_Activate();
    // The second constructor argument is the starting tab, counted from 0. List items are counted
    // from 1, as in Item(1) below.
    EXPECT_EQ(dlg.SSTab1->currentIndex(), 1);
    ASSERT_EQ(dlg.ListView1->ListItems().Count(), 1) << "an empty table opens on a new account";
    EXPECT_EQ(dlg.txtMessagePerList->Text(), QStringLiteral("10"));
    EXPECT_EQ(dlg.txtPortPOP->Text(), QStringLiteral("110"));

    type(dlg.txtboxName, QStringLiteral("Рабочий"));
    // The row in the list follows the name box at each edit, well before anything is stored.
    EXPECT_EQ(dlg.ListView1->ListItems().Item(1)->Text(), QStringLiteral("Рабочий"));
    // Nothing stands before the @, so the address is refused. The POP and SMTP servers are empty
    // too at this point, which shows that the address is checked before the required fields.
    type(dlg.txtEmail, QStringLiteral("@firm.ru"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Неверный формат поля \"Email адрес\""));
    EXPECT_FALSE(dlg.cmdOK_Click());
    type(dlg.txtEmail, QStringLiteral("ivan@firm.ru"));
    // The address now passes and the empty servers bring the second warning. The password is not
    // among the required fields: later tests store accounts without one.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Заполните поля, выделенные жирным шрифтом"));
    EXPECT_FALSE(dlg.cmdOK_Click());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(MailSettings::iniPath()))) << "nothing written on a warning";

    type(dlg.txtPOP, QStringLiteral("pop.firm.ru"));
    type(dlg.txtSMTP, QStringLiteral("smtp.firm.ru"));
    type(dlg.txtPassword, QStringLiteral("тайна"));
    dlg.optHtml->setValue(true);
    type(dlg.txtMessagePerList, QStringLiteral("25"));
    EXPECT_TRUE(dlg.cmdOK_Click());
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(rows("SELECT boxName, [User], [@after], POP, SMTP, POPport, [Password], [Method] FROM Accounts",
                   {"boxName", "User", "@after", "POP", "SMTP", "POPport", "Password", "Method"}),
              QStringLiteral("Рабочий|ivan|firm.ru|pop.firm.ru|smtp.firm.ru|110|") +
                  cPassw::CodePassword(QStringLiteral("тайна"), 6) + QStringLiteral("|6"));
    EXPECT_EQ(ini("Send", "Format"), QStringLiteral("1"));
    EXPECT_EQ(ini("Letter", "MsgCount"), QStringLiteral("25"));
}

TEST_F(frmMailOptionsTest, EditsOfTheAccountOnViewStayButEscWritesNoSettings)
{
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('A', 'a', 'x.org', 'p', 's')"),
          QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('B', 'b', 'y.org', 'p', 's')")});
    Email::frmMailOptions dlg(m_path, 0);
    dlg.runLoad();
    dlg.Form_Activate();
    ASSERT_EQ(dlg.ListView1->ListItems().Count(), 2);
    EXPECT_EQ(dlg.txtEmail->Text(), QStringLiteral("a@x.org"));
    // Typed on account A, and OK is never pressed in this test. The last query still finds the
    // name, so moving to another account is enough to store the edits of the one left.
    type(dlg.txtPersonal, QStringLiteral("Иванов И.И."));
    dlg.ListView1_ItemClick(2);
    EXPECT_EQ(dlg.txtEmail->Text(), QStringLiteral("b@y.org"));
    // Account B has no Personal value, so an empty box proves that A's text did not carry over
    // into B's fields.
    EXPECT_EQ(dlg.txtPersonal->Text(), QString());
    // This edit belongs to the account deleted next, so it must vanish with its row: the final
    // query returns account A alone.
    type(dlg.txtEmail, QStringLiteral("bob@z.org"));
    dlg.Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(dlg.ListView1->ListItems().Count(), 1);
    // 27 is the Esc key; the dialog unloads on it without creating the settings file.
    int key = 27;
    emit dlg.KeyDown(key, 0);
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(rows("SELECT boxName, Personal FROM Accounts", {"boxName", "Personal"}), QStringLiteral("A|Иванов И.И."));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(MailSettings::iniPath())));
}

TEST_F(frmMailOptionsTest, TheNamedDialogOpensTheSettingsOnTheTabAsked)
{
    // The factory is found by name only once the window has registered itself, so this comes
    // before the lookup.
    Email::frmMailOptions::registerWindow();
    const Boxes::DialogFactory dialog = Boxes::registeredDialog(QStringLiteral("frmMailOptions"));
    ASSERT_TRUE(dialog);
    int tab = -1;
    // The dialog call below returns only after the window is closed, so the look at the tab and
    // the close are queued beforehand and run in the dialog's own event loop. The tab starts at
    // -1, a value no selected tab has, so a callback that found no visible window could not pass
    // for a right answer.
    QTimer::singleShot(0, [&tab] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<Email::frmMailOptions *>(top); w && w->isVisible()) {
                tab = w->SSTab1->currentIndex();
                w->close();
            }
    });
    const QVariantMap answer = dialog({{QStringLiteral("TabIndex"), 1}, {QStringLiteral("DatabaseName"), m_path}});
    EXPECT_EQ(tab, 1);
    // The window was closed with close() and not by its OK button, and the answer still carries OK
    // as true.
    EXPECT_TRUE(answer.value(QStringLiteral("OK")).toBool());
}

// What the window shows beside its fields: the antivirus frame with the chosen program's icon
// (gone again with the path), the information icon before the note on bold fields, the
// required fields' labels in bold, and no caption cut.
TEST_F(frmMailOptionsTest, TheAntivirusFrameShowsTheProgramsIconAndTheNoteItsIcon)
{
    // The file has a program's name but only a line of text inside, so the test asks that some
    // icon be shown, not a particular one.
    const QString program = TestEnv::writeFile(QStringLiteral("bin/scan.exe"), "MZ not really a program");
    Email::frmMailOptions w(m_path, 0);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    EXPECT_EQ(w.fraAVP->Caption(), QStringLiteral("Антивирусная проверка"));
    EXPECT_TRUE(w.fraAVP->isAncestorOf(w.txtAVPpath));
    EXPECT_TRUE(w.picAVP->pixmap().isNull());
    // The choice is queued first because pressing the browse button opens the file dialog at once.
    // The name is given in Windows form, the form in which the path box is then expected to hold
    // it.
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = WinPath::fromNative(program);
    TestEnv::boxes().answerFile(chosen);
    UserInput::press(w.cmdBrowse);
    EXPECT_EQ(w.txtAVPpath->text(), chosen.fileName);
    EXPECT_FALSE(w.picAVP->pixmap().isNull());
    // The path is cleared with real keys, Ctrl+A and Delete, so the icon has to follow an edit by
    // the user and not only a choice made in the file dialog.
    w.txtAVPpath->setFocus();
    UserInput::key(Qt::Key_A, Qt::ControlModifier);
    UserInput::key(Qt::Key_Delete);
    EXPECT_TRUE(w.txtAVPpath->text().isEmpty());
    EXPECT_TRUE(w.picAVP->pixmap().isNull());

    UserInput::click(w.SSTab1->tabBar(), w.SSTab1->tabBar()->tabRect(1).center());
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    auto *info = w.findChild<Forms::Label *>(QStringLiteral("picInfo"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->pixmap().isNull());
    for (const char *name : {"Label1", "Label4", "Label6", "Label8"})
        EXPECT_TRUE(w.findChild<Forms::Label *>(QLatin1String(name))->font().bold()) << name;
    // A wrapped label is measured by the height its text needs at the label's width, a single-line
    // one by the width of its text. The font metrics are the label's own, so a bold caption is
    // measured in bold.
    for (auto *l : w.findChildren<Forms::Label *>()) {
        if (l->text().isEmpty())
            continue;
        const int needed = l->wordWrap() ? l->heightForWidth(l->width()) : l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(needed, l->wordWrap() ? l->height() : l->width()) << l->text().toStdString();
    }
    w.close();
}

// The mail library's boxes in the mail client carry the library's title, not the program's
// name: the warning of the settings window's OK, pressed on an account without its address.
TEST_F(frmMailOptionsTest, TheLibrarysWarningsCarryItsTitle)
{
    // The Accounts table is empty, so the dialog begins a new account whose blank address is what
    // OK refuses. The queued text is only the beginning of the warning, without the field's name.
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Неверный формат поля"));
    UserInput::press(w.cmdOK);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Perivo"));
    EXPECT_TRUE(w.Loaded());
    w.close();
}

// OK when cEMail.ini cannot be written (its folder gone): the user is told which file, and the
// window stays open with what was typed.
TEST_F(frmMailOptionsTest, OkTellsWhenTheSettingsFileIsNotWritten)
{
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    type(w.txtboxName, QStringLiteral("Рабочий"));
    type(w.txtEmail, QStringLiteral("ivan@firm.ru"));
    type(w.txtPOP, QStringLiteral("pop.firm.ru"));
    type(w.txtSMTP, QStringLiteral("smtp.firm.ru"));
    type(w.txtMessagePerList, QStringLiteral("25"));
    // The folder is changed after loading and typing, so only the write on OK meets the missing
    // folder. It also has to precede the next line, where iniPath() must already give the path
    // that the message will name.
    PerivoHtml::setSettingsFolder(cQuenta::instance().GetIniPath() + QStringLiteral("\\нет"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось записать настройки в файл ") + MailSettings::iniPath());
    UserInput::press(w.cmdOK);
    // The two checks complete each other: no pending answer means the expected box came, and no
    // unexpected one means that nothing else did.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_TRUE(w.Loaded());
    EXPECT_EQ(w.txtMessagePerList->Text(), QStringLiteral("25"));
    w.close();
}

// The letter format and each server's fields stand in their captioned frames.
TEST_F(frmMailOptionsTest, TheFormatAndTheServersFieldsStandInTheirFrames)
{
    // Placement is settled by runLoad alone, so this window is never shown or activated.
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    const struct {
        QWidget *control;
        const char *frame;
    } rows[] = {{w.optText, "Формат отправляемых сообщений"}, {w.optHtml, "Формат отправляемых сообщений"},
                {w.chkReplFormat, "Формат отправляемых сообщений"}, {w.txtPOP, "POP"}, {w.txtPortPOP, "POP"},
                {w.txtSMTP, "SMTP"}, {w.txtPortSMTP, "SMTP"}, {w.Check1, "SMTP"}};
    for (const auto &r : rows) {
        // The frame must be the control's direct parent; a control merely laid over a frame as its
        // sibling would fail here. A child's geometry is in its parent's coordinates, which is why
        // it can be compared with the frame's own rectangle.
        const auto *frame = dynamic_cast<const Forms::Frame *>(r.control->parentWidget());
        ASSERT_NE(frame, nullptr) << r.control->objectName().toStdString();
        EXPECT_EQ(frame->Caption(), QString::fromUtf8(r.frame)) << r.control->objectName().toStdString();
        EXPECT_TRUE(frame->rect().contains(r.control->geometry())) << r.control->objectName().toStdString();
    }
    // The read-marking delay: the check box, then its box of seconds and the unit, all disabled.
    EXPECT_EQ(w.chkTimeForReading->Caption(), QStringLiteral("Помечать сообщение как прочитанное через"));
    const auto *seconds = w.findChild<Forms::TextBox *>(QStringLiteral("txtTimeForReading"));
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->Text(), QStringLiteral("3"));
    EXPECT_FALSE(seconds->isEnabled());
    // The box must begin beyond the right edge of the check box, and the unit below beyond that of
    // the seconds box, so the three read as one line without overlapping.
    EXPECT_GT(seconds->x(), w.chkTimeForReading->geometry().right());
    const auto *unit = w.findChild<Forms::Label *>(QStringLiteral("lblSeconds"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Caption(), QStringLiteral("сек"));
    EXPECT_GT(unit->x(), seconds->geometry().right());
    for (const char *caption : {"Формат отправляемых сообщений", "POP", "SMTP"}) {
        for (const QLabel *l : w.findChildren<QLabel *>())
            EXPECT_NE(l->text(), QString::fromUtf8(caption)) << "a frame's caption, not a label of its own";
    }
}

// The organisation takes several lines, typed with Enter, and the account keeps them all.
TEST_F(frmMailOptionsTest, TheOrganisationKeepsEveryLineTyped)
{
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('A', 'a', 'x.org', 'p', 's')")});
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    // The typing calls below name no target widget and go to whatever has the focus, so the window
    // is made active and the box pressed first.
    w.activateWindow();
    UserInput::press(w.txtFirm);
    UserInput::type(QStringLiteral("ООО Ромашка"));
    // Enter has to stay in the box as a line break; if it pressed a default button instead, the
    // second line would not reach the account.
    UserInput::key(Qt::Key_Return);
    UserInput::type(QStringLiteral("отдел снабжения"));
    UserInput::press(w.cmdOK);
    EXPECT_FALSE(w.Loaded());
    // The line break is stored as CR LF but comes back into the box as a single LF, so the two
    // texts differ by that character. A second dialog on the same database proves that the text
    // was read from the table and not kept by the first.
    EXPECT_EQ(rows("SELECT firm FROM Accounts", {"firm"}), QStringLiteral("ООО Ромашка\r\nотдел снабжения"));

    Email::frmMailOptions again(m_path, 1);
    again.runLoad();
    again.Form_Activate();
    EXPECT_EQ(again.txtFirm->Text(), QStringLiteral("ООО Ромашка\nотдел снабжения"));
}

// A page size the settings file cannot hold as a whole number is refused with a warning before
// anything is written; the dialog stays open with the text as typed, and a good size then passes.
TEST_F(frmMailOptionsTest, APageSizeBeyondTheWholeNumberRangeIsRefusedBeforeAnyWrite)
{
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    type(w.txtboxName, QStringLiteral("Рабочий"));
    type(w.txtEmail, QStringLiteral("ivan@firm.ru"));
    type(w.txtPOP, QStringLiteral("pop.firm.ru"));
    type(w.txtSMTP, QStringLiteral("smtp.firm.ru"));
    // A second setting, unrelated to the page size. It is found in the file after the good OK,
    // while after each refusal there must be no file at all, so the size is checked before any
    // setting is written.
    type(w.txtAVPpath, QStringLiteral("/usr/bin/clamscan"));
    const QString warning = QStringLiteral("Число сообщений на страницу должно быть от -2147483648 до 2147483647");
    // The first value is far above the range and the second is one below its lower end. The third
    // has an exponent and stands for a number beyond the range, so it must be refused and not cut
    // to its leading 1.
    for (const char *size : {"99999999999", "-2147483649", "1e12"}) {
        type(w.txtMessagePerList, QLatin1String(size));
        TestEnv::boxes().answerMsg(Boxes::vbOK, warning);
        UserInput::press(w.cmdOK);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << size;
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << size;
        EXPECT_TRUE(w.Loaded()) << size;
        EXPECT_EQ(w.txtMessagePerList->Text(), QLatin1String(size));
        EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(MailSettings::iniPath()))) << size;
    }
    // The upper end of the range itself is allowed, and it passes in the same dialog that refused
    // the three sizes before.
    type(w.txtMessagePerList, QStringLiteral("2147483647"));
    UserInput::press(w.cmdOK);
    EXPECT_FALSE(w.Loaded());
    EXPECT_EQ(ini("Letter", "MsgCount"), QStringLiteral("2147483647"));
    EXPECT_EQ(ini("AVP", "Path"), QStringLiteral("/usr/bin/clamscan"));
}

// A new account begun and left unfinished, by Escape or by a click on another account, is never
// stored without its name; one left blank goes silently. Every row keeps its name drawn while the
// new one has none.
TEST_F(frmMailOptionsTest, ANewAccountLeftUnfinishedIsNeverStoredNameless)
{
    // Both ways of leaving the account run against the same start: each round empties the table
    // and puts back the one account "Work", so nothing stored in the first round can affect the
    // second.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "a click on the other account");
        exec({QStringLiteral("DELETE FROM Accounts"),
              QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('Work', 'me', 'x.org', 'p', 's')")});
        Email::frmMailOptions w(m_path, 1);
        w.runLoad();
        w.Show(Forms::vbModeless);
        w.Form_Activate();
        ASSERT_EQ(w.ListView1->ListItems().Count(), 1);
        UserInput::press(w.Toolbar1->Buttons().Item(QStringLiteral("Add"))->widget());
        ASSERT_EQ(w.ListView1->ListItems().Count(), 2);
        QAbstractItemView *list = w.ListView1->currentView();
        const QModelIndex work = UserInput::rowWithText(list, QStringLiteral("Work"));
        ASSERT_TRUE(work.isValid());
        // The new row has an empty name, and the width of the rows must not shrink to suit it: the
        // saved row needs its text's width plus 16 pixels.
        EXPECT_GE(list->visualRect(work).width(), list->fontMetrics().horizontalAdvance(QStringLiteral("Work")) + 16)
            << "the name of the saved account is cut by the new row's";

        // Only the address is filled in, and it is well formed, so the warning to come is the one
        // about required fields and not the one about the address.
        UserInput::click(w.txtEmail, w.txtEmail->rect().center());
        UserInput::type(QStringLiteral("x@y.org"));
        ASSERT_EQ(w.txtEmail->Text(), QStringLiteral("x@y.org"));
        if (byEscape) {
            // Esc closes the window all the same; the box tells that the new account was not
            // stored and adds the usual reason after the colon.
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Новая учётная запись не сохранена: Заполните поля, "
                                                                   "выделенные жирным шрифтом"));
            UserInput::key(Qt::Key_Escape);
            EXPECT_FALSE(w.Loaded());
        } else {
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Заполните поля, выделенные жирным шрифтом"));
            // Here the click is refused: the new account keeps its text and its row, unlike with
            // Esc, where the window goes.
            UserInput::clickRow(list, work);
            EXPECT_EQ(w.txtEmail->Text(), QStringLiteral("x@y.org")) << "the new account stays on view";
            EXPECT_EQ(w.ListView1->ListItems().Count(), 2);
            // Emptied, it goes without a word.
            UserInput::click(w.txtEmail, w.txtEmail->rect().center());
            UserInput::key(Qt::Key_A, Qt::ControlModifier);
            UserInput::key(Qt::Key_Delete);
            // The row is looked up afresh, as a Qt model index is not meant to be kept while the
            // list may change. With its only text deleted, the new account is dropped, the count
            // falls to 1 and the fields show "Work" again.
            UserInput::clickRow(list, UserInput::rowWithText(list, QStringLiteral("Work")));
            EXPECT_EQ(w.ListView1->ListItems().Count(), 1);
            EXPECT_EQ(w.txtEmail->Text(), QStringLiteral("me@x.org"));
            UserInput::key(Qt::Key_Escape);
        }
        // Covers both rounds. In the second, dropping the blank account and the Esc after it must
        // raise no box, for no answer was queued for either.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
        // The original account is the only row left; a nameless one stored by mistake would appear
        // here as a further row.
        EXPECT_EQ(rows("SELECT boxName, [User] FROM Accounts", {"boxName", "User"}), QStringLiteral("Work|me"));
        if (w.Loaded())
            w.close();
    }
}

// The captions of the required fields are drawn in the bold face, heavier than the same text in
// the ordinary one.
TEST_F(frmMailOptionsTest, TheRequiredFieldsCaptionsAreDrawnBold)
{
    // In the windows' own face, as the programs show them.
    if (!Look::loadFonts())
        GTEST_SKIP() << "the windows' face is not installed";
    // The application font is shared by the whole process. The guard puts it back on every way
    // out, a failed ASSERT included, and being declared before the dialog it runs after the dialog
    // is destroyed.
    const QFont before = QApplication::font();
    QApplication::setFont(Look::windowFont());
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    // Adds up the darkness of all pixels: a white one gives 0, a black one 255. The background
    // counts too, which is why the two labels compared must have the same size.
    const auto ink = [](QWidget *label) {
        const QImage image = label->grab().toImage();
        qint64 dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += 255 - qGray(image.pixel(x, y));
        return dark;
    };
    for (const char *name : {"Label1", "Label4", "Label6", "Label8"}) {
        auto *required = w.findChild<Forms::Label *>(QLatin1String(name));
        ASSERT_NE(required, nullptr) << name;
        // The twin has the same parent, text and rectangle as the required label, so the weight of
        // the font is left to make the difference. It lives for one turn of the loop and is gone
        // before the window closes.
        Forms::Label plain(required->parentWidget(), QStringLiteral("plain"), 0);
        plain.setCaption(required->text());
        plain.setGeometry(required->geometry());
        plain.show();
        // QFontInfo describes the font really used for drawing, while the label's own font only
        // says what was asked for; a face without a bold form could differ in the two.
        EXPECT_TRUE(QFontInfo(required->font()).bold()) << name << " " << QFontInfo(required->font()).family().toStdString();
        // Requires over a tenth more ink than the twin: for a twin of 1000 the label needs at
        // least 1101. The multiplication comes first, as 11 / 10 alone would be 1 in whole
        // numbers.
        EXPECT_GT(ink(required), ink(&plain) * 11 / 10) << name << " draws as its plain twin";
    }
    w.close();
}

// "Новая" pressed again while the new account on view is not stored adds no second nameless row:
// a blank one stays selected, an unfinished one gets the warning, a finished one is stored and
// the next one begins beside it.
TEST_F(frmMailOptionsTest, NewAgainBeforeTheNewAccountIsStoredAddsNoSecondRow)
{
    Email::frmMailOptions w(m_path, 1);
    w.runLoad();
    w.Show(Forms::vbModeless);
    w.Form_Activate();
    ASSERT_EQ(w.ListView1->ListItems().Count(), 1) << "an empty table opens on a new account";
    QWidget *add = w.Toolbar1->Buttons().Item(QStringLiteral("Add"))->widget();
    UserInput::press(add);
    EXPECT_EQ(w.ListView1->ListItems().Count(), 1) << "a blank new account is kept";
    // The count alone would not show whether the blank row had lost the selection.
    EXPECT_EQ(w.ListView1->SelectedItem(), w.ListView1->ListItems().Item(1));

    UserInput::click(w.txtboxName, w.txtboxName->rect().center());
    UserInput::type(QStringLiteral("Рабочий"));
    // A name alone makes the account unfinished. Its address is still empty, so the address
    // warning comes and not the one about required fields.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Неверный формат поля \"Email адрес\""));
    UserInput::press(add);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(w.ListView1->ListItems().Count(), 1) << "an unfinished one is kept with the warning";

    // Fills in the other required fields; the name typed earlier is still in its box.
    for (const auto &[box, text] : {std::pair{w.txtEmail, QStringLiteral("ivan@firm.ru")},
                                    std::pair{w.txtPOP, QStringLiteral("pop.firm.ru")},
                                    std::pair{w.txtSMTP, QStringLiteral("smtp.firm.ru")}}) {
        UserInput::click(box, box->rect().center());
        UserInput::type(text);
    }
    // This press does two things in order: it stores the finished account without OK being
    // pressed, then begins a new one, which becomes the selected second row.
    UserInput::press(add);
    ASSERT_EQ(w.ListView1->ListItems().Count(), 2);
    EXPECT_EQ(w.ListView1->ListItems().Item(1)->Text(), QStringLiteral("Рабочий"));
    EXPECT_EQ(w.ListView1->SelectedItem(), w.ListView1->ListItems().Item(2));
    // The list shows two rows but the table holds one, since the new account just begun has not
    // been stored.
    EXPECT_EQ(rows("SELECT boxName, [User], POP FROM Accounts", {"boxName", "User", "POP"}),
              QStringLiteral("Рабочий|ivan|pop.firm.ru"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    UserInput::key(Qt::Key_Escape);
}
