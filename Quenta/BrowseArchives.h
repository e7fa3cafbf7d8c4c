#pragma once
// What the folder browsers need of the archive reader (Druve, which links this library, so it
// cannot be linked here): archive files opened as folders in the tree, the split of a path
// that runs through an archive file, and the search for an archive inside a program. The
// programs install it at start (Druve::installBrowseArchives()); without it no
// archive opens and no program counts as a self-extracting archive.

#include <QString>
#include <functional>
#include <memory>

namespace Forms {
class Form;
class TreeView;
} // namespace Forms

// The directory of one archive file shown as folders under the tree's selected node.
class BrowseArchive {
public:
    virtual ~BrowseArchive() = default;
    // Reads the archive and adds its top-level folders ("CloseFold") under the selected node;
    // the window shows the hourglass meanwhile. The reader reports its own failures.
    virtual bool ReadList(const QString &arcFilePath, Forms::TreeView *tree, Forms::Form *window) = 0;
    // Adds the folders directly inside a folder of the archive under the selected node.
    virtual void CurrentDir(const QString &innerPath) = 0;
    virtual bool IsArchive() const = 0;
    // The archive file of the last successful ReadList ("" before and after a failed one).
    virtual QString ArcFilePath() const = 0;
    // "zip", "rar", "arj" or "cab".
    virtual QString kindExtension() const = 0;
};

struct BrowseArchives {
    // A new reader; title is the name the reader puts before folders in its texts.
    std::function<std::unique_ptr<BrowseArchive>(const QString &title)> open;
    // Splits a path through an archive file into the file and the path inside it.
    std::function<bool(const QString &path, QString &arcFilePath, QString &innerPath)> splitPath;
    // The kind ("zip", "rar", "arj", "cab") of an archive found inside a file, "" for none.
    std::function<QString(const QString &filePath)> embeddedKind;
};

void setBrowseArchives(BrowseArchives archives);
const BrowseArchives &browseArchives();
