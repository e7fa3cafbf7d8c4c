#include "Tovrel/main/Form1Names.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>

void nnReplaceListNames(Forms::ListView *list, const NameTable &table, bool urlFlag, int pathColumn, int indexColumn,
                        const NamesProgress &progress)
{
    auto &items = list->ListItems();
    if (items.Count() == 0)
        return;
    const int count = int(table.size());
    auto statusText = [&](int panel, const QString &text) {
        if (progress.status && progress.status->Panels().Count() >= panel)
            progress.status->Panels().Item(panel)->setText(text);
    };
    if (count > 0) {
        if (progress.bar) {
            progress.bar->setMax(100);
            progress.bar->setMin(0);
            progress.bar->show();
        }
        statusText(2, QString());
        statusText(1, QStringLiteral("Замена имён"));
    }
    const QString noExtension = QStringLiteral(" ?файл без расширения");
    for (int i = 1; i <= count; ++i) {
        const NameRecord &r = table.at(i - 1);
        QString expected;
        bool known = true;
        switch (r.IconType) {
        case 0: expected = r.WinExtension.isEmpty() ? noExtension : r.WinExtension; break;
        case 1: break;
        case 2: expected = urlFlag ? QStringLiteral("url") : QStringLiteral(" Рабочий каталог удалённый"); break;
        case 4: expected = QStringLiteral(" Рабочий каталог"); break;
        default: known = false; break;
        }
        int start = 1;
        const int n = items.Count();
        while (known && start <= n) {
            Forms::ListItem *item = nullptr;
            for (int k = start; k <= n && !item; ++k)
                if (Vb::TextEquals(items.Item(k)->Text(), r.WinName))
                    item = items.Item(k);
            if (!item)
                break;
            QString pathText, typeText, icon;
            try {
                pathText = item->SubItems(pathColumn);
                typeText = item->SubItems(1);
                icon = item->Icon();
            } catch (...) {
            }
            const qint32 pathNumber = pathText.trimmed().isEmpty() ? 0 : pathText.trimmed().toInt();
            if (pathNumber == r.pathNumber && ShellNames::nnIconTypeMatches(icon, r.IconType) &&
                Vb::TextEquals(typeText, expected)) {
                item->setText(r.NewName);
                if (r.IconType == 0)
                    item->setSubItems(1, r.NewExtension.isEmpty() ? noExtension : r.NewExtension);
                item->setSubItems(indexColumn, QString::number(i));
                break;
            }
            start = item->Index() + 1;
        }
        if (progress.bar)
            progress.bar->setValue(double(i) * 100 / count);
        statusText(3, QString::number(i * 100 / count) + QStringLiteral("%"));
    }
    if (progress.bar)
        progress.bar->hide();
    statusText(1, QStringLiteral("Замена имён завершена"));
}

void EqualizeIconLists(Forms::ListView *listView, bool smallEverywhere)
{
    if (smallEverywhere)
        listView->setIcons(listView->SmallIcons());
    else
        listView->setSmallIcons(listView->Icons());
    for (Forms::ListItem *item : listView->ListItems()) {
        if (smallEverywhere)
            item->setIcon(item->SmallIcon());
        else
            item->setSmallIcon(item->Icon());
    }
}

bool IsFormLoaded(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Forms::Form *>(w);
        if (f && f->Loaded() && f->Name() == name)
            return true;
    }
    return false;
}

bool IconFromLibrary(const QString &appPath, qint32 number, int size, QImage &picture)
{
    const QString library = cQuenta::instance().PathAndSlash(appPath) + QStringLiteral("Tovrel.icl");
    if (!QFileInfo(WinPath::toNative(library)).isFile())
        return false;
    return cQuenta::instance().Icon_Extract2(library, picture, IconSize(size), number, false, true);
}
