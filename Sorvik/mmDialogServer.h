#pragma once
// The letter manager's public class served on the session bus: each member shows the main
// window and sets both panels on the places asked, the right one first, so the left one ends
// active with its selection on the preview. A member that fails (the mail database missing or
// damaged, say) answers its caller with the error and the program goes on.

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace Sorvik {

class MDIForm1;
class Form1;

class mmDialogServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tovrel.Sorvik.mmDialog")
public:
    // window: the main window, made and shown on the first call.
    explicit mmDialogServer(std::function<MDIForm1 *()> window, QObject *parent = nullptr);

    // Registers the object and the service name on the session bus, and hears the moves of
    // project folders announced there; false when the bus is not there or another process owns
    // the name.
    bool registerOnBus();
    // The main window when it is open (nullptr else): a folder move announced on the bus is
    // followed there and opens nothing.
    void setOpenWindow(std::function<MDIForm1 *()> openWindow) { m_openWindow = std::move(openWindow); }

signals:
    // Panels moved to a project folder's new place.
    void placesFollowed();

public slots:
    void Show(int Left_PackNumber, int Right_PackNumber, const QString &Left_rProject,
              const QString &Right_rProject, int Left_tRoot, int Right_tRoot);
    void FromNotSortedtoPack(const QString &rProject, int tRoot, int PackNumber);
    void FromCurPrjtoPack(const QString &rProject, int tRoot, int PackNumber);

private slots:
    // The bus's announcement of a project folder moved or renamed.
    void folderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2);

private:
    // Sets a panel on a place and lists it; ".." selected when asked and the place has a root.
    static void setUp(Form1 *panel, int side, qint32 pack, const QString &project, int root, bool selectUp);
    // Runs a member; an error it raises becomes the call's error reply.
    void answer(const std::function<void()> &member);
    // Raises when a place given on the bus lies outside the panels' roots.
    static void checkPlace(const QString &rProject, int tRoot);
    std::function<MDIForm1 *()> m_window;
    std::function<MDIForm1 *()> m_openWindow;
};

} // namespace Sorvik
