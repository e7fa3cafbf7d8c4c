// The library's own callers of the composer (a "mailto:" clicked in a letter view, the pack
// window's reply) over a real Email.mdb and the real composer: each fills the one shared
// composer, and a composer holding the user's letter is never refilled.

#include "PackWinFixture.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmPack.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Html/HtmlLinks.h"

#include <QCoreApplication>

using PerivoWindows::frmLetter;
using PerivoWindows::frmPack;

namespace {

// Drives the library's callers of the composer and looks at the windows they leave open. A dialog
// asked for through boxes goes to its registered factory, with its name noted in names. The
// helpers mailto and reply act as the user would, and the test then reads the composers back. Each
// case ends in closeComposers, because a composer left open would be counted in the next case.
class Callers : public PackWin {
protected:
    void SetUp() override
    {
        PackWin::SetUp();
        frmLetter::registerWindow();
        // The composers open for real and modeless, so that the test can look at them.
        boxes->onDialog = [this](const QString &name, const QVariantMap &args) {
            names << name;
            const Boxes::DialogFactory open = Boxes::registeredDialog(name);
            if (!open)
                return QVariantMap{};
            QVariantMap a = args;
            // This overwrites any isModal the caller passed. A modal composer would hold up the
            // call, and the test could not look at the window.
            a.insert(QStringLiteral("isModal"), 0);
            return open(a);
        };
        pack = newPackRow(QStringLiteral("Гамма"), prj(QStringLiteral("Alfa")));
        plainLetter(pack, QStringLiteral("anna@example.org"), QStringLiteral("текст гаммы"));
    }
    void TearDown() override
    {
        if (window)
            window->close();
        closeComposers();
        PackWin::TearDown();
    }
    static void closeComposers()
    {
        for (frmLetter *w : PerivoWindows::openComposers()) {
            w->setChanged(false);
            // Both marks are cleared, the window's and the editor document's, since a changed
            // letter asks a question when it closes.
            w->DHTMLEdit1->document()->setModified(false);
            w->close();
        }
        // No event loop runs here, so the pending deletions are delivered by hand; until then a
        // closed composer may still be listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mailto(const QString &href, const QString &text)
    {
        Html::ViewEvent e;
        e.button = 1;
        e.href = href;
        e.text = text;
        p.DHTMLEdit_onclick(e, prj(QStringLiteral("Дом")), 0, true);
    }
    void reply()
    {
        // The pack window is made by the first reply and kept, so repeated replies come from one
        // window.
        if (!window) {
            window = std::make_unique<frmPack>();
            window->open({{QStringLiteral("UseInternalData"), true}, {QStringLiteral("PackNumber"), pack},
                          {QStringLiteral("rProject"), prj(QStringLiteral("Alfa"))},
                          {QStringLiteral("prjFiltr"), int(InsCurPrj)}, {QStringLiteral("InsArcPrj"), false},
                          {QStringLiteral("ShowDeleted"), false}});
            window->Form_Activate();
        }
        window->Toolbar1_ButtonClick(QStringLiteral("Re"));
    }

    // Gives the list as "text/icon" entries joined by ";", counting items from 1; an empty list
    // gives an empty string.
    static QString projects(Forms::ListView *l)
    {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << l->ListItems().Item(i)->Text() + u'/' + l->ListItems().Item(i)->Icon();
        return out.join(u';');
    }

    QStringList names;
    qint32 pack = 0;
    std::unique_ptr<frmPack> window;
};

TEST_F(Callers, EachFillsTheSharedComposerAndALetterBeingWrittenGetsAWindowOfItsOwn)
{
    // The mailto subject is percent-encoded windows-1251: %D0%F3 must arrive as "Ру".
    const struct {
        const char *what;
        std::function<void()> open;
        QString to, subject, projects;
        bool pack;
    } cases[] = {
        {"mailto with a name and a subject",
         [this] { mailto(QStringLiteral("mailto:a@b.ru?subject=%D0%F3"), QStringLiteral("Анна")); },
         QStringLiteral("\"Анна\"<a@b.ru>"), QStringLiteral("Ру"), prj(QStringLiteral("Дом")) + QStringLiteral("/ArcProjects"),
         false},
        {"the pack window's reply", [this] { reply(); }, QStringLiteral("anna@example.org"),
         QStringLiteral("Re: Тема"), QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        names.clear();
        c.open();
        // The second call meets a composer nobody has written in and fills it again: two names
        // noted, one window open.
        c.open();
        EXPECT_EQ(names, QStringList(2, QStringLiteral("NewLetter2")));
        ASSERT_EQ(PerivoWindows::openComposers().size(), 1);
        frmLetter *w = frmLetter::sharedComposer();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->txtTO->Text(), c.to);
        EXPECT_EQ(w->txtSubject->Text(), c.subject);
        EXPECT_EQ(projects(w->LvwPrj), c.projects);
        // Only the reply belongs to a pack; a mailto letter must carry 0.
        EXPECT_EQ(w->PackNumber, c.pack ? pack : 0);

        // The user's letter stays where it is: the next call opens a composer of its own.
        w->DHTMLEdit1->setPlainText(QStringLiteral("Начатое письмо"));
        c.open();
        const QList<frmLetter *> all = PerivoWindows::openComposers();
        // Composers are listed in the order they were opened, so at(1) is the new one and w is
        // still the first.
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(w->DHTMLEdit1->innerText(), QStringLiteral("Начатое письмо"));
        EXPECT_EQ(all.at(1)->txtTO->Text(), c.to);
        closeComposers();
    }
}

} // namespace
