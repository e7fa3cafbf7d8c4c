/*
 * Lets the mail library work on a Forms list view through its own list interface, by passing each
 * call on. The adapter holds a reference and no copy of the rows, so the list view has to outlive
 * it and changes made on either side are seen at once by the other. The row calls use the item at
 * a position without testing it, so callers pass positions of existing rows. The free functions at
 * the end fill image lists with theme icons under fixed keys.
 */
#include "Perivo/windows/FormsPackList.h"

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Picture.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"

#include <QPixmap>

namespace PerivoWindows {

int FormsPackList::count() const
{
    return m_list.ListItems().Count();
}

int FormsPackList::columnCount() const
{
    return m_list.ColumnHeaders().Count();
}

int FormsPackList::columnIndex(const QString &key) const
{
    // Columns count from 1, which leaves 0 free to mean that no column has the key.
    for (int i = 1; i <= m_list.ColumnHeaders().Count(); ++i)
        if (m_list.ColumnHeaders().Item(i)->Key() == key)
            return i;
    return 0;
}

bool FormsPackList::hasIcons() const
{
    return m_list.Icons() != nullptr;
}

void FormsPackList::insert(int position, const QString &text, const QString &icon)
{
    // One icon key is given twice, so the large and the small icon of a row start out the same.
    m_list.ListItems().Add(position, {}, text, icon, icon);
}

void FormsPackList::remove(int position)
{
    m_list.ListItems().Remove(position);
}

void FormsPackList::clear()
{
    m_list.ListItems().Clear();
}

QString FormsPackList::text(int position) const
{
    return m_list.ListItems().Item(position)->Text();
}

void FormsPackList::setText(int position, const QString &text)
{
    m_list.ListItems().Item(position)->setText(text);
}

QString FormsPackList::icon(int position) const
{
    // Reading the large icon is enough, since insert and setIcon give both the same key.
    return m_list.ListItems().Item(position)->Icon();
}

void FormsPackList::setIcon(int position, const QString &icon)
{
    Forms::ListItem *item = m_list.ListItems().Item(position);
    item->setIcon(icon);
    item->setSmallIcon(icon);
}

QVariant FormsPackList::tag(int position) const
{
    return m_list.ListItems().Item(position)->Tag();
}

void FormsPackList::setTag(int position, const QVariant &tag)
{
    m_list.ListItems().Item(position)->setTag(tag);
}

QString FormsPackList::subItem(int position, int j) const
{
    return m_list.ListItems().Item(position)->SubItems(j);
}

void FormsPackList::setSubItem(int position, int j, const QString &text)
{
    m_list.ListItems().Item(position)->setSubItems(j, text);
}

QVariant FormsPackList::subItemTag(int position, int j) const
{
    return m_list.ListItems().Item(position)->SubItemTag(j);
}

void FormsPackList::setSubItemTag(int position, int j, const QVariant &tag)
{
    m_list.ListItems().Item(position)->setSubItemTag(j, tag);
}

int FormsPackList::selected() const
{
    const Forms::ListItem *item = m_list.SelectedItem();
    // 0 stands for no selection; callers test for it before using the result as a position.
    return item ? item->Index() : 0;
}

void FormsPackList::select(int position)
{
    Forms::ListItem *item = m_list.ListItems().Item(position);
    m_list.setSelectedItem(item);
    // Selecting a row does not by itself bring it into sight in a long list.
    item->EnsureVisible();
}

void FormsPackList::fitFirstColumn()
{
    Lvwscroll::instance().SetMaxColWidth(&m_list);
}

Forms::Picture themePicture(const QString &names)
{
    const QImage img = IconExtract::firstThemeIcon(names, 16);
    // A theme without a matching icon gives an empty picture, not a failure.
    return img.isNull() ? Forms::Picture() : Forms::Picture(QPixmap::fromImage(img));
}

void addPictures(Forms::ImageList &list, const QList<QPair<QString, QString>> &pictures)
{
    // Add is called for a key even when its picture is empty.
    for (const auto &[key, names] : pictures)
        list.Add(key, themePicture(names));
}

void addProjectListPictures(Forms::ImageList &list)
{
    // The names of one entry are separated by spaces and tried in order: "folder" is used when the
    // theme lacks "folder-documents".
    addPictures(list, {{QStringLiteral("Projects"), QStringLiteral("folder-documents folder")},
                       {QStringLiteral("ArcProjects"), QStringLiteral("package-x-generic folder-saved-search")},
                       {QStringLiteral("Add"), QStringLiteral("list-add")},
                       {QStringLiteral("Del"), QStringLiteral("list-remove edit-delete")},
                       {QStringLiteral("Pack"), QStringLiteral("mail-folder-inbox folder-mail")},
                       {QStringLiteral("Prop"), QStringLiteral("document-properties")},
                       {QStringLiteral("lt"), QStringLiteral("go-previous")}});
}

} // namespace PerivoWindows
