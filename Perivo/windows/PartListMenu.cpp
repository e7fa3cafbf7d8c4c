/*
 * Builds the menu for a letter's attachment list and decides on each mouse-up whether to show it.
 * The two functions meet through the item key "HTML", which is set on creation and looked up
 * before each showing.
 */
#include "Perivo/windows/PartListMenu.h"

#include "Perivo/LetterAttachments.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"

#include <cmath>

namespace PerivoWindows {

Forms::PopupMenu *createPartMenu(QObject *parent, Forms::ListView *list, Forms::ImageList *images)
{
    // IndexOf counts from 1 while the menu takes picture numbers from 0: the third image becomes
    // 2. Without an image list the result is -1, the value the HTML item passes for no picture.
    const auto picture = [images](const char *key) { return images ? images->IndexOf(QString::fromLatin1(key)) - 1 : -1; };
    auto *menu = new Forms::PopupMenu(parent);
    menu->setImageList(images);
    menu->setStyleSwitch(true);
    menu->setOwner(list);
    menu->AddItem(QStringLiteral("Сохранить"), {}, 0, 0, picture("Save"), false, true, QStringLiteral("Save"));
    menu->AddItem(QStringLiteral("Удалить"), {}, 0, 0, picture("Del"), false, true, QStringLiteral("Delete"));
    menu->AddItem(QStringLiteral("-"));
    menu->AddItem(QStringLiteral("Проверить на вирусы"), {}, 0, 0, picture("AVP"), false, true, QStringLiteral("AVP"));
    menu->AddItem(QStringLiteral("-"));
    menu->AddItem(QStringLiteral("Просмотр HTML кода"), {}, 0, 0, -1, false, true, QStringLiteral("HTML"));
    return menu;
}

void popUpPartMenu(Forms::PopupMenu &menu, Forms::ListView &list, int Button, int Shift, double x, double y)
{
    if (Button != Forms::vbRightButton || Shift != 0 || list.ListItems().Count() == 0)
        return;
    // The list can hold items with none selected; the HTML item is then disabled.
    Forms::ListItem *item = list.SelectedItem();
    menu.setEnabled(menu.IndexForKey(QStringLiteral("HTML")), item && LetterAttachments::isHtmlImage(item->Icon()));
    menu.ShowPopupMenu(std::round(x), std::round(y));
}

} // namespace PerivoWindows
