#pragma once
// The step list of a package window: the steps in run order and the selected step, with the
// jump-reference upkeep (CorrectRef), deleting and moving steps, the column captions that
// follow the selected step's kind, and the walk along a choice dialog's selectors.

#include "Tovrel/projects/PackageStep.h"

#include <QStringList>
#include <vector>

namespace Pkg {

class PackageList {
public:
    enum RefOperation { Inserted = 0, Removed = -1, Exchanged = 1 };

    int count() const { return int(m_steps.size()); }
    bool inRange(qint64 position) const { return position >= 1 && position <= count(); }
    PackageStep &at(int position) { return m_steps[size_t(position - 1)]; }
    const PackageStep &at(int position) const { return m_steps[size_t(position - 1)]; }
    const std::vector<PackageStep> &steps() const { return m_steps; }
    QString kindAt(qint64 position) const { return inRange(position) ? at(int(position)).kind : QString(); }

    // The selected step, 0 for none.
    int selected() const { return m_selected; }
    void select(int position) { m_selected = inRange(position) ? position : 0; }

    // Inserts at a position (count + 1 appends) without touching references; the selection
    // keeps naming the same step.
    void insert(int position, const PackageStep &step);
    void append(const PackageStep &step) { insert(count() + 1, step); }
    void remove(int position);
    void clear();

    // Keeps every jump reference naming the same step after an insertion at n (skipping the
    // step at n), a removal of the step at n, or an exchange of n and n + 1.
    void CorrectRef(int n, int operation);

    // The delete command: dissolves the structure of a question or choice dialog, removes the
    // selected step, selects its successor and corrects the references. False with no selection.
    bool deleteSelected();
    // One place up or down; false when nothing moved.
    bool moveUp();
    bool moveDown();

    // The captions of columns 2 to 8 for a step (0: the application captions); previous gives
    // the captions that a question with an unknown button set keeps.
    static QStringList applicationCaptions();
    QStringList captionsFor(int position, const QStringList &previous) const;
    // Whether the add-selector command is enabled for the step.
    bool addSelectorEnabled(int position) const;

    // The position of the num-th selector in the chain of the Select step at selectNum; 0 when none.
    int FindSelectorbyNum(int selectNum, int num) const;

private:
    void exchange(int a, int b);

    std::vector<PackageStep> m_steps;
    int m_selected = 0;
};

// The three captions of a question's jump columns for a button set 0 to 5.
QStringList msgboxJumpCaptions(int buttonSet);
// The button names of a set, in its order ("Yes", "No", ...).
QStringList buttonNames(int buttonSet);

} // namespace Pkg
