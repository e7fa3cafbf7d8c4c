#pragma once
// The Works list editor of one folder without its window: the rows it shows, and the edits
// (rename in place, delete, move up and down, sort by name), each written to work.lst at once.
// Rows are numbered from 1, as the works. The numbers of the works the two panels show (WN,
// WN4: zero-based, "-1" none) follow a work that moves.

#include "Tovrel/panels/Works.h"

#include <QStringList>

class WorksEditor {
public:
    explicit WorksEditor(const QString &folder) : m_folder(folder) {}
    // Reads the folder's work.lst; false when the folder has none.
    bool load();
    const QString &folder() const { return m_folder; }
    const WorkList &works() const { return m_works; }
    int count() const { return int(m_works.size()); }

    // The columns of row k: name, main paths joined by " , ", template, sort, the three flags.
    QStringList columns(int k) const;
    // The paths rows of row k: each main path with its trailing "\" and the template.
    QStringList pathRows(int k) const;

    // The name with its commas removed and trimmed; false (nothing changed) when that is empty.
    bool rename(int k, const QString &name);
    // Removes row k; true when it was the only one (work.lst is then gone). The row to select
    // after it is in selected (0 none).
    bool remove(int k, int &selected);
    // Moves row k up or down (nothing at the ends); the row the work now stands in, or k.
    int moveUp(int k, QString &wn, QString &wn4);
    int moveDown(int k, QString &wn, QString &wn4);
    // Orders the works by name, case ignored, equal names keeping their order.
    void sortByName(QString &wn, QString &wn4);
    // Replaces work k (its properties changed) and writes the list.
    void replace(int k, const WorkEntry &work);

private:
    void swap(int j, QString &wn, QString &wn4);  // rows j - 1 and j
    void write() const;
    QString m_folder;
    WorkList m_works;
};
