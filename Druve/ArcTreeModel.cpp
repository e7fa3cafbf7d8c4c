/*
 * Keeps all nodes in one flat list in insertion order, so a node's number is its index plus one
 * and siblings stay ordered.
 */
#include "Druve/ArcTreeModel.h"

QStringList ArcTreeModel::childTexts(int parent) const
{
    QStringList out;
    for (const Node &n : m_nodes)
        if (n.parent == parent)
            out.append(n.text);
    return out;
}

int ArcTreeModel::addChild(int parent, const QString &text, const QString &image,
                           const QString &selectedImage)
{
    m_nodes.append(Node{parent, text, image, selectedImage});
    return int(m_nodes.size());
}
