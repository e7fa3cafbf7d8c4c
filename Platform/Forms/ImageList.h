#pragma once
// ImageList: pictures of one size by 1-based index and by key, with VB's key rules: a
// number-like key is refused (35603), a duplicate key too (35602), a missing key or index gives
// 35601 / 35600. The controls that show its pictures repaint when it changes.

#include "Platform/Forms/Picture.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace Forms {

class ImageList;

// A picture made by its maker when first asked for; the icons handed out before share it.
struct MadePicture {
    std::function<Forms::Picture()> make;
    Forms::Picture picture;
    const Forms::Picture &get();
};

class ListImage {
public:
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    // A picture added with its maker is made when first asked for.
    const Forms::Picture &Picture() const;
    // The picture as an icon of the list's image size.
    QIcon ExtractIcon() const;

private:
    friend class ImageList;
    int m_index = 0;
    QString m_key;
    QVariant m_tag;
    Forms::Picture m_picture;
    std::shared_ptr<MadePicture> m_made;
    ImageList *m_owner = nullptr;
};

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(const QString &name = {}, QObject *parent = nullptr);
    ~ImageList() override;

    // Image size in pixels; set by the first picture added when still 0.
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    void setImageWidth(int px) { m_width = px; emit Changed(); }
    void setImageHeight(int px) { m_height = px; emit Changed(); }
    qint64 MaskColor() const { return m_maskColor; }
    void setMaskColor(qint64 c) { m_maskColor = c; }
    bool UseMaskColor() const { return m_useMask; }
    void setUseMaskColor(bool on) { m_useMask = on; }

    // ListImages collection.
    int Count() const { return int(m_images.size()); }
    // Add(index, key, picture): index 0 appends; returns the image.
    ListImage *Add(int index, const QString &key, const Forms::Picture &picture);
    ListImage *Add(const QString &key, const Forms::Picture &picture) { return Add(0, key, picture); }
    // Appends a picture made only when first drawn or asked for (a list of many pictures of
    // which a window shows few); make never gives a null picture. The image size must be set.
    ListImage *AddMade(const QString &key, std::function<Forms::Picture()> make);
    // By 1-based index (35600 outside) or by key (35603 number-like, 35601 missing).
    ListImage *Item(int index) const;
    ListImage *Item(const QString &key) const;
    // An index or a key given as text, as a Variant reaches VB: number-like text is an index.
    ListImage *ItemOf(const QString &indexOrKey) const;
    // The 1-based index of a key, 0 when missing (no error).
    int IndexOf(const QString &key) const;
    bool Exists(const QString &key) const { return IndexOf(key) > 0; }
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();

    // The icon of an index or key for drawing; a null icon when none (no error). The icon of a
    // picture not made yet makes it when the icon is first drawn or measured, so a menu's
    // pictures are decoded when the menu first shows.
    QIcon iconOf(const QString &indexOrKey) const;
    QIcon iconAt(int index) const;
    // Overlay(a, b): picture a with b drawn over it.
    Forms::Picture Overlay(const QString &a, const QString &b) const;

signals:
    void Changed();

private:
    static QIcon iconOfImage(const ListImage &image);
    void renumber(int from);
    // Puts an image made by Add at index (0 appends) under its key.
    ListImage *place(int index, const QString &key, std::unique_ptr<ListImage> image);

    std::vector<std::unique_ptr<ListImage>> m_images;
    QHash<QString, ListImage *> m_byKey;
    int m_width = 0;
    int m_height = 0;
    qint64 m_maskColor = 0xC0C0C0;
    bool m_useMask = true;
};

} // namespace Forms
