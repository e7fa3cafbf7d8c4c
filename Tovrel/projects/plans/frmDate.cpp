/*
 * Builds the date and time dialog and offers it to the box layer under a name. pick() sends the
 * initial values through Boxes::Dialog, and the handler from registerWindow() creates the window,
 * fills it, shows it modally and returns the answer as a map. The buttons set OK and Cancel and
 * hide the window, so its controls can still be read afterwards. myDay remembers the chosen day
 * while the calendar moves between months and years. registerWindow() has to run before pick() can
 * reach this window.
 */
#include "Tovrel/projects/plans/frmDate.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

#include "Platform/Forms/Picture.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

using namespace Forms;

frmDate::frmDate(QWidget *owner) : Form(QStringLiteral("frmDate"), owner)
{
    setCaption(QStringLiteral("Ввод Даты для Задачи Плана"));
    // These hints leave a title bar without a close button, so the user leaves by one of the two
    // buttons or their keys.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWidth(6345);
    setHeight(3045);
    Calendar1 = new Calendar(this, QStringLiteral("Calendar1"));
    Calendar1->Move(0, 0, 4155, 2715);
    Label1 = new Label(this, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Время:"));
    Label1->Move(4320, 120, 1695, 195);
    const QStringList tips{QStringLiteral("Часы"), QStringLiteral("Минуты"), QStringLiteral("Секунды")};
    TextBox **boxes[3] = {&txtHour, &txtMin, &txtSec};
    UpDown **ups[3] = {&UpDownHour, &UpDownMin, &UpDownSec};
    const char *names[3] = {"Hour", "Min", "Sec"};
    // One pass per time field: the boxes stand at 4320, 4980 and 5640 twips, and each up-down
    // starts at its box's right edge, 4320 + 375 = 4695 for the hours.
    for (int i = 0; i < 3; ++i) {
        auto *t = new TextBox(this, QStringLiteral("txt") + QLatin1String(names[i]));
        t->Move(4320 + i * 660, 360, 375, 315);
        t->setToolTipText(tips[i]);
        t->setAlignment(Qt::AlignCenter);
        t->setFrame(false);
        t->setStyleSheet(QStringLiteral("background-color: #C0FFC0"));
        auto *u = new UpDown(this, QStringLiteral("UpDown") + QLatin1String(names[i]));
        u->Move(4695 + i * 660, 360, 240, 315);
        u->setMin(0);
        u->setMax(i == 0 ? 23 : 59);
        // The up-down keeps its box in step with its value, so the initial times are set through
        // the up-downs alone.
        u->setBuddyControl(t);
        u->setSyncBuddy(true);
        *boxes[i] = t;
        *ups[i] = u;
    }
    // Picture buttons: the caption is the tool tip alone.
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setPicture(Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QStringLiteral("dialog-ok emblem-ok object-select"), QStringLiteral("✓"), 24))));
    cmdOK->setToolTipText(QStringLiteral("OK"));
    cmdOK->setIconSize(QSize(22, 22));
    cmdOK->Move(4320, 2160, 855, 435);
    cmdOK->setDefaultButton(true);
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setPicture(
        Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QStringLiteral("dialog-cancel process-stop"), QStringLiteral("X"), 24))));
    cmdCancel->setToolTipText(QStringLiteral("Отмена"));
    cmdCancel->setIconSize(QSize(22, 22));
    cmdCancel->Move(5280, 2160, 855, 435);
    cmdCancel->setCancel(true);
    // The picture behind the controls: a light wash from the window's colour, the calendar's
    // side a little deeper.
    {
        const QSize size(Twips::toPixelsX(6345), Twips::toPixelsY(3045));
        QPixmap back(size);
        QPainter p(&back);
        QLinearGradient wash(0, 0, size.width(), size.height());
        // Taken before the palette changes. A colour of value 212 runs from 212 / 1.06 = 200 to
        // about 212 * 1.04 = 220.
        const QColor base = palette().color(QPalette::Window);
        wash.setColorAt(0, base.darker(106));
        wash.setColorAt(1, base.lighter(104));
        p.fillRect(back.rect(), wash);
        // Painting must end before the pixmap is copied into a brush.
        p.end();
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(back));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    connect(this, &Form::Load, this, [this] {
        QFont days(QStringLiteral("Arial Cyr"), 12);
        days.setItalic(true);
        Calendar1->setDayFont(days);
        Calendar1->setDayNameFont(QFont(QStringLiteral("Times New Roman Cyr"), 9));
        Calendar1->setTitleFont(QFont(QStringLiteral("Arial Cyr"), 9));
        Calendar1->DayLength = 1;
        Calendar1->FirstDay = 1;
        Calendar1->MonthLength = 0;
        // Only the theme's buttons and up-downs follow this return; settings needed without the
        // theme go above it.
        if (!MakeGlimra::themeActive())
            return;
        MakeGlimra &g = MakeGlimra::instance();
        g.MakeXPButton(cmdOK);
        g.MakeXPButton(cmdCancel);
        for (UpDown *u : {UpDownHour, UpDownMin, UpDownSec})
            g.MakeXPUpDown(u);
    });

    // The day set before showing counts as chosen even when the user never clicks a day.
    connect(this, &Form::Activate, this, [this] { myDay = Calendar1->Day(); });
    connect(Calendar1, &Calendar::Click, this, [this] { myDay = Calendar1->Day(); });
    connect(Calendar1, &Calendar::NewMonth, this, &frmDate::CorrectDay);
    connect(Calendar1, &Calendar::NewYear, this, &frmDate::CorrectDay);
    connect(cmdOK, &CommandButton::Click, this, &frmDate::cmdOK_Click);
    connect(cmdCancel, &CommandButton::Click, this, &frmDate::cmdCancel_Click);
}

// Sets a neighbouring day and then the remembered one again, so the calendar is given a real
// change: 15 goes over 14, and 1 goes over 2. Where setDay raises an error for 31 and leaves the
// day alone, the 30 set just before remains and becomes the new myDay.
void frmDate::CorrectDay()
{
    // The copy keeps the wanted day should a handler change myDay during the first setDay.
    const int d = myDay;
    if (!isVisible())
        return;  // the focus cannot move yet: the caller is still setting the date
    cmdOK->setFocus();
    try {
        Calendar1->setDay(d > 1 ? myDay - 1 : myDay + 1);
    } catch (const Vb::VbError &) {
    }
    try {
        Calendar1->setDay(d);
    } catch (const Vb::VbError &) {
    }
    myDay = Calendar1->Day();
}

void frmDate::cmdOK_Click()
{
    // Day 0 means no day is chosen; one try to restore it is made before the user is asked.
    if (Calendar1->Day() == 0) {
        CorrectDay();
        if (Calendar1->Day() == 0) {
            Boxes::MsgBox(QStringLiteral("Выберите день"), Boxes::vbExclamation);
            return;
        }
    }
    Cancel = false;
    OK = true;
    Hide();
}

void frmDate::cmdCancel_Click()
{
    OK = false;
    Cancel = true;
    Hide();
}

// p is left as it was unless the answer holds a true OK. The time comes back as the text of its
// fields, for the caller to read.
bool frmDate::pick(DatePick &p)
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmDate"),
                                             {{QStringLiteral("caption"), p.caption},
                                              {QStringLiteral("day"), p.day},
                                              {QStringLiteral("month"), p.month},
                                              {QStringLiteral("year"), p.year},
                                              {QStringLiteral("hour"), p.hour},
                                              {QStringLiteral("minute"), p.minute},
                                              {QStringLiteral("second"), p.second}});
    if (!answer.value(QStringLiteral("OK")).toBool())
        return false;
    p.year = answer.value(QStringLiteral("year")).toInt();
    p.month = answer.value(QStringLiteral("month")).toInt();
    p.day = answer.value(QStringLiteral("day")).toInt();
    p.hourText = answer.value(QStringLiteral("hourText")).toString();
    p.minuteText = answer.value(QStringLiteral("minuteText")).toString();
    p.secondText = answer.value(QStringLiteral("secondText")).toString();
    return true;
}

void frmDate::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmDate"), [](const QVariantMap &a) {
        QWidget *owner = QApplication::activeWindow();
        frmDate dlg(owner);
        dlg.setCaption(a.value(QStringLiteral("caption")).toString());
        // Year and month go first, so the day meets the month it belongs to; an error skips the
        // remaining steps and the dialog still opens.
        try {
            dlg.Calendar1->setYear(a.value(QStringLiteral("year")).toInt());
            dlg.Calendar1->setMonth(a.value(QStringLiteral("month")).toInt());
            dlg.Calendar1->setDay(a.value(QStringLiteral("day")).toInt());
        } catch (const Vb::VbError &) {
        }
        dlg.UpDownHour->setValue(a.value(QStringLiteral("hour")).toInt());
        dlg.UpDownMin->setValue(a.value(QStringLiteral("minute")).toInt());
        dlg.UpDownSec->setValue(a.value(QStringLiteral("second")).toInt());
        dlg.myDay = dlg.Calendar1->Day();
        // Runs until a button hides the window; dlg lives until the answer map is built.
        dlg.Show(vbModal, owner);
        if (!dlg.OK)
            return QVariantMap{{QStringLiteral("OK"), false}};
        return QVariantMap{{QStringLiteral("OK"), true},
                           {QStringLiteral("year"), dlg.Calendar1->Year()},
                           {QStringLiteral("month"), dlg.Calendar1->Month()},
                           {QStringLiteral("day"), dlg.Calendar1->Day()},
                           {QStringLiteral("hourText"), dlg.txtHour->text()},
                           {QStringLiteral("minuteText"), dlg.txtMin->text()},
                           {QStringLiteral("secondText"), dlg.txtSec->text()}};
    });
}
