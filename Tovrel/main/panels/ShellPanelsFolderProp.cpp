/*
 * A modal dialog chooses the background picture, zoom, placement and colours for one folder's
 * panel. The first activation loads the starting values into the controls; after that, clicks
 * change ViewMethod and m_colour, a small list view previews them, and applyStep puts them on the
 * real panel. OK writes the look to the folder's settings and hands it back through the target's
 * pointers, Cancel returns to the starting values with the dialog still open, and closing goes
 * back to the stored look. The path in folderPath, f0, VMeth0, ViewMethod and the starting colours
 * need their values before run, because activation and the buttons read them.
 */
#include "Tovrel/main/panels/ShellPanelsFolderProp.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/CommonDialog.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Process/Process.h"
#include "Quenta/HelpPages.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1Background.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/FolderViewSettings.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>

namespace {
// Only a file counts: a folder or an empty path gives false.
bool exists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isFile();
}

QString errorText(const QString &routine, const Vb::VbError &e)
{
    return QStringLiteral("Ошибка в модуле frmFolderProp.") + routine + QStringLiteral(" \r\n") +
           QString::number(e.number()) + QStringLiteral("  ") + e.description();
}
} // namespace

// The target's panel, canvas, method and picture may each be null and are tested where they are
// used. What they point to has to outlive the dialog, which writes through them up to its closing.
frmFolderProp::frmFolderProp(const Target &target, QWidget *owner)
    : Forms::Form(QStringLiteral("frmFolderProp"), owner), m_t(target)
{
    setCaption(QStringLiteral("Настройка вида Папки"));
    setClientSize(6345, 7680);
    auto label = [this](const QString &name, const QString &text, double x, double y, double w, double h) {
        auto *l = new Forms::Label(this, name);
        l->setCaption(text);
        l->Move(x, y, w, h);
        return l;
    };
    auto button = [](QWidget *parent, const QString &name, int index, const QString &text, double x, double y,
                     double w, double h) {
        auto *b = new Forms::CommandButton(parent, name, index);
        b->setCaption(text);
        b->Move(x, y, w, h);
        return b;
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Папка:"), 60, 120, 735, 255);
    folderPath = new Forms::TextBox(this, QStringLiteral("folderPath"));
    folderPath->setLocked(true);
    folderPath->Move(840, 30, 5445, 555);
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("Рисунок:"), 60, 600, 735, 255);
    PicFileName = new Forms::TextBox(this, QStringLiteral("PicFileName"));
    PicFileName->setLocked(true);
    PicFileName->Move(840, 570, 5445, 525);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Текст:"), 60, 1200, 555, 285);
    cmdColor[1] = button(this, QStringLiteral("cmdColor"), 1, QStringLiteral("Текст"), 840, 1140, 1455, 405);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Фон:"), 60, 1620, 495, 285);
    cmdColor[2] = button(this, QStringLiteral("cmdColor"), 2, QStringLiteral("Фон"), 840, 1560, 1455, 375);
    ListView1 = new Forms::ListView(this, QStringLiteral("ListView1"));
    ListView1->Move(2850, 1140, 2895, 2205);
    cmdBrowse = button(this, QStringLiteral("cmdBrowse"), -1, QStringLiteral("     Папка с рисунками ..."), 60, 1950, 2235, 405);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Формат рисунка:"), 60, 2340, 2235, 255);
    FileExt = new Forms::TextBox(this, QStringLiteral("FileExt"));
    FileExt->setText(QStringLiteral("bmp,gif,jpg,jpeg"));
    FileExt->Move(60, 2580, 2235, 345);
    Check1 = new Forms::CheckBox(this, QStringLiteral("Check1"));
    Check1->setCaption(QStringLiteral("Нет рисунка"));
    Check1->Move(60, 2940, 2235, 315);
    Frame1 = new Forms::Frame(this, QStringLiteral("Frame1"));
    Frame1->setCaption(QStringLiteral("Масштабирование:"));
    // Wider than the column above, so that "Растянуть пропорционально" fits on one line.
    Frame1->Move(60, 3240, 2595, 1485);
    // The position in this array is the zoom number kept in ViewMethod: 0 original size, 1
    // stretched, 2 stretched in proportion. Reordering the texts would change the meaning of
    // stored settings.
    const char *zooms[] = {"Исходный размер", "Растянуть", "Растянуть пропорционально"};
    for (int z = 0; z < 3; ++z) {
        OptZoom[z] = new Forms::OptionButton(Frame1, QStringLiteral("OptZoom"), z);
        OptZoom[z]->setCaption(QString::fromUtf8(zooms[z]));
        OptZoom[z]->Move(60, 300 + z * 380, 2475, 315);
        connect(OptZoom[z], &Forms::OptionButton::Click, this, [this, z] {
            // ViewMethod has to change first, since previewStep reads the zoom from it.
            ViewMethod = FolderViewSettings::withZoom(ViewMethod, z);
            previewStep();
        });
    }
    Frame2 = new Forms::Frame(this, QStringLiteral("Frame2"));
    Frame2->setCaption(QStringLiteral("Способ отображения:"));
    Frame2->Move(60, 4740, 2595, 2445);
    const char *places[] = {"Левый верхний угол", "Правый верхний угол", "Левый нижний угол",
                            "Правый нижний угол", "В центре", "Замостить"};
    // row[p] is the line on which placement p is shown, while p itself stays the stored number.
    // Tile, p = 5, has row 0 and sits at 300; the upper left corner, p = 0, has row 2 and sits at
    // 300 + 2 * 350 = 1000.
    const int row[] = {2, 3, 4, 5, 1, 0};  // tile and centre first, then the corners
    for (int p = 0; p < 6; ++p) {
        OptMethod[p] = new Forms::OptionButton(Frame2, QStringLiteral("OptMethod"), p);
        OptMethod[p]->setCaption(QString::fromUtf8(places[p]));
        OptMethod[p]->Move(120, 300 + row[p] * 350, 2040, 315);
        connect(OptMethod[p], &Forms::OptionButton::Click, this, [this, p] {
            // The preview only needs its alignment changed here, so the picture is not loaded
            // again.
            ListView1->setPictureAlignment(p);
            ViewMethod = FolderViewSettings::withPlacement(ViewMethod, p);
        });
    }
    OptMethod[5]->setChecked(true);
    OptZoom[0]->setChecked(true);
    File1 = new Forms::ListBox(this, QStringLiteral("File1"));
    File1->Move(2700, 3390, 3570, 3795);
    OKButton = button(this, QStringLiteral("OKButton"), -1, QStringLiteral("OK"), 60, 7230, 975, 405);
    cmdView = button(this, QStringLiteral("cmdView"), -1, QStringLiteral("Применить"), 1140, 7230, 1155, 405);
    cmdHelp = button(this, QStringLiteral("cmdHelp"), -1, QStringLiteral("       Справка"), 2400, 7230, 1275, 405);
    CancelButton = button(this, QStringLiteral("CancelButton"), -1, QStringLiteral("     Отмена"), 3840, 7230, 1095, 405);
    Command1 = button(this, QStringLiteral("Command1"), -1, QStringLiteral("    Закрыть"), 5040, 7230, 1215, 405);
    // Makes Escape press this button, so the key closes the dialog with the stored look; it does
    // not run CancelButton.
    Command1->setCancel(true);
    CommonDialog1 = new Forms::CommonDialog(this, QStringLiteral("CommonDialog1"));
    setFixedDialog(true);

    // The four buttons' icons: with a visual style drawn on the buttons, without one their
    // picture boxes lie over the buttons' left ends and stand in for them.
    struct Icon { Forms::PictureBox *&box; const char *name; Forms::CommandButton *button; const char *theme; const char *letter; };
    // The box field is a reference to the member pointer, so the picture box made in the loop is
    // stored in picFolder, piccmdHellp, picCancel or picExit itself.
    const Icon icons[] = {{picFolder, "picFolder", cmdBrowse, "folder-open folder", "P"},
                          {piccmdHellp, "piccmdHellp", cmdHelp, "help-contents help-browser", "?"},
                          {picCancel, "picCancel", CancelButton, "edit-undo dialog-cancel", "X"},
                          {picExit, "picExit", Command1, "window-close application-exit", "X"}};
    for (const Icon &i : icons) {
        i.box = new Forms::PictureBox(this, QString::fromLatin1(i.name));
        i.box->setBorderStyle(0);
        i.box->setPicture(Forms::Picture(QPixmap::fromImage(
            IconExtract::themeIconOrLetter(QString::fromLatin1(i.theme), QString::fromLatin1(i.letter), 16))));
        // Centres the box on the button's height: for a button 405 high, (405 - 240) / 2 leaves
        // about 82 above it.
        i.box->Move(i.button->Left() + 60, i.button->Top() + (i.button->Height() - 240) / 2, 240, 240);
        i.box->raise();
        Forms::CommandButton *button = i.button;
        // A box on top of a button takes the mouse for itself, so press, release and click are
        // passed on and the button still looks and works as one. The button is the context object,
        // so the connections end with it.
        connect(i.box, &Forms::PictureBox::MouseDown, button, [button] { button->setDown(true); });
        connect(i.box, &Forms::PictureBox::MouseUp, button, [button] { button->setDown(false); });
        connect(i.box, &Forms::PictureBox::Click, button, [button] { button->click(); });
        if (MakeGlimra::themeActive()) {
            // The button takes its icon from the box, so the box is hidden only after this call.
            MakeGlimra::instance().MakeXPButtonEx(button, MakeGlimra::MiddleLeft, MakeGlimra::MiddleCenter, i.box);
            i.box->hide();
        }
    }

    // The preview has the panel's proportions.
    if (m_t.panel && m_t.panel->Height() > 0)
        ListView1->setWidth(ListView1->Height() * m_t.panel->Width() / m_t.panel->Height());
    // setColour styles a colour button and, for 2, the preview, so both have to exist by now.
    // These defaults also give m_colour its first values.
    setColour(1, DesktopIni::DefaultTextColor());
    setColour(2, DesktopIni::DefaultTextBackground());

    // Ticking empties only the preview and the shown name; the panel keeps its picture until the
    // choice is applied or stored. Unticking brings nothing back by itself.
    connect(Check1, &Forms::CheckBox::Click, this, [this] {
        if (Check1->Value() == Forms::CheckBox::vbChecked) {
            PicFileName->setText(QString());
            ListView1->setPicture(Forms::Picture());
        }
    });
    connect(File1, &Forms::ListBox::Click, this, &frmFolderProp::previewStep);
    // Lets eventFilter see the list's keys before the list does.
    File1->installEventFilter(this);
    connect(FileExt, &Forms::TextBox::KeyPress, this, [this](int &key) {
        if (key == 13)
            FileExt_Enter();
    });
    for (int b : {1, 2})
        connect(cmdColor[b], &Forms::CommandButton::Click, this, [this, b] { cmdColor_Click(b); });
    connect(cmdBrowse, &Forms::CommandButton::Click, this, &frmFolderProp::cmdBrowse_Click);
    connect(cmdView, &Forms::CommandButton::Click, this, [this] {
        try {
            applyStep();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(errorText(QStringLiteral("cmdView_Click"), e), Boxes::vbCritical);
        }
    });
    connect(OKButton, &Forms::CommandButton::Click, this, &frmFolderProp::OKButton_Click);
    connect(cmdHelp, &Forms::CommandButton::Click, this, &frmFolderProp::cmdHelp_Click);
    connect(CancelButton, &Forms::CommandButton::Click, this, &frmFolderProp::CancelButton_Click);
    connect(Command1, &Forms::CommandButton::Click, this, &frmFolderProp::Command1_Click);
    // Activation comes again whenever the window returns to the front, and a second run would
    // overwrite the user's choices. The flag is set before the step, so a message box shown by the
    // step cannot start it anew.
    connect(this, &Forms::Form::Activate, this, [this] {
        if (!m_activated) {
            m_activated = true;
            activationStep();
        }
    });
}

// Enter in the file list applies the selected picture at once. Returning true ends the key's
// handling here, so it does not go on to the list.
bool frmFolderProp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == File1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The tick has to go first, because applyStep would otherwise clear the panel's
            // picture and not set the selected one.
            setNoPicture(false);
            applyStep();
            return true;
        }
    }
    return Forms::Form::eventFilter(watched, event);
}

// Button 1 is the text colour and 2 the background, which the preview shows as well. The caption
// turns white on dark colours: navy (0, 0, 128) has lightness 64 and gets white, while white
// itself has 255 and gets black.
void frmFolderProp::setColour(int button, qint32 colour)
{
    m_colour[button] = colour;
    const QColor c = Forms::oleColor(quint32(colour));
    cmdColor[button]->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                        .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
    if (button == 2)
        ListView1->setBackColor(quint32(colour));
}

void frmFolderProp::setNoPicture(bool on)
{
    Check1->setValue(on ? Forms::CheckBox::vbChecked : Forms::CheckBox::vbUnchecked);
}

// Signals are blocked so that filling the list does not start a preview for each change.
// Afterwards no row is current, so selectedFile returns an empty string until a file is picked.
// m_pattern has to be set before the call.
void frmFolderProp::showFolder(const QString &folder)
{
    m_fileFolder = folder;
    File1->blockSignals(true);
    File1->clear();
    File1->addItems(FolderViewSettings::pictureFiles(folder, m_pattern));
    File1->setCurrentRow(-1);
    File1->blockSignals(false);
}

// The name has to match exactly, case included. Without a match the current row and the preview
// stay as they were.
void frmFolderProp::FindFile(const QString &name)
{
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text() == name) {
            File1->setCurrentRow(i);
            previewStep();
            return;
        }
}

// An empty result means that no file is chosen, which is how previewStep, applyStep and
// OKButton_Click read it. The folder comes from the last showFolder, so the list and m_fileFolder
// have to change together.
QString frmFolderProp::selectedFile() const
{
    if (File1->count() == 0 || File1->currentRow() < 0)
        return {};
    return cQuenta::instance().PathAndSlash(m_fileFolder) + File1->currentItem()->text();
}

void frmFolderProp::setPlacement(int p)
{
    if (m_t.panel)
        m_t.panel->setPictureAlignment(p);
}

// Each part runs under its own guard, so a bad stored value in one shows a box and the parts after
// it still run. The file list is filled even when the option buttons could not be set.
void frmFolderProp::activationStep()
{
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле frmFolderProp.Form_Activate ") + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description());
        }
    };
    step([this] { ListView1->setPictureAlignment(FolderViewSettings::placementOf(ViewMethod)); });
    step([this] {
        const int p = FolderViewSettings::placementOf(ViewMethod), z = FolderViewSettings::zoomOf(ViewMethod);
        // ViewMethod may hold numbers that no button has, and p and z index the arrays below. A
        // placement of 6, for example, raises error 340 here before any array is touched.
        if (p < 0 || p > 5 || z > 2)
            Vb::raise(340, QStringLiteral("Control array element does not exist"));
        OptMethod[p]->setValue(true);
        OptZoom[z]->setValue(true);
    });
    step([this] {
        PicFileName->setText(f0);
        if (exists(f0)) {
            FolderViewSettings::PictureFilter filter;
            // The filter takes in the current picture before the folder is listed, so that
            // FindFile can meet it in the list even if its extension is not among the usual ones.
            filter.admit(f0);
            FileExt->setText(filter.extensions);
            m_pattern = filter.pattern;
            // For C:\Pics\sea.jpg the last backslash is at 7, so left(7) gives C:\Pics as the
            // folder and mid(8) gives sea.jpg as the name to find.
            const int slash = f0.lastIndexOf(QLatin1Char('\\'));
            showFolder(f0.left(slash));
            FindFile(f0.mid(slash + 1));
        } else {
            showFolder(QuentaSettings::GetWinDir());
        }
    });
}

// Runs for a click in the file list, for a new zoom and after a search or folder choice. Any zoom
// but 0 goes through StretchPicture and needs the target's canvas; zoom 0 is scaled right here.
void frmFolderProp::previewStep()
{
    setNoPicture(false);
    try {
        const QString file = selectedFile();
        if (file.isEmpty()) {
            PicFileName->setText(QString());
            return;
        }
        PicFileName->setText(file);
        if (FolderViewSettings::zoomOf(ViewMethod) != 0) {
            if (m_t.canvas)
                StretchPicture(file, m_t.canvas, ListView1, ViewMethod);
            return;
        }
        // The picture at the scale of the preview to the panel.
        const Forms::Picture picture = Forms::LoadPicture(file);
        // A preview 2205 high for a panel of 8820 gives r = 0.25, so a picture of 800 by 600 is
        // shown at 200 by 150. The lower limit of 1 keeps tiny pictures visible: 3 pixels would
        // come to 0.75 and be cut to 0. Without a usable panel height r is 1, which also avoids a
        // division by zero.
        const double r = m_t.panel && m_t.panel->Height() > 0 ? ListView1->Height() / m_t.panel->Height() : 1.0;
        const QSize size = picture.size();
        const int w = std::max(1, int(size.width() * r)), h = std::max(1, int(size.height() * r));
        ListView1->setPicture(Forms::Picture(picture.pixmap().scaled(w, h)));
        setPlacement(FolderViewSettings::placementOf(ViewMethod));
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("frmFolderProp.File1_Click"), e.description());
    }
}

// An empty file name clears the panel's picture; a real one is drawn only when there is a canvas,
// and otherwise the panel stays as it is. The method is a parameter because Cancel and Close pass
// an earlier one and not ViewMethod.
void frmFolderProp::setPanelPicture(const QString &file, qint32 method)
{
    if (!m_t.panel)
        return;
    if (file.isEmpty())
        m_t.panel->setPicture(Forms::Picture());
    else if (m_t.canvas)
        StretchPicture(file, m_t.canvas, m_t.panel, method);
}

// Puts the current choices on the panel without storing them, so closing the dialog can still undo
// them. With neither a tick nor a selected file, the panel keeps its picture and only the colours
// and placement change.
void frmFolderProp::applyStep()
{
    if (m_t.panel)
        m_t.panel->setBackColor(quint32(m_colour[2]));
    ListView1->setBackColor(quint32(m_colour[2]));
    if (Check1->Value() == Forms::CheckBox::vbChecked) {
        setPanelPicture({}, ViewMethod);
        PicFileName->setText(QString());
    } else if (const QString file = selectedFile(); !file.isEmpty()) {
        setNoPicture(false);
        // Original size loads the file straight into the panel and needs no canvas, unlike the two
        // stretched kinds.
        const int z = FolderViewSettings::zoomOf(ViewMethod);
        if (z == 0 && m_t.panel)
            m_t.panel->setPicture(Forms::LoadPicture(file));
        else if (z == 1 || z == 2)
            setPanelPicture(file, z);
        PicFileName->setText(file);
    }
    setPlacement(FolderViewSettings::placementOf(ViewMethod));
    if (m_t.panel)
        m_t.panel->setForeColor(quint32(m_colour[1]));
}

// Stores the look first, then updates the panel and the caller's values. The two steps are guarded
// separately: an error in one is shown, the other still runs, and the dialog closes either way.
void frmFolderProp::OKButton_Click()
{
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(errorText(QStringLiteral("OKButton_Click"), e), Boxes::vbCritical);
        }
    };
    setMousePointer(11);
    const bool none = Check1->Value() == Forms::CheckBox::vbChecked;
    const QString selected = selectedFile();
    // Without a selected file the name already shown is kept, so changing only a colour does not
    // lose the folder's picture. After a click on the tick box that text is empty, and so is the
    // stored picture.
    const QString picture = !none && !selected.isEmpty() ? selected : PicFileName->text();
    step([&] { FolderViewSettings::write(folderPath->text(), {picture, m_colour[1], m_colour[2], ViewMethod}, m_t.panelNumber); });
    Stored = true;
    step([&] {
        if (!none && exists(picture)) {
            applyStep();
            if (m_t.method)
                *m_t.method = ViewMethod;
            if (!selected.isEmpty()) {
                if (m_t.picture)
                    *m_t.picture = selected;
            } else {
                if (m_t.picture)
                    m_t.picture->clear();
                if (m_t.panel) {
                    m_t.panel->setPicture(Forms::Picture());
                    m_t.panel->setForeColor(quint32(DesktopIni::DefaultTextColor()));
                    m_t.panel->setBackColor(quint32(DesktopIni::DefaultTextBackground()));
                }
            }
        } else {
            // Reached when no picture is wanted or its file is gone: the panel keeps just the
            // chosen colours, and the caller's picture name is emptied.
            if (m_t.panel) {
                m_t.panel->setPicture(Forms::Picture());
                m_t.panel->setForeColor(quint32(m_colour[1]));
                m_t.panel->setBackColor(quint32(m_colour[2]));
            }
            if (m_t.picture)
                m_t.picture->clear();
        }
    });
    setMousePointer(0);
    // Set before hiding, so that a close event from here on passes through and does not run
    // Command1_Click again.
    m_closing = true;
    Hide();
}

// Goes back to the values the dialog started with, on the panel, in the caller's variables and in
// the controls. It neither hides the dialog nor writes settings, so the user can go on choosing.
void frmFolderProp::CancelButton_Click()
{
    if (m_t.method)
        *m_t.method = VMeth0;
    if (m_t.picture)
        *m_t.picture = f0;
    if (!f0.isEmpty()) {
        setNoPicture(false);
        setPanelPicture(f0, VMeth0);
        PicFileName->setText(f0);
        FindFile(f0.mid(f0.lastIndexOf(QLatin1Char('\\')) + 1));
    } else {
        setNoPicture(true);
        setPanelPicture({}, VMeth0);
        PicFileName->setText(QString());
        File1->setCurrentRow(-1);
    }
    if (m_t.panel) {
        m_t.panel->setBackColor(quint32(BackGrndCol));
        m_t.panel->setForeColor(quint32(txtColor));
    }
    // Resets m_colour too, not only the buttons' look; otherwise a later OK would store the
    // colours just given up.
    setColour(2, BackGrndCol);
    setColour(1, txtColor);
    setPlacement(FolderViewSettings::placementOf(VMeth0));
    ListView1->setPictureAlignment(FolderViewSettings::placementOf(VMeth0));
}

// Reads the look from the folder's settings and puts it on the panel, so changes that were only
// applied are dropped while stored ones stay.
void frmFolderProp::Command1_Click()
{
    setMousePointer(11);
    try {
        const FolderViewSettings::Look stored = FolderViewSettings::read(folderPath->text());
        if (exists(stored.picture)) {
            setPanelPicture(stored.picture, stored.method);
        } else {
            // The stored picture is empty or its file is gone, so the panel is cleared and the
            // caller's name with it; colours and placement are still restored.
            setPanelPicture({}, stored.method);
            if (m_t.picture)
                m_t.picture->clear();
        }
        if (m_t.panel) {
            m_t.panel->setForeColor(quint32(stored.textColour));
            m_t.panel->setBackColor(quint32(stored.backColour));
        }
        setPlacement(FolderViewSettings::placementOf(stored.method));
        if (m_t.method)
            *m_t.method = stored.method;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(errorText(QStringLiteral("Command1_Click"), e), Boxes::vbCritical);
    }
    // Stands after the catch, so a failed read also gives the pointer back and lets the dialog
    // close.
    setMousePointer(0);
    m_closing = true;
    Hide();
}

void frmFolderProp::cmdBrowse_Click()
{
    QString title = QStringLiteral("Выберите папку с рисунками");
    const QString folder = BrowseForFolder(0, title, 0, m_fileFolder, 0, false);
    // The chooser was the active window: the dialog's activation runs again.
    activationStep();
    // Has to follow activationStep, which fills the list from f0 or the Windows folder and would
    // replace the folder just chosen. When the chooser was cancelled, that refilled list is what
    // remains.
    if (!folder.isEmpty())
        showFolder(folder);
    if (File1->count() > 0) {
        File1->setCurrentRow(0);
        previewStep();
    } else {
        // A folder without matching files leaves no row to preview, so the picture from before is
        // removed.
        ListView1->setPicture(Forms::Picture());
    }
}

void frmFolderProp::cmdHelp_Click()
{
    try {
        HelpPages::Show(QuentaSettings::appPath(), QStringLiteral("Tovrel"), QStringLiteral("Folder_view.htm"));
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(errorText(QStringLiteral("cmdHelp_click"), e), Boxes::vbCritical);
    }
}

// Starts the chooser at the current colour, and a cancelled one returns before anything changes.
// The new colour shows on the button and in the preview; the panel gets it when the choice is
// applied or stored.
void frmFolderProp::cmdColor_Click(int button)
{
    CommonDialog1->Color = quint32(m_colour[button]);
    CommonDialog1->ShowColor();
    if (CommonDialog1->Cancelled())
        return;
    setColour(button, qint32(CommonDialog1->Color));
    ListView1->setBackColor(quint32(m_colour[2]));
}

// Lists the same folder again under the typed extensions. showFolder drops the selection, so a
// file has to be picked anew.
void frmFolderProp::FileExt_Enter()
{
    FolderViewSettings::PictureFilter filter;
    filter.extensions = FileExt->text();
    filter.applyExtensions();
    m_pattern = filter.pattern;
    showFolder(m_fileFolder);
}

// Closing the window by other means is refused at first and handed to Command1_Click, so the panel
// gets its stored look back before the dialog hides.
void frmFolderProp::closeEvent(QCloseEvent *e)
{
    if (!m_closing) {
        e->ignore();
        Command1_Click();
        return;
    }
    Forms::Form::closeEvent(e);
}

// A modal Show returns once the form is hidden, and by then the buttons have already written the
// result through the target's pointers.
void frmFolderProp::run(QWidget *owner)
{
    Show(Forms::vbModal, owner);
}
