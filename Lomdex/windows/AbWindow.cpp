/*
 * Helpers that stand between a window's controls and the address book's data. show() and take()
 * carry items between an AbList and a list view in opposite directions, and findRow() relies on
 * anyRow() before it moves a recordset. connectFrame() and okCancel() attach handlers that run
 * long after the call has returned, so the painter pointer and the cancelled flag handed to them
 * must live as long as the form can raise those events.
 */
#include "Lomdex/windows/AbWindow.h"

#include "Lomdex/AbList.h"
#include "Lomdex/NullConv.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/IconExtract.h"

#include <QPainter>
#include <QPixmap>

namespace AbWindow {

Forms::Picture picture(const char *names, const QString &fallback, int size)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), fallback, size)));
}

void show(AbList &list, Forms::ListView *view, Forms::ImageList *images)
{
    view->ListItems().Clear();
    if (images)
        if (AbList::ImageList *made = list.icons())
            for (int i = 0; i < made->keys.size(); ++i)
                if (!images->Exists(made->keys[i]))
                    images->Add(made->keys[i], Forms::Picture(QPixmap::fromImage(made->images[i])));
    const int columns = view->ColumnHeaders().Count();
    for (int i = 1; i <= list.count(); ++i) {
        const AbList::Item &it = list.item(i);
        Forms::ListItem *item = view->ListItems().Add(0, {}, it.text, it.icon, it.smallIcon);
        item->setTag(it.tag);
        // Sub-item j belongs to column j + 1, since column 1 holds the item's own text. With 3
        // headers, sub-items 1 and 2 are written and a third is dropped.
        for (int j = 1; j <= it.subItems.size() && j < columns; ++j)
            item->setSubItems(j, it.subItems[j - 1].text);
        if (it.selected)
            view->setSelectedItem(item);
    }
    // A filled list has a selected item: the first, unless the filler chose one.
    if (view->ListItems().Count() > 0 && !view->SelectedItem())
        view->setSelectedItem(view->ListItems().Item(1));
}

// Sub-items are not copied, so a list taken here and given back to show() would fill the first
// column only.
void take(Forms::ListView *view, AbList &list)
{
    list.clear();
    for (int i = 1; i <= view->ListItems().Count(); ++i) {
        const Forms::ListItem *item = view->ListItems().Item(i);
        AbList::Item &it = list.append();
        it.text = item->Text();
        it.icon = item->Icon();
        it.smallIcon = item->SmallIcon();
        it.tag = item->Tag();
        it.selected = item->Selected();
    }
}

bool anyRow(Dao::DataControl &c)
{
    Dao::Recordset &rs = c.recordset();
    // Both flags are true together only when there are no rows. Standing past the last of 3 rows
    // sets eof alone, which still counts as having rows.
    return rs.isValid() && rs.isOpen() && !(rs.bof() && rs.eof());
}

bool findRow(Dao::DataControl &data, const QString &criteria)
{
    if (!AbWindow::anyRow(data))
        return false;
    Dao::Recordset &rs = data.recordset();
    rs.MoveFirst();
    rs.FindFirst(criteria);
    return !rs.NoMatch();
}

void connectFrame(Forms::Form *form, std::unique_ptr<Mirvane> &painter)
{
    QObject::connect(form, &Forms::Form::KeyDown, form, [form](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyF1 + 10 && Shift == 0 && form->WindowState() != Forms::vbMinimized) {
            form->setWindowStateValue(form->WindowState() == Forms::vbNormal ? Forms::vbMaximized : Forms::vbNormal);
            KeyCode = 0;
        }
    });
    QObject::connect(form, &Forms::Form::Unload, form, [form, &painter](int &) {
        if (!painter)
            return;
        // The hook comes off while the painter still exists; the emptied pointer then makes a
        // repeated Unload do nothing.
        painter->UnSubClassContainer(form);
        painter.reset();
    });
}

void guarded(const QString &context, const std::function<void()> &command)
{
    // Only a VbError ends in the error box; an exception of another type passes on to the caller.
    try {
        command();
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, context);
    }
}

void okCancel(Forms::Form *form, Forms::CommandButton *&ok, Forms::CommandButton *&cancel, const QRectF &okPlace,
              const QRectF &cancelPlace, bool *cancelled)
{
    ok = form->AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    ok->setCaption(QStringLiteral("OK"));
    ok->Move(okPlace.left(), okPlace.top(), okPlace.width(), okPlace.height());
    cancel = form->AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cancel->setCaption(QStringLiteral("Отмена"));
    cancel->setCancel(true);
    cancel->Move(cancelPlace.left(), cancelPlace.top(), cancelPlace.width(), cancelPlace.height());
    if (!cancelled)
        return;
    // The flag is written before Hide(), so code that goes on once the form is hidden reads the
    // answer of this click.
    for (const auto &[button, answer] : {std::pair{ok, false}, std::pair{cancel, true}})
        QObject::connect(button, &Forms::CommandButton::Click, form, [form, cancelled, answer = answer] {
            *cancelled = answer;
            form->Hide();
        });
}

} // namespace AbWindow
