/*
 * Lays out a small panel with a notice and two buttons and reports which of them ended it. Both
 * buttons, and Esc by way of the second one, lead to answer, which stores the result in OK, hides
 * the panel and emits answered. F11 is passed to the callback given to the constructor.
 */
#include "Email/frmSortOk.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace Email {

namespace {

// 15 twips make one pixel, as at 96 dpi: the panel's 2760 by 2205 become 184 by 147 pixels.
constexpr int twips(int t) { return t / 15; }

} // namespace

frmSortOk::frmSortOk(QWidget *parent, std::function<void()> maximise)
    : QWidget(parent), m_maximise(std::move(maximise))
{
    setObjectName(QStringLiteral("frmSortOk"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(twips(2760), twips(2205));
    // The top panel in the tooltip colours, with the notice and the picture.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    // The colours go into a copy of the panel's own palette, so the buttons, which are not its
    // children, keep the normal ones.
    QPalette tip = Picture2->palette();
    tip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    Picture2->setPalette(tip);
    Label1 = new QLabel(QStringLiteral("Ознакомьтесь с результатами Сортировки"), Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Picture1 = new QLabel(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Picture1->setFixedSize(32, 32);
    cmdOK = new QPushButton(QStringLiteral("Принять"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // 25 pixels is the least height; a style or font that needs more gets it, and resizeEvent
    // works from the real height.
    for (QPushButton *b : {cmdOK, cmdCancel})
        b->setFixedHeight(std::max(twips(375), b->sizeHint().height()));
    connect(cmdOK, &QPushButton::clicked, this, [this] { answer(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { answer(false); });
}

void frmSortOk::answer(bool ok)
{
    // OK is set and the panel hidden before the signal, so a receiver already finds the final
    // state.
    OK = ok;
    hide();
    emit answered();
}

void frmSortOk::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The buttons share the bottom row; the panel takes the rest, its picture centred below
    // the notice.
    const int left = twips(60);
    const int buttonHeight = cmdOK->height();
    const int top = height() - buttonHeight - twips(30);
    // At 184 pixels wide this gives (184 - 8) / 2 - 4 = 84: the first button spans 4 to 88, the
    // second 96 to 180. The lower bound keeps a very narrow panel from getting a negative width.
    const int buttonWidth = std::max(0, int((width() - 2 * left) * 0.5) - twips(60));
    cmdOK->setGeometry(left, top, buttonWidth, buttonHeight);
    cmdCancel->setGeometry(left + buttonWidth + twips(120), top, buttonWidth, buttonHeight);
    Picture2->setGeometry(0, 0, width(), std::max(0, height() - buttonHeight - twips(90)));
    const int labelHeight = Label1->heightForWidth(Picture2->width() - 8);
    Label1->setGeometry(4, 4, Picture2->width() - 8, std::max(labelHeight, Label1->fontMetrics().height()));
    Picture1->move(Picture2->width() / 2 - Picture1->width() / 2, Label1->geometry().bottom() + 8);
}

void frmSortOk::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Going through click makes Esc take the same path as the button.
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmSortOk::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        // An empty std::function would throw when called, so a panel without a callback just
        // swallows F11.
        if (m_maximise)
            m_maximise();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace Email
