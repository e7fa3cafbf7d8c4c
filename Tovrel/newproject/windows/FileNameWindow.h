#pragma once
// The file-name window "frmNewDoc" in its mode 1 (see Tovrel/panels/FileNameInput.h): the
// caller's prompt and caption, the name and extension boxes, and the object's picture; shown
// on top of the other windows.

#include <QDialog>
#include <QPixmap>
#include <QVariantMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace NewProject {

// The main window's large pictures by key (a null pixmap for an unknown key).
using Pictures = std::function<QPixmap(const QString &key)>;
void setPictures(Pictures pictures);
// The main window's picture of a kind of object (none before the start-up handed them over).
QPixmap panelPicture(const QString &key);

class frmNewDocFileName : public QDialog {
    Q_OBJECT
public:
    explicit frmNewDocFileName(const QVariantMap &arguments, QWidget *owner = nullptr);
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QLineEdit *Text1() const { return m_name; }
    QLineEdit *Text2() const { return m_extension; }
    QLabel *Picture1() const { return m_picture; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdClose() const { return m_close; }
    QVariantMap answer() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void activate();
    QVariantMap m_args;
    QLabel *m_label1, *m_label2, *m_dot, *m_picture;
    QLineEdit *m_name, *m_extension;
    QPushButton *m_ok, *m_close;
    bool m_accepted = false;
};

} // namespace NewProject
