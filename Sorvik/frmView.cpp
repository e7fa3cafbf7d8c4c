#include "Sorvik/frmView.h"

#include "Platform/Forms/SSTab.h"

namespace Sorvik {

frmView::frmView(QWidget *parent) : Forms::Form(QStringLiteral("frmView"), parent)
{
    setWindowFlags(Qt::Widget);
    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabPosition(QTabWidget::South);
    SSTab1->setTabs(5);
    const char *const captions[] = {"Текст", "HTML", "Files", "Проекты", "Пачки"};
    for (int i = 0; i < 5; ++i)
        SSTab1->setTabCaption(i, QString::fromUtf8(captions[i]));
    connect(this, &Forms::Form::Resize, this, [this] { SSTab1->setGeometry(client()->rect()); });
}

frmView::~frmView() = default;

} // namespace Sorvik
