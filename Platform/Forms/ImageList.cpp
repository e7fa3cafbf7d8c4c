#include "Platform/Forms/ImageList.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"

#include <QPainter>

namespace Forms {

const Forms::Picture &ListImage::Picture() const
{
    if (m_make) {
        const std::function<Forms::Picture()> make = std::move(m_make);
        m_make = nullptr;
        m_picture = make();
    }
    return m_picture;
}

QIcon ListImage::ExtractIcon() const
{
    return Picture().icon();
}

ImageList::ImageList(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

ImageList::~ImageList() = default;

ListImage *ImageList::Add(int index, const QString &key, const Forms::Picture &picture)
{
    checkKey(key, "ListImages.Add");
    if (!key.isEmpty() && m_byKey.contains(key))
        raiseCollection(errKeyNotUnique, "ListImages.Add");
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "ListImages.Add");
    if (picture.isNull())
        Vb::raise(errInvalidPicture, QStringLiteral("Invalid picture"), QStringLiteral("ListImages.Add"));
    if (m_width == 0 || m_height == 0) {
        m_width = picture.size().width();
        m_height = picture.size().height();
    }
    auto image = std::make_unique<ListImage>();
    image->m_picture = picture;
    return place(index, key, std::move(image));
}

ListImage *ImageList::place(int index, const QString &key, std::unique_ptr<ListImage> image)
{
    image->m_key = key;
    image->m_owner = this;
    ListImage *raw = image.get();
    const int at = index == 0 ? Count() : index - 1;
    m_images.insert(m_images.begin() + at, std::move(image));
    renumber(at);
    if (!key.isEmpty())
        m_byKey.insert(key, raw);
    emit Changed();
    return raw;
}

ListImage *ImageList::AddMade(const QString &key, std::function<Forms::Picture()> make)
{
    checkKey(key, "ListImages.Add");
    if (!key.isEmpty() && m_byKey.contains(key))
        raiseCollection(errKeyNotUnique, "ListImages.Add");
    auto image = std::make_unique<ListImage>();
    image->m_make = std::move(make);
    return place(0, key, std::move(image));
}

ListImage *ImageList::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "ListImages.Item");
    return m_images[size_t(index - 1)].get();
}

ListImage *ImageList::Item(const QString &key) const
{
    checkKey(key, "ListImages.Item");
    ListImage *image = m_byKey.value(key);
    if (!image)
        raiseCollection(errElementNotFound, "ListImages.Item");
    return image;
}

ListImage *ImageList::ItemOf(const QString &indexOrKey) const
{
    if (isNumberLike(indexOrKey))
        return Item(indexOrKey.trimmed().toInt());
    return Item(indexOrKey);
}

int ImageList::IndexOf(const QString &key) const
{
    const ListImage *image = m_byKey.value(key);
    return image ? image->m_index : 0;
}

void ImageList::Remove(int index)
{
    Item(index);
    ListImage *image = m_images[size_t(index - 1)].get();
    if (!image->m_key.isEmpty())
        m_byKey.remove(image->m_key);
    m_images.erase(m_images.begin() + (index - 1));
    renumber(index - 1);
    emit Changed();
}

void ImageList::Remove(const QString &key)
{
    Remove(Item(key)->m_index);
}

void ImageList::Clear()
{
    m_images.clear();
    m_byKey.clear();
    emit Changed();
}

void ImageList::renumber(int from)
{
    for (size_t i = size_t(from); i < m_images.size(); ++i)
        m_images[i]->m_index = int(i) + 1;
}

QIcon ImageList::iconAt(int index) const
{
    if (index < 1 || index > Count())
        return {};
    return m_images[size_t(index - 1)]->Picture().icon();
}

QIcon ImageList::iconOf(const QString &indexOrKey) const
{
    if (indexOrKey.isEmpty())
        return {};
    if (isNumberLike(indexOrKey))
        return iconAt(indexOrKey.trimmed().toInt());
    const ListImage *image = m_byKey.value(indexOrKey);
    return image ? image->Picture().icon() : QIcon();
}

Forms::Picture ImageList::Overlay(const QString &a, const QString &b) const
{
    const QSize size(m_width > 0 ? m_width : 16, m_height > 0 ? m_height : 16);
    QPixmap out = ItemOf(a)->Picture().icon().pixmap(size);
    QPainter p(&out);
    p.drawPixmap(0, 0, ItemOf(b)->Picture().icon().pixmap(size));
    p.end();
    return Forms::Picture(out);
}

} // namespace Forms
