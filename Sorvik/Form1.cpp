#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"

#include <QResizeEvent>

namespace Sorvik {

Form1::Form1(MDIForm1 &main, int side, QWidget *parent)
    : Forms::Form(QStringLiteral("Form1"), parent), mySide(side), m_main(main)
{
    setWindowFlags(Qt::Widget);
    lblTitle = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setIcons(main.ImageList1);
    ListView1->setSmallIcons(main.ImageList1);
    ListView1->setMultiSelect(true);
    ListView1->ColumnHeaders().Add();
    connect(this, &Forms::Form::Resize, this, [this] {
        const QSize s = client()->size();
        const int title = 20;
        lblTitle->setGeometry(2, 0, qMax(0, s.width() - 4), title);
        ListView1->setGeometry(0, title, s.width(), qMax(0, s.height() - title));
        ListView1->ColumnHeaders().Item(1)->setWidth(Forms::Twips::fromPixelsX(qMax(0, s.width() - 24)));
        fNoResize = false;
    });
}

Form1::~Form1() = default;

void Form1::Navigate()
{
    ListView1->ListItems().Clear();
}

void Form1::SelectItem(const QString &text, const QString &iconKey)
{
    ListView1->setMultiSelect(false);
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
        Forms::ListItem *item = ListView1->ListItems().Item(i);
        if (item->Text() == text && item->SmallIcon() == iconKey) {
            item->setSelected(true);
            ListView1->setSelectedItem(item);
            item->EnsureVisible();
            break;
        }
    }
    ListView1->setMultiSelect(true);
}

void Form1::Toolbar1_ButtonClick(const QString &key)
{
    Q_UNUSED(key);
}

} // namespace Sorvik
