#pragma once
// "Создание простого проекта": the project's name, the document's name, extension, comments
// and folder, and a program of the folder's application cache with its start parameters, as
// the box layer's dialog "Form3" (see SimpleProject::makeSimpleProject for its map).

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeView;
class QFileSystemModel;

namespace NewProject {

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(const QVariantMap &arguments, QWidget *owner = nullptr);
    static void registerWindow();
    QVariantMap answer() const;

    QLineEdit *txtPrjName() const { return m_project; }
    QLineEdit *Text1() const { return m_document; }
    QLineEdit *Text4() const { return m_extension; }
    QComboBox *ImageCombo1() const { return m_apps; }
    QLineEdit *Text3() const { return m_folder; }

private:
    void ok();
    void programChosen(int index);
    QLineEdit *m_project, *m_document, *m_extension, *m_parameters, *m_folder;
    QPlainTextEdit *m_comments, *m_appComments;
    QComboBox *m_apps;
    QTabWidget *m_tabs;
    QTreeView *m_tree;
    QFileSystemModel *m_model;
    QStringList m_descriptions, m_startParameters, m_recordedNames;
    bool m_ok = false;
    bool m_folderFocused = false;
};

} // namespace NewProject
