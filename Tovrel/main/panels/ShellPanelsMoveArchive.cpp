// F6 with an archive on one side: the copy (F5) first, then the deletion (Shift+F8) of only
// what the copy is seen to have taken: members out of an archive that now lie in the target
// folder as fresh files of their size, objects into an archive that the updated archive lists
// with their sizes.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Druve/ArcFileTable.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelMove.h"

#include <QHash>

using PanelMove::joinPath;
using PanelMove::Member;

namespace {

QString inner(const QString &aPath, const QString &name)
{
    return aPath.isEmpty() ? name : aPath + u'\\' + name;
}

} // namespace

void ShellPanels::moveWithArchive(const KeyCommandContext &c, bool outOf)
{
    const int a = c.index;
    const int t = c.targetPanel;
    Forms::ListView *lv = list(a);
    QList<int> positions;
    // What each taken row must show after the copy.
    struct Expect {
        QString path;                // the file that must be there (target folder or archive)
        qint64 size = 0;
        PanelMove::FileStamp before;
    };
    QHash<int, QList<Expect>> expected;

    if (outOf) {
        ArcFileTable &arc = archives().arcFO(a);
        const QList<Member> members = PanelMove::membersOf(arc);
        const QString aPath = arc.aPath();
        int number = 0;
        const QString target = PanelFileOp::Place{panelFolder(t), panel[size_t(t)].altFolders.value_or(QStringList())}
                                   .arrival(&number);
        for (int i = 1; i <= lv->ListItems().Count(); ++i) {
            Forms::ListItem *item = lv->ListItems().Item(i);
            if (!item->Selected())
                continue;
            const QString kind = item->Icon();
            if (kind == QLatin1String("Root") || kind == QLatin1String("DirUp")) {
                item->setSelected(false);
                continue;
            }
            positions << i;
            const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
            QString name = row.text;
            if (!PanelFileOp::isFolderKind(kind) && !row.type.isEmpty() && row.type != PanelFileOp::kNoExtension)
                name += u'.' + row.type;
            const QString base = inner(aPath, name);
            QList<Expect> &e = expected[i];
            for (const Member &m : PanelMove::membersUnder(members, base)) {
                const QString rel = name + m.path.mid(base.size());
                const QString path = joinPath(target, rel);
                e << Expect{path, m.size, PanelMove::stamp(path)};
            }
        }
    } else {
        const PanelFileOp::Place source{panelFolder(a), panel[size_t(a)].altFolders.value_or(QStringList())};
        const QString aPath = archives().arcFO(t).aPath();
        for (int i = 1; i <= lv->ListItems().Count(); ++i) {
            Forms::ListItem *item = lv->ListItems().Item(i);
            if (!item->Selected())
                continue;
            positions << i;
            const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
            if (PanelFileOp::refusedKind(row.kind))
                continue;
            try {
                const PanelFileOp::Names n = PanelFileOp::namesOf(row, ShellNames::panelTable(a));
                const QString path = joinPath(source.folderOf(row.altNumber), n.fileName());
                QList<Expect> &e = expected[i];
                for (const Member &f : PanelMove::filesOf(path))
                    e << Expect{inner(aPath, f.path.isEmpty() ? n.fileName() : n.fileName() + u'\\' + f.path), f.size,
                                {}};
            } catch (const Vb::VbError &) {
                // A row without its record is not known to have arrived: it stays.
            }
        }
    }
    const QString archiveFile = outOf ? QString() : archives().arcFO(t).ArcFilePath();
    const PanelMove::FileStamp archiveBefore = PanelMove::stamp(archiveFile);

    KeyCopy(c);

    // The rows whose every file is seen where the copy put it.
    QList<int> taken;
    if (outOf) {
        for (int i : positions) {
            const QList<Expect> &e = expected.value(i);
            bool all = !e.isEmpty();
            for (const Expect &x : e)
                all = all && PanelMove::freshlyWritten(x.before, x.path, x.size);
            if (all)
                taken << i;
        }
    } else if (PanelMove::freshlyWritten(archiveBefore, archiveFile, -1)) {
        QHash<QString, qint64> listed;
        // The copy lists the archive it updated again.
        for (const Member &m : PanelMove::membersOf(archives().arcFO(t)))
            listed.insert(m.path.toLower(), m.size);
        for (int i : positions) {
            const QList<Expect> &e = expected.value(i);
            bool all = !e.isEmpty();
            for (const Expect &x : e)
                all = all && listed.value(x.path.toLower(), -1) == x.size;
            if (all)
                taken << i;
        }
    }
    for (Forms::ListItem *item : lv->ListItems())
        item->setSelected(false);
    if (taken.isEmpty())
        return;
    for (int i : taken)
        if (i <= lv->ListItems().Count())
            lv->ListItems().Item(i)->setSelected(true);
    int shift = 1;
    KeyDelete(c, shift);
}
