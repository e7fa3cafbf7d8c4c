#pragma once
// frmProgress, "Загрузка файла": the modeless progress window of an FTP transfer batch. The
// batch fills it and updates it after every block; it shows itself a second after a file's data
// begins to move (never over an open conflict question), and its "Отмена" (also Esc) sets the
// cancel flag the transfer reads between blocks and closes the window.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The byte counters of the running batch.
struct TransferProgress {
    qint64 CurFileSize = 0;  // 0 or less: not known
    qint64 AllFilesSize = 0;
    qint64 CurFileDone = 0;
    qint64 AllFilesDone = 0;
};

class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *owner = nullptr);

    // Shows a file: its name, "0" done and its size left (or "Не известно"), the file bar at 0.
    void startFile(const QString &name, qint64 size);
    // The labels, bars and caption for `p`; `elapsedMs` leaves out the time spent in questions,
    // `resumeBase` the bytes that were at the target before this call moved any.
    void update(const TransferProgress &p, qint64 elapsedMs, qint64 resumeBase);
    // Starts the delayed showing unless it is already under way or done.
    void startTimer1();
    // The same as startFile and update for a running batch: kept, and put on the window when
    // it shows and then at most every 100 ms, so a tree of small files is not painted once a
    // file and a hidden window does no work.
    void noteFile(const QString &name, qint64 size);
    void noteProgress(const TransferProgress &p, qint64 elapsedMs, qint64 resumeBase);

    bool CancelTransfer = false;

    QLabel *lblFileName, *Label2, *Label3, *lblAlready, *lblRest, *Label1, *lblAlreadyAll, *lblRestAll;
    QLabel *lblTime1, *lbltime2, *lblSpeed, *Picture1, *Picture2;
    QProgressBar *ProgressBar1, *ProgressBar2;
    QPushButton *cmdCancel;
    QTimer Timer1;

    // "Осталось: " and the time left for `seconds` (FtpTransferAsk::restTimeText).
    static QString restTimeText(qint64 seconds);

protected:
    void reject() override;

private:
    void Timer1_Timer();
    void noted();
    void showNoted();

    struct Noted {
        bool file = false, progress = false;
        QString name;
        qint64 size = 0;
        TransferProgress p;
        qint64 elapsedMs = 0, resumeBase = 0;
    } m_noted;
    QElapsedTimer m_lastShown;
    QTimer m_showNoted;
};
