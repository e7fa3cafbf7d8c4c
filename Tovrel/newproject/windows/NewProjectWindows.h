#pragma once
// The windows of new projects, as the box layer's dialogs: the chooser "frmTypPrj", the
// Internet link window "frmNewURLPrj", the new-document window "frmNewDoc", the project
// information window "frmAboutPrj" and the application cache window "frmCache". The shell's
// start-up registers them.

#include "Tovrel/newproject/windows/frmNewURLPrj.h"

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
