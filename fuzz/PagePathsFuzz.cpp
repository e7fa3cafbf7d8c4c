// Where the page saver and the cache view put an address: its mirror path below the save folder
// and its native file, the cache view's rows of it and the save plan of its folders. Every
// place is inside the folder and every name shown or written is clean: no way up, no controls,
// no direction overrides.
#include "Platform/Core/CleanText.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/webcache/CacheOps.h"
#include "Tovrel/webcache/CacheView.h"
#include "Tovrel/websave/MirrorPath.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool clean(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[++i]);
        if (CleanText::isHidden(c))
            return false;
    }
    return true;
}

bool cleanName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'\\') && clean(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString url = QString::fromUtf8(FuzzSupport::bytes(data, size));
    for (const QString &address : {url, QStringLiteral("http://host/") + url}) {
        const QString rel = WebSave::mirrorRelativePath(address);
        if (!rel.isEmpty())
            for (const QString &name : rel.split(u'/'))
                if (!cleanName(name))
                    __builtin_trap();
        const QString base = FuzzSupport::scratchFolder();
        const QString file = WebSave::mirrorFilePath(base, address);
        if (!file.isEmpty() && !WebSave::insideFolder(base, file))
            __builtin_trap();

        WebCache::CacheLists lists;
        lists.build({{address, QStringLiteral("C:\\cache\\1"), 1, {}}});
        QList<WebCache::CacheItem> items;
        QList<int> folders{0};
        while (!folders.isEmpty()) {
            const int folder = folders.takeLast();
            for (const WebCache::CacheRow &row : WebCache::folderRows(lists, folder)) {
                // A folder row is never read as the folder itself or its parent (one of an
                // address with "//" in its path has no name).
                if (!clean(row.text) || !clean(row.ext)
                    || (row.icon == u"CloseFold" && (row.text == u"." || row.text == u"..")))
                    __builtin_trap();
                items.append({row.icon, row.tag});
                if (row.icon == u"CloseFold")
                    folders.append(row.tag);
            }
            if (!clean(WebCache::folderStatusText(lists, folder)))
                __builtin_trap();
        }
        for (const WebCache::SaveStep &step : WebCache::savePlan(lists, items, base).steps)
            if (!WebSave::insideFolder(base, step.target))
                __builtin_trap();
    }
    return 0;
}
