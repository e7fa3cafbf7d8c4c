// The main window's "Print" of a letter through the printer dialog, read back from the PDF
// file with pdftotext, and the Send and Get buttons' drop-down arrows by the number of accounts.

#include "Email/MDIForm1.h"
#include "Email/frmText.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/SSTab.h"
#include "tests/support/UserInput.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QtTest/QTest>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// The lines of a PDF file as pdftotext finds them, each with the left edge of its first word in
// points from the page's edge.
struct PdfLine {
    QString text;
    // In points, from the page's edge and not from its margin, so a test has to take the margin
    // off before it compares indents.
    double left = 0;
};

// Words are joined into a line while their yMin stays, character for character, that of the word
// before. Pages are not told apart: the second copy of a three-line letter starts afresh because
// its first line's yMin differs from that of the third line above it, while copies of a one-line
// letter would run together into one line.
QList<PdfLine> pdfLines(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A tool that does not start, finish within 30 seconds or exit with 0 gives an empty list, the
    // same result as a page without words.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Captures xMin, yMin and the word itself, which stays as the markup has it, with no entity
    // decoded.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PdfLine> lines;
    QString lastTop;
    for (const QRegularExpressionMatch &m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        if (lines.isEmpty() || m.captured(2) != lastTop)
            lines.append({m.captured(3), m.captured(1).toDouble()});
        else
            lines.last().text += u' ' + m.captured(3);
        lastTop = m.captured(2);
    }
    return lines;
}

} // namespace

// One plain letter of three lines in the Inbox and a main window over it that is not shown: the
// tests call the form's handlers directly, and one that needs the mouse shows the window itself.
class EmailPrintTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        exec({QStringLiteral("INSERT INTO Letters (Subject, MailFolder, DateReceived, Message) VALUES (\"Счёт\", "
                             "\"Inbox\", #1/1/2024#, \"Добрый день!\r\nСчёт во вложении.\r\nИван\")")});
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Form_Activate();
        // The unsorted letters, as a user who picks them.
        form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }

    // Selects the row and then calls the click handler by hand, since no mouse is involved. Items
    // count from 1. A failed ASSERT leaves this helper only, not the test that called it.
    void selectFirst()
    {
        ASSERT_GE(form->ListView1->ListItems().Count(), 1);
        Forms::ListItem *item = form->ListView1->ListItems().Item(1);
        form->ListView1->setSelectedItem(item);
        form->ItemClick(item);
    }

    // True only for a tool button in the split mode, where the arrow is a part of its own beside
    // the command; a widget of another kind counts as having no arrow.
    bool hasArrow(const char *key) const
    {
        auto *b = qobject_cast<QToolButton *>(form->Toolbar1->Buttons().Item(QLatin1String(key))->widget());
        return b && b->popupMode() == QToolButton::MenuButtonPopup;
    }

    std::unique_ptr<Email::MDIForm1> form;
};

TEST_F(EmailPrintTest, LetterPrintsEveryLineIndentedInTheCopiesChosen)
{
    selectFirst();
    const QString pdf = TestEnv::home() + QStringLiteral("/letter.pdf");
    // The answer has to be waiting before the command is given, because the command asks for it
    // while it runs.
    TestEnv::boxes().answerFile(TestEnv::printToPdf(pdf, 2));
    form->Toolbar1_ButtonClick(QStringLiteral("Print"));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    const QList<PdfLine> lines = pdfLines(pdf);
    const QStringList expected = {QStringLiteral("Добрый день!"), QStringLiteral("Счёт во вложении."),
                                  QStringLiteral("Иван")};
    ASSERT_EQ(lines.size(), 2 * expected.size()) << "two copies of three lines";
    // The text starts at the page's margin; a tab puts each line half an inch (36 points) in.
    QPrinter printer(QPrinter::HighResolution);
    // Comes before pageRect is read, so that the margin is the PDF engine's and not that of an
    // installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const double margin = printer.pageRect(QPrinter::Point).left();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.at(i).text, expected.at(i % expected.size()));
        EXPECT_NEAR(lines.at(i).left - margin, 36, 4) << lines.at(i).text.toStdString();
    }
}

TEST_F(EmailPrintTest, CancelledDialogOrEmptyListPrintsNothing)
{
    selectFirst();
    const QString pdf = TestEnv::home() + QStringLiteral("/letter.pdf");
    // The cancelled answer still carries the file's path, so a print that ignored the cancel would
    // leave a file there to be found.
    Boxes::FileDialogAnswer cancelled = TestEnv::printToPdf(pdf);
    cancelled.cancelled = true;
    TestEnv::boxes().answerFile(cancelled);
    form->Toolbar1_ButtonClick(QStringLiteral("Print"));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // In the empty Sent folder the command shows no dialog at all.
    TestEnv::boxes().clear();
    // Needs the record of shown boxes emptied just before, or the cancelled dialog would still be
    // counted at the end.
    Forms::Node *sent = form->TreeView1->Nodes().Item(QStringLiteral("Sent"));
    form->TreeView1->setSelectedItem(sent);
    form->NodeClick(sent);
    ASSERT_EQ(form->ListView1->ListItems().Count(), 0);
    form->Toolbar1_ButtonClick(QStringLiteral("Print"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(EmailPrintTest, SendAndGetShowTheirArrowsFromTheSecondAccountOn)
{
    form->fillAccountMenus();
    EXPECT_FALSE(hasArrow("Send"));
    EXPECT_FALSE(hasArrow("Get"));
    EXPECT_TRUE(hasArrow("New")) << "the other drop-downs keep theirs";
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('Дом', 'me', 'home.org', 'p', 's')")});
    // The arrows follow the Accounts table only when the menus are filled, so each change of the
    // table is followed by another fill.
    form->fillAccountMenus();
    EXPECT_FALSE(hasArrow("Send")) << "one account: the button acts on it";
    // The single account still has its menu entry; only the arrow is held back.
    EXPECT_EQ(form->Toolbar1->Buttons().Item(QStringLiteral("Send"))->ButtonMenus().Count(), 1);
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('Работа', 'me', 'firm.ru', 'p', 's')")});
    form->fillAccountMenus();
    EXPECT_TRUE(hasArrow("Send"));
    EXPECT_TRUE(hasArrow("Get"));
    // From two accounts back to one: a fill must also take an arrow away, not just add it.
    exec({QStringLiteral("DELETE FROM Accounts WHERE boxName = 'Дом'")});
    form->fillAccountMenus();
    EXPECT_FALSE(hasArrow("Get"));
}

// On the text tab a letter prints the text that tab shows: a letter without text prints an empty
// page, not its HTML body.
TEST_F(EmailPrintTest, TheTextTabPrintsItsOwnTextEvenWhenEmpty)
{
    mailHeader h;
    // Fills h from the raw letter, which has an HTML part only; StoreLetter then takes h and
    // returns the key that the UPDATE below needs.
    p.GetSubItems(QByteArray("From: ann@example.org\r\nSubject: Web\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                             "<p>Only HTML</p>\r\n"),
                  h);
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    exec({QStringLiteral("UPDATE Letters SET DateReceived=#1/2/2024# WHERE [key]=%1").arg(key)});
    // SetUp gave this command before the letter was stored; giving it again brings the new row
    // into the list.
    form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    form->Show();
    form->resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QAbstractItemView *letters = form->ListView1->currentView();
    UserInput::clickRow(letters, UserInput::rowWithText(letters, QStringLiteral("Web")));
    Forms::SSTab *tabs = form->Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 0).center());
    ASSERT_EQ(tabs->Tab(), 0);
    const QString pdf = TestEnv::home() + QStringLiteral("/letter.pdf");
    TestEnv::boxes().answerFile(TestEnv::printToPdf(pdf));
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Print"))->widget());
    // Must hold before the page is read: pdfLines returns an empty list for a missing file too,
    // and the check below would then pass with nothing printed.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The message after << is evaluated only when the check fails, that is when there is a line,
    // so first() has one to return.
    EXPECT_TRUE(pdfLines(pdf).isEmpty()) << pdfLines(pdf).first().text.toStdString();
}
