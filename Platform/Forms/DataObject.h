#pragma once
// The data of an OLE drag or of the clipboard as VB's DataObject: text (vbCFText 1) and the
// file list (vbCFFiles 15, CF_HDROP) of Windows paths. On Linux the file list travels as
// text/uri-list plus the desktop's x-special/gnome-copied-files, so lists copied here paste
// in other file managers and back.

#include <QStringList>
#include <QVariant>

class QMimeData;

namespace Forms {

enum ClipboardFormat : int { vbCFText = 1, vbCFBitmap = 2, vbCFFiles = 15 };
enum DropEffect : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2, vbDropEffectLink = 4 };
enum OleDragState : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };
constexpr int errDataFormatMissing = 461;

class DataObject {
public:
    DataObject() = default;

    // The file list as VB's Data.Files: Windows paths in order.
    QStringList &Files() { return m_files; }
    const QStringList &Files() const { return m_files; }
    // Whether a format was set (SetData) or arrived with the data.
    bool GetFormat(int format) const;
    // Sets a format, with or without its value (SetData , vbCFFiles marks the Files list).
    void SetData(const QVariant &value = {}, int format = vbCFText);
    // The value of a format; raises 461 when the data does not hold it.
    QVariant GetData(int format) const;
    void Clear();

    // Linux forms of the data. cut marks a file list given to be moved.
    QMimeData *toMimeData(bool cut = false) const;
    static DataObject fromMimeData(const QMimeData *mime, bool *cut = nullptr);

private:
    QStringList m_files;
    QString m_text;
    bool m_hasFiles = false;
    bool m_hasText = false;
};

// The clipboard's file lists and text.
namespace FileClipboard {
// Puts a file list on the clipboard (Windows paths); cut offers the files to be moved.
void SetFiles(const QStringList &windowsPaths, bool cut = false);
// The file list on the clipboard (empty when none); cut tells whether it was cut.
QStringList GetFiles(bool *cut = nullptr);
bool HasFiles();
void SetText(const QString &text);
QString GetText();
void Clear();
} // namespace FileClipboard

} // namespace Forms
