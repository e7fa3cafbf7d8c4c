#pragma once
// The name input window: asks for a new name (and extension) of a file or folder.
// InputFileNameState holds what the window shows and answers; frmInputFileName is the form.

#include <QDialog>
#include <QString>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

class InputFileNameState {
public:
    // What the boxes and labels show after the window becomes active.
    struct View {
        QString name;
        QString extension;
        bool folder = false;      // FilePath is an existing folder: no extension box
        QString label1;           // "Имя папки:" or "Имя документа:"
        int nameWidthTwips = 5235;
    };

    QString FileName;
    QString FileExtension;
    QString FilePath;
    bool cFlag = false;
    bool OKFlag = false;

    // Every activation refills both boxes from the values given to the window.
    View activate() const;
    // OK takes the boxes as typed; Cancel empties the name and extension.
    void ok(const QString &nameText, const QString &extText);
    void cancel();
};

class frmInputFileName : public QDialog {
public:
    static const QString kName;  // "frmInputFileName", the box-layer name of the window

    explicit frmInputFileName(QWidget *parent = nullptr);

    // Registers the window with the box layer (once per process).
    static void registerWindow();
    // Shows the window modally for the arguments of the box layer and answers with
    // OKFlag, FileName and FileExtension.
    static QVariantMap run(const QVariantMap &arguments);

    InputFileNameState &state() { return m_state; }
    void refresh();  // fills the controls from the state (the activation)
    QLineEdit *txtName() const { return m_txtName; }
    QLineEdit *txtExt() const { return m_txtExt; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdClose() const { return m_cmdClose; }
    QLabel *Picture1() const { return m_picture1; }

protected:
    bool event(QEvent *e) override;

private:
    InputFileNameState m_state;
    QLabel *m_label1;
    QLabel *m_label2;
    QLabel *m_label4;
    QLabel *m_picture1;
    QLineEdit *m_txtName;
    QLineEdit *m_txtExt;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdClose;
};
