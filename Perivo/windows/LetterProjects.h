#pragma once
// The tabs "Проекты" and "Пачки" of the letter windows: the projects and packs that hold the
// letter on view, each with its toolbar. How a command reaches the database depends on the
// window: the letter view writes each link row at once, the viewer rewrites the letter's rows
// from the list after every project command, and the composer edits the lists only (whoever
// stores the letter writes them).

#include "Platform/Jet/DataControl.h"

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>

class Perivo;
class QWidget;

namespace Forms {
class ImageList;
class ListView;
class SSTab;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

class FormsPackList;

class LetterProjects : public QObject {
    Q_OBJECT
public:
    enum Writing {
        LinkRows,    // each command adds or deletes its own row at once
        RewriteRows, // each project command rewrites the letter's project rows from the list (the
                     // viewer, Sorvik's preview)
        InWindow,    // nothing is written (the composer)
    };
    // Builds the project list with its toolbar on prjPage and the pack list with its toolbar on
    // packPage (both owned by the letter window), each toolbar beside its list at the right
    // (placeBeside).
    LetterProjects(Perivo &perivo, QWidget *prjPage, QWidget *packPage, QObject *parent = nullptr,
                   Writing writing = LinkRows);
    ~LetterProjects() override;
    // Fills both lists for a letter (0: empties them).
    void showLetter(qint32 letterKey);
    Writing writing() const { return m_writing; }
    // Toolbars beside the lists: each toolbar at the right edge of the tab control, its list up
    // to the toolbar and down to the foot of the page.
    void placeBeside(Forms::SSTab &tabs);
    // Themed drawing of both lists and toolbars.
    void applyLook();
    // Where "Add" of a LinkRows list takes the main window's current project (its stored path
    // as shown) and root (true: the archive of finished projects); without them, and in the
    // other modes, the shell's current project.
    void setProjectSource(std::function<QString()> projectPath, std::function<bool()> archiveRoot);
    // The letter the toolbars' commands act on, asked at each click (0: they do nothing);
    // without one, the letter last shown.
    void setLetterSource(std::function<qint32()> letterKey) { m_letterSource = std::move(letterKey); }

    Dao::DataControl DataPrj;  // the Projects rows of the letter on view
    Forms::ImageList *ImlPrj = nullptr;
    Forms::ListView *LvwPrj = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    Forms::ListView *LvwPacks = nullptr;
    Forms::Toolbar *tbPacks = nullptr;

    // The "InsArcPrj" button's picture and tooltip follow the selected link.
    void LvwPrj_ItemClick();
    // "Add", "Del", "InsArcPrj" on the letter's project links; errors show the error box.
    void tbPrj_ButtonClick(const QString &key);
    // "Add", "Del", "Prop" on the letter's packs; errors show the error box.
    void tbPacks_ButtonClick(const QString &key);

    // Adds one Projects row (the caller's open recordset) and writes it.
    static void AddProjectLink(const QString &project, bool InsArcPrj, qint32 objId, int objType, Dao::Recordset &rs);

signals:
    // A command changed a list that is kept in the window only.
    void listsChanged();

private:
    // Finds the selected link's row in DataPrj by its own path and tree.
    bool findSelectedLink();
    void inWindowProjectCommand(const QString &key);
    void inWindowPackCommand(const QString &key);
    void rewriteProjectRows(const QString &key, qint32 letter);
    // The letter a toolbar command acts on.
    qint32 commandLetter() const { return m_letterSource ? m_letterSource() : m_key; }
    Perivo &m_perivo;
    QWidget *m_prjPage;
    QWidget *m_packPage;
    std::unique_ptr<FormsPackList> m_prjList;
    std::unique_ptr<FormsPackList> m_packList;
    std::function<QString()> m_projectPath;
    std::function<bool()> m_archiveRoot;
    std::function<qint32()> m_letterSource;
    qint32 m_key = 0;
    Writing m_writing = LinkRows;
};

} // namespace PerivoWindows
