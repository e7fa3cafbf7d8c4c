#include "Perivo/windows/frmPackProjects.h"

#include "Perivo/Perivo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"

namespace PerivoWindows {

PackProjectList::PackProjectList(QWidget *page, QObject *owner)
    : m_items(*new Forms::ListView(page, QStringLiteral("LvwPrj")))
{
    ImlPrj = new Forms::ImageList(QStringLiteral("ImlPrj"), owner);
    addProjectListPictures(*ImlPrj);
    LvwPrj = &m_items.listView();
    LvwPrj->setView(Forms::ListView::lvwReport);
    LvwPrj->setHideSelection(false);
    LvwPrj->setFullRowSelect(true);
    LvwPrj->setIcons(ImlPrj);
    LvwPrj->setSmallIcons(ImlPrj);
    LvwPrj->setColumnHeaderIcons(ImlPrj);
    LvwPrj->ColumnHeaders().Add(0, {}, QStringLiteral("Проект"), 5000, 0, QStringLiteral("Projects"));
    tbPrj = new Forms::Toolbar(page, QStringLiteral("tbPrj"));
    tbPrj->setOrientation(Qt::Vertical);
    tbPrj->setImageList(ImlPrj);
    const struct {
        const char *key, *tip, *image;
    } buttons[] = {{"Add", "Добавить в проект", "Add"},
                   {"Del", "Удалить из проекта", "Del"},
                   {"InsArcPrj", "Отправить в Архив", "ArcProjects"}};
    for (const auto &b : buttons)
        tbPrj->Buttons()
            .Add(0, QString::fromUtf8(b.key), {}, Forms::Button::tbrDefault, QString::fromUtf8(b.image))
            ->setToolTipText(QString::fromUtf8(b.tip));
    LvwPrj->Move(60, 60, 5700, 2900);
    tbPrj->Move(5820, 60, 450, 1200);
}

void PackProjectList::selectedClicked()
{
    const int i = m_items.selected();
    if (m_items.count() == 0 || i < 1)
        return;
    QString image, tip;
    if (!Perivo::ProjectListItemClick(m_items.icon(i), image, tip))
        return;
    if (Forms::Button *b = tbPrj->Buttons().Item(QStringLiteral("InsArcPrj"))) {
        b->setImage(image);
        b->setToolTipText(tip);
    }
}

void PackProjectList::layout(int width, int height)
{
    tbPrj->move(qMax(0, width - tbPrj->width() - Forms::Twips::toPixelsX(60)), tbPrj->y());
    LvwPrj->setGeometry(LvwPrj->x(), LvwPrj->y(), qMax(0, tbPrj->x() - Forms::Twips::toPixelsX(30) - LvwPrj->x()),
                        qMax(0, height - LvwPrj->y() - Forms::Twips::toPixelsY(90)));
}

} // namespace PerivoWindows
