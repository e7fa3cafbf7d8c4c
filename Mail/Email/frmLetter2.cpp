/*
 * Shows one stored letter at a time in a single shared window. The viewer member holds the list
 * and its position; the arrow buttons move that position and showCurrent reads the letter there
 * through Perivo into the labels and text box. Calling viewer.show fills the fields and opens the
 * window modelessly, and unloading it empties the list. instance creates the window on demand, and
 * closeInstance unloads and deletes it.
 */
#include "Mail/Email/frmLetter2.h"

#include "Mail/Email/EmailLogic.h"
#include "Mail/MailDll/Perivo.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/Dao.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace Email {

frmLetter2::frmLetter2(Perivo &perivo, QWidget *owner) : Forms::Form(QStringLiteral("frmLetter2"), owner), m_perivo(perivo)
{
    setCaption(QStringLiteral("Просмотр письма"));
    setClientSize(8400, 6000);
    auto label = [this](const char *name, double top) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name));
        l->Move(120, top, 8100, 255);
        return l;
    };
    lblFrom = label("lblFrom", 60);
    lblTo = label("lblTo", 330);
    lblSubject = label("lblSubject", 600);
    lblDate = label("lblDate", 870);
    Text1 = new QPlainTextEdit(client());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // Text1 is a plain Qt widget that takes pixels, so its twips are converted here, unlike the
    // Forms controls placed with Move.
    Text1->setGeometry(Forms::Twips::toPixelsX(120), Forms::Twips::toPixelsY(1200), Forms::Twips::toPixelsX(8160),
                       Forms::Twips::toPixelsY(4200));
    cmdPrev = AddControl<Forms::CommandButton>(QStringLiteral("cmdPrev"));
    cmdPrev->setCaption(QStringLiteral("<"));
    cmdPrev->Move(120, 5520, 400, 375);
    cmdNext = AddControl<Forms::CommandButton>(QStringLiteral("cmdNext"));
    cmdNext->setCaption(QStringLiteral(">"));
    cmdNext->Move(600, 5520, 400, 375);
    // One handler serves both buttons; by is captured by value as -1 or 1, and the letter is
    // redrawn only when move reports true.
    for (const auto &pair : {std::pair{cmdPrev, -1}, std::pair{cmdNext, 1}})
        connect(pair.first, &Forms::CommandButton::Click, this, [this, by = pair.second] {
            if (viewer.list.move(by))
                showCurrent();
        });
    viewer.show = [this] {
        showCurrent();
        Show(Forms::vbModeless);
    };
    connect(this, &Forms::Form::Unload, this, [this](int &) { viewer.list = {}; });
}

namespace {
// QPointer turns null by itself when the window is destroyed, for instance by its owner, so no
// stale pointer is left behind.
QPointer<frmLetter2> &theViewer()
{
    static QPointer<frmLetter2> one;
    return one;
}
} // namespace

// A loaded window goes through runUnload first, so that the Unload handlers run before the object
// is deleted. Without an instance nothing happens.
void frmLetter2::closeInstance()
{
    if (QPointer<frmLetter2> &one = theViewer(); one) {
        if (one->Loaded())
            one->runUnload(Forms::vbFormCode);
        delete one.data();
    }
}

// Both arguments count only when the window is created; while it exists, later calls return it and
// ignore them.
frmLetter2 &frmLetter2::instance(Perivo &perivo, QWidget *owner)
{
    QPointer<frmLetter2> &one = theViewer();
    if (!one)
        one = new frmLetter2(perivo, owner);
    return *one;
}

void frmLetter2::showCurrent()
{
    const qint32 key = viewer.list.currentKey();
    mailHeader h;
    // With no current letter, or one that can't be read, the fields are blanked so the previous
    // letter doesn't stay on view.
    if (key == 0 || !m_perivo.ReadLetter(key, h)) {
        for (Forms::Label *l : {lblFrom, lblTo, lblSubject, lblDate})
            l->setCaption({});
        Text1->clear();
        return;
    }
    lblFrom->setCaption(QStringLiteral("От: ") + h.from);
    lblTo->setCaption(QStringLiteral("Кому: ") + h.to);
    lblSubject->setCaption(QStringLiteral("Тема: ") + h.subject);
    lblDate->setCaption(h.strDate);
    Text1->setPlainText(h.Message);
}

} // namespace Email
