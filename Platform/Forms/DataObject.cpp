/*
 * Keeps a file list and a text, each with a flag telling whether it is present, and turns them
 * into Qt mime data and back. FileClipboard builds on this: SetFiles fills a DataObject and hands
 * its mime data to the clipboard, GetFiles parses the clipboard's data the opposite way. Paths are
 * Windows paths inside the object and become file URLs only in the mime data.
 */
#include "Platform/Forms/DataObject.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace Forms {

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
const QString kGnome = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCut = QStringLiteral("application/x-kde-cutselection");
} // namespace

bool DataObject::GetFormat(int format) const
{
    if (format == vbCFFiles)
        return m_hasFiles;
    if (format == vbCFText)
        return m_hasText;
    return false;
}

void DataObject::SetData(const QVariant &value, int format)
{
    if (format == vbCFFiles) {
        m_hasFiles = true;
        // Without a value only the flag changes, so a list already filled through Files() stays.
        // Text has no such case: an invalid value leaves it empty.
        if (value.isValid())
            m_files = value.toStringList();
    } else if (format == vbCFText) {
        m_hasText = true;
        m_text = value.toString();
    }
}

QVariant DataObject::GetData(int format) const
{
    if (!GetFormat(format))
        Vb::raise(errDataFormatMissing, QStringLiteral("Specified format doesn't match format of data"),
                  QStringLiteral("DataObject.GetData"));
    if (format == vbCFFiles)
        return m_files;
    return m_text;
}

void DataObject::Clear()
{
    m_files.clear();
    m_text.clear();
    m_hasFiles = m_hasText = false;
}

QMimeData *DataObject::toMimeData(bool cut) const
{
    auto *mime = new QMimeData;
    if (m_hasFiles && !m_files.isEmpty()) {
        QList<QUrl> urls;
        // The verb is the first line and each URL follows after a newline, so two cut files give
        // three lines with no newline at the end.
        QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
        for (const QString &path : m_files) {
            const QUrl url = QUrl::fromLocalFile(WinPath::toNative(path));
            urls << url;
            gnome += '\n' + url.toEncoded();
        }
        mime->setUrls(urls);
        mime->setData(kGnome, gnome);
        if (cut)
            mime->setData(kKdeCut, QByteArrayLiteral("1"));
    }
    if (m_hasText)
        mime->setText(m_text);
    return mime;
}

DataObject DataObject::fromMimeData(const QMimeData *mime, bool *cut)
{
    DataObject data;
    // Set before the null check, so the caller's flag has a value on every way out.
    if (cut)
        *cut = false;
    if (!mime)
        return data;
    QList<QUrl> urls;
    if (mime->hasFormat(kGnome)) {
        const QList<QByteArray> lines = mime->data(kGnome).split('\n');
        if (!lines.isEmpty() && cut)
            *cut = lines.first().trimmed() == "cut";
        for (int i = 1; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty())
                urls << QUrl::fromEncoded(lines[i].trimmed());
    }
    // The plain URL list is read only when the GNOME list gave nothing, so no file is added twice.
    if (urls.isEmpty() && mime->hasUrls())
        urls = mime->urls();
    if (cut && mime->hasFormat(kKdeCut) && mime->data(kKdeCut).startsWith('1'))
        *cut = true;
    // URLs that are not local files are dropped; when none is left the files flag stays false.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            data.m_files << WinPath::fromNative(url.toLocalFile());
    if (!data.m_files.isEmpty())
        data.m_hasFiles = true;
    // QMimeData offers URLs as text too, so without the second test a file list would also count
    // as vbCFText.
    if (mime->hasText() && !mime->hasUrls()) {
        data.m_hasText = true;
        data.m_text = mime->text();
    }
    return data;
}

namespace FileClipboard {

void SetFiles(const QStringList &paths, bool cut)
{
    DataObject data;
    data.SetData(paths, vbCFFiles);
    QGuiApplication::clipboard()->setMimeData(data.toMimeData(cut));
}

QStringList GetFiles(bool *cut)
{
    return DataObject::fromMimeData(QGuiApplication::clipboard()->mimeData(), cut).Files();
}

bool HasFiles() { return !GetFiles().isEmpty(); }

void SetText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
QString GetText() { return QGuiApplication::clipboard()->text(); }
void Clear() { QGuiApplication::clipboard()->clear(); }

} // namespace FileClipboard

} // namespace Forms
