/*
 * Shows one row of Resources in a modal window, together with a list of its owners. The function
 * stored by registerDialog copies the two arguments passed by open into resType and Res_ID before
 * it shows the window. Activation then runs loadResource, which binds DataOwners, looks the
 * resource up through DataRes and ends in FillOwnersList. That method resolves link rows through
 * kOwners and rebinds DataOwnersProp as it goes, so nothing may rely on what that control holds
 * from one row to the next.
 */
#include "Lomdex/windows/frmResProp.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

using namespace Lomdex;

namespace {

struct OwnerKind {
    qint32 type;
    const char *table, *key, *shown, *icon;
};
// The first member is matched with OwnerType of a link row: type 16 with Owner ID 7 reads RoomName
// from Rooms where [Room ID]=7. The Employees entry has no display field, as FillOwnersList goes
// on from that row to a person or a job title. Icon names must be keys added to ImageList1.
constexpr OwnerKind kOwners[] = {
    {0, "PersonalData", "Personal ID", "FullName", "Person"},  {1, "Organizations", "Organization ID", "Organization", "Org"},
    {2, "JobTitles", "Job ID", "JobTitle", "Job"},            {4, "Employees", "Employee ID", "", "Person"},
    {8, "PostAddresses", "Address ID", "Address", "Room"},     {16, "Rooms", "Room ID", "RoomName", "Room"},
};

// Binds the control to the row of a table with that key; whether there is one.
bool bindRow(Dao::DataControl &c, const QString &table, const QString &key, qint32 id)
{
    // The brackets are needed because the key names contain a space: Room ID and 7 give Where
    // [Room ID]=7 and a semicolon.
    bind(c, SelectAllFieldsSql(table, GetDatabasePath()) + QStringLiteral(" Where [") + key + QStringLiteral("]=")
                + QString::number(id) + u';');
    return AbWindow::anyRow(c);
}

} // namespace

// Builds the controls without touching the database: resType and Res_ID still hold their defaults
// here and are set after construction.
frmResProp::frmResProp(QWidget *owner) : Forms::Form(QStringLiteral("frmResProp"), owner)
{
    setCaption(QStringLiteral("Свойства ресурса"));
    setClientSize(5610, 3270 - 400);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Person", "avatar-default contact-new system-users"},
             {"Room", "go-home user-home"},
             {"Org", "system-users folder-publicshare"},
             {"Job", "applications-office x-office-document"}})
        ImageList1->Add(QString::fromLatin1(key), AbWindow::picture(names, QString::fromLatin1(key)));
    lblResType = AddControl<Forms::Label>(QStringLiteral("lblResType"));
    lblResType->setCaption(QStringLiteral("Ресурс:"));
    lblResType->Move(120, 150, 1300, 255);
    txtResName = AddControl<Forms::TextBox>(QStringLiteral("txtResName"));
    txtResName->Move(1440, 120, 3480, 315);
    lblResUse = AddControl<Forms::Label>(QStringLiteral("lblResUse"));
    lblResUse->setCaption(QStringLiteral("Ресурс используют:"));
    lblResUse->Move(120, 540, 3600, 255);
    lvwOwners = AddControl<Forms::ListView>(QStringLiteral("lvwOwners"));
    lvwOwners->Move(120, 800, 4800, 1950);
    lvwOwners->setView(Forms::ListView::lvwReport);
    lvwOwners->setIcons(ImageList1);
    lvwOwners->setSmallIcons(ImageList1);
    lvwOwners->ColumnHeaders().Add(0, {}, QStringLiteral("Наименование"), 4500);
    auto button = [this](const char *name, const char *names, const char *tip, double top) {
        auto *b = AddControl<Forms::CommandButton>(QLatin1String(name));
        b->setIcon(QIcon(AbWindow::picture(names, QString::fromLatin1(name).mid(3)).pixmap()));
        b->setToolTip(QString::fromUtf8(tip));
        b->Move(5040, top, 435, 375);
        return b;
    };
    cmdExit = button("cmdExit", "application-exit window-close", "", 120);
    cmdAddOwner = button("cmdAddOwner", "list-add", "Дополнить список использующих", 800);
    cmdDeleteOwner = button("cmdDeleteOwner", "list-remove", "Отменить использование", 1250);
    for (Dao::DataControl **c : {&DataRes, &DataOwners, &DataOwnersProp})
        *c = new Dao::DataControl(this);
    connect(cmdExit, &Forms::CommandButton::Click, this, [this] { Forms::Unload(this); });
    connect(this, &Forms::Form::Load, this, [this] {
        for (Forms::CommandButton *b : {cmdAddOwner, cmdDeleteOwner, cmdExit})
            MakeGlimra::instance().MakeXPButton(b);
    });
    connect(this, &Forms::Form::Activate, this, [this] {
        try {
            // The zero timer puts off the unload until the event loop runs again, so the window is
            // not torn down inside its own Activate signal. With this as context the call is
            // dropped if the window is gone by then.
            if (!loadResource())
                QTimer::singleShot(0, this, [this] { Forms::Unload(this); });
        } catch (const Vb::VbError &e) {
            NullConv::msgError(e, QStringLiteral("LOMDEX.Dll: frmResProp.Form_Activate"));
        }
    });
}

frmResProp::~frmResProp() = default;

bool frmResProp::loadResource()
{
    for (Forms::CommandButton *b : {cmdExit, cmdAddOwner, cmdDeleteOwner})
        b->update();
    bind(*DataOwners, SelectAllFieldsSql(QStringLiteral("ResourcesOwners"), GetDatabasePath())
                          + QStringLiteral(" Where [Resource ID]=") + QString::number(Res_ID) + u';');
    static const char *const captions[][2] = {{"Телефон", "Телефон используют:"},
                                              {"Web-страница", "Web-страницу используют:"},
                                              {"E-mail", "E-mail используют:"}};
    // resType indexes captions, so a value outside 0 to 2 must not get there; the constructor's
    // general captions then stay.
    if (resType >= 0 && resType <= 2) {
        lblResType->setCaption(QString::fromUtf8(captions[resType][0]));
        lblResUse->setCaption(QString::fromUtf8(captions[resType][1]));
    }
    // The set is narrowed by type before the search by ID, so a Res_ID stored under another type
    // counts as not found: with resType 1, the ID of a phone ends in the warning.
    bind(*DataRes, SelectAllFieldsSql(QStringLiteral("Resources"), GetDatabasePath())
                       + QStringLiteral(" Where [ResourceType]=") + QString::number(resType) + u';');
    bool found = false;
    if (AbWindow::anyRow(*DataRes)) {
        Dao::Recordset &rs = DataRes->recordset();
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Resource ID]=") + QString::number(Res_ID));
        found = !rs.NoMatch();
    }
    if (!found) {
        Lomdex::MsgBox(QStringLiteral("Ресурс не найден в базе!"), Boxes::vbExclamation);
        return false;
    }
    txtResName->setText(NullConv::NullConvStr(DataRes->recordset().value(QStringLiteral("ResourceString"))));
    FillOwnersList();
    return true;
}

void frmResProp::FillOwnersList()
{
    // Cleared before the test for links, so a resource without owners shows an empty list and a
    // second activation does not double the rows.
    lvwOwners->ListItems().Clear();
    if (!AbWindow::anyRow(*DataOwners))
        return;
    Dao::Recordset &links = DataOwners->recordset();
    links.MoveFirst();
    for (; !links.eof(); links.MoveNext()) {
        const qint32 owner = NullConv::NullConvLng(links.value(QStringLiteral("Owner ID")));
        const qint32 type = NullConv::NullConvLng(links.value(QStringLiteral("OwnerType")));
        const OwnerKind *kind = nullptr;
        for (const OwnerKind &k : kOwners)
            if (k.type == type)
                kind = &k;
        if (!kind || !bindRow(*DataOwnersProp, QLatin1String(kind->table), QLatin1String(kind->key), owner))
            continue;
        QString shown = QLatin1String(kind->shown);
        if (type == 4) {
            // Both IDs are read before the next bindRow, which rebinds the same control and loses
            // the employee row.
            const qint32 person = NullConv::NullConvLng(DataOwnersProp->recordset().value(QStringLiteral("Personal ID")));
            const qint32 job = NullConv::NullConvLng(DataOwnersProp->recordset().value(QStringLiteral("Job ID")));
            // The person wins over the job: Personal ID 5 with Job ID 3 shows FullName of person
            // 5, Personal ID 0 with Job ID 3 shows the job title, and 0 with 0 skips the link.
            if (person != 0) {
                if (!bindRow(*DataOwnersProp, QStringLiteral("PersonalData"), QStringLiteral("Personal ID"), person))
                    continue;
                shown = QStringLiteral("FullName");
            } else if (job > 0) {
                if (!bindRow(*DataOwnersProp, QStringLiteral("JobTitles"), QStringLiteral("Job ID"), job))
                    continue;
                shown = QStringLiteral("JobTitle");
            } else {
                continue;
            }
        }
        const QString icon = QLatin1String(kind->icon);
        lvwOwners->ListItems().Add(0, {}, NullConv::NullConvStr(DataOwnersProp->recordset().value(shown)), icon, icon);
    }
    Lvwscroll::instance().SetMaxColWidth(lvwOwners);
}

void frmResProp::open(qint32 resType, qint32 resId)
{
    // The dialog name and both keys must be spelled as in registerDialog, where an absent key
    // reads as 0.
    Boxes::Dialog(QStringLiteral("frmResProp"), {{QStringLiteral("resType"), resType}, {QStringLiteral("Res_ID"), resId}});
}

void frmResProp::registerDialog()
{
    Boxes::registerDialog(QStringLiteral("frmResProp"), [](const QVariantMap &a) {
        // The window lives on the stack, and the modal Show holds the call until it closes. The
        // two members are set first because activation reads them.
        frmResProp window(QApplication::activeWindow());
        window.resType = a.value(QStringLiteral("resType")).toInt();
        window.Res_ID = a.value(QStringLiteral("Res_ID")).toInt();
        window.Show(Forms::vbModal);
        return QVariantMap();
    });
}
