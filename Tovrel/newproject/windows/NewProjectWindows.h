#pragma once
// The windows of new projects, as the box layer's dialogs: the chooser "frmTypPrj", the
// Internet link window "frmNewURLPrj", the new-document window "frmNewDoc", the project
// information window "frmAboutPrj" and the application cache window "frmCache". The shell's
// start-up registers them.

#include <QDialog>
#include <QVariantMap>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace NewProject {

void registerWindows();

// The chooser: fourteen kinds in two columns, the ones that need a project disabled without
// one. answer(): kind (0 after Отмена).
class frmTypPrj : public QDialog {
    Q_OBJECT
public:
    explicit frmTypPrj(bool projectSet, QWidget *owner = nullptr);
    QRadioButton *option(int kind) const;
    int chosen() const;
    QVariantMap answer() const;

private:
    QButtonGroup *m_group;
    bool m_ok = false;
};

// "Создание простого проекта (ссылки на ресурс в Интернете)": name, address, browse buttons.
// With the argument "Frame1" set the browse buttons give way to the choice between making the
// remaining links at once ("optAuto") and correcting each by hand ("optManual", the default);
// the answer's "optAuto" tells which was chosen.
class frmNewURLPrj : public QDialog {
    Q_OBJECT
public:
    explicit frmNewURLPrj(const QVariantMap &arguments, QWidget *owner = nullptr);
    QLineEdit *Text1() const { return m_name; }
    QLineEdit *Text2() const { return m_address; }
    QRadioButton *optAuto() const { return m_auto; }
    QRadioButton *optManual() const { return m_manual; }
    QVariantMap answer() const;

private:
    void browse(bool favorites);
    QLineEdit *m_name;
    QLineEdit *m_address;
    QRadioButton *m_auto = nullptr;
    QRadioButton *m_manual = nullptr;
    bool m_ok = false;
};

// "Создание нового документа": name, extension and an application of the cache.
class frmNewDoc : public QDialog {
    Q_OBJECT
public:
    explicit frmNewDoc(const QVariantMap &arguments, QWidget *owner = nullptr);
    QLineEdit *Text1() const { return m_name; }
    QLineEdit *Text2() const { return m_extension; }
    QComboBox *ImageCombo1() const { return m_apps; }
    QVariantMap answer() const;

private:
    QLineEdit *m_name;
    QLineEdit *m_extension;
    QComboBox *m_apps;
    bool m_ok = false;
};

} // namespace NewProject
