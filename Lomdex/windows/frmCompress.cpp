/*
 * Keeps one shared topmost window that reports how far a long job has got. A caller passes step()
 * a text to show; the first one builds the window and starts its clip if the file exists, and an
 * empty text closes it.
 */
#include "Lomdex/windows/frmCompress.h"

#include "Lomdex/LomdexDb.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/Animation.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QPointer>

namespace {
// A QPointer turns null by itself when the window is destroyed, for instance together with its
// owner, so step() then builds a new one.
QPointer<frmCompress> &instance()
{
    static QPointer<frmCompress> w;
    return w;
}
} // namespace

frmCompress::frmCompress(QWidget *owner)
    : Forms::Form(QStringLiteral("frmCompress"), owner)
{
    setCaption(QStringLiteral("Адресная книга"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setClientSize(4680, 960 - 300);
    Animation1 = AddControl<Forms::Animation>(QStringLiteral("Animation1"));
    Animation1->Move(60, 60, 1155, 855 - 300);
    Label1 = AddControl<Forms::Label>(QStringLiteral("Label1"));
    Label1->Move(1470, 270, 3165, 375);
    Label1->setCaption(QStringLiteral("Сжатие базы ..."));
}

void frmCompress::step(const QString &caption)
{
    QPointer<frmCompress> &w = instance();
    if (caption.isEmpty()) {
        if (w) {
            w->Animation1->Stop();
            Forms::Unload(w.data());
            w->deleteLater();
            // deleteLater() destroys the window only later, so the pointer is cleared now and the
            // next caption gets a fresh window.
            w.clear();
        }
        return;
    }
    if (!w) {
        w = new frmCompress(QApplication::activeWindow());
        const QString clip = cQuenta::instance().PathAndSlash(Lomdex::LibraryAppPath()) + QStringLiteral("Compress.avi");
        if (Fso::FileExists(clip)) {
            w->Animation1->Open(clip);
            w->Animation1->Play();
        }
    }
    w->Label1->setCaption(caption);
    w->Show();
    Vb::DoEvents();
}
