// The composer's look at load (themed drawing, the antivirus program's picture) and its help key.

#include "Perivo/windows/frmLetter.h"

#include "Perivo/windows/LetterProjects.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailSettings.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Picture.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Quenta/HelpPages.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace PerivoWindows {

namespace {

// Puts a picture into an image list under its key in place of the one there.
void replaceImage(Forms::ImageList *list, const QString &key, const QImage &image)
{
    if (!list || image.isNull())
        return;
    if (list->Exists(key))
        list->Remove(key);
    list->Add(key, Forms::Picture(QPixmap::fromImage(image)));
}

} // namespace

void frmLetter::applyLook()
{
    // Closing gives the lists drawn item by item their own drawing back.
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        Mirvane mirvane;
        mirvane.UnSubClassContainer(LvwAttach->parentWidget());
        mirvane.UnSubClassContainer(lvwPhoto->parentWidget());
    });
    // The recipients' small pictures, where the window has them.
    auto *small = findChild<Forms::ImageList *>(QStringLiteral("ImlPhotoSmall"));
    cQuenta &q = cQuenta::instance();
    QString avp, keys;
    MailSettings::ReadAntivirusSettings(avp, keys);
    if (!avp.isEmpty()) {
        QImage picture;
        if (q.Icon_Extract2(avp, picture, IconSize::Icon16, 0, false, false))
            replaceImage(small, QStringLiteral("AVP"), picture);
    }
    if (!MakeGlimra::themeActive())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPButtonEx(cmdAttach);
    g.MakeXPButtonEx(cmdToButtonMenu);
    for (QWidget *bar : {static_cast<QWidget *>(tbEdit1), static_cast<QWidget *>(tbEdit2), static_cast<QWidget *>(Toolbar1)})
        g.MakeXPToolbar(bar);
    Projects->applyLook();
    g.MakeXPStatusBar(StatusBar1);
    g.MakeXPListview(lvwPhoto);
    g.MakeXPSStab(SSTab1);
    g.MakeXPListview(LvwAttach);
    QImage email;
    if (q.Get32bitIcon(6, IconSize::Icon16, email))
        replaceImage(small, QStringLiteral("Email"), email);
    Mirvane mirvane;
    mirvane.AddListview(LvwAttach);
    if (lvwPhoto->View() != Forms::ListView::lvwIcon)
        mirvane.AddListview(lvwPhoto);
}

void frmLetter::helpKey(int &KeyCode, int Shift)
{
    if (KeyCode != Forms::vbKeyF1 || Shift != 0)
        return;
    KeyCode = 0;
    // A missing help shows in the status bar, not in a box over the letter.
    const QString app = WinPath::toNative(m_perivo.AppPath());
    if (HelpPages::topicAddress(app, QStringLiteral("Perivo"), QStringLiteral("NewLetter.HTM")).isEmpty())
        setStatus(QStringLiteral("Файл справки не найден"), QStringLiteral("No"));
    else
        HelpPages::Show(app, QStringLiteral("Perivo"), QStringLiteral("NewLetter.HTM"));
}

} // namespace PerivoWindows
