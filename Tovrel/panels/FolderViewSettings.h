#pragma once
// The look of a folder as the folder view dialog edits it: picture, text and background
// colours, and the method (placement x 65536 + zoom), read from and stored in the folder's
// hidden desktop.ini; and the picture list of the dialog (its pattern and the files it shows).

#include <QString>
#include <QStringList>

namespace FolderViewSettings {

struct Look {
    QString picture;  // full path, "" for none
    qint32 textColour = 0;
    qint32 backColour = 0;
    qint32 method = 0;
    bool operator==(const Look &) const = default;
};

// The stored look (the defaults for a folder without desktop.ini).
Look read(const QString &folder);
// Stores all four settings; desktop.ini ends hidden. activePanel 3 (the application cache)
// makes a missing folder first.
void write(const QString &folder, const Look &look, int activePanel = 1);

inline int placementOf(qint32 method) { return method / 65536; }
inline int zoomOf(qint32 method) { return method & 32767; }
inline qint32 withPlacement(qint32 method, int placement) { return placement * 65536 + (method & 32767); }
inline qint32 withZoom(qint32 method, int zoom) { return (method / 65536) * 65536 + zoom; }

// The extensions of the picture list as typed ("bmp,jpg") and its pattern ("*.bmp;*.jpg").
struct PictureFilter {
    QString extensions = QStringLiteral("bmp,jpg,gif,jpeg");
    QString pattern = QStringLiteral("*.bmp;*.jpg;*.gif;*.jpeg");
    // The pattern the typed extensions give: every "," becomes ";*.", blanks stay.
    void applyExtensions();
    // A picture of a type outside the list adds its extension to both.
    void admit(const QString &pictureFile);
};

// The files of a Windows folder that match a pattern ("*.a;*.b", case-insensitive), sorted.
QStringList pictureFiles(const QString &folder, const QString &pattern);

} // namespace FolderViewSettings
