/*
 * Shows a modal question with an icon and up to two rows of buttons, and reports which button was
 * clicked. The constructor builds the widgets from the design setup, apply then overwrites them
 * with the caller's setup, and exec runs the window. Button numbers count from 1 outside, while
 * the arrays count from 0.
 */
#include "NewNameTable/frmDlgFO.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Window sizes are laid out in twips (15 to a pixel at 96 dpi).
int px(int twips)
{
    // Integer division drops the remainder: 530 twips give 35 pixels.
    return twips / 15;
}

} // namespace

frmDlgFO::frmDlgFO(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Товрель"));
    setModal(true);
    setFixedSize(px(6570), px(1785));
    lblFile1 = new QLabel(this);
    lblFile1->setObjectName(QStringLiteral("lblFile1"));
    lblFile1->setGeometry(px(660), px(60), px(5775), px(615));
    lblFile1->setWordWrap(true);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(px(60), px(120), px(530), px(530));
    const int lefts[4] = {60, 1740, 3360, 4980};
    const DlgFO::Setup design = DlgFO::Setup::design();
    for (int i = 0; i < DlgFO::kButtons; ++i) {
        auto *b = new QPushButton(design.captions.at(i), this);
        b->setObjectName(QStringLiteral("cmd%1").arg(i + 1));
        // Four buttons to a row: i = 5 takes lefts[1] and the lower top, so it lands at x 116, y
        // 88.
        b->setGeometry(px(lefts[i % 4]), px(i < 4 ? 780 : 1320), px(1515), px(375));
        b->setVisible(design.visible.at(i));
        // Enter presses the button that has the focus, as Space does.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i] { click(i + 1); });
        m_cmd[i] = b;
    }
}

void frmDlgFO::apply(const DlgFO::Setup &s)
{
    setWindowTitle(s.caption);
    lblFile1->setText(s.label);
    // Cleared first, so a setup with neither picture kind shows none.
    Picture1->setPixmap(QPixmap());
    if (s.picture == u"file") {
        // The file's own 32-pixel icon, as the common library extracts it.
        cQuenta::instance().Icon_Extract(s.picturePath, Picture1, IconSize::Icon32);
    } else if (s.picture == u"folder") {
        // The library's own closed-folder picture.
        Picture1->setPixmap(QPixmap::fromImage(IconExtract::resourceIcon(QStringLiteral("CLOSEFOLD_32"))));
    }
    for (int i = 0; i < DlgFO::kButtons; ++i) {
        // value() tolerates short lists: a missing caption is empty, a missing flag counts as
        // true.
        m_cmd[i]->setText(s.captions.value(i));
        m_cmd[i]->setToolTip(s.toolTips.value(i));
        m_cmd[i]->setVisible(s.visible.value(i, true));
        m_cmd[i]->setEnabled(s.enabled.value(i, true));
    }
    cmdDefault = s.cmdDefault;
    m_cancelButton = s.cancelButton;
    // heightTwips includes the window frame, but setFixedSize takes the inner size, so the frame
    // is subtracted.
    setFixedSize(px(6570), px(s.heightTwips - DlgFO::kFrameTwips));
}

void frmDlgFO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (cmdDefault >= 1 && cmdDefault <= DlgFO::kButtons && m_cmd[cmdDefault - 1]->isEnabled())
        m_cmd[cmdDefault - 1]->setFocus();
}

void frmDlgFO::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape counts as a click on the cancel button, so its number is reported; without an
        // enabled one, cmdNumber stays unchanged.
        if (m_cancelButton >= 1 && m_cancelButton <= DlgFO::kButtons && m_cmd[m_cancelButton - 1]->isEnabled())
            click(m_cancelButton);
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmDlgFO::click(int index)
{
    cmdNumber = index;
    hide();
    done(QDialog::Accepted);
}

void frmDlgFO::registerWindow()
{
    Boxes::registerDialog(DlgFO::kName, [](const QVariantMap &arguments) {
        frmDlgFO w(QApplication::activeWindow());
        w.apply(DlgFO::fromArguments(arguments));
        w.exec();
        // The answer is built after exec returns, while the window still exists on the stack.
        return DlgFO::answer(w.cmdNumber);
    });
}
