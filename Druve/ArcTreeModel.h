#pragma once
// An in-memory tree view: numbered nodes with a parent, a text and two image keys.

#include "Druve/ArcViewControl.h"

#include <QList>

class ArcTreeModel : public ArcTreeView {
public:
    struct Node {
        int parent = 0;
        QString text;
        QString image;
        QString selectedImage;
    };

    // Adds a node under parent (0: a top node) and returns its number.
    int addNode(int parent, const QString &text) { return addChild(parent, text, {}, {}); }
    void select(int node) { m_selected = node; }
    const Node &node(int number) const { return m_nodes.at(number - 1); }
    int nodeCount() const { return int(m_nodes.size()); }
    // Texts of the children of parent, in their order.
    QStringList childTexts(int parent) const;
    bool waitPointer() const { return m_wait; }

    int selectedNode() const override { return m_selected; }
    int addChild(int parent, const QString &text, const QString &image,
                 const QString &selectedImage) override;
    void setWaitPointer(bool wait) override { m_wait = wait; }

private:
    QList<Node> m_nodes;
    int m_selected = 0;
    bool m_wait = false;
};
