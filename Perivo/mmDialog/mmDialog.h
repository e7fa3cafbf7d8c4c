#pragma once
// The letter manager's public class as its callers use it: six places and three members that
// open the letter manager's window on them. The window lives in the letter manager's own
// process, reached over the session bus; a call starts that process when it is not running
// (through the bus's activation, else by starting the program beside the caller's own).

#include <QObject>
#include <QString>

class mmDialog {
public:
    // Under which root a panel's place lies.
    enum RootType : int { InsRoot = 0, InsPrj = 1, InsArc = 2 };

    qint32 Left_PackNumber = 0;
    qint32 Right_PackNumber = 0;
    QString Left_rProject;
    QString Right_rProject;
    RootType Left_tRoot = InsRoot;
    RootType Right_tRoot = InsRoot;

    // Each member shows the window and lists both panels (the right one first); false with
    // lastError() when the letter manager could not be reached or failed. Show says itself, in a
    // box under the caller's program title, when it could not be reached.
    bool Show();
    // The unsorted letters on the left, the pack on the right.
    bool FromNotSortedtoPack(const QString &rProject, RootType tRoot, qint32 PackNumber);
    // The project on the left, one of its packs on the right.
    bool FromCurPrjtoPack(const QString &rProject, RootType tRoot, qint32 PackNumber);

    QString lastError() const { return m_error; }

    // The program started when the bus cannot start it; by default "Sorvik" in the folder of
    // the calling program.
    static void setProgram(const QString &path);
    // The bus the calls go to, by its address; empty (the default): the session bus.
    static void setBusAddress(const QString &address);

private:
    bool call(const QString &member, const QList<QVariant> &arguments);
    QString m_error;
    bool m_reached = false;  // the last call had an answer of the letter manager's own
};

// The mail library's "show this pack in the letter manager" (its setLetterManager): the pack on
// the right beside the project on the left; a letter manager that cannot be reached says so.
void showPackInLetterManager(const QString &project, int rootKind, qint32 pack);

// Tells the running programs (the letter manager, the mail client) that the mail database
// followed a project folder's move or rename (the mail library's folder-move listener): a signal
// on the bus, which starts nothing; their windows on the old key or below it move to the new one.
void announceFolderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2);

// The signal announceFolderMoved sends, from whichever program sent it, as the mail client
// follows it.
class FolderMoveWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderMoveWatcher(QObject *parent = nullptr);
    // Listens on the bus of mmDialog; false when there is none.
    bool listen();

signals:
    void moved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2);

private slots:
    void folderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2);
};
