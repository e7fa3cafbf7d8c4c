#pragma once
// The progress window of page saving and of saving cache pages: what is done (lblStat), which
// address (lblFile), the share done (lblProgr) and its bar. Shown modeless over its owner,
// without a border.

#include "Tovrel/websave/PageSaver.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class frmCDLG : public QDialog, public WebSave::SaveProgress {
public:
    explicit frmCDLG(QWidget *owner = nullptr);

    QLabel *lblStat() const { return m_stat; }
    QLabel *lblFile() const { return m_file; }
    QLabel *lblProgr() const { return m_progr; }
    QProgressBar *ProgressBar1() const { return m_bar; }

    // The saver's reports, each label repainted at once.
    void status(const QString &text) override;
    void file(const QString &text) override;
    void percent(int value) override;
    void shown(const QString &text, int value) override { showProgress(text, value); }
    void pump() override;
    // "выполнено 38 %" and the bar (hidden for a value below 0).
    void showProgress(const QString &text, int value);

protected:
    // Centred on its owner's window each time it shows.
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_stat;
    QLabel *m_file;
    QLabel *m_progr;
    QProgressBar *m_bar;
};
