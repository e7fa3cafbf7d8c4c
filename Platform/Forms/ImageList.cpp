/*
 * Stores pictures in an ordered vector that owns them, with a hash from key to the same objects
 * for lookup by name. Both ways of adding end in place, which keeps vector, hash and the stored
 * 1-based indexes in agreement and then emits Changed. A picture may be given as a function
 * instead: it runs at the first call of MadePicture::get, reached from the image itself or from an
 * icon handed out earlier. Lookups by Item raise on a bad index or key, while the icon lookups
 * used for drawing answer with a null icon.
 */
#include "Platform/Forms/ImageList.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"

#include <QIconEngine>
#include <QPainter>

namespace Forms {

const Forms::Picture &MadePicture::get()
{
    if (make) {
        const std::function<Forms::Picture()> maker = std::move(make);
        // A moved-from std::function has no specified content, so it is emptied by hand: an empty
        // make is the mark of a picture already made. Doing it before the call means a get from
        // inside the maker returns the still null picture and does not start the maker again.
        make = nullptr;
        picture = maker();
    }
    return picture;
}

namespace {

// The icon of a picture not made yet: everything asked of it is asked of the made picture's
// icon, made at the first question. A maker never gives a null picture, so the icon is not null
// before.
class MadeIconEngine : public QIconEngine {
public:
    explicit MadeIconEngine(std::shared_ptr<MadePicture> made)
        : m_made(std::move(made))
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    bool isNull() override { return m_made->make ? false : icon().isNull(); }
    QString key() const override { return QStringLiteral("Forms::MadeIconEngine"); }
    // Copies share the MadePicture, so whichever is drawn first makes the picture for all of them.
    QIconEngine *clone() const override { return new MadeIconEngine(m_made); }

private:
    QIcon icon()
    {
        if (m_icon.isNull())
            m_icon = m_made->get().icon();
        return m_icon;
    }

    // Shared ownership lets an icon still draw after its image has been removed from the list.
    std::shared_ptr<MadePicture> m_made;
    QIcon m_icon;
};

} // namespace

const Forms::Picture &ListImage::Picture() const
{
    return m_made ? m_made->get() : m_picture;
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
    // With three images, 0 and 4 both append, 1 to 3 insert before that image, and 5 raises.
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "ListImages.Add");
    if (picture.isNull())
        Vb::raise(errInvalidPicture, QStringLiteral("Invalid picture"), QStringLiteral("ListImages.Add"));
    // One side still 0 is enough for both to be taken from this picture.
    if (m_width == 0 || m_height == 0) {
        m_width = picture.size().width();
        m_height = picture.size().height();
    }
    auto image = std::make_unique<ListImage>();
    image->m_picture = picture;
    return place(index, key, std::move(image));
}

// Expects key and index to be checked by the caller. With three images and index 2, the new one
// goes to position 1 and renumber(1) gives it index 2, the two after it 3 and 4. The pointers in
// m_byKey survive the shift because the vector moves the unique_ptrs and not the images. Changed
// comes last, so its slots find the list complete.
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
    // The image size is not taken from the picture here, as that would mean making it now.
    image->m_made = std::make_shared<MadePicture>();
    image->m_made->make = std::move(make);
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
    // Number-like keys are refused when added, so such text can only mean an index. Text that
    // toInt cannot read becomes 0, which Item refuses.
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
    // The key is read from the image, so the hash entry has to go before erase destroys it.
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
    // The image size stays, so pictures added later do not set it anew.
    m_images.clear();
    m_byKey.clear();
    emit Changed();
}

void ImageList::renumber(int from)
{
    for (size_t i = size_t(from); i < m_images.size(); ++i)
        m_images[i]->m_index = int(i) + 1;
}

QIcon ImageList::iconOfImage(const ListImage &image)
{
    // While the maker has not run, the icon gets an engine that puts the work off; QIcon takes
    // ownership of that engine. Once the picture is made, its own icon is handed out directly.
    if (image.m_made && image.m_made->make)
        return QIcon(new MadeIconEngine(image.m_made));
    return image.Picture().icon();
}

QIcon ImageList::iconAt(int index) const
{
    if (index < 1 || index > Count())
        return {};
    return iconOfImage(*m_images[size_t(index - 1)]);
}

QIcon ImageList::iconOf(const QString &indexOrKey) const
{
    if (indexOrKey.isEmpty())
        return {};
    if (isNumberLike(indexOrKey))
        return iconAt(indexOrKey.trimmed().toInt());
    const ListImage *image = m_byKey.value(indexOrKey);
    return image ? iconOfImage(*image) : QIcon();
}

Forms::Picture ImageList::Overlay(const QString &a, const QString &b) const
{
    // A side not set yet falls back to 16 pixels. Both pictures are needed at once, so ones not
    // made yet are made here.
    const QSize size(m_width > 0 ? m_width : 16, m_height > 0 ? m_height : 16);
    QPixmap out = ItemOf(a)->Picture().icon().pixmap(size);
    QPainter p(&out);
    p.drawPixmap(0, 0, ItemOf(b)->Picture().icon().pixmap(size));
    // Painting has to end before the pixmap is passed on.
    p.end();
    return Forms::Picture(out);
}

} // namespace Forms
