/*
 * Keeps a tree of Node objects in a Qt item model and shows it in a QTreeView. Callers reach nodes
 * through NodeCollection, which checks indexes and keys and hands the work to TreeViewModel; the
 * model owns the nodes and brackets each insertion, removal and reset with the calls Qt requires.
 * Node setters store a value and report it through the model, while expansion and selection live
 * in the view and are asked for there. User edits and ticks come back through setData, and the
 * mouse and key handlers turn Qt events into the control's signals, with positions in twips.
 */
#include "Platform/Forms/TreeView.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/Twips.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Forms {

// --- Node ----------------------------------------------------------------------------------

void Node::changed() { if (m_model) m_model->changed(this); }
void Node::setText(const QString &t) { m_text = t; changed(); }
void Node::setImage(const QString &k) { m_image = k; changed(); }
void Node::setSelectedImage(const QString &k) { m_selectedImage = k; changed(); }
void Node::setExpandedImage(const QString &k) { m_expandedImage = k; changed(); }
void Node::setBold(bool b) { m_bold = b; changed(); }
void Node::setForeColor(qint64 c) { m_foreColor = c; changed(); }
// Sets the tick from code without raising NodeCheck; that signal comes from setData, when the box
// is toggled in the view.
void Node::setChecked(bool c) { m_checked = c; changed(); }

bool Node::Expanded() const { return m_model && m_model->view()->isExpanded(m_model->indexOf(this)); }
void Node::setExpanded(bool on) { if (m_model) m_model->view()->setExpanded(m_model->indexOf(this), on); }

bool Node::Selected() const
{
    return m_model && m_model->view()->selectionModel()->isSelected(m_model->indexOf(this));
}

void Node::setSelected(bool on)
{
    if (!m_model)
        return;
    if (on)
        m_model->view()->setSelectedItem(this);
    else
        m_model->view()->selectionModel()->select(m_model->indexOf(this), QItemSelectionModel::Deselect);
}

void Node::EnsureVisible()
{
    if (!m_model)
        return;
    // Opens the ancestors but not the node itself. An ancestor that was collapsed raises Expand on
    // the way.
    for (Node *p = m_parent; p; p = p->m_parent)
        p->setExpanded(true);
    m_model->view()->scrollTo(m_model->indexOf(this));
}

Node *Node::Next() const
{
    const auto &s = m_model->siblingsOf(this);
    // The row among siblings is what counts here; Index follows the order of addition and can
    // differ from it.
    const int r = m_model->rowOf(this);
    return r + 1 < int(s.size()) ? s[size_t(r + 1)] : nullptr;
}

Node *Node::Previous() const
{
    const auto &s = m_model->siblingsOf(this);
    const int r = m_model->rowOf(this);
    return r > 0 ? s[size_t(r - 1)] : nullptr;
}

Node *Node::FirstSibling() const { return m_model->siblingsOf(this).front(); }
Node *Node::LastSibling() const { return m_model->siblingsOf(this).back(); }

// Climbs to the topmost ancestor, then takes the first of its siblings. With roots A and B, the
// Root of a node under B is therefore A, not B.
Node *Node::Root() const
{
    const Node *n = this;
    while (n->m_parent)
        n = n->m_parent;
    return const_cast<Node *>(n)->FirstSibling();
}

QString Node::FullPath() const
{
    QStringList parts;
    // Walks upwards and prepends, so the root's text ends up first: C under B under A gives A\B\C
    // with the default separator.
    for (const Node *n = this; n; n = n->m_parent)
        parts.prepend(n->m_text);
    return parts.join(m_model ? m_model->view()->PathSeparator() : QStringLiteral("\\"));
}

// --- NodeCollection ------------------------------------------------------------------------

Node *NodeCollection::Add(Node *relative, int relationship, const QString &key, const QString &text,
                          const QString &image, const QString &selectedImage)
{
    return m_model->add(relative, relationship, key, text, image, selectedImage);
}

Node *NodeCollection::Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
                          const QString &image, const QString &selectedImage)
{
    // Item raises an error for an unknown relative key, so a mistyped key does not turn into a new
    // root node.
    return Add(Item(relativeKey), relationship, key, text, image, selectedImage);
}

int NodeCollection::Count() const { return m_model->count(); }

Node *NodeCollection::Item(int index) const
{
    // Indexes run from 1 to Count. The model's at() makes no check of its own, so this test must
    // come first.
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "Nodes.Item");
    return m_model->at(index);
}

Node *NodeCollection::Item(const QString &key) const
{
    checkKey(key, "Nodes.Item");
    Node *n = m_model->find(key);
    if (!n)
        raiseCollection(errElementNotFound, "Nodes.Item");
    return n;
}

Node *NodeCollection::Find(const QString &key) const { return m_model->find(key); }
// Going through Item means a bad index or key raises its error before the model is touched.
void NodeCollection::Remove(int index) { m_model->remove(Item(index)); }
void NodeCollection::Remove(const QString &key) { m_model->remove(Item(key)); }
void NodeCollection::Clear() { m_model->clear(); }

// --- TreeViewModel -------------------------------------------------------------------------

TreeViewModel::TreeViewModel(TreeView *view, QObject *parent)
    : QAbstractItemModel(parent)
    , m_view(view)
{
}

TreeViewModel::~TreeViewModel() = default;

// Returns the live list, not a copy, so the reference must not be used across an add or remove
// that changes that list.
const std::vector<Node *> &TreeViewModel::siblingsOf(const Node *node) const
{
    return node->m_parent ? node->m_parent->m_children : m_roots;
}

// Searches the sibling list from the front, so the cost grows with the number of siblings. The
// node must be in the list; otherwise the result is the list's size.
int TreeViewModel::rowOf(const Node *node) const
{
    const auto &s = siblingsOf(node);
    return int(std::find(s.begin(), s.end(), node) - s.begin());
}

Node *TreeViewModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

// A null node gives the invalid index, which Qt reads as the invisible root. That lets add and
// remove pass a root node's null parent straight in.
QModelIndex TreeViewModel::indexOf(const Node *node) const
{
    return node ? createIndex(rowOf(node), 0, const_cast<Node *>(node)) : QModelIndex();
}

QModelIndex TreeViewModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const auto &s = parent.isValid() ? nodeOf(parent)->m_children : m_roots;
    if (row >= int(s.size()))
        return {};
    return createIndex(row, 0, s[size_t(row)]);
}

QModelIndex TreeViewModel::parent(const QModelIndex &child) const
{
    const Node *n = nodeOf(child);
    return n && n->m_parent ? indexOf(n->m_parent) : QModelIndex();
}

int TreeViewModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? nodeOf(parent)->m_children.size() : m_roots.size());
}

int TreeViewModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TreeViewModel::data(const QModelIndex &index, int role) const
{
    const Node *n = nodeOf(index);
    if (!n || !m_view)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->m_text;
    case Qt::DecorationRole: {
        ImageList *list = m_view->imageList();
        if (!list)
            return {};
        QString key = n->m_image;
        // A selected picture wins over an expanded one, and both fall back to the plain picture
        // when empty. A node that is both selected and open shows its selected picture.
        if (!n->m_selectedImage.isEmpty() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index))
            key = n->m_selectedImage;
        else if (!n->m_expandedImage.isEmpty() && m_view->isExpanded(index))
            key = n->m_expandedImage;
        return list->iconOf(key);
    }
    case Qt::FontRole:
        if (n->m_bold) {
            QFont f = m_view->font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // A negative colour means none was set, and the empty answer leaves the view's own text
        // colour in place.
        return n->m_foreColor >= 0 ? QVariant(oleColor(n->m_foreColor)) : QVariant();
    case Qt::CheckStateRole:
        return m_view->Checkboxes() ? QVariant(n->m_checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    default:
        return {};
    }
}

bool TreeViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Node *n = nodeOf(index);
    if (!n || !m_view)
        return false;
    if (role == Qt::EditRole) {
        // commitLabel asks the handlers, stores the text and sends the change notice, so nothing
        // is stored here. The answer is true even when a handler cancels.
        m_view->commitLabel(n, value.toString());
        return true;
    }
    if (role == Qt::CheckStateRole) {
        n->m_checked = value.toInt() == Qt::Checked;
        // The new state is stored and announced before NodeCheck, so a handler reads the current
        // Checked value.
        emit dataChanged(index, index);
        emit m_view->NodeCheck(n);
        return true;
    }
    return false;
}

Qt::ItemFlags TreeViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_view)
        return {};
    // Nodes are always marked editable; whether a click or key opens the editor is decided by the
    // view's edit triggers.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (m_view->Checkboxes())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Checks everything first, then works out parent and row, then inserts. Errors are raised before
// the first change, so a refused Add leaves the tree as it was.
Node *TreeViewModel::add(Node *relative, int relationship, const QString &key, const QString &text,
                         const QString &image, const QString &selectedImage)
{
    checkKey(key, "Nodes.Add");
    if (!key.isEmpty() && m_byKey.contains(key))
        raiseCollection(errKeyNotUnique, "Nodes.Add");
    if (relative && relative->m_model != this)
        Vb::raise(Vb::errInvalidProcedureCall, {}, QStringLiteral("Nodes.Add"));
    Node *parent = nullptr;
    // Without a relative node these defaults stand: a new root after the existing ones, whatever
    // the relationship.
    int row = int(m_roots.size());
    if (relative) {
        switch (relationship) {
        case NodeCollection::tvwChild:
            parent = relative;
            row = int(relative->m_children.size());
            break;
        case NodeCollection::tvwFirst:
            parent = relative->m_parent;
            row = 0;
            break;
        case NodeCollection::tvwNext:
            parent = relative->m_parent;
            row = rowOf(relative) + 1;
            break;
        case NodeCollection::tvwPrevious:
            parent = relative->m_parent;
            // Taking the relative's own row pushes it down by one. With siblings A, B, C, adding
            // before B inserts at row 1 and B moves to row 2.
            row = rowOf(relative);
            break;
        // Covers tvwLast and any unknown value: the end of the relative's sibling list.
        default:
            parent = relative->m_parent;
            row = int(siblingsOf(relative).size());
            break;
        }
    }
    auto node = std::make_unique<Node>();
    node->m_model = this;
    node->m_parent = parent;
    node->m_key = key;
    node->m_text = text;
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    Node *raw = node.get();
    // Qt must hear of the insertion before the list changes, with the row the node is about to
    // take.
    beginInsertRows(indexOf(parent), row, row);
    auto &s = parent ? parent->m_children : m_roots;
    s.insert(s.begin() + row, raw);
    m_nodes.push_back(std::move(node));
    // Index is the position in the list of additions. A third node placed first among its siblings
    // still gets Index 3.
    raw->m_index = int(m_nodes.size());
    if (!key.isEmpty())
        m_byKey.insert(key, raw);
    // Comes after the index and key are set, because views and slots may look at the new node as
    // soon as this call announces it.
    endInsertRows();
    return raw;
}

// Gathers the node and everything below it, parents before children, without changing the tree.
void TreeViewModel::collect(Node *node, std::vector<Node *> &out)
{
    out.push_back(node);
    for (Node *c : node->m_children)
        collect(c, out);
}

void TreeViewModel::remove(Node *node)
{
    const int row = rowOf(node);
    beginRemoveRows(indexOf(node->m_parent), row, row);
    auto &s = node->m_parent ? node->m_parent->m_children : m_roots;
    s.erase(s.begin() + row);
    std::vector<Node *> gone;
    collect(node, gone);
    // The keys are read from the nodes, so the table must be cleaned before the nodes are
    // destroyed below.
    for (Node *g : gone)
        if (!g->m_key.isEmpty())
            m_byKey.remove(g->m_key);
    // Destroys the node and its descendants. From here on, node and the pointers in gone may only
    // be compared, not followed.
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                                 [&](const auto &n) { return std::find(gone.begin(), gone.end(), n.get()) != gone.end(); }),
                  m_nodes.end());
    // Closes the gaps in Index. If node 2 of 5 goes with one child, node 3, the old 4 and 5 become
    // 2 and 3.
    renumber();
    endRemoveRows();
}

void TreeViewModel::clear()
{
    // A reset makes the view drop its selection and expansion state, so no index is left pointing
    // at a destroyed node.
    beginResetModel();
    m_roots.clear();
    m_nodes.clear();
    m_byKey.clear();
    endResetModel();
}

void TreeViewModel::renumber()
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->m_index = int(i) + 1;
}

void TreeViewModel::changed(const Node *node)
{
    const QModelIndex i = indexOf(node);
    // No roles are named, which tells the view that text, picture, font, colour and tick may all
    // have changed.
    emit dataChanged(i, i);
}

// --- TreeView ------------------------------------------------------------------------------

TreeView::TreeView(QWidget *parent, const QString &name, int index)
    : QTreeView(containerOf(parent))
    , Control(this, name, index)
    , m_model(new TreeViewModel(this, this))
    , m_nodes(m_model)
{
    setModel(m_model);
    setHeaderHidden(true);
    // Lets the view measure one row and use that height for all, which is quicker but requires
    // rows of equal height.
    setUniformRowHeights(true);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) { emit Expand(m_model->nodeOf(i)); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) { emit Collapse(m_model->nodeOf(i)); });
}

TreeView::~TreeView()
{
    // The model is a child object and is deleted later, by the QObject base. Clearing its view
    // pointer makes data, setData and flags answer empty instead of calling into a partly
    // destroyed TreeView.
    m_model->detach();
}

void TreeView::setImageList(ImageList *list)
{
    m_images = list;
    // A null list, or one with no picture width yet, leaves the icon size as it was.
    if (list && list->ImageWidth() > 0)
        setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
    viewport()->update();
}

void TreeView::setCheckboxes(bool on) { m_checkboxes = on; viewport()->update(); }

void TreeView::setLabelEdit(int mode)
{
    m_labelEdit = mode;
    // Any mode other than 0 stops clicks and keys from opening the editor; StartLabelEdit still
    // works.
    setEditTriggers(mode == 0 ? (SelectedClicked | EditKeyPressed) : NoEditTriggers);
}

Node *TreeView::SelectedItem() const { return m_model->nodeOf(currentIndex()); }

void TreeView::setSelectedItem(Node *node)
{
    // A null node becomes an invalid index, which leaves no current item.
    setCurrentIndex(m_model->indexOf(node));
}

Node *TreeView::HitTest(double x, double y) const
{
    // The point is relative to the whole control, while indexAt expects viewport coordinates,
    // which differ by the frame.
    const QPoint p = viewport()->mapFrom(this, QPoint(Twips::toPixelsX(x), Twips::toPixelsY(y)));
    return m_model->nodeOf(indexAt(p));
}

void TreeView::StartLabelEdit()
{
    if (currentIndex().isValid())
        QTreeView::edit(currentIndex());
}

bool TreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Qt calls this for many triggers that open nothing. BeforeLabelEdit is raised only if the
    // trigger is enabled, or for AllEditTriggers, which a direct edit call such as StartLabelEdit
    // passes.
    const bool wouldEdit = (trigger & editTriggers()) || trigger == AllEditTriggers;
    if (wouldEdit && state() != EditingState && index.isValid()) {
        int cancel = 0;
        emit BeforeLabelEdit(cancel);
        if (cancel)
            return false;
    }
    return QTreeView::edit(index, trigger, event);
}

// Handlers may cancel or replace the text through the references. The node still holds its old
// text while they run.
void TreeView::commitLabel(Node *node, const QString &text)
{
    int cancel = 0;
    QString newText = text;
    emit AfterLabelEdit(cancel, newText);
    if (!cancel)
        node->setText(newText);
}

void TreeView::mousePressEvent(QMouseEvent *e)
{
    // The base class goes first, so MouseDown handlers already see the selection this press made.
    QTreeView::mousePressEvent(e);
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    emit MouseDown(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(p.x()), Twips::fromPixelsY(p.y()));
}

void TreeView::mouseReleaseEvent(QMouseEvent *e)
{
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) {
        // Tests where the button was released. Over empty space only Click is raised; over a node
        // NodeClick comes before it, and MouseUp follows both.
        if (Node *n = m_model->nodeOf(indexAt(e->position().toPoint())))
            emit NodeClick(n);
        emit Click();
    }
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    emit MouseUp(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(p.x()), Twips::fromPixelsY(p.y()));
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTreeView::mouseDoubleClickEvent(e);
    emit DblClick();
}

void TreeView::keyPressEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    if (code) {
        emit KeyDown(code, shiftState(e->modifiers()));
        // KeyDown passes the code by reference; a handler that sets it to 0 swallows the key
        // before the tree acts on it.
        if (code == 0)
            return;
    }
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(e);
    // Moving to another node by keyboard counts as a click on it. A key that leaves the current
    // node unchanged raises nothing.
    if (currentIndex() != before)
        if (Node *n = m_model->nodeOf(currentIndex()))
            emit NodeClick(n);
}

} // namespace Forms
