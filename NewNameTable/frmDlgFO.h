#pragma once
// frmDlgFO: the modal file-operation conflict window. It shows the question of lblFile1, the
// object's icon and eight buttons cmd(1..8); a click stores the button's number in cmdNumber
// and hides the window. Its setup comes from the box layer's arguments (DlgFO::Setup).

#include "NewNameTable/DlgFO.h"

#include <QDialog>

class QLabel;
class QPushButton;

class frmDlgFO : public QDialog {
    Q_OBJECT
public:
    explicit frmDlgFO(QWidget *parent = nullptr);

    // Applies captions, tooltips, visibility, the picture and the height.
    void apply(const DlgFO::Setup &setup);
    // The button that takes the focus on activation (when enabled; 0 or less: none).
    int cmdDefault = 0;
    // The button clicked last; 0 when the window was closed without one.
    int cmdNumber = 0;

    QLabel *lblFile1 = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *cmd(int index) const { return m_cmd[index - 1]; }

    // Registers the window with the box layer under "frmDlgFO".
    static void registerWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void click(int index);

    QPushButton *m_cmd[DlgFO::kButtons] = {};
    int m_cancelButton = 0;
};
