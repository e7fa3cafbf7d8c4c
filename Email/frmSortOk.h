#pragma once
// The result panel of a sort run: it stands in the folder tree's place over the marked letter
// list until the user accepts ("Принять") or rejects ("Отмена", also Esc) what the run marked.
// F11 toggles the main window between normal and maximised.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace Email {

class frmSortOk : public QWidget {
    Q_OBJECT
public:
    // maximise: the main window's F11.
    frmSortOk(QWidget *parent, std::function<void()> maximise);

    // True after "Принять"; false when the panel loads and after "Отмена".
    bool OK = false;
    // A command that filed the letters itself ends the review as "Отмена" would.
    void Unload() { answer(false); }

    QWidget *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

signals:
    // Either button pressed: the panel has hidden.
    void answered();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void answer(bool ok);
    std::function<void()> m_maximise;
};

} // namespace Email
