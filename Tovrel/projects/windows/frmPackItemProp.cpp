/*
 * Shows and edits the properties of one package step in a dialog whose data lives in a
 * StepProperties object, not in the controls. User input goes from the controls into that object,
 * and its changed signal brings refresh(), which copies the whole state back to the controls. The
 * flag m_showing separates the two directions, so that values written by refresh() are not taken
 * for user input. ask() is the modal entry point: it picks the step, shows the dialog and returns
 * when it is hidden.
 */
#include "Tovrel/projects/windows/frmPackItemProp.h"

#include "Platform/Core/VbError.h"
#include "Tovrel/projects/windows/frmPackage.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/HelpPages.h"
#include "Quenta/cQuenta.h"

#include <QFile>

namespace Pkg {

using namespace Forms;

// An owner that is not a frmPackage leaves m_window null; stepImage() then takes its pictures from
// frmPackage::stepPicture() instead of the window's image list.
frmPackItemProp::frmPackItemProp(PackageEditor *frmPar, QWidget *owner)
    : Form(QStringLiteral("frmPackItemProp"), owner), m_props(frmPar), m_window(qobject_cast<frmPackage *>(owner))
{
    setCaption(QStringLiteral("Свойства пункта Пакета"));
    setFixedDialog();
    setWidth(6690);
    setHeight(4710);
    auto label = [](QWidget *parent, const QString &name, const QString &caption, double l, double t, double w, double h,
                    int index = -1) {
        auto *x = new Label(parent, name, index);
        x->setCaption(caption);
        x->Move(l, t, w, h);
        return x;
    };
    auto box = [](QWidget *parent, const QString &name, double l, double t, double w, double h) {
        auto *x = new TextBox(parent, name);
        x->Move(l, t, w, h);
        return x;
    };
    lblName = label(this, "lblName", "Имя", 60, 120, 1695, 195);
    txtName = box(this, "txtName", 1800, 60, 4815, 285);
    lblApp = label(this, "lblApp", "Приложение", 60, 480, 1695, 195);
    txtApp = box(this, "txtApp", 1800, 420, 500, 285);
    lblArg = label(this, "lblArg", "Аргументы", 60, 840, 1695, 195);
    txtArg = box(this, "txtArg", 1800, 780, 500, 285);
    lblWork = label(this, "lblWork", "Рабочая папка", 60, 1200, 1695, 195);
    txtWork = box(this, "txtWork", 1800, 1140, 500, 285);
    // Indexes run from 1 to 3 for the application, argument and folder rows. The tops 420, 780 and
    // 1140 equal those of txtApp, txtArg and txtWork, so a change to the row spacing has to be
    // made in both places. The picture and label stay hidden until refresh() finds a row with a
    // visible target.
    for (int i = 1; i <= 3; ++i) {
        auto *p = new PictureBox(this, "Picture3", i);
        p->Move(2400, 420 + 360 * (i - 1), 265, 265);
        p->setAutoRedraw(true);
        p->setToolTipText("Для смены иконки нажмите правую кнопку мыши");
        p->hide();
        label(this, "Lbl", "Label1", 2760, 420 + 360 * (i - 1), 3435, 255, i)->hide();
    }
    // Index 0 belongs to the application row and 1 to the working folder row; the argument row has
    // no browse button. Index 2 is created further down, inside Frame1, for the icon file.
    for (int i : {0, 1}) {
        auto *b = new CommandButton(this, "cmdBrowse", i);
        b->setCaption("...");
        b->Move(6240, i == 0 ? 390 : 1110, 315, 315);
    }
    Frame1 = new Frame(this, "Frame1");
    Frame1->setCaption("Иконка");
    // Children of the frame are placed relative to it. Its left edge is 0, so their x values line
    // up with the columns outside: 1800 for the boxes and 6240 for the browse buttons.
    Frame1->Move(0, 1560, 6615, 975);
    Picture1 = new PictureBox(Frame1, "Picture1");
    Picture1->Move(120, 300, 530, 530);
    lblIconFile = label(Frame1, "lblIconFile", "Файл с иконкой", 720, 420, 915, 435);
    lblIconFile->setAlignment(1);
    lblIconFile->setWordWrap(true);
    txtIconFile = box(Frame1, "txtIconFile", 1800, 480, 3675, 285);
    lblIconNumber = label(Frame1, "lblIconNumber", "№", 5520, 540, 195, 195);
    txtIconNumber = box(Frame1, "txtIconNumber", 5700, 480, 330, 285);
    txtIconNumber->setAlignment(Qt::AlignCenter);
    UpDown1 = new UpDown(Frame1, "UpDown1");
    UpDown1->Move(5700, 240, 360, 225);
    // UpDown1 has no connection of its own to the state; a number it changes gets there through
    // the Change signal of this buddy box.
    UpDown1->setBuddyControl(txtIconNumber);
    auto *browse2 = new CommandButton(Frame1, "cmdBrowse", 2);
    browse2->setCaption("...");
    browse2->Move(6240, 450, 315, 315);
    cmbButtonDefault = new ComboBox(Frame1, "cmbButtonDefault");
    cmbButtonDefault->Move(1800, 180, 1155, 315);
    lblButtons = label(Frame1, "lblButtons", "Видны кнопки:", 3000, 240, 1215, 195);
    cmbButtonsView = new ComboBox(Frame1, "cmbButtonsView");
    cmbButtonsView->Move(3000, 360, 2535, 315);
    lblWindow = label(this, "lblWindow", "Окно", 60, 2700, 1695, 195);
    cmbWindow = new ComboBox(this, "cmbWindow");
    cmbWindow->Move(1800, 2640, 3735, 315);
    Picture2 = new PictureBox(this, "Picture2");
    Picture2->Move(5580, 2640, 530, 530);
    cmdHelp = new CommandButton(this, "cmdHelp");
    cmdHelp->setCaption("?");
    cmdHelp->setToolTipText("Помощь");
    cmdHelp->Move(6120, 2640, 495, 495);
    lblComments = label(this, "lblComments", "Комментарии", 60, 3360, 1695, 615);
    txtComments = new MultiLineText(this, "txtComments");
    txtComments->Move(1800, 3360, 4815, 735);
    txtComments->useToolTipColours();
    lblItemNumber = label(this, "lblItemNumber", "№ пункта:", 60, 4020, 1275, 195);
    txtItemNumber = box(this, "txtItemNumber", 420, 4260, 435, 375);
    // The step number is display only: it is locked, and its Change signal is not connected below.
    // Moving to another step goes through cmdPrev and cmdNext.
    txtItemNumber->setLocked(true);
    txtItemNumber->setAlignment(Qt::AlignCenter);
    auto button = [this](const QString &name, const QString &caption, double l, double t, double w) {
        auto *b = new CommandButton(this, name);
        b->setCaption(caption);
        b->Move(l, t, w, 375);
        return b;
    };
    cmdPrev = button("cmdPrev", "◀", 30, 4260, 375);
    cmdPrev->setToolTipText("Предыдущий пункт");
    cmdNext = button("cmdNext", "▶", 900, 4260, 375);
    cmdNext->setToolTipText("Следующий пункт");
    cmdOK = button("cmdOK", "Применить", 1800, 4260, 1215);
    cmdCancel = button("cmdCancel", "Отмена", 3180, 4260, 1275);
    cmdClose = button("cmdClose", "Закрыть", 5400, 4260, 1215);
    // Escape acts as this button, so it ends in cmdClose_Click and not in cmdCancel_Click.
    cmdClose->setCancel(true);

    // Controls forward to the state; the state's changes come back through show().
    const std::pair<TextBox *, StepProperties::Box> boxes[] = {
        {txtName, StepProperties::Name},         {txtApp, StepProperties::App},
        {txtArg, StepProperties::Arg},           {txtWork, StepProperties::Work},
        {txtIconFile, StepProperties::IconFile}, {txtIconNumber, StepProperties::IconNumber}};
    // The init-captures copy the control pointer and the box id into each lambda, which outlives
    // both the loop and the local array.
    for (const auto &[control, which] : boxes)
        connect(control, &TextBox::Change, this, [this, control = control, which = which] {
            if (!m_showing)
                m_props.setText(which, control->Text());
        });
    // The text is passed with CR LF line ends, the same form refresh() compares against.
    connect(txtComments, &MultiLineText::Change, this, [this] {
        if (!m_showing)
            m_props.setText(StepProperties::CommentsBox, txtComments->TextCrLf());
    });
    connect(cmbButtonsView, &ComboBox::Click, this, [this] {
        if (!m_showing)
            m_props.setCmbButtonsView(cmbButtonsView->ListIndex());
    });
    connect(cmbButtonDefault, &ComboBox::Click, this, [this] {
        if (!m_showing)
            m_props.setCmbButtonDefault(cmbButtonDefault->ListIndex());
    });
    connect(cmbWindow, &ComboBox::Click, this, [this] {
        if (!m_showing)
            m_props.setCmbWindow(cmbWindow->ListIndex());
    });
    connect(cmdOK, &CommandButton::Click, &m_props, &StepProperties::cmdOK_Click);
    connect(cmdCancel, &CommandButton::Click, &m_props, &StepProperties::cmdCancel_Click);
    connect(cmdPrev, &CommandButton::Click, &m_props, &StepProperties::cmdPrev_Click);
    connect(cmdNext, &CommandButton::Click, &m_props, &StepProperties::cmdNext_Click);
    connect(cmdClose, &CommandButton::Click, &m_props, &StepProperties::cmdClose_Click);
    for (int i = 0; i < 3; ++i)
        connect(cmdBrowse(i), &CommandButton::Click, this, [this, i] { m_props.cmdBrowse_Click(i); });
    connect(cmdHelp, &CommandButton::Click, this, [] {
        HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Package.htm#ItemProp"));
    });
    // Connected before Load can fire, so that a change signalled by Init already reaches the
    // controls.
    connect(&m_props, &StepProperties::changed, this, &frmPackItemProp::refresh);
    // Hiding ends the modal Show() in ask(); the dialog object itself stays alive until ask()
    // returns.
    connect(&m_props, &StepProperties::closeRequested, this, [this] { Hide(); });
    connect(this, &Form::Load, &m_props, &StepProperties::Init);
    // Runs after Init, since Qt calls the slots of one signal in the order they were connected.
    connect(this, &Form::Load, this, [this] {
        if (!MakeGlimra::themeActive())
            return;
        // Theming is decoration only: an error skips the remaining styling calls and the dialog
        // opens all the same.
        try {
            MakeGlimra &g = MakeGlimra::instance();
            for (CommandButton *b : {cmdHelp, cmdNext, cmdPrev, cmdBrowse(2)})
                g.MakeXPButton(b);
            g.MakeXPUpDown(UpDown1);
            g.MakeTransparentPicture(Picture2);
        } catch (const Vb::VbError &) {
        }
    });
}

// Copies the complete state into the controls, whichever part of it changed. A call that arrives
// while one is running is dropped, not queued. Any exit added between setting and clearing
// m_showing has to clear it too, otherwise user edits would no longer reach the state.
void frmPackItemProp::refresh()
{
    if (m_showing)
        return;
    m_showing = true;
    const StepProperties &p = m_props;
    // Equal text is not written again, which leaves the box the user is typing in undisturbed when
    // their own keystroke comes back as a change.
    auto setText = [](TextBox *box, const QString &text) {
        if (box->Text() != text)
            box->setText(text);
    };
    setText(txtName, p.text(StepProperties::Name));
    setText(txtApp, p.text(StepProperties::App));
    setText(txtArg, p.text(StepProperties::Arg));
    setText(txtWork, p.text(StepProperties::Work));
    setText(txtIconFile, p.text(StepProperties::IconFile));
    setText(txtIconNumber, p.text(StepProperties::IconNumber));
    if (txtComments->TextCrLf() != p.text(StepProperties::CommentsBox))
        txtComments->setTextCrLf(p.text(StepProperties::CommentsBox));
    setText(txtItemNumber, p.text(StepProperties::ItemNumber));
    Label *labels[3] = {lblApp, lblArg, lblWork};
    TextBox *rowBoxes[3] = {txtApp, txtArg, txtWork};
    // r counts from 0 for the state rows and the two local arrays, while Lbl and Picture3 count
    // from 1. For r = 1 that means txtArg together with Lbl(2) and Picture3(2), all at top 780.
    for (int r = 0; r < 3; ++r) {
        const StepProperties::Row &row = p.rows[size_t(r)];
        labels[r]->setCaption(row.label);
        labels[r]->setVisible(row.labelVisible);
        labels[r]->setEnabled(row.enabled);
        QFont f = labels[r]->font();
        f.setBold(row.bold);
        labels[r]->setFont(f);
        rowBoxes[r]->setVisible(row.boxVisible);
        rowBoxes[r]->setEnabled(row.enabled);
        // A wide box ends at 1800 + 4395 = 6195, just before the browse button at 6240. A narrow
        // one ends at 2300 and leaves room for the target's picture at 2400 and its name at 2760.
        rowBoxes[r]->setWidth(row.wide ? 4395 : 500);
        rowBoxes[r]->setAlignment(row.wide ? Qt::AlignLeft : Qt::AlignCenter);
        Lbl(r + 1)->setCaption(row.targetName);
        Lbl(r + 1)->setVisible(row.targetVisible);
        Picture3(r + 1)->setVisible(row.targetVisible);
        // Stays empty unless a visible target has a known picture, so the assignment after the
        // block also clears what an earlier step left there.
        Forms::Picture target;
        if (row.targetVisible && !row.targetKind.isEmpty()) {
            const Forms::Picture image = stepImage(row.targetKind);
            if (!image.isNull())
                target = Forms::Picture(image.pixmap().scaled(Picture3(r + 1)->size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation));
        }
        Picture3(r + 1)->setPicture(target);
    }
    // The list is rebuilt only when its items differ, but the index is set in either case, because
    // the selection can change while the items stay the same.
    auto fill = [](ComboBox *combo, const QStringList &items, int index) {
        QStringList now;
        for (int i = 0; i < combo->ListCount(); ++i)
            now << combo->List(i);
        if (now != items) {
            combo->Clear();
            for (const QString &s : items)
                combo->AddItem(s);
        }
        combo->setCurrentIndex(index);
    };
    fill(cmbWindow, p.cmbWindowItems, p.cmbWindow);
    fill(cmbButtonsView, p.cmbButtonsViewItems, p.cmbButtonsView);
    fill(cmbButtonDefault, p.cmbButtonDefaultItems, p.cmbButtonDefault);
    lblComments->setCaption(p.lblComments);
    lblIconFile->setCaption(p.lblIconFile);
    Frame1->setCaption(p.frameCaption);
    lblWindow->setCaption(p.lblWindow);
    // A question's two combos stand on the icon file's line, under the label of the button set.
    if (p.buttonsVisible)
        for (ComboBox *combo : {cmbButtonDefault, cmbButtonsView})
            combo->setTop(txtIconFile->Top());
    // When these are hidden, the combos may keep their moved position, as nothing else is placed
    // by it.
    lblButtons->setVisible(p.buttonsVisible);
    cmbButtonDefault->setVisible(p.buttonsVisible);
    cmbButtonsView->setVisible(p.buttonsVisible);
    // txtIconFile covers 1800 to 5475 on the line the two combos are moved to. The state's
    // iconFileVisible and buttonsVisible are applied independently, so both being true would draw
    // the controls over each other.
    for (QWidget *w : std::initializer_list<QWidget *>{txtIconFile, lblIconNumber, txtIconNumber, UpDown1, cmdBrowse(2)})
        w->setVisible(p.iconFileVisible);
    lblWindow->setVisible(p.windowVisible);
    cmbWindow->setVisible(p.windowVisible);
    cmdBrowse(0)->setVisible(p.browseVisible);
    cmdBrowse(1)->setVisible(p.browseVisible);
    // An image held by the state wins over a key; with neither, the picture of the previous step
    // is cleared.
    if (!p.picture1.isNull())
        Picture1->setPicture(Forms::Picture(QPixmap::fromImage(p.picture1)));
    else if (!p.picture1Key.isEmpty())
        Picture1->setPicture(stepImage(p.picture1Key));
    else
        Picture1->setPicture(Forms::Picture());
    Picture2->setPicture(p.picture2Key.isEmpty() ? Forms::Picture() : stepImage(p.picture2Key));
    // Repeated after each assignment, since the picture treated earlier has just been replaced.
    if (!p.picture2Key.isEmpty() && MakeGlimra::themeActive())
        MakeGlimra::instance().MakeTransparentPicture(Picture2);
    // A negative maximum becomes 0, so -1 gives the same limit as 0.
    UpDown1->setMax(std::max(0, p.upDownMax));
    m_showing = false;
}

// An empty or unknown key is no error when the window is there: the caller gets an empty picture.
Forms::Picture frmPackItemProp::stepImage(const QString &key) const
{
    if (!m_window)
        return key.isEmpty() ? Forms::Picture() : Forms::Picture(frmPackage::stepPicture(key));
    // A key the window's list does not hold leaves the picture empty.
    if (m_window->ImageList1->Exists(key))
        return m_window->ImageList1->Item(key)->Picture();
    return {};
}

// Expects the package window under "window", passed as a QObject pointer, and returns at once
// without a dialog if it is absent or of another class. The returned map is empty in every case,
// so callers learn nothing from it about what the user did.
QVariantMap frmPackItemProp::ask(const QVariantMap &arguments)
{
    auto *window = qobject_cast<frmPackage *>(arguments.value(QStringLiteral("window")).value<QObject *>());
    if (!window)
        return {};
    frmPackItemProp dialog(&window->editor(), window);
    // Steps count from 1. A missing or non-numeric "step" converts to 0 and so opens step 1, and
    // so does a negative one. Number and IsNew are set before Show() so that they are in place
    // when the dialog comes up.
    dialog.props().CurrentItemNumber = std::max(1, arguments.value(QStringLiteral("step")).toInt());
    dialog.props().IsNew = arguments.value(QStringLiteral("IsNew")).toBool();
    dialog.Show(Forms::vbModal, window);
    dialog.props().IsNew = false;
    return {};
}

} // namespace Pkg
