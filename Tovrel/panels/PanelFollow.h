#pragma once
// PanelFollow: what a window outside the panels changed in the projects tree (folders whose
// content changed, folders renamed or deleted), handed to the main window as a map of texts and
// applied there to the places its panels show.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace PanelFollow {

struct Changes {
    QStringList touched;                        // folders whose listing changed
    QList<std::pair<QString, QString>> moved;   // folders renamed (old, new) or deleted (old, "")

    bool empty() const { return touched.isEmpty() && moved.isEmpty(); }
    void touch(const QString &folder);
    void move(const QString &from, const QString &to);

    // The keys "touched", "movedFrom" and "movedTo" of an answer map.
    void addTo(QVariantMap &map) const;
    static Changes fromMap(const QVariantMap &map);

    // Where a panel that showed path goes now: the same place under a folder's new name, the
    // nearest folder left standing above a deleted one, path itself otherwise.
    QString follow(const QString &path) const;
    // The listing of path is out of date: it was touched, or a folder in it moved or went.
    bool affects(const QString &path) const;
};

// path is folder itself or lies inside it (Windows paths, letter case ignored).
bool within(const QString &path, const QString &folder);

} // namespace PanelFollow
