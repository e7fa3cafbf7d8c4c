// The composer's openers: the shared composer of new letters and replies (the named dialog
// "NewLetter2"), a composer per stored letter ("EditLetter2"), the template's pictures taken
// into the letter, and the Save button's drop-down that saves the letter as a template.

#include "Perivo/windows/frmLetter.h"

#include "Perivo/LetterTemplates.h"
#include "Perivo/windows/FormsPackList.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace PerivoWindows {

namespace {

QPointer<frmLetter> &shared()
{
    static QPointer<frmLetter> w;
    return w;
}

// The native file an image reference of the body names: a file URL, a native path, or
// "file://" followed by a Windows path (as templates write them); empty for anything else.
bool isDrivePath(const QString &r)
{
    return r.size() > 2 && r.at(0).isLetter() && r.at(1) == u':' && (r.at(2) == u'\\' || r.at(2) == u'/');
}

QString nativeFileOf(const QString &reference)
{
    if (reference.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QString bare = reference.mid(5);
        while (bare.startsWith(u'/') || bare.startsWith(u'\\'))
            bare.remove(0, 1);
        if (isDrivePath(bare))
            return WinPath::toNative(bare);
        const QUrl url(reference);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    if (isDrivePath(reference))
        return WinPath::toNative(reference);
    return reference.startsWith(u'/') ? reference : QString();
}

QVariantMap shownAnswer(const QPointer<frmLetter> &guard, int modal)
{
    QVariantMap out;
    if (guard)
        out.insert(QStringLiteral("Message_key"), guard->Message_key);
    out.insert(QStringLiteral("Modal"), modal);
    return out;
}

// TOVREL_TEST_PROBE with TOVREL_READY_FILE: after each opening, <ready file>.composers holds one
// line per open composer, oldest first: its To, subject and body text, separated by tabs.
void writeComposersProbe()
{
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    if (ready.isEmpty() || !qEnvironmentVariableIsSet("TOVREL_TEST_PROBE"))
        return;
    QByteArray text;
    for (frmLetter *w : openComposers()) {
        if (!w->isVisible())
            continue;
        QString body = w->DHTMLEdit1->innerText();
        body.replace(u'\n', u' ').replace(u'\t', u' ');
        text += (w->txtTO->Text() + u'\t' + w->txtSubject->Text() + u'\t' + body.trimmed()).toUtf8() + '\n';
    }
    AtomicFile::writeFile(ready + QStringLiteral(".composers"), text);
}

} // namespace

void frmLetter::centreOnOpener()
{
    QWidget *active = QApplication::activeWindow();
    m_opener = active == this ? nullptr : active;
    m_centre = true;
    if (isVisible())
        placeOnOpener();
}

frmLetter *frmLetter::sharedComposer()
{
    frmLetter *w = shared().data();
    return w && w->isVisible() ? w : nullptr;
}

bool frmLetter::holdsLetter() const
{
    return isChanged() || !Message_key.isEmpty() || LvwAttach->ListItems().Count() > 0;
}

void frmLetter::initSaveMenu()
{
    Forms::Button *save = Toolbar1->Buttons().Item(QStringLiteral("Save"));
    save->setStyle(Forms::Button::tbrDropdown);
    save->ButtonMenus().Add(0, QStringLiteral("CreateTemplate"), QStringLiteral("Сохранить как шаблон"));
    auto *mnSave = new Forms::PopupMenu(this);
    mnSave->setObjectName(QStringLiteral("mnSave"));
    mnSave->setOwner(Toolbar1);
    mnSave->setStyleSwitch(true);
    mnSave->setImageList(ImageList1);
    // The popup stands in for the toolbar's own drop-down: item n is button menu n.
    Forms::ButtonMenuCollection &items = save->ButtonMenus();
    for (int i = 1; i <= items.Count(); ++i) {
        mnSave->AddItem(items.Item(i)->Text(), {}, 0, 0, -1, false, true, {});
        items.Item(i)->setVisible(false);
    }
    connect(mnSave, &Forms::PopupMenu::Click, this, [this](int n) {
        Forms::ButtonMenuCollection &menus = Toolbar1->Buttons().Item(QStringLiteral("Save"))->ButtonMenus();
        if (n >= 1 && n <= menus.Count())
            Toolbar1_ButtonMenuClick(QStringLiteral("Save"), menus.Item(n)->Key());
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonDropDown, this, [mnSave](Forms::Button *b) {
        if (b->Key() == u"Save")
            mnSave->ShowPopupMenu(b->Left(), b->Top() + b->Height());
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonMenuClick, this, [this](Forms::ButtonMenu *m) {
        Toolbar1_ButtonMenuClick(m->Parent()->Key(), m->Key());
    });
}

void frmLetter::Toolbar1_ButtonMenuClick(const QString &buttonKey, const QString &itemKey)
{
    if (buttonKey != u"Save" || itemKey != u"CreateTemplate")
        return;
    // The letter itself stays as it is: neither stored nor changed.
    LetterTemplates::SaveLetterAsTemplate(txtSubject->Text(), DHTMLEdit1->DocumentHTML());
}

void frmLetter::adoptPictures(const QStringList &pictures)
{
    QSet<QString> own;
    for (const QString &p : pictures) {
        const QString c = QFileInfo(WinPath::toNative(p)).canonicalFilePath();
        if (!c.isEmpty())
            own.insert(c);
    }
    if (own.isEmpty())
        return;
    QTextDocument *doc = DHTMLEdit1->document();
    struct Span {
        int at, length;
        QString file;
    };
    QList<Span> spans;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            const QString file = QFileInfo(nativeFileOf(f.charFormat().toImageFormat().name())).canonicalFilePath();
            if (!file.isEmpty() && own.contains(file))
                spans << Span{f.position(), f.length(), file};
        }
    }
    for (const Span &s : spans) {
        QTextCursor c(doc);
        c.setPosition(s.at);
        c.setPosition(s.at + s.length, QTextCursor::KeepAnchor);
        QTextImageFormat img = c.charFormat().toImageFormat();
        img.setName(QUrl::fromLocalFile(s.file).toString());
        c.setCharFormat(img);
        m_inserted.insert(s.file);
    }
    doc->setModified(false);
}

void frmLetter::openNewLetter(const QVariantMap &arguments)
{
    QVariantMap a = arguments;
    a.remove(QStringLiteral("Message_key"));
    const int type = a.contains(QStringLiteral("dType")) ? (a.value(QStringLiteral("dType")).toInt() ? 1 : 0) : dType;
    // A page for a plain letter becomes its text.
    if (!type && a.value(QStringLiteral("BodyIsHtml")).toBool())
        a.insert(QStringLiteral("Body"),
                 QTextDocumentFragment::fromHtml(a.value(QStringLiteral("Body")).toString()).toPlainText());
    LvwPrj->ListItems().Clear();
    LvwPacks->ListItems().Clear();
    m_inserted.clear();
    open(a);
    FormsPackList(*LvwPrj).fitFirstColumn();
    if (type)
        adoptPictures(a.value(QStringLiteral("Pictures")).toStringList());
    DHTMLEdit1->document()->setModified(false);
    m_changed = false;
}

void frmLetter::registerOpeners()
{
    Boxes::registerDialog(QStringLiteral("NewLetter2"), [](const QVariantMap &arguments) {
        const int modal = arguments.value(QStringLiteral("isModal")).toInt() == 1 ? Forms::vbModal : Forms::vbModeless;
        frmLetter *w = shared().data();
        // A letter being written there is never overwritten: it keeps its window.
        if (!w || !w->isVisible() || w->holdsLetter()) {
            w = new frmLetter;
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            if (!sharedComposer())
                shared() = w;
            w->centreOnOpener();
        } else {
            // Set up again when it shows: the sender by lastFrom, the edit buttons, the pack.
            w->Activated = false;
        }
        w->openNewLetter(arguments);
        QPointer<frmLetter> guard(w);
        if (w->isVisible() && modal == Forms::vbModeless) {
            w->Form_Activate();
            w->raise();
            w->activateWindow();
        } else {
            w->Show(modal);
        }
        writeComposersProbe();
        return shownAnswer(guard, modal);
    });
    Boxes::registerDialog(QStringLiteral("EditLetter2"), [](const QVariantMap &arguments) {
        const int modal = arguments.value(QStringLiteral("isModal"), 1).toInt() == 1 ? Forms::vbModal : Forms::vbModeless;
        auto *w = new frmLetter;
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->open(arguments);
        const auto given = [&arguments](const char *key) { return arguments.contains(QString::fromUtf8(key)); };
        const auto text = [&arguments](const char *key) { return arguments.value(QString::fromUtf8(key)).toString(); };
        if (!w->Message_key.isEmpty()) {
            // The opener's texts over the stored ones.
            if (given("txtTO"))
                w->txtTO->setText(text("txtTO"));
            if (given("txtSubject"))
                w->txtSubject->setText(text("txtSubject"));
            for (const auto &[key, field] : {std::pair{"lastFrom", &frmLetter::lastFrom}, std::pair{"lastTo", &frmLetter::lastTo},
                                             std::pair{"lastSubject", &frmLetter::lastSubject}})
                if (given(key))
                    w->*field = text(key);
        } else if (given("Body")) {
            // No longer stored: a new letter with the opener's texts, stored anew when saved.
            QVariantMap a = arguments;
            a.remove(QStringLiteral("Message_key"));
            a.insert(QStringLiteral("Project"), text("rProject"));
            w->openNewLetter(a);
            w->lastTo = text("lastTo");
            w->lastSubject = text("lastSubject");
        }
        w->setChanged(false);
        w->DHTMLEdit1->document()->setModified(false);
        w->centreOnOpener();
        QPointer<frmLetter> guard(w);
        w->Show(modal);
        return shownAnswer(guard, modal);
    });
}

} // namespace PerivoWindows
