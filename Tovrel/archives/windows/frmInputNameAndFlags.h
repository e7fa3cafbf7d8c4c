#pragma once
// The archive name window: a name, "self-extracting" and "delete sources" boxes, OK and
// Cancel. Shown modally as the box layer's dialog "frmInputNameAndFlags".

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmInputNameAndFlags : public QDialog {
    Q_OBJECT
public:
    explicit frmInputNameAndFlags(QWidget *owner = nullptr);

    // Loads the window from the dialog's arguments: name, selfExtracting, deleteSources
    // (0, 1, 2 grayed, 4 unchecked and disabled), iconFile, caption, prompt.
    void load(const QVariantMap &arguments);
    // The answer: OKFlag, CancelFlag and, after OK, name, selfExtracting, deleteSources.
    QVariantMap answer() const;

    QLineEdit *txtName() const { return m_txtName; }
    QCheckBox *chkSelfExtr() const { return m_chkSelfExtr; }
    QCheckBox *chkDelSrc() const { return m_chkDelSrc; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QLabel *lblName() const { return m_lblName; }

    bool OKFlag = false;
    bool CancelFlag = false;

    // Registers the window with the box layer (programs call this once at start-up).
    static void registerDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void setBox(QCheckBox *box, int value);
    static int boxValue(const QCheckBox *box);

    QLabel *m_lblName;
    QLineEdit *m_txtName;
    QCheckBox *m_chkSelfExtr;
    QCheckBox *m_chkDelSrc;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QLabel *m_picture;
};
