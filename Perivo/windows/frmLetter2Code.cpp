// The viewer's code-page popups of its text and HTML tabs and the HTML source window. They act on
// what the window shows; the stored letter is never written.

#include "Perivo/windows/frmLetter2.h"

#include "Perivo/LetterCodePages.h"
#include "Perivo/formats/PerivoMime.h"
#include "Perivo/windows/CodePageMenus.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/IconExtract.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>

namespace PerivoWindows {

namespace {

// Right button released over the tab bar: the tab control's MouseUp in twips of SSTab1.
class TabMouseUp : public QObject {
public:
    // The filter is a child of the tab bar, so the bar deletes it and nobody has to keep the
    // pointer.
    TabMouseUp(frmLetter2 &w) : QObject(w.SSTab1->tabBar()), m_w(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *me = static_cast<QMouseEvent *>(event);
            // Buttons other than left and right become 0, which SSTab1_MouseUp ignores.
            const int button = me->button() == Qt::RightButton ? Forms::vbRightButton
                               : me->button() == Qt::LeftButton ? Forms::vbLeftButton
                                                                : 0;
            // The event gives the position within the tab bar, but SSTab1_MouseUp expects it
            // within SSTab1. mapTo requires SSTab1 to be an ancestor of the bar.
            const QPoint at = static_cast<QWidget *>(watched)->mapTo(m_w.SSTab1, me->position().toPoint());
            m_w.SSTab1_MouseUp(button, Forms::shiftState(me->modifiers()), Forms::Twips::fromPixelsX(at.x()),
                               Forms::Twips::fromPixelsY(at.y()));
        }
        // False lets the tab bar handle the release as usual; the filter only listens.
        return false;
    }

private:
    frmLetter2 &m_w;
};

// "Кодировка" takes its picture "CP" from the window's small images.
CodePageMenus::MenuShape codePageMenuShape(Forms::ImageList *images)
{
    CodePageMenus::MenuShape shape;
    // Without an image list the default shape goes back, and the menu is built without this
    // picture.
    if (!images)
        return shape;
    // Both code-page menus come through here with the same list, so the second call finds "CP"
    // already added.
    if (!images->Exists(QStringLiteral("CP")))
        images->Add(QStringLiteral("CP"), Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(
                                              QStringLiteral("preferences-desktop-locale"), QStringLiteral("CP"), 16))));
    shape.images = images;
    // The shape takes an index one below the list's own, so a picture at 1 is passed as 0.
    shape.cpPicture = images->IndexOf(QStringLiteral("CP")) - 1;
    return shape;
}

} // namespace

void frmLetter2::CreateHTMLMenu()
{
    // ImlPhotoSmall is created in setUpPhotos, which has to run before this for the menu to get
    // its picture. The same holds for CreateTextMenu.
    CodePageMenus::MenuShape shape = codePageMenuShape(ImlPhotoSmall);
    // Asks for the entry that shows the source; its click arrives in mnPopHTML_Click under the key
    // "HTMLcode".
    shape.htmlSource = true;
    mnPopHTML = CodePageMenus::create(this, SSTab1, shape);
    connect(mnPopHTML, &Forms::PopupMenu::Click, this, &frmLetter2::mnPopHTML_Click);
}

void frmLetter2::CreateTextMenu()
{
    CodePageMenus::MenuShape shape = codePageMenuShape(ImlPhotoSmall);
    shape.checkWin = true;
    mnPopText = CodePageMenus::create(this, SSTab1, shape);
    connect(mnPopText, &Forms::PopupMenu::Click, this, &frmLetter2::mnPopText_Click);
}

// Leads right clicks from three places to the two menus: the tab bar and the text box go through
// SSTab1_MouseUp, while the HTML view has its own signal. The menus are used only when a click
// comes, but they must exist by then.
void frmLetter2::connectCodePageMenus()
{
    SSTab1->tabBar()->installEventFilter(new TabMouseUp(*this));
    // Over the text the tab control's right click is the text box's context menu.
    txtMsg->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal carries a point in txtMsg's coordinates and no modifiers, so the point is mapped
    // to SSTab1 and the modifier keys are asked for separately. Without them the Shift test in
    // SSTab1_MouseUp could not work here.
    connect(txtMsg, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QPoint at = txtMsg->mapTo(SSTab1, p);
        SSTab1_MouseUp(Forms::vbRightButton, Forms::shiftState(QGuiApplication::keyboardModifiers()),
                       Forms::Twips::fromPixelsX(at.x()), Forms::Twips::fromPixelsY(at.y()));
    });
    connect(DHTMLEdit1, &Html::HtmlView::contextMenuRequested, this, &frmLetter2::DHTMLEdit1_ShowContextMenu);
}

// Reacts to a right click without modifier keys. The current tab picks the menu, not the tab under
// the pointer; tabs after the first two have none.
void frmLetter2::SSTab1_MouseUp(int Button, int Shift, double x, double y)
{
    if (Button != Forms::vbRightButton || Shift != 0)
        return;
    if (SSTab1->Tab() == 0)
        mnPopText->ShowPopupMenu(x, y);
    else if (SSTab1->Tab() == 1)
        mnPopHTML->ShowPopupMenu(x, y);
}

void frmLetter2::DHTMLEdit1_ShowContextMenu(const QPoint &pos)
{
    CodePageMenus::popupOverView(*mnPopHTML, *DHTMLEdit1, pos);
}

void frmLetter2::mnPopText_Click(int ItemNumber)
{
    // An empty key means the item is not a code page, and the view and the checks stay as they
    // are.
    const QString key = CodePageMenus::chosenCodePage(*mnPopText, ItemNumber);
    if (key.isEmpty())
        return;
    // The result of codePageByKey is dereferenced at once, so each key that chosenCodePage returns
    // has to be known to it.
    RedecodeTextView(LetterCodePages::codePageByKey(key)->code);
    // The old check goes before the new one is set, so a single code page stays checked.
    ClearTextCodePageChecks();
    mnPopText->setChecked(mnPopText->IndexForKey(key), true);
    writeProbe();
}

void frmLetter2::mnPopHTML_Click(int ItemNumber)
{
    // The source entry is a command and not a code page, so it is handled first and leaves the
    // checks alone.
    if (mnPopHTML->ItemKey(ItemNumber) == u"HTMLcode") {
        CodePageMenus::showHtmlSource(m_perivo, *DHTMLEdit1);
        return;
    }
    const QString key = CodePageMenus::chosenCodePage(*mnPopHTML, ItemNumber);
    // The check moves only after the view was recoded; on failure the menu goes on showing the
    // previous page.
    if (key.isEmpty() || !RedecodeHTMLView(LetterCodePages::codePageByKey(key)->code))
        return;
    ClearHTMLCodePageChecks();
    mnPopHTML->setChecked(mnPopHTML->IndexForKey(key), true);
}

// Recodes the shown text from the page named in TextCodePage to the page of code. The name is
// replaced only on success, because the next call uses it as the page to recode from.
void frmLetter2::RedecodeTextView(int code)
{
    const QString key = CodePageMenus::keyOfCode(code);
    if (CodePageMenus::recodeTextView(*txtMsg, PerivoMime::GetCPfromStr(TextCodePage), key))
        TextCodePage = PerivoMime::GetStrFromCPcode(code);
}

bool frmLetter2::RedecodeHTMLView(int code)
{
    return CodePageMenus::recodeHtmlView(*DHTMLEdit1, HTMLCodePage, CodePageMenus::keyOfCode(code));
}

void frmLetter2::ClearTextCodePageChecks()
{
    CodePageMenus::clearChecks(*mnPopText);
}

void frmLetter2::ClearHTMLCodePageChecks()
{
    CodePageMenus::clearChecks(*mnPopHTML);
}

// Only adds a check, so callers clear the old ones first, as markHtmlCodePage does. A code without
// a menu key leaves the menu as it is.
void frmLetter2::CheckHTMLCodePage(int code)
{
    const QString key = CodePageMenus::keyOfCode(code);
    if (!key.isEmpty())
        mnPopHTML->setChecked(mnPopHTML->IndexForKey(key), true);
}

// Sets the starting state: TextCodePage gets the name of code 1 and the item "win" is checked. The
// two have to be changed together, or the check would not match the page that the next recoding
// starts from.
void frmLetter2::resetTextCodePage()
{
    TextCodePage = PerivoMime::GetStrFromCPcode(1);
    ClearTextCodePageChecks();
    mnPopText->setChecked(mnPopText->IndexForKey(QStringLiteral("win")), true);
}

void frmLetter2::markHtmlCodePage()
{
    ClearHTMLCodePageChecks();
    CheckHTMLCodePage(PerivoMime::GetCPfromStr(HTMLCodePage));
}

// Gives the tab's centre in screen pixels and the text up to its first line break, for example
// "TextTab 120 88" and then "Text Hello".
QByteArray frmLetter2::codePageProbe() const
{
    // The centre of tab "Текст" on the screen and the first line the text view shows.
    const QPoint tab = SSTab1->tabBar()->mapToGlobal(SSTab1->tabBar()->tabRect(0).center());
    return "TextTab " + QByteArray::number(tab.x()) + ' ' + QByteArray::number(tab.y()) + '\n' + "Text "
           + txtMsg->toPlainText().section(u'\n', 0, 0).toUtf8() + '\n';
}

} // namespace PerivoWindows
