#pragma once
// Link conversion of saved pages, on the page's markup. Saved pages lie in a mirror of the site
// (MirrorPath.h), or in the layout of a save from the cache view; a page's "site prefix" is
// "../" once for each folder level of its page below the folder that stands for its site's root.
// Only the markup's tags and its style sheets are converted: in a tag, " = " between an
// attribute's name and value becomes "=", then (bit 1) the site-relative ("/x", "./x") and
// host-relative ("//host/x") values of "src=", "href=" and "background=" lead into the saved
// copies, then (bit 4) every "http://" and "https://" address in an attribute's value (but the
// scripts of event attributes) leads to its host's folder beside the page's (an address whose
// host has no folder there becomes "about:blank"); a style block's or style attribute's url()
// and @import references take the same rules. Scripts, text and comments stay as they are.
// A converted reference never leads out of the save folder: its "." and ".." segments (also
// written "%2e") are read as the server reads them, from the root of its site, and a relative
// reference that would climb above the site's root is taken as the server takes it; where the
// site's root has no folder inside the save, the reference becomes the web address it names.
// Files are handled as bytes: what is not converted keeps its bytes whatever the page's
// encoding.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace WebSave {

class SaveProgress;

// Conversion flags.
enum : int { ConvertAttributes = 1, ConvertAbsolute = 4 };

// "http://host/" (or https) of an address; "" for other schemes.
QString siteRootOfUrl(const QString &url);
// "../" once for each folder level of the address's page below its host folder.
QString upPathToSiteRoot(const QString &url);
// The site prefix of a file saved below folder (native paths).
QString upPathOfSavedFile(const QString &file, const QString &folder);
// The absolute address of a link written on the page at pageUrl: "//x" takes the page's scheme,
// "/x" and "./x" lead from the site root, "../" climbs from the page's folder (never above the
// root), an address with a scheme stays, anything else is joined to the page's folder.
QString resolveUrl(const QString &link, const QString &pageUrl);
// True for links that are no file to save: "javascript:", "data:", "mailto:", fragments.
bool isNonFileLink(const QString &link);

// One attribute of a tag, as found in the markup.
struct TagAttribute {
    QString name;   // lower case
    QString value;  // as written, without its quotes
    int nameStart = 0;
    int nameEnd = 0;  // just after the name
    int valueStart = -1;  // -1: no value
    int valueLength = 0;
};
// Calls `onTag` for every start tag outside comments, scripts and style blocks, with the tag's
// name in lower case and its attributes.
void forEachTag(const QString &html, const std::function<void(const QString &, const QList<TagAttribute> &)> &onTag);

// The absolute addresses that `attribute` (with its "=", as "href=") names in the tags
// `tagName` ("" for every tag): in each tag the first match of the attribute, its value up to
// the closing quote, or up to a blank or the tag's end when unquoted. An address is left out
// when it repeats the one found last.
QStringList collectLinks(const QString &html, const QString &pageUrl, const QString &tagName, const QString &attribute,
                         SaveProgress *progress = nullptr);
// The same from a saved file; nothing for a missing or empty file.
QStringList refDocLink(const QString &file, const QString &pageUrl, const QString &tagName, const QString &attribute,
                       SaveProgress *progress = nullptr);

// Where a saved page lies among the saved copies: the address it was saved from, its folder's
// depth below the save folder, and the depth of the folder that stands for its site's root (in
// the mirror its host folder, 1; below 0 when that root lies above the save folder).
struct LinkPlace {
    QString pageUrl;
    int depth = 1;
    int hostRootDepth = 1;
};
// The place of a page saved below folder in the mirror (native paths).
LinkPlace mirrorPlace(const QString &file, const QString &folder, const QString &pageUrl);

// The markup with its links rewritten for a page at `place`.
QString RewriteLinks(const QString &markup, const LinkPlace &place, int flags);
// The url() and @import references of a style sheet, as absolute addresses.
QStringList cssLinks(const QString &css, const QString &cssUrl);

// Converts a saved page below folder in place, the page of pageUrl (flags 0 leaves it). False
// when it could not be written; the old file then stays, and the error has been shown.
bool ConvRef(const QString &file, const QString &folder, int flags, const QString &pageUrl,
             SaveProgress *progress = nullptr);
// Writes dest with the converted markup of source (a cached copy of place.pageUrl). False,
// writing nothing, when flags is 0, source is missing or empty or dest cannot be written.
bool convertCachedPageFile(const QString &source, const QString &dest, const LinkPlace &place, int flags);

} // namespace WebSave
