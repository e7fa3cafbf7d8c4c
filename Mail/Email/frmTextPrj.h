#pragma once
// The tabs "Проекты" and "Пачки" of the letter view: the projects and packs that hold the
// letter on view, each with its toolbar.

#include <QObject>
#include <QtGlobal>

class Perivo;
class QWidget;

namespace Email {

class LetterProjects : public QObject {
    Q_OBJECT
public:
    // Builds the project list with its toolbar on prjPage and the pack list with its toolbar on
    // packPage (both owned by the letter view).
    LetterProjects(Perivo &perivo, QWidget *prjPage, QWidget *packPage, QObject *parent = nullptr);
    ~LetterProjects() override;
    // Fills both lists for a letter (0: empties them).
    void showLetter(qint32 letterKey);

private:
    Perivo &m_perivo;
    QWidget *m_prjPage;
    QWidget *m_packPage;
};

} // namespace Email
