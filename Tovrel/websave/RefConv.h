#pragma once
// Link conversion of saved pages. The markup is read as tags: only the values of the "src",
// "href" and "background" attributes of elements change; text, comments, scripts and style
// blocks stay exactly as they were. A link whose file was saved below the save folder points
// at that file, relative to the page; a relative link to anything not saved becomes absolute,
// so it still leads to the site. In a save into the mirror a page link (`<a href>`, `<area
// href>`) of any host leads to its page's place in the mirror, saved or not, and an address
// that has no place there (one that would lead out of the folder) becomes "about:blank".
// Files are handled as bytes: what is not a
// link keeps its bytes whatever the page's encoding.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace WebSave {

// "http://host/" (or https) of an address; "" for other schemes.
QString siteRootOfUrl(const QString &url);
// "../" once for each folder level of the address's page below its host folder.
QString upPathToSiteRoot(const QString &url);
// The absolute address of a link written on the page at pageUrl ("" for an empty pageUrl).
QString resolveUrl(const QString &link, const QString &pageUrl);
// True for links that are no file to save: "javascript:", "data:", "mailto:", fragments.
bool isNonFileLink(const QString &link);

// One attribute of a tag, as found in the markup.
struct TagAttribute {
    QString name;   // lower case
    QString value;  // as written, without its quotes
    int valueStart = 0;
    int valueLength = 0;
};
// Calls `onTag` for every start tag outside comments, scripts and style blocks, with the tag's
// name in lower case and its attributes.
void forEachTag(const QString &html, const std::function<void(const QString &, const QList<TagAttribute> &)> &onTag);

// The absolute addresses that `attribute` names in the tags `tagName` ("" for every tag).
QStringList collectLinks(const QString &html, const QString &pageUrl, const QString &tagName, const QString &attribute);

// The saved copy (native path) of an absolute address, "" when it was not saved.
using LocalCopy = std::function<QString(const QString &url)>;
// The copies in the site's mirror below folder that exist.
LocalCopy mirrorCopies(const QString &folder);

// The page's links rewritten for the copy saved as pageFile below folder (native paths).
QString rewriteLinks(const QString &html, const QString &pageUrl, const QString &pageFile, const QString &folder);
QString rewriteLinks(const QString &html, const QString &pageUrl, const QString &pageFile, const LocalCopy &copies);
// The same for the url() and @import references of a style sheet.
QString rewriteCssLinks(const QString &css, const QString &cssUrl, const QString &cssFile, const QString &folder);
// The absolute addresses a style sheet refers to.
QStringList cssLinks(const QString &css, const QString &cssUrl);

// Converts a saved page file in place (written whole through a temporary file). False when it
// could not be read or written; the old file then stays.
bool convertSavedPage(const QString &pageFile, const QString &pageUrl, const QString &folder);
// Writes dest with the converted text of source (a cached copy of url). False when source is
// missing or empty or dest cannot be written.
bool convertCachedPageFile(const QString &source, const QString &dest, const QString &url, const LocalCopy &copies);

} // namespace WebSave
