/*
 * Serves calls that put the two panels on given places, and follows announced folder moves. Each
 * public member runs inside answer(), which turns an exception into an error reply. Within it the
 * places are checked first, then the window is fetched, then setUp fills the right panel and after
 * it the left. installStartup also calls FromCurPrjtoPack directly, so the members must work
 * without a bus caller.
 */
#include "Sorvik/mmDialogServer.h"
#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikPlaces.h"
#include "Perivo/mmDialog/SorvikBus.h"

#include "Platform/Core/VbError.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

#include <exception>

namespace Sorvik {

mmDialogServer::mmDialogServer(std::function<MDIForm1 *()> window, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
}

bool mmDialogServer::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object is exported before the service name is claimed, so a program that sees the name
    // already finds the object behind it.
    if (!bus.registerObject(SorvikBus::path(), this, QDBusConnection::ExportAllSlots))
        return false;
    // From whoever moves a folder (the shell); the sender is not this service.
    bus.connect(QString(), SorvikBus::path(), SorvikBus::interfaceName(), SorvikBus::folderMoved(), this,
                SLOT(folderMoved(QString, QString, bool, bool)));
    return bus.registerService(SorvikBus::service());
}

void mmDialogServer::folderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2)
{
    // Without a set callback, or with the window closed, the move is ignored; m_window is not
    // used, as it would create the window.
    MDIForm1 *w = m_openWindow ? m_openWindow() : nullptr;
    if (!w)
        return;
    try {
        if (w->followFolderMove(oldrProject, newrProject, InsArcPrj1, InsArcPrj2))
            emit placesFollowed();
    } catch (const Vb::VbError &) {
        // A place that cannot be listed stays as it was.
    }
}

// The place is stored before Navigate(), which lists the panel from these fields. Inside a pack
// the ".." row has the key "ReturnFolder", in a folder "DirUp"; root 0 has no such row, so nothing
// is selected there.
void mmDialogServer::setUp(Form1 *panel, int side, qint32 pack, const QString &project, int root, bool selectUp)
{
    panel->mySide = side;
    panel->PackNumber = pack;
    panel->rProject = project;
    panel->tRoot = root;
    panel->Navigate();
    if (selectUp && root != 0)
        panel->SelectItem(pack != 0 ? QStringLiteral("ReturnFolder") : QStringLiteral("DirUp"), QStringLiteral(".."));
}

void mmDialogServer::checkPlace(const QString &rProject, int tRoot)
{
    // Another program names the place: one outside the projects root and the archive is refused,
    // as a place the user chooses is, so that no later command acts there.
    if (!IsPlaceInsideRoots(rProject, tRoot))
        throw Vb::VbError(5, QStringLiteral("Место вне папки проектов и архива: ") + rProject);
}

void mmDialogServer::answer(const std::function<void()> &member)
{
    QString error;
    try {
        member();
        return;
    } catch (const Vb::VbError &e) {
        error = QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(": ") + e.description();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // A direct call from this program has no message to reply to, and its error ends here.
    if (calledFromDBus())
        sendErrorReply(QDBusError::Failed, error);
}

void mmDialogServer::Show(int Left_PackNumber, int Right_PackNumber, const QString &Left_rProject,
                          const QString &Right_rProject, int Left_tRoot, int Right_tRoot)
{
    answer([&] {
        // Both places are checked before the window is asked for, so a refused call neither opens
        // it nor moves one panel alone.
        checkPlace(Left_rProject, Left_tRoot);
        checkPlace(Right_rProject, Right_tRoot);
        MDIForm1 *w = m_window();
        setUp(w->GetPanel(1, true), 1, Right_PackNumber, Right_rProject, Right_tRoot, true);
        setUp(w->GetPanel(0, true), 0, Left_PackNumber, Left_rProject, Left_tRoot, true);
    });
}

void mmDialogServer::FromNotSortedtoPack(const QString &rProject, int tRoot, int PackNumber)
{
    answer([&] {
        checkPlace(rProject, tRoot);
        MDIForm1 *w = m_window();
        setUp(w->GetPanel(1, true), 1, PackNumber, rProject, tRoot, true);
        // The left panel goes to the list of roots: no pack, no project, root 0.
        setUp(w->GetPanel(0, true), 0, 0, QString(), 0, false);
    });
}

void mmDialogServer::FromCurPrjtoPack(const QString &rProject, int tRoot, int PackNumber)
{
    answer([&] {
        checkPlace(rProject, tRoot);
        MDIForm1 *w = m_window();
        setUp(w->GetPanel(1, true), 1, PackNumber, rProject, tRoot, true);
        // Pack 0 shows the project folder itself, so the left panel lists the project whose pack
        // is open on the right.
        setUp(w->GetPanel(0, true), 0, 0, rProject, tRoot, true);
    });
}

} // namespace Sorvik
