/*
 * Declares a tree control in three layers that share the same Node pointers: the view, the Qt
 * model behind it and the collection that callers use. The model alone owns the nodes; parent
 * links, child lists, the key table and model indexes hold plain pointers. Such a pointer dies
 * when its node is removed, directly or with an ancestor, or when the tree is cleared.
 */
#pragma once
// TreeView: nodes by key with tags and pictures over a tree model; Add relative to another node
// (tvwFirst, tvwLast, tvwNext, tvwPrevious, tvwChild); NodeClick, Expand, Collapse and the
// label-edit events.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/ImageList.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <vector>

namespace Forms {

class TreeView;
class TreeViewModel;

// A Node belongs to no tree until TreeViewModel::add fills in its private links. Sibling
// navigation uses m_model without a check, so it needs a node that is in a tree, while the
// property setters also work on one that is not.
class Node {
public:
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &text);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    QString Image() const { return m_image; }
    void setImage(const QString &keyOrIndex);
    QString SelectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QString &keyOrIndex);
    QString ExpandedImage() const { return m_expandedImage; }
    void setExpandedImage(const QString &keyOrIndex);
    bool Bold() const { return m_bold; }
    void setBold(bool bold);
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    void EnsureVisible();

    Node *Parent() const { return m_parent; }
    Node *Child() const { return m_children.empty() ? nullptr : m_children.front(); }
    int Children() const { return int(m_children.size()); }
    Node *Next() const;
    Node *Previous() const;
    Node *FirstSibling() const;
    Node *LastSibling() const;
    Node *Root() const;
    // The texts from the root down, joined by the tree's PathSeparator.
    QString FullPath() const;
    const std::vector<Node *> &children() const { return m_children; }

private:
    friend class TreeViewModel;
    friend class NodeCollection;
    void changed();
    TreeViewModel *m_model = nullptr;
    Node *m_parent = nullptr;
    // In display order, which may differ from Index order. The pointers are not owned.
    std::vector<Node *> m_children;
    // One-based position in the model's m_nodes; it drops when an earlier node is removed, so keep
    // a key or a pointer rather than a stored Index.
    int m_index = 0;
    QString m_key;
    QString m_text;
    QVariant m_tag;
    QString m_image;
    QString m_selectedImage;
    QString m_expandedImage;
    // Negative means the node has no colour of its own.
    qint64 m_foreColor = -1;
    bool m_bold = false;
    bool m_checked = false;
};

// Holds no nodes itself: it turns one-based indexes and keys into Node pointers, raises the errors
// for bad ones and forwards to the model.
class NodeCollection {
public:
    // Apart from tvwChild, these place the new node among the relative's siblings, under the same
    // parent.
    enum { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
    explicit NodeCollection(TreeViewModel *model) : m_model(model) {}
    // Add([Relative], [Relationship], [Key], [Text], [Image], [SelectedImage]); no relative adds
    // a root node at the end.
    Node *Add(Node *relative = nullptr, int relationship = tvwLast, const QString &key = {}, const QString &text = {},
              const QString &image = {}, const QString &selectedImage = {});
    Node *Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
              const QString &image = {}, const QString &selectedImage = {});
    int Count() const;
    Node *Item(int index) const;
    Node *Item(const QString &key) const;
    // Returns null for an unknown key, where Item raises an error.
    Node *Find(const QString &key) const;
    // Removes a node with everything below it.
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();

private:
    TreeViewModel *m_model;
};

// Adapts the Node links to Qt's model interface. Each valid index has column 0 and carries its
// Node as internal pointer, so nodeOf is a cast, while indexOf has to search for the row.
class TreeViewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TreeViewModel(TreeView *view, QObject *parent = nullptr);
    ~TreeViewModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    TreeView *view() const { return m_view; }
    // The tree is going away: the model answers nothing more and takes no edits.
    void detach() { m_view = nullptr; }
    const std::vector<Node *> &siblingsOf(const Node *node) const;
    int rowOf(const Node *node) const;

    Node *add(Node *relative, int relationship, const QString &key, const QString &text, const QString &image,
              const QString &selectedImage);
    void remove(Node *node);
    void clear();
    int count() const { return int(m_nodes.size()); }
    // One-based and unchecked; NodeCollection::Item tests the range first.
    Node *at(int index) const { return m_nodes[size_t(index - 1)].get(); }
    // Gives null when the key is absent, since QHash::value returns a default value and adds no
    // entry.
    Node *find(const QString &key) const { return m_byKey.value(key); }
    void changed(const Node *node);

private:
    void collect(Node *node, std::vector<Node *> &out);
    void renumber();

    // Null once detach has run, so code that may be called during destruction tests it first.
    TreeView *m_view;
    // Top-level nodes in display order; they have no parent Node to hold them.
    std::vector<Node *> m_roots;
    std::vector<std::unique_ptr<Node>> m_nodes;  // in order of addition: Index
    // Only nodes with a non-empty key are entered, so any number of nodes may go without one while
    // the keys in use stay unique.
    QHash<QString, Node *> m_byKey;
};

// Joins the Qt view to the Control base, turns input into signals and keeps the settings that the
// model reads back while drawing, such as the image list and check boxes.
class TreeView : public QTreeView, public Control {
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ~TreeView() override;

    NodeCollection &Nodes() { return m_nodes; }
    ImageList *imageList() const { return m_images; }
    void setImageList(ImageList *list);
    QString PathSeparator() const { return m_separator; }
    void setPathSeparator(const QString &sep) { m_separator = sep; }
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode);
    // Reads the view's current index; null when there is none.
    Node *SelectedItem() const;
    void setSelectedItem(Node *node);
    // The node under a point in twips, nullptr when none.
    Node *HitTest(double x, double y) const;
    void StartLabelEdit();
    TreeViewModel *treeModel() const { return m_model; }

signals:
    void NodeClick(Forms::Node *Node);
    void NodeCheck(Forms::Node *Node);
    void Expand(Forms::Node *Node);
    void Collapse(Forms::Node *Node);
    // A handler sets Cancel to non-zero to keep the editor closed. The answer travels back through
    // the reference, so the connection must be direct.
    void BeforeLabelEdit(int &Cancel);
    // NewString may be rewritten by the handler, and the rewritten text is what the node gets
    // unless Cancel is non-zero.
    void AfterLabelEdit(int &Cancel, QString &NewString);
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int Shift);
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);

protected:
    using QTreeView::edit;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class TreeViewModel;
    // Reached from TreeViewModel::setData, which is why the model is a friend.
    void commitLabel(Node *node, const QString &text);

    // Must stay declared before m_nodes, which is constructed from it; members are initialised in
    // declaration order.
    TreeViewModel *m_model;
    NodeCollection m_nodes;
    // Becomes null by itself if the image list is destroyed first, and nodes are then drawn
    // without pictures.
    QPointer<ImageList> m_images;
    QString m_separator = QStringLiteral("\\");
    int m_labelEdit = 0;
    bool m_checkboxes = false;
};

} // namespace Forms
