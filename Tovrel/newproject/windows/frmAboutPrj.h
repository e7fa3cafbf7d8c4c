#pragma once
// "О проекте": the comments of one project or object in an editable box; OK stores them where
// that kind keeps them, "Закрыть" (and Esc) leaves them. The box layer's dialog "frmAboutPrj"
// (arguments fPath, typeObject; answer OKFlag).

#include <QDialog>
#include <QVariantMap>

class QPlainTextEdit;
class QPushButton;

namespace NewProject {

class frmAboutPrj : public QDialog {
    Q_OBJECT
public:
    frmAboutPrj(const QString &fPath, int typeObject, QWidget *owner = nullptr);
    QPlainTextEdit *Text1() const { return m_text; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }
    QVariantMap answer() const { return {{QStringLiteral("OKFlag"), m_stored}}; }

    static void registerWindow();

private:
    void store();
    QString m_path;
    int m_type;
    QString m_packageName;  // kept for the header's rewrite
    QPlainTextEdit *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_stored = false;
};

} // namespace NewProject
