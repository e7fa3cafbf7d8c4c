/*
 * Records what the archive commands do to a main window, so that a test can read it back. The
 * constructor sets up the archiver table and two list views that share one pair of image lists.
 * The host callbacks append to status, appended and relisted in call order. folder, altPath and
 * altFolders start empty, so a test fills in those its command asks for. relist reads
 * folder[panel] from disk at the moment of the call.
 */
#include "ArchiveWork.h"

#include "Platform/Core/VbError.h"

#include "tests/support/TestEnv.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Picture.h"

#include <QDir>
#include <QPixmap>
#include <QProcess>

namespace {
// The keys go into both image lists in this order, and predefinedIconCount returns the length of
// this list, so a key added here changes both together.
const QStringList kPredefined = {QStringLiteral("Root"), QStringLiteral("DirUp"), QStringLiteral("CloseFold"),
                                 QStringLiteral("ComExe"), QStringLiteral("Any_File"), QStringLiteral("url")};

Forms::Picture solid(int size, QColor colour)
{
    QPixmap p(size, size);
    p.fill(colour);
    return Forms::Picture(p);
}
} // namespace

ArchiveWork::ArchiveWork()
{
    program = win(QStringLiteral("app"));
    TestEnv::makeDir(QStringLiteral("app"));
    table.InitArchivers(program);
    large = std::make_unique<Forms::ImageList>(QStringLiteral("Icons"));
    small = std::make_unique<Forms::ImageList>(QStringLiteral("SmallIcons"));
    for (const QString &k : kPredefined) {
        large->Add(k, solid(32, Qt::gray));
        small->Add(k, solid(16, Qt::gray));
    }
    // Panels 1 and 4 get a list; the other slots of list stay null, so addItem, texts and relist
    // must be called with 1 or 4.
    for (int p : {1, 4}) {
        list[p] = std::make_unique<Forms::ListView>(nullptr, QStringLiteral("ListView1"), p);
        list[p]->setView(3);
        list[p]->setMultiSelect(true);
        list[p]->setIcons(large.get());
        list[p]->setSmallIcons(small.get());
        for (const char *c : {"Имя", "Тип", "Размер", "Дата", "Атрибуты", "AltFlag", "NewNameList№"})
            list[p]->ColumnHeaders().Add(0, {}, QString::fromUtf8(c));
    }
}

// Members are destroyed in reverse order of declaration, so the list views go before the image
// lists they were given as raw pointers.
ArchiveWork::~ArchiveWork() = default;

QString ArchiveWork::win(const QString &relative)
{
    return WinPath::fromNative(QDir(TestEnv::home()).filePath(relative));
}

Forms::ListItem *ArchiveWork::addItem(int panel, const QString &text, const QString &icon, const QString &type,
                                      bool selected)
{
    Forms::ListItem *item = list[panel]->ListItems().Add(0, {}, text, icon, icon);
    // Subitem 1 is the second column, "Тип"; the item's own text fills the first.
    if (!type.isEmpty())
        item->setSubItems(1, type);
    item->setSelected(selected);
    return item;
}

bool ArchiveWork::pythonZip(const QString &nativeArchive, const QStringList &names)
{
    // Archive and names travel as separate arguments, so a space or quote in a name needs no
    // escaping. No source files are needed: a member "a.txt" gets the content "member a.txt". A
    // python3 that cannot start gives a negative code, and so false.
    QStringList args = {QStringLiteral("-c"),
                        QStringLiteral("import sys, zipfile\n"
                                       "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                       "    for n in sys.argv[2:]:\n"
                                       "        z.writestr(n, 'member ' + n)\n"),
                        nativeArchive};
    args += names;
    return QProcess::execute(QStringLiteral("python3"), args) == 0;
}

QStringList ArchiveWork::texts(int panel) const
{
    QStringList out;
    for (Forms::ListItem *item : list[panel]->ListItems())
        out << item->Text();
    return out;
}

void ArchiveWork::ArcStatusText(int, const QString &text)
{
    // setStatusText writes to the same list, so texts from both interfaces stand in one sequence,
    // without the panel number.
    status << text;
}

int ArchiveWork::predefinedIconCount() const
{
    return int(kPredefined.size());
}

void ArchiveWork::nnAppendRecord(const QString &f, const QString &diskName, const QString &diskExt, const QString &name,
                                 const QString &ext, int)
{
    // Raised before the append, so appended never holds a record that failed.
    if (failRecords)
        Vb::raise(61, QStringLiteral("Disk full"));
    appended << f + u'|' + diskName + u'.' + diskExt + u'|' + name + u'.' + ext;
}

void ArchiveWork::relist(int panel)
{
    relisted << panel;
    // The panel's folder listed as a file panel shows it: files by name and type.
    list[panel]->ListItems().Clear();
    const QDir dir(WinPath::toNative(folder[panel]));
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
        // completeBaseName cuts at the last dot: "a.tar.gz" becomes the text "a.tar" with the type
        // "gz".
        Forms::ListItem *item = list[panel]->ListItems().Add(0, {}, fi.completeBaseName(), QStringLiteral("Any_File"),
                                                             QStringLiteral("Any_File"));
        item->setSubItems(1, fi.suffix().isEmpty() ? QStringLiteral(" ?файл без расширения") : fi.suffix());
    }
}
