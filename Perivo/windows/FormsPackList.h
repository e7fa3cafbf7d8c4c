#pragma once
// The mail library's list members over a real list view, and the pictures of the pack and
// project lists of the mail windows.

#include "Perivo/Perivo.h"

namespace Forms {
class ImageList;
class ListView;
class Picture;
} // namespace Forms

namespace PerivoWindows {

class FormsPackList : public Perivo::ListControl {
public:
    explicit FormsPackList(Forms::ListView &list) : m_list(list) {}
    Forms::ListView &listView() const { return m_list; }

    int count() const override;
    int columnCount() const override;
    int columnIndex(const QString &key) const override;
    bool hasIcons() const override;
    void insert(int position, const QString &text, const QString &icon) override;
    void remove(int position) override;
    void clear() override;
    QString text(int position) const override;
    void setText(int position, const QString &text) override;
    QString icon(int position) const override;
    void setIcon(int position, const QString &icon) override;
    QVariant tag(int position) const override;
    void setTag(int position, const QVariant &tag) override;
    QString subItem(int position, int j) const override;
    void setSubItem(int position, int j, const QString &text) override;
    QVariant subItemTag(int position, int j) const override;
    void setSubItemTag(int position, int j, const QVariant &tag) override;
    int selected() const override;
    void select(int position) override;
    void fitFirstColumn() override;

private:
    Forms::ListView &m_list;
};

// A 16-pixel picture of the icon theme (the first of the names it has), none without one.
Forms::Picture themePicture(const QString &names);
// Adds the keyed pictures (key, theme names) to an image list.
void addPictures(Forms::ImageList &list, const QList<QPair<QString, QString>> &pictures);
// The pictures of the project and pack lists: "Projects", "ArcProjects", "Add", "Del", "Pack",
// "Prop", "lt".
void addProjectListPictures(Forms::ImageList &list);

} // namespace PerivoWindows
