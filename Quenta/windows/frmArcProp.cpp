/*
 * Edits the settings of four archivers, one tab each, on a working copy in m_state. A change in a
 * text box copies that tab into the state, while the buttons change the state directly; both then
 * call refresh, which writes the state back to all tabs along with icons and notes. m_sync keeps
 * refresh from answering its own changes. run fills the state, shows the window modally and
 * applies the state only after OK.
 */
#include "Quenta/windows/frmArcProp.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Dialogs/ProgramFilter.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/PlacedControl.h"

#include <QImage>
#include <QPixmap>

namespace Quenta {

const QString frmArcProp::kName = QStringLiteral("frmArcProp");

namespace {

// Points at a window on run's stack, so it is valid only while run is showing it and null
// otherwise.
frmArcProp *g_current = nullptr;

using QuentaControls::make;

} // namespace

frmArcProp::frmArcProp(QWidget *owner) : Forms::Form(QStringLiteral("frmArcProp"), owner)
{
    setCaption(QStringLiteral("Свойства Архиваторов"));
    setKeyPreview(true);
    // A fixed dialog border with no close, maximise or minimise box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWidth(7605);
    setHeight(5610);
    const char *labels[] = {"Архиватор:", "Ключи архивации:", "Ключ SFX", "Ключ удаления из Архива:",
                            "Разделитель списка:", "Распаковщик:", "Ключи распаковки:", "Разделитель списка:"};
    // One column of labels serves all four tabs. It uses the same step of 450 as the boxes on the
    // pages: labels at 480, 930 up to 3630, boxes at 60, 510 up to 3210. A row moved in one has to
    // move in the other.
    for (int r = 0; r < 8; ++r)
        make<Forms::Label>(client(), QStringLiteral("Label"), r, 60, 480 + 450 * r, 2200, 285)
            ->setCaption(QString::fromUtf8(labels[r]));
    m_tab = make<Forms::SSTab>(client(), QStringLiteral("SSTab1"), -1, 2300, 60, 5150, 4400);
    m_tab->setTabs(4);
    const char *captions[] = {" Zip", " Rar", " Arj", " Cab"};
    // The index i is at once the tab number, the control index and the place in m_tabs and
    // m_state.Tabs, so the order of the captions has to agree with the order of the state's tabs.
    for (int i = 0; i < 4; ++i) {
        m_tab->setTabCaption(i, QString::fromUtf8(captions[i]));
        m_tab->setTabIcon(i, QPixmap::fromImage(IconExtract::themeIconOrLetter(
                                 QStringLiteral("package-x-generic application-x-archive"),
                                 QString::fromUtf8(captions[i]).trimmed(), 16)));
        QWidget *p = m_tab->page(i);
        TabControls &t = m_tabs[size_t(i)];
        // Captures by reference, which is enough because it is called only within this pass of the
        // loop. The signal handlers below live on after it and so take i by value.
        auto box = [&](const char *name, double top, double left = 60, double width = 3800) {
            return make<Forms::TextBox>(p, QString::fromUtf8(name), i, left, top, width, 285);
        };
        t.txtPackPath = box("txtPackPath", 60);
        t.txtKeyPack = box("txtKeyPack", 510);
        t.txtSFXKey = box("txtSFXKey", 960);
        t.txtDelKey = box("txtDelKey", 1410);
        t.txtPackDelim = box("txtPackDelim", 1860, 60, 600);
        t.txtUnpackPath = box("txtUnpackPath", 2310);
        t.txtKeyUnpack = box("txtKeyUnpack", 2760, 60, 1800);
        make<Forms::Label>(p, QStringLiteral("lblFullPath"), i, 1900, 2560, 2000, 200)
            ->setCaption(QStringLiteral("С учётом пути к файлу:"));
        t.txtKeyUnpack2 = box("txtKeyUnpack2", 2760, 1900, 1960);
        t.txtUnpackDelim = box("txtUnpackDelim", 3210, 60, 600);
        t.lblNoPacker = make<Forms::Label>(p, QStringLiteral("lblNoPacker"), i, 780, 1800, 3500, 480);
        t.lblNoPacker->setWordWrap(true);
        t.BrowswePack = make<Forms::CommandButton>(p, QStringLiteral("BrowswePack"), i, 3900, 60, 400, 285);
        t.BrowswePack->setCaption(QStringLiteral("..."));
        t.BrowseUnpack = make<Forms::CommandButton>(p, QStringLiteral("BrowseUnpack"), i, 3900, 2310, 400, 285);
        t.BrowseUnpack->setCaption(QStringLiteral("..."));
        t.Picture1 = make<Forms::Label>(p, QStringLiteral("Picture1"), i, 4400, 0, 480, 480);
        t.Picture2 = make<Forms::Label>(p, QStringLiteral("Picture2"), i, 4400, 2250, 480, 480);
        t.cmdDefault = make<Forms::CommandButton>(p, QStringLiteral("cmdDefault"), i, 60, 3540, 1900, 375);
        t.cmdDefault->setCaption(QStringLiteral("По умолчанию"));
        t.cmdDefault->setToolTipText(QStringLiteral("Использовать консольные утилиты"));
        t.cmdWinRar = make<Forms::CommandButton>(p, QStringLiteral("cmdWinRar"), i, 2100, 3540, 1900, 375);
        t.cmdWinRar->setCaption(QStringLiteral("   WinRar"));
        t.cmdWinRar->setToolTipText(QStringLiteral("Использовать WinRar"));

        // All nine boxes share one handler. A change rereads the whole tab and refreshes, since
        // the note and the program icons follow from the texts.
        for (Forms::TextBox *b : {t.txtPackPath, t.txtKeyPack, t.txtSFXKey, t.txtDelKey, t.txtPackDelim,
                                  t.txtUnpackPath, t.txtKeyUnpack, t.txtKeyUnpack2, t.txtUnpackDelim})
            connect(b, &Forms::TextBox::Change, this, [this, i] {
                // refresh sets the boxes one by one, and each may raise Change. Without this test
                // the first one set would read back the other eight, still holding old text, over
                // the new state.
                if (m_sync)
                    return;
                readBack(i);
                refresh();
            });
        // The handler touches only the state; the boxes get their new texts from refresh.
        connect(t.cmdDefault, &Forms::CommandButton::Click, this, [this, i] {
            m_state.setDefaults(i);
            refresh();
        });
        connect(t.cmdWinRar, &Forms::CommandButton::Click, this, [this, i] {
            m_state.useWinRar(i);
            refresh();
        });
        connect(t.BrowswePack, &Forms::CommandButton::Click, this, [this, i] { browse(i, true); });
        connect(t.BrowseUnpack, &Forms::CommandButton::Click, this, [this, i] { browse(i, false); });
    }
    m_ok = make<Forms::CommandButton>(client(), QStringLiteral("cmdOK"), -1, 2300, 4600, 1300, 375);
    m_ok->setCaption(QStringLiteral("OK"));
    m_ok->setDefaultButton(true);
    m_cancel = make<Forms::CommandButton>(client(), QStringLiteral("Command1"), -1, 6100, 4600, 1300, 375);
    m_cancel->setCaption(QStringLiteral("Отмена"));
    m_cancel->setCancel(true);
    // The themed drawing waits for Load, when all the tabs and buttons it works on have been made.
    connect(this, &Forms::Form::Load, this, [this] { drawThemed(); });
    // Hiding ends the modal Show in run, which then looks at OK. Nothing is saved here, and as OK
    // starts out false, a window closed in another way counts as cancelled.
    connect(m_ok, &Forms::CommandButton::Click, this, [this] {
        OK = true;
        Hide();
    });
    connect(m_cancel, &Forms::CommandButton::Click, this, [this] {
        OK = false;
        Hide();
    });
}

frmArcProp *frmArcProp::current()
{
    return g_current;
}

void frmArcProp::drawThemed()
{
    if (!MakeGlimra::themeActive())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    try {
        g.MakeXPSStab(m_tab);
        for (const TabControls &t : m_tabs) {
            // A WinRAR button that cannot be drawn leaves it and the buttons after it plain.
            g.MakeXPButtonEx(t.cmdWinRar, MakeGlimra::MiddleLeft, MakeGlimra::MiddleCenter);
            for (Forms::CommandButton *b : {t.cmdDefault, t.BrowswePack, t.BrowseUnpack}) {
                // Caught per button, so one that fails stays plain while the next is still drawn.
                // A failure of the tab control itself goes to the outer handler and ends the
                // drawing.
                try {
                    g.MakeXPButton(b);
                } catch (const Vb::VbError &) {
                }
            }
        }
    } catch (const Vb::VbError &) {
    }
}

void frmArcProp::readBack(int i)
{
    const TabControls &t = m_tabs[size_t(i)];
    frmArcPropState::Boxes &b = m_state.Tabs[size_t(i)];
    // Filled by position, so the nine texts must keep the order in which Boxes takes its fields; a
    // swap of two would compile and mix up the settings.
    b = {t.txtPackPath->Text(),   t.txtKeyPack->Text(),   t.txtSFXKey->Text(),
         t.txtDelKey->Text(),     t.txtPackDelim->Text(), t.txtUnpackPath->Text(),
         t.txtKeyUnpack->Text(),  t.txtKeyUnpack2->Text(), t.txtUnpackDelim->Text()};
}

void frmArcProp::refresh()
{
    // Held over all four tabs and released only after the last one, as each of them sets texts.
    m_sync = true;
    for (int i = 0; i < 4; ++i) {
        const TabControls &t = m_tabs[size_t(i)];
        const frmArcPropState::Boxes &b = m_state.Tabs[size_t(i)];
        // The box being typed in already holds the state's text, so it is not set again and its
        // caret stays where it is.
        auto set = [](Forms::TextBox *box, const QString &text) {
            if (box->Text() != text)
                box->setText(text);
        };
        set(t.txtPackPath, b.txtPackPath);
        set(t.txtKeyPack, b.txtKeyPack);
        set(t.txtSFXKey, b.txtSFXKey);
        set(t.txtDelKey, b.txtDelKey);
        set(t.txtPackDelim, b.txtPackDelim);
        set(t.txtUnpackPath, b.txtUnpackPath);
        set(t.txtKeyUnpack, b.txtKeyUnpack);
        set(t.txtKeyUnpack2, b.txtKeyUnpack2);
        set(t.txtUnpackDelim, b.txtUnpackDelim);
        t.cmdWinRar->setVisible(!m_state.WinRarPath.isEmpty());
        // The icon is looked for only while the button has none: once found it is kept, and after
        // a failure the next refresh tries again.
        if (!m_state.WinRarPath.isEmpty() && t.cmdWinRar->icon().isNull()) {
            // The WinRAR icon on the left part of its button.
            QImage icon;
            if (cQuenta::instance().Icon_Extract2(m_state.WinRarPath, icon, IconSize::Icon16) && !icon.isNull())
                t.cmdWinRar->setPicture(Forms::Picture(QPixmap::fromImage(icon)));
        }
        // An empty note means there is nothing to tell, and the label is hidden.
        const QString note = m_state.packerNote(i);
        t.lblNoPacker->setCaption(note);
        t.lblNoPacker->setVisible(!note.isEmpty());
        for (auto [pic, box] : {std::pair{t.Picture1, b.txtPackPath}, std::pair{t.Picture2, b.txtUnpackPath}}) {
            // Cleared first, so a path that no longer names a program does not keep the icon of
            // the former one.
            pic->clear();
            const QString file = frmArcPropState::programFile(box);
            if (!file.isEmpty())
                cQuenta::instance().Icon_Extract(file, pic, IconSize::Icon32);
        }
    }
    m_sync = false;
}

void frmArcProp::browse(int i, bool pack)
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.filter = Boxes::programFilter();
    // The dialog starts in the user's Start Menu folder, where Windows keeps the shortcuts of
    // installed programs.
    r.initDir = QuentaSettings::RegReadString(0x80000001u,
                                              QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                              QStringLiteral("Start Menu"));
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    // A cancelled dialog or an empty name leaves the state and the boxes as they were.
    if (a.cancelled || a.fileName.isEmpty())
        return;
    // The pack flag tells the state which of the tab's two programs was chosen, the packer or the
    // unpacker.
    m_state.browsed(i, pack, a.fileName);
    refresh();
}

QVariantMap frmArcProp::run(const QVariantMap &)
{
    frmArcProp window;
    // The state is filled before refresh, which would otherwise show empty boxes. The arguments
    // are not used.
    window.m_state.fill();
    window.refresh();
    g_current = &window;
    window.Show(Forms::vbModal);
    g_current = nullptr;
    // The one place where edits leave the window; after a cancel the state is dropped together
    // with it.
    if (window.OK)
        window.m_state.apply();
    return {{QStringLiteral("Result"), window.OK ? 1 : -1}};
}

} // namespace Quenta
