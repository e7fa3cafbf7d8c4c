/*
 * Lets folder browsers open archives by putting ArcFileTable behind the BrowseArchive interface.
 * installBrowseArchives() registers three callbacks: one creates a reader, the other two use a
 * short-lived table to split a path or to look for an embedded archive. ReadList() wraps the
 * browser's tree in an adapter that it hands to the table; node numbers there are positions in a
 * list of node pointers, so that list only grows.
 */
#include "Druve/BrowseArchivesReader.h"

#include "Druve/ArcFileTable.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/BrowseArchives.h"

#include <vector>

namespace Druve {

namespace {

// The archive reader's tree view over a browser's tree: the selected node and the nodes the
// reader adds are numbered from 1 in the order the reader first meets them.
class BrowseArcTree : public ArcTreeView {
public:
    BrowseArcTree(Forms::TreeView *tree, Forms::Form *form) : m_tree(tree), m_form(form) {}
    void setWaitPointer(bool wait) override { m_form->setMousePointer(wait ? 11 : 0); }
    int selectedNode() const override
    {
        Forms::Node *sel = m_tree->SelectedItem();
        if (!sel)
            return 0;
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (m_nodes[i] == sel)
                return int(i) + 1;
        // A node not met before gets the next number: with two nodes listed, it becomes 3. Listing
        // it here is what lets addChild() accept it as a parent.
        m_nodes.push_back(sel);
        return int(m_nodes.size());
    }
    int addChild(int parent, const QString &text, const QString &image, const QString &selectedImage) override
    {
        // The range check comes first, so parent 0, which selectedNode() gives when nothing is
        // selected, never reaches the index parent - 1.
        if (parent < 1 || parent > int(m_nodes.size()) || m_nodes[size_t(parent - 1)] != m_tree->SelectedItem())
            return 0;  // only the node being opened takes children
        Forms::Node *n = m_tree->Nodes().Add(m_nodes[size_t(parent - 1)], Forms::NodeCollection::tvwChild, {}, text,
                                             image, selectedImage);
        m_nodes.push_back(n);
        return int(m_nodes.size());
    }

private:
    Forms::TreeView *m_tree;
    Forms::Form *m_form;
    mutable std::vector<Forms::Node *> m_nodes;
};

class DruveArchive : public BrowseArchive {
public:
    explicit DruveArchive(const QString &title)
    {
        m_table.setAPath(QString());
        m_table.setFtitle(title);
    }
    bool ReadList(const QString &arcFilePath, Forms::TreeView *tree, Forms::Form *window) override
    {
        // A new adapter for each read restarts the numbering at 1; the table gets a plain pointer,
        // so ownership stays here.
        m_view = std::make_unique<BrowseArcTree>(tree, window);
        return m_table.ReadList(arcFilePath, m_view.get());
    }
    void CurrentDir(const QString &innerPath) override { m_table.CurrentDir(innerPath); }
    bool IsArchive() const override { return m_table.IsArchive(); }
    QString ArcFilePath() const override { return m_table.ArcFilePath(); }
    QString kindExtension() const override { return ArcFileTable::ExtFromArctype(m_table.aType()); }

private:
    ArcFileTable m_table;
    std::unique_ptr<BrowseArcTree> m_view;
};

} // namespace

void installBrowseArchives()
{
    BrowseArchives a;
    a.open = [](const QString &title) { return std::make_unique<DruveArchive>(title); };
    a.splitPath = [](const QString &path, QString &arcFile, QString &inner) {
        ArcFileTable t;
        return t.isArcComplexPath(path, arcFile, inner);
    };
    a.embeddedKind = [](const QString &file) {
        ArcFileTable t;
        qint32 offset = 0;
        Archive type = Archive::zip;
        t.FindHeader(file, offset, type);
        // An offset below 1 gives an empty text, so the initial zip in type is not reported as a
        // find.
        return offset >= 1 ? ArcFileTable::ExtFromArctype(type) : QString();
    };
    setBrowseArchives(std::move(a));
}

} // namespace Druve
