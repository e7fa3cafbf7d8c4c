// The mail folder chooser of imported letters: its start state, the placements, the folder
// browser and the pack chooser answering through the box layer, OK, Esc and the named dialog
// the import asks for.

#include "Email/frmSelectMailFolder.h"
#include "Platform/Forms/MultiLineText.h"
#include "Email/tests/ListFixture.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/PictureBox.h"
#include "Quenta/OpenFolderDlg.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QTimer>

// Drives the folder dialog through its own controls and handlers, on top of the letter list window
// that the base fixture opens. The option buttons set MailFolder, while the combo row decides what
// cmdSelect opens: the folder browser for a project, the pack chooser for a pack. Both write into
// txtPathPack, whose Tag holds the pack number. Scripted answers have to be queued before the
// click that uses them. OK and Esc are then judged by the answer map or by the dialog's fields.
class FoldersChooserTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        openWindow();
        // The current project is set before the dialog is built and loaded, since its path field
        // starts from it: the folder A under the projects root shows as "Проекты\A".
        form->CurPrjPath = WinPath::fromNative(m_projects) + QStringLiteral("\\A");
        dlg = std::make_unique<Email::frmSelectMailFolder>(*form);
        dlg->runLoad();
    }
    // Selects a row and then runs the click handler directly. In these tests row 2 is the pack
    // placement and row 3 the unsorted one.
    void place(int index)
    {
        dlg->Combo1->setSelectedItem(dlg->Combo1->ComboItems().Item(index));
        dlg->Combo1_Click();
    }
    std::unique_ptr<Email::frmSelectMailFolder> dlg;
};

TEST_F(FoldersChooserTest, StartsOnTheInboxAndTheCurrentProjectAndOkGivesThem)
{
    EXPECT_EQ(dlg->Caption(), QStringLiteral("Выбор почтовой папки"));
    EXPECT_TRUE(dlg->Option1[1]->Value());
    EXPECT_EQ(dlg->Combo1->SelectedItem()->Text(), QStringLiteral("Поместить в папку"));
    EXPECT_FALSE(dlg->picMF[4]->Picture().isNull()) << "the tree's pictures";
    // A fixed dialog; the chosen place may take several lines.
    EXPECT_FALSE(dlg->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    EXPECT_NE(qobject_cast<QPlainTextEdit *>(dlg->findChild<QWidget *>(QStringLiteral("txtPathPack"))), nullptr);
    dlg->cmdOK_Click();
    const QVariantMap a = dlg->answer();
    EXPECT_FALSE(a.value(QStringLiteral("dlgCancel")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("MailFolder")).toString(), QStringLiteral("Inbox"));
    EXPECT_EQ(a.value(QStringLiteral("txtPathPack")).toString(), QStringLiteral("Проекты\\A"));
    // With no pack chosen the tag comes back as the text "0", not as an empty string.
    EXPECT_EQ(a.value(QStringLiteral("PackTag")).toString(), QStringLiteral("0"));
}

TEST_F(FoldersChooserTest, PlacementsFolderBrowserAndPackChooser)
{
    struct Case { int option; const char *folder; };
    // Option 1 is already set on load, so it comes last to be a real change: MailFolder goes
    // Outbox, Sent, Rough copies and then back to Inbox.
    for (const Case &c : {Case{2, "Outbox"}, Case{3, "Sent"}, Case{4, "Rough copies"}, Case{1, "Inbox"}}) {
        dlg->Option1[c.option]->setValue(true);
        EXPECT_EQ(dlg->MailFolder, QLatin1String(c.folder));
    }
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName, {{QStringLiteral("Cancel"), true}});
    dlg->cmdSelect_Click();
    EXPECT_EQ(dlg->txtPathPack->Text(), QStringLiteral("Проекты\\A")) << "Cancel keeps the field";
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\B")}});
    dlg->cmdSelect_Click();
    EXPECT_EQ(dlg->txtPathPack->Text(), QStringLiteral("Проекты\\B"));

    place(2);
    EXPECT_EQ(dlg->txtPathPack->Text(), QString()) << "another placement empties the field";
    EXPECT_EQ(dlg->cmdSelect->ToolTipText(), QStringLiteral("Выбрать пачку"));
    // The pack answer is split in two: PackName becomes the visible text and PackNumber 5 becomes
    // the Tag "5".
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), true},
                                                                     {QStringLiteral("PackNumber"), 5},
                                                                     {QStringLiteral("PackName"), QStringLiteral("Счета")}});
    dlg->cmdSelect_Click();
    EXPECT_EQ(dlg->txtPathPack->Text(), QStringLiteral("Счета"));
    EXPECT_EQ(dlg->txtPathPack->Tag().toString(), QStringLiteral("5"));
    place(3);
    EXPECT_EQ(dlg->txtPathPack->Tag().toString(), QStringLiteral("0")) << "unsorted drops the pack";
    place(2);
    // The tag is already "0" from the unsorted placement, so this checks that a refused request
    // puts no number into it.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), false}});
    dlg->cmdSelect_Click();
    EXPECT_EQ(dlg->txtPathPack->Tag().toString(), QStringLiteral("0")) << "a cancelled chooser: no pack";

    // 27 is the key code of Esc. MailFolder still holds "Inbox" from the option loop, so the empty
    // value below shows that cancelling clears it.
    int esc = 27;
    emit dlg->KeyDown(esc, 0);
    EXPECT_TRUE(dlg->dlgCancel);
    EXPECT_EQ(dlg->MailFolder, QString());
}

TEST_F(FoldersChooserTest, RegisteredWindowAnswersTheImportsQuestion)
{
    // The real window answers the import: Sent chosen, then OK.
    Boxes::DialogFactory factory = Boxes::registeredDialog(QStringLiteral("frmSelectMailFolder"));
    ASSERT_TRUE(factory);
    // The timer is queued before the factory is called, because the call blocks in the dialog's
    // modal loop until OK. The lambda runs inside that loop and finds the dialog as the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<Email::frmSelectMailFolder *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtSubject->Text(), QStringLiteral("Импорт"));
        EXPECT_TRUE(w->Option1[3]->Value()) << "the import's preset";
        w->cmdOK_Click();
    });
    // The request's keys fill the fields of the same name, and Option 3 presets Option1[3], the
    // button for "Sent". The receiver is not edited, so it has to come back unchanged.
    const QVariantMap a = factory({{QStringLiteral("txtSubject"), QStringLiteral("Импорт")},
                                   {QStringLiteral("txtReceiver"), QStringLiteral("me@example.org")},
                                   {QStringLiteral("Option"), 3}});
    EXPECT_EQ(a.value(QStringLiteral("MailFolder")).toString(), QStringLiteral("Sent"));
    EXPECT_EQ(a.value(QStringLiteral("txtReceiver")).toString(), QStringLiteral("me@example.org"));
    EXPECT_FALSE(a.value(QStringLiteral("dlgCancel")).toBool());
}
