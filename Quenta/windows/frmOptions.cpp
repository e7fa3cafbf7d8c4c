#include "Quenta/windows/frmOptions.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/ProgramFilter.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Quenta/IconExtract.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/windows/PlacedControl.h"

#include <QFileInfo>
#include <QEvent>
#include <QImage>
#include <QStyle>
#include <utility>
#include <tuple>

namespace Quenta {

const QString frmOptions::kName = QStringLiteral("frmOptions");

namespace {

frmOptions *g_current = nullptr;
constexpr int kEnter = 13;
constexpr int kF1 = 0x70;
const QString kProgramFilter = Boxes::programFilter();
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
constexpr quint32 kHKCU = 0x80000001u;

using QuentaControls::make;

} // namespace

// The picture of the web tab for the shell's own browser and for Internet Explorer: the
// desktop's web-browser icon, else a drawn letter.
QPixmap frmOptions::defaultWebPicture()
{
    return QPixmap::fromImage(IconExtract::themeIconOrLetter(
        QStringLiteral("web-browser applications-internet internet-web-browser"), QStringLiteral("W"), 32));
}

frmOptions::frmOptions(QWidget *owner) : Forms::Form(QStringLiteral("frmOptions"), owner)
{
    setCaption(QStringLiteral("Параметры"));
    setKeyPreview(true);
    build();
    connectEvents();
    loadThemed();
}

frmOptions::~frmOptions()
{
    if (g_current == this)
        g_current = nullptr;
}

frmOptions *frmOptions::current()
{
    return g_current;
}

void frmOptions::build()
{
    // A fixed dialog border with no minimise, maximise or control box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setClientSize(7890, 4500);
    setFixedSize(size());
    m_tab = make<Forms::SSTab>(client(), QStringLiteral("SSTab1"), -1, 60, 60, 7770, 3900);
    m_tab->setTabs(4);
    // Each tab as wide as its caption, so that the row ends before the help button beside it.
    m_tab->setProperty("Style", 1);
    const char *captions[] = {" Пути", " Меню Пользователя", "Общие ", " Web"};
    for (int i = 0; i < 4; ++i)
        m_tab->setTabCaption(i, QString::fromUtf8(captions[i]));
    buildFoldersTab();
    buildUserMenuTab();
    buildGeneralTab();
    buildWebTab();
    buildButtons();
}

void frmOptions::buildFoldersTab()
{
    QWidget *p0 = m_tab->page(0);
    const char *frames[] = {"Проекты", "Архив законченных проектов:", "Список Приложений"};
    const char *names[] = {"Проекты", "Архив законченных проектов"};
    double top = 60;
    for (int i = 0; i < 3; ++i) {
        auto *frame = make<Forms::Frame>(p0, QStringLiteral("Frame"), 10 + i, 60, top, 7500, i < 2 ? 1150 : 800);
        frame->setCaption(QString::fromUtf8(frames[i]));
        m_frames.push_back(frame);
        double row = 240;
        if (i < 2) {
            make<Forms::Label>(frame, QStringLiteral("lblName"), i, 120, row, 1000, 285)->setCaption(QStringLiteral("Имя папки:"));
            m_txtFolderName[size_t(i)] = make<Forms::TextBox>(frame, QStringLiteral("txtFolderName"), i, 1200, row, 6100, 285);
            m_txtFolderName[size_t(i)]->setText(QString::fromUtf8(names[i]));
            row += 330;
        }
        make<Forms::Label>(frame, QStringLiteral("lblPath"), i, 120, row, 1000, 285)->setCaption(QStringLiteral("Путь:"));
        m_txtPath[size_t(i)] = make<Forms::TextBox>(frame, QStringLiteral("txtPath"), i, 1200, row, 5600, 285);
        m_cmdBrowsePrj[size_t(i)] = make<Forms::CommandButton>(frame, QStringLiteral("cmdBrowsePrj"), i, 6900, row, 400, 285);
        m_cmdBrowsePrj[size_t(i)]->setCaption(QStringLiteral("..."));
        m_chkMove[size_t(i)] = make<Forms::CheckBox>(frame, QStringLiteral("chkMove"), i, 3600, row + 300, 3700, 255);
        m_chkMove[size_t(i)]->setCaption(QStringLiteral("Перемещать содержимое при смене пути"));
        top += frame->Height() + 60;
    }
}

void frmOptions::buildUserMenuTab()
{
    QWidget *p1 = m_tab->page(1);
    make<Forms::Label>(p1, QStringLiteral("Label2"), -1, 60, 60, 2000, 255)->setCaption(QStringLiteral("Команды:"));
    m_list = make<Forms::ListView>(p1, QStringLiteral("ListView1"), -1, 60, 300, 6200, 2100);
    m_list->setView(3);
    m_list->setLabelEdit(1);
    m_list->ColumnHeaders().Add(0, {}, QStringLiteral("Команда"), 2500);
    m_list->ColumnHeaders().Add(0, {}, QStringLiteral("Путь"), 3500);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    ImageList1->setImageWidth(16);
    ImageList1->setImageHeight(16);
    ImageList1->Add(QStringLiteral("Any_File"), Forms::Picture(QPixmap::fromImage(
                                                     IconExtract::themeIconOrLetter(QStringLiteral("text-x-generic"), {}, 16))));
    m_list->setIcons(ImageList1);
    m_list->setSmallIcons(ImageList1);
    m_cmdAdd = make<Forms::CommandButton>(p1, QStringLiteral("cmdAdd"), -1, 6400, 300, 1200, 375);
    m_cmdAdd->setCaption(QStringLiteral("Добавить"));
    m_cmdDel = make<Forms::CommandButton>(p1, QStringLiteral("cmdDel"), -1, 6400, 750, 1200, 375);
    m_cmdDel->setCaption(QStringLiteral("Удалить"));
    // Their pictures on their left parts.
    for (const auto &[button, names, letter] : {std::tuple{m_cmdAdd, "list-add", "+"}, std::tuple{m_cmdDel, "list-remove", "-"}}) {
        button->setIconSize(QSize(16, 16));
        button->setPicture(Forms::Picture(QPixmap::fromImage(
            IconExtract::themeIconOrLetter(QLatin1String(names), QLatin1String(letter), 16))));
    }
    m_cmdUp = make<Forms::CommandButton>(p1, QStringLiteral("cmdUp"), -1, 6400, 1200, 560, 375);
    m_cmdUp->setCaption(QStringLiteral("↑"));
    m_cmdUp->setToolTipText(QStringLiteral("Вверх по списку"));
    m_cmdDown = make<Forms::CommandButton>(p1, QStringLiteral("cmdDown"), -1, 7040, 1200, 560, 375);
    m_cmdDown->setCaption(QStringLiteral("↓"));
    m_cmdDown->setToolTipText(QStringLiteral("Вниз по списку"));
    m_txtName = make<Forms::TextBox>(p1, QStringLiteral("txtNameCommand"), -1, 60, 2480, 6200, 285);
    make<Forms::Label>(p1, QStringLiteral("Label3"), -1, 60, 2820, 3000, 255)->setCaption(QStringLiteral("Путь к файлу Приложения:"));
    m_cmdIcon = make<Forms::Label>(p1, QStringLiteral("Picture1"), 2, 60, 3080, 480, 480);
    m_txtCommand = make<Forms::TextBox>(p1, QStringLiteral("txtCommand"), -1, 600, 3140, 5660, 285);
    m_cmdBrowse = make<Forms::CommandButton>(p1, QStringLiteral("cmdBrowse"), -1, 6400, 3100, 1200, 375);
    m_cmdBrowse->setCaption(QStringLiteral("Обзор ..."));
}

void frmOptions::buildGeneralTab()
{
    QWidget *p2 = m_tab->page(2);
    m_check1 = make<Forms::CheckBox>(p2, QStringLiteral("Check1"), -1, 120, 120, 7000, 255);
    m_check1->setCaption(QStringLiteral("Запускать в режиме  \" Полный экран \""));
    m_check2 = make<Forms::CheckBox>(p2, QStringLiteral("Check2"), -1, 120, 420, 7000, 255);
    m_check2->setCaption(QStringLiteral("Автоматически сохранять параметры отображения панелей при закрытии"));
    m_chkFolderSize = make<Forms::CheckBox>(p2, QStringLiteral("chkFolderSize"), -1, 120, 720, 7000, 255);
    m_chkFolderSize->setCaption(QStringLiteral("Рассчитывать размер содержимого папки"));
    m_chkExtractIcon = make<Forms::CheckBox>(p2, QStringLiteral("chkExtractIcon"), -1, 120, 1020, 7000, 255);
    m_chkExtractIcon->setCaption(QStringLiteral("Извлекать значки из всех файлов"));
    for (auto *c : {m_check1, m_check2, m_chkFolderSize, m_chkExtractIcon})
        c->setValue(Forms::CheckBox::vbChecked);
    auto *frame1 = make<Forms::Frame>(p2, QStringLiteral("Frame1"), -1, 120, 1380, 3400, 900);
    frame1->setCaption(QStringLiteral("Панель инструментов:"));
    m_frames.push_back(frame1);
    m_tbFlat = make<Forms::OptionButton>(frame1, QStringLiteral("tbFlat"), -1, 120, 260, 3000, 255);
    m_tbFlat->setCaption(QStringLiteral("Плоская"));
    m_tb3D = make<Forms::OptionButton>(frame1, QStringLiteral("tb3D"), -1, 120, 560, 3000, 255);
    m_tb3D->setCaption(QStringLiteral("Объёмная"));
    m_tb3D->setValue(true);
    make<Forms::Label>(p2, QStringLiteral("Label4"), -1, 120, 2400, 3400, 255)->setCaption(QStringLiteral("Число папок в истории перемещений:"));
    m_text1 = make<Forms::TextBox>(p2, QStringLiteral("Text1"), -1, 3600, 2380, 700, 285);
    m_text1->setText(QStringLiteral("5"));
    auto *framePower = make<Forms::Frame>(p2, QStringLiteral("framePower"), -1, 3700, 1380, 3400, 900);
    framePower->setCaption(QStringLiteral("Тип блока питания:"));
    m_frames.push_back(framePower);
    m_optPower[0] = make<Forms::OptionButton>(framePower, QStringLiteral("OptPower"), 1, 120, 260, 3000, 255);
    m_optPower[0]->setCaption(QStringLiteral("AT"));
    m_optPower[0]->setToolTipText(QStringLiteral("Ручное выключение питания"));
    m_optPower[0]->setValue(true);
    m_optPower[1] = make<Forms::OptionButton>(framePower, QStringLiteral("OptPower"), 2, 120, 560, 3000, 255);
    m_optPower[1]->setCaption(QStringLiteral("ATX"));
    m_optPower[1]->setToolTipText(QStringLiteral("Программное  выключение питания"));
    m_cmdArcProp = make<Forms::CommandButton>(p2, QStringLiteral("cmdArcProp"), -1, 120, 2900, 1800, 375);
    m_cmdArcProp->setCaption(QStringLiteral("Архиваторы"));
}

void frmOptions::buildWebTab()
{
    QWidget *p3 = m_tab->page(3);
    auto *frameWeb = make<Forms::Frame>(p3, QStringLiteral("FrameWeb"), -1, 60, 60, 7500, 1250);
    frameWeb->setCaption(QStringLiteral("Использовать для просмотра HTML  документов:"));
    m_frames.push_back(frameWeb);
    const char *web[] = {"встроенный браузер (Окно Web)", "Internet Explorer", "Другое:"};
    for (int i = 0; i < 3; ++i) {
        m_optWeb[size_t(i)] = make<Forms::OptionButton>(frameWeb, QStringLiteral("optWeb"), i, 120, 240 + 300 * i, i < 2 ? 3400 : 2600, 255);
        m_optWeb[size_t(i)]->setCaption(QString::fromUtf8(web[i]));
    }
    m_txtBrowserPath = make<Forms::TextBox>(frameWeb, QStringLiteral("txtBrowserPath"), -1, 2800, 840, 3600, 285);
    m_cmdBrowseWebPath = make<Forms::CommandButton>(frameWeb, QStringLiteral("cmdBrowseWebPath"), -1, 6450, 840, 400, 285);
    m_cmdBrowseWebPath->setCaption(QStringLiteral("..."));
    m_picWeb = make<Forms::Label>(frameWeb, QStringLiteral("picWeb"), -1, 6900, 240, 480, 480);
    auto *frameSave = make<Forms::Frame>(p3, QStringLiteral("FrameHTMLSave"), -1, 60, 1370, 7500, 700);
    frameSave->setCaption(QStringLiteral("Архив WEB - сайтов"));
    m_frames.push_back(frameSave);
    m_txtHTMLSavePath = make<Forms::TextBox>(frameSave, QStringLiteral("txtHTMLSavePath"), -1, 600, 280, 6200, 285);
    m_cmdBrowseHTMLSavePath = make<Forms::CommandButton>(frameSave, QStringLiteral("cmdBrowseHTMLSavePath"), -1, 6900, 280, 400, 285);
    m_cmdBrowseHTMLSavePath->setCaption(QStringLiteral("..."));
    m_chkSaveIECache = make<Forms::CheckBox>(p3, QStringLiteral("chkSaveIECache"), -1, 120, 2120, 7000, 255);
    m_chkSaveIECache->setCaption(QStringLiteral("Писать в Кэш Internet Explorer принудительно"));
    auto *frame5 = make<Forms::Frame>(p3, QStringLiteral("Frame5"), -1, 60, 2440, 7500, 900);
    frame5->setCaption(QStringLiteral("Использовать для доставки почты:"));
    m_frames.push_back(frame5);
    m_optMail[0] = make<Forms::OptionButton>(frame5, QStringLiteral("optMail"), 1, 700, 240, 5200, 255);
    m_optMail[0]->setCaption(QStringLiteral("встроенный Почтовый клиент"));
    m_optMail[1] = make<Forms::OptionButton>(frame5, QStringLiteral("optMail"), 2, 700, 540, 5200, 255);
    m_optMail[1]->setCaption(QStringLiteral("Почтовый клиент по умолчанию из настроек системы"));
    m_cmdEmailOpt = make<Forms::CommandButton>(frame5, QStringLiteral("cmdEmailOpt"), -1, 6900, 240, 480, 480);
    m_cmdEmailOpt->setToolTipText(QStringLiteral("Настроить Почтовый клиент"));
    m_cmdEmailOpt->setIconSize(QSize(24, 24));
    m_cmdEmailOpt->setPicture(Forms::Picture(QPixmap::fromImage(
        IconExtract::themeIconOrLetter(QStringLiteral("preferences-system preferences-other"), QStringLiteral("Н"), 24))));
    m_picMail = make<Forms::Label>(frame5, QStringLiteral("picMail"), -1, 120, 240, 480, 480);
    m_cmdChangeDefMail = make<Forms::CommandButton>(frame5, QStringLiteral("cmdChangeDefMail"), -1, 6400, 540, 400, 285);
    m_cmdChangeDefMail->setCaption(QStringLiteral("..."));
    m_cmdChangeDefMail->setToolTipText(QStringLiteral("Выбрать системный почтовый клиент по умолчанию"));
}

// OK, Закрыть and Справка below the tabs.
void frmOptions::buildButtons()
{
    m_cmdOk = make<Forms::CommandButton>(client(), QStringLiteral("cmdOk"), -1, 120, 4040, 1300, 375);
    m_cmdOk->setCaption(QStringLiteral("    OK"));
    m_cmdCancel = make<Forms::CommandButton>(client(), QStringLiteral("cmdCancel"), -1, 6500, 4040, 1300, 375);
    m_cmdCancel->setCaption(QStringLiteral("Закрыть"));
    m_cmdCancel->setCancel(true);
    m_cmdHelp = make<Forms::CommandButton>(client(), QStringLiteral("cmdHelp"), -1, 6700, 0, 1100, 300);
    m_cmdHelp->setCaption(QStringLiteral("Справка"));
    // The pictures on the left part of the three buttons; a press on one is a press of its button.
    const std::pair<Forms::CommandButton *, QStyle::StandardPixmap> pictures[] = {
        {m_cmdOk, QStyle::SP_DialogOkButton},
        {m_cmdCancel, QStyle::SP_DialogCloseButton},
        {m_cmdHelp, QStyle::SP_DialogHelpButton}};
    for (const auto &[button, picture] : pictures) {
        button->setIconSize(QSize(16, 16));
        button->setPicture(Forms::Picture(style()->standardIcon(picture).pixmap(16, 16)));
    }
}

void frmOptions::loadThemed()
{
    m_webDefault = defaultWebPicture();
    cQuenta &q = cQuenta::instance();
    q.setAppPath(QuentaSettings::appPath());
    m_themed = MakeGlimra::themeActive();
    if (!m_themed)
        return;
    // The product's own icon stands for the shell's browser and on the web tab.
    QImage icon;
    if (q.Get32bitIcon(1, IconSize::Icon32, icon) && !icon.isNull()) {
        m_webDefault = QPixmap::fromImage(icon);
        m_picWeb->setPixmap(m_webDefault);
    }
    if (q.Get32bitIcon(1, IconSize::Icon16, icon) && !icon.isNull())
        m_tab->setTabIcon(3, QPixmap::fromImage(icon));

    MakeGlimra &g = MakeGlimra::instance();
    try {
        g.MakeXPSStab(m_tab);
    } catch (const Vb::VbError &) {
        return;
    }
    auto attempt = [](auto &&f) {
        try {
            f();
        } catch (const Vb::VbError &) {
        }
    };
    QList<QWidget *> plain;
    for (Forms::CommandButton *b : m_cmdBrowsePrj)
        plain << b;
    plain << m_cmdBrowseHTMLSavePath << m_cmdChangeDefMail << m_cmdBrowseWebPath;
    for (Forms::CheckBox *c : m_chkMove)
        plain << c;
    plain << m_check1 << m_check2 << m_chkExtractIcon << m_chkFolderSize << m_chkSaveIECache << m_tb3D << m_tbFlat
          << m_optPower[0] << m_optPower[1] << m_optMail[0] << m_optMail[1];
    for (Forms::OptionButton *o : m_optWeb)
        plain << o;
    plain << m_cmdEmailOpt;
    for (QWidget *c : plain)
        attempt([&] { g.MakeXPButton(c); });
    // Picture buttons: the picture at the left, the caption in the middle.
    for (Forms::CommandButton *b : {m_cmdOk, m_cmdCancel, m_cmdHelp, m_cmdAdd, m_cmdDel})
        attempt([&] { g.MakeXPButtonEx(b, MakeGlimra::MiddleLeft, MakeGlimra::MiddleCenter); });
    attempt([&] { g.MakeXPButton(m_cmdBrowse); });
    for (QWidget *f : m_frames)
        attempt([&] { g.MakeXPFrame(f); });
    attempt([&] { m_mirvane.AddListview(m_list); });
    attempt([&] { g.MakeXPButton(m_cmdArcProp); });
}

template <class F>
void frmOptions::handle(F &&f)
{
    if (m_sync)
        return;
    f();
    refresh();
}

void frmOptions::connectEvents()
{
    for (int i = 0; i < 3; ++i) {
        if (i < 2)
            connect(m_txtFolderName[size_t(i)], &Forms::TextBox::Change, this, [this, i] {
                handle([&] { m_state.setFolderName(i, m_txtFolderName[size_t(i)]->Text()); });
            });
        connect(m_txtPath[size_t(i)], &Forms::TextBox::Change, this, [this, i] {
            if (!m_sync)
                m_state.txtPath[size_t(i)] = m_txtPath[size_t(i)]->Text();
        });
        connect(m_chkMove[size_t(i)], &Forms::CheckBox::Click, this, [this, i] {
            if (!m_sync)
                m_state.chkMove[size_t(i)] = m_chkMove[size_t(i)]->Value() == Forms::CheckBox::vbChecked;
        });
        connect(m_cmdBrowsePrj[size_t(i)], &Forms::CommandButton::Click, this, [this, i] { browseRoot(i); });
    }
    connect(m_list, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) {
        handle([&] { m_state.itemClick(item->Index() - 1); });
    });
    connect(m_list, &Forms::ListView::BeforeLabelEdit, this, [](int &cancel) { cancel = 1; });
    connect(m_txtName, &Forms::TextBox::Change, this, [this] {
        if (!m_sync)
            m_state.txtNameCommand = m_txtName->Text();
    });
    connect(m_txtName, &Forms::TextBox::KeyDown, this, [this](int &key, int) {
        if (key != kEnter)
            return;
        handle([&] { m_state.nameEnter(); });
        m_txtCommand->SetFocus();
    });
    connect(m_txtCommand, &Forms::TextBox::Change, this, [this] {
        handle([&] { m_state.setCommandText(m_txtCommand->Text()); });
    });
    connect(m_txtCommand, &Forms::TextBox::KeyDown, this, [this](int &key, int) {
        if (key == kEnter)
            handle([&] { m_state.commandEnter(); });
    });
    connect(m_cmdAdd, &Forms::CommandButton::Click, this, [this] {
        handle([&] { m_state.add(); });
        m_txtName->SetFocus();
    });
    connect(m_cmdDel, &Forms::CommandButton::Click, this, [this] {
        handle([&] { m_state.del(); });
        m_list->setFocus();
    });
    connect(m_cmdUp, &Forms::CommandButton::Click, this, [this] {
        handle([&] { m_state.up(); });
        m_list->setFocus();
    });
    connect(m_cmdDown, &Forms::CommandButton::Click, this, [this] {
        handle([&] { m_state.down(); });
        m_list->setFocus();
    });
    connect(m_cmdBrowse, &Forms::CommandButton::Click, this, [this] { browseCommand(); });

    auto check = [this](Forms::CheckBox *box, bool frmOptionsState::*field) {
        connect(box, &Forms::CheckBox::Click, this, [this, box, field] {
            if (!m_sync)
                m_state.*field = box->Value() == Forms::CheckBox::vbChecked;
        });
    };
    check(m_check1, &frmOptionsState::Check1);
    check(m_check2, &frmOptionsState::Check2);
    check(m_chkFolderSize, &frmOptionsState::chkFolderSize);
    check(m_chkExtractIcon, &frmOptionsState::chkExtractIcon);
    connect(m_tbFlat, &Forms::OptionButton::Click, this, [this] { if (!m_sync) m_state.tbFlat = true; });
    connect(m_tb3D, &Forms::OptionButton::Click, this, [this] { if (!m_sync) m_state.tbFlat = false; });
    connect(m_text1, &Forms::TextBox::Change, this, [this] { if (!m_sync) m_state.Text1 = m_text1->Text(); });
    connect(m_optPower[0], &Forms::OptionButton::Click, this, [this] { if (!m_sync) m_state.OptATX = false; });
    connect(m_optPower[1], &Forms::OptionButton::Click, this, [this] { if (!m_sync) m_state.OptATX = true; });
    connect(m_cmdArcProp, &Forms::CommandButton::Click, this, [] {
        Boxes::Dialog(QStringLiteral("frmArcProp"), {});
    });

    for (int i = 0; i < 3; ++i)
        connect(m_optWeb[size_t(i)], &Forms::OptionButton::Click, this, [this, i] {
            handle([&] {
                m_state.OptWeb = i;
                m_state.optWebClick(i);
            });
        });
    // The right button on option 2 opens the context menu with "Изменить имя".
    Forms::Menu *mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    mnuPop->setVisible(false);
    Forms::Menu *rename = AddMenu(QStringLiteral("mnuRenameBrw"), QStringLiteral("Изменить имя"), mnuPop);
    connect(rename, &Forms::Menu::Click, this, [this] { handle([&] { m_state.renameBrowser(); }); });
    m_optWeb[2]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_optWeb[2], &QWidget::customContextMenuRequested, this, [this, mnuPop](const QPoint &) {
        PopupMenu(mnuPop);
    });
    connect(m_txtBrowserPath, &Forms::TextBox::Change, this, [this] {
        handle([&] { m_state.setBrowserPath(m_txtBrowserPath->Text()); });
    });
    connect(m_cmdBrowseWebPath, &Forms::CommandButton::Click, this, [this] { browseWebProgram(); });
    connect(m_txtHTMLSavePath, &Forms::TextBox::Change, this, [this] {
        if (!m_sync)
            m_state.txtHTMLSavePath = m_txtHTMLSavePath->Text();
    });
    connect(m_cmdBrowseHTMLSavePath, &Forms::CommandButton::Click, this, [this] { browseWebArchive(); });
    connect(m_chkSaveIECache, &Forms::CheckBox::Click, this, [this] {
        handle([&] { m_state.setIECache(m_chkSaveIECache->Value() == Forms::CheckBox::vbChecked); });
    });
    for (int k = 1; k <= 2; ++k)
        connect(m_optMail[size_t(k - 1)], &Forms::OptionButton::Click, this,
                [this, k] { handle([&] { m_state.optMailClick(k); }); });
    m_optMail[1]->setMouseTracking(true);
    m_optMail[1]->installEventFilter(this);
    connect(m_cmdEmailOpt, &Forms::CommandButton::Click, this, [this] { handle([&] { m_state.cmdEmailOpt(); }); });
    connect(m_cmdChangeDefMail, &Forms::CommandButton::Click, this, [this] { handle([&] { m_state.cmdChangeDefMail(); }); });

    connect(m_tab, &Forms::SSTab::Click, this, [this](int) {
        handle([&] {
            m_state.Tab = m_tab->Tab();
            if (m_state.Tab == 1 && !m_state.Commands.isEmpty())
                m_state.itemClick(m_state.Selected < 0 ? 0 : m_state.Selected);
        });
        if (m_tab->Tab() == 1 && !m_state.Commands.isEmpty() && isVisible())
            m_list->SetFocus();
    });
    connect(this, &Forms::Form::Activate, this, [this] {
        if (m_tab->Tab() == 1)
            m_list->SetFocus();
    });
    connect(this, &Forms::Form::KeyDown, this, [this](int &key, int shift) {
        if (key == kF1 && shift == 0) {
            key = 0;
            help();
        }
    });
    connect(m_cmdHelp, &Forms::CommandButton::Click, this, [this] { help(); });
    connect(m_cmdOk, &Forms::CommandButton::Click, this, [this] { close(true); });
    connect(m_cmdCancel, &Forms::CommandButton::Click, this, [this] { close(false); });
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
        m_state.DlgCancel = true;
        if (m_themed && m_list)
            m_mirvane.UnSubClassContainer(m_list->parentWidget());
    });
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_optMail[1] && event->type() == QEvent::MouseMove && !m_sync) {
        m_state.optMail2MouseMove();
        m_optMail[1]->setToolTipText(m_state.OptMail2Tip);
    }
    return Forms::Form::eventFilter(watched, event);
}

bool frmOptions::hasCommandIcon(const QString &key)
{
    if (key.isEmpty())
        return false;
    if (ImageList1->Exists(key))
        return true;
    // One image per command text; a program whose icon cannot be had shows none.
    QImage icon;
    if (!cQuenta::instance().Icon_Extract2(key, icon, IconSize::Icon16) || icon.isNull())
        return false;
    ImageList1->Add(key, Forms::Picture(QPixmap::fromImage(icon)));
    return true;
}

void frmOptions::refresh()
{
    m_sync = true;
    for (int i = 0; i < 3; ++i) {
        if (m_txtPath[size_t(i)]->Text() != m_state.txtPath[size_t(i)])
            m_txtPath[size_t(i)]->setText(m_state.txtPath[size_t(i)]);
        m_chkMove[size_t(i)]->setValue(m_state.chkMove[size_t(i)] ? 1 : 0);
    }
    for (int i = 0; i < 2; ++i)
        if (m_txtFolderName[size_t(i)]->Text() != m_state.FolderName(i))
            m_txtFolderName[size_t(i)]->setText(m_state.FolderName(i));

    Forms::ListItemCollection &items = m_list->ListItems();
    items.Clear();
    for (const auto &c : m_state.Commands) {
        Forms::ListItem *item = hasCommandIcon(c.IconKey) ? items.Add(0, {}, c.Caption, c.IconKey, c.IconKey)
                                                          : items.Add(0, {}, c.Caption);
        item->setSubItems(1, c.Line);
    }
    Lvwscroll::instance().SetMaxColWidth(m_list);
    if (m_state.Selected >= 0 && m_state.Selected < items.Count())
        m_list->setSelectedItem(items.Item(m_state.Selected + 1));
    if (m_txtName->Text() != m_state.txtNameCommand)
        m_txtName->setText(m_state.txtNameCommand);
    if (m_txtCommand->Text() != m_state.txtCommand)
        m_txtCommand->setText(m_state.txtCommand);
    m_cmdIcon->clear();
    if (!m_state.CommandIconFile.isEmpty())
        cQuenta::instance().Icon_Extract(m_state.CommandIconFile, m_cmdIcon, IconSize::Icon32);

    m_check1->setValue(m_state.Check1 ? 1 : 0);
    m_check2->setValue(m_state.Check2 ? 1 : 0);
    m_chkFolderSize->setValue(m_state.chkFolderSize ? 1 : 0);
    m_chkExtractIcon->setValue(m_state.chkExtractIcon ? 1 : 0);
    (m_state.tbFlat ? m_tbFlat : m_tb3D)->setValue(true);
    if (m_text1->Text() != m_state.Text1)
        m_text1->setText(m_state.Text1);
    m_optPower[m_state.OptATX ? 1 : 0]->setValue(true);

    for (int i = 0; i < 3; ++i) {
        m_optWeb[size_t(i)]->setEnabled(m_state.OptWebEnabled[size_t(i)]);
        if (m_state.OptWeb == i)
            m_optWeb[size_t(i)]->setValue(true);
    }
    m_optWeb[2]->setCaption(m_state.OptWeb2Caption);
    if (m_txtBrowserPath->Text() != m_state.txtBrowserPath)
        m_txtBrowserPath->setText(m_state.txtBrowserPath);
    m_picWeb->clear();
    if (!m_state.BrowserPictureFile.isEmpty())
        cQuenta::instance().Icon_Extract(m_state.BrowserPictureFile, m_picWeb, IconSize::Icon32);
    else if (m_state.BrowserPictureDefault)
        m_picWeb->setPixmap(m_webDefault);
    if (m_txtHTMLSavePath->Text() != m_state.txtHTMLSavePath)
        m_txtHTMLSavePath->setText(m_state.txtHTMLSavePath);
    m_chkSaveIECache->setValue(m_state.chkSaveIECache ? 1 : 0);
    m_chkSaveIECache->setEnabled(m_state.chkSaveIECacheEnabled);
    m_optMail[0]->setEnabled(m_state.OptMail1Enabled);
    m_optMail[m_state.OptMail == 1 ? 0 : 1]->setValue(true);
    m_optMail[1]->setCaption(m_state.OptMail2Caption);
    m_optMail[1]->setToolTipText(m_state.OptMail2Tip);
    m_picMail->clear();
    if (!m_state.MailPictureFile.isEmpty())
        cQuenta::instance().Icon_Extract(m_state.MailPictureFile, m_picMail, IconSize::Icon32);
    m_sync = false;
}

void frmOptions::browseRoot(int i)
{
    static const char *titles[] = {"Выбор пути к Проектному Дереву", "Выбор пути к Архиву",
                                   "Выбор пути к Списку Приложений"};
    OpenFolderDlg dlg;
    dlg.AppPath = QuentaSettings::appPath();
    dlg.Title = QString::fromUtf8(titles[i]);
    dlg.ShowHidden = true;
    dlg.Path = m_state.txtPath[size_t(i)];
    dlg.Show();
    if (dlg.Cancel)
        return;
    handle([&] { m_state.browsedRoot(i, dlg.Path, dlg.NodeName); });
}

void frmOptions::browseCommand()
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.filter = kProgramFilter;
    r.initDir = QuentaSettings::RegReadString(kHKCU, kShellFolders, QStringLiteral("Start Menu"));
    r.flags = 0x100000;  // OFN_NODEREFERENCELINKS
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (a.cancelled || a.fileName.isEmpty())
        return;
    // An empty name box takes the file's name as by Enter there, which moves on to the command box.
    const bool unnamed = m_state.txtNameCommand.isEmpty();
    handle([&] { m_state.browsedCommand(a.fileName); });
    if (unnamed)
        m_txtCommand->SetFocus();
}

void frmOptions::browseWebProgram()
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.filter = kProgramFilter;
    r.initDir = QuentaSettings::RegReadString(kHKCU, kShellFolders, QStringLiteral("Start Menu"));
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (a.cancelled || a.fileName.isEmpty())
        return;
    handle([&] { m_state.chooseBrowserProgram(a.fileName); });
}

void frmOptions::browseWebArchive()
{
    OpenFolderDlg dlg;
    dlg.AppPath = QuentaSettings::appPath();
    dlg.Title = QStringLiteral("Выбор папки для сохранения HTML документов");
    dlg.ShowHidden = true;
    const QString box = m_state.txtHTMLSavePath;
    dlg.Path = !box.isEmpty() && QFileInfo(WinPath::toNative(box)).isDir()
                   ? box
                   : QuentaSettings::RegReadString(kHKCU, kShellFolders, QStringLiteral("Personal"));
    dlg.Show();
    if (dlg.Cancel)
        return;
    handle([&] { m_state.browsedWebArchive(dlg.Path); });
}

void frmOptions::help()
{
    m_state.Tab = m_tab->Tab();
    m_state.showHelp();
    if (m_state.Tab == 1)
        m_list->SetFocus();
    else
        m_tab->SetFocus();
}

void frmOptions::close(bool ok)
{
    if (ok) {
        m_state.DlgCancel = false;
        m_tab->SetFocus();
        try {
            m_state.accept();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(Boxes::moduleErrorText(QStringLiteral("cmdOk_Click"), e.number(), e.description()));
            return;
        }
    } else {
        m_state.DlgCancel = true;
    }
    Hide();
}

QVariantMap frmOptions::run(const QVariantMap &arguments)
{
    int tab = arguments.value(QStringLiteral("Tab")).toInt();
    if (tab < 0 || tab > 3)
        tab = 0;
    frmOptions window;
    frmOptionsState &s = window.state();
    s.load();
    s.fill();
    s.Tab = tab;
    window.refresh();
    window.m_tab->setTab(tab);
    g_current = &window;
    window.Show(Forms::vbModal);
    g_current = nullptr;
    const bool cancelled = s.DlgCancel;
    int result = -1;
    if (!cancelled) {
        try {
            s.apply();
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("cOptions.ChangeDlg"), e.number(), e.description());
        }
        result = 1;
    }
    Forms::Unload(&window);
    return {{QStringLiteral("Result"), result}};
}

} // namespace Quenta
