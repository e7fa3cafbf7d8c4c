#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/frmView.h"

#include "Glimra/MakeGlimra.h"
#include "Mail/MailDll/Perivo.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/Lvwscroll.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>

namespace Sorvik {

namespace {

Relatives &sideRelatives(int side)
{
    static std::unique_ptr<Relatives> objects[2];
    std::unique_ptr<Relatives> &r = objects[side == 1 ? 1 : 0];
    if (!r)
        r = std::make_unique<Relatives>();
    return *r;
}

// Walks a record set from its last row to its first: the packs' source sorts by number
// descending and the letters' by date ascending, so packs come out ascending, letters newest
// first.
template <class Row>
void backwards(Dao::Recordset &rs, Row row)
{
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        row(rs);
        if (i < count)
            rs.MovePrevious();
    }
}

bool empty(Dao::Recordset &rs)
{
    return !rs.isOpen() || (rs.bof() && rs.eof());
}

} // namespace

Form1::Form1(MDIForm1 &main, int side, QWidget *parent)
    : Forms::Form(QStringLiteral("Form1"), parent), mySide(side), m_main(main)
{
    setWindowFlags(Qt::Widget);
    Image1 = AddControl<Forms::PictureBox>(QStringLiteral("Image1"));
    lblTitle = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setIcons(main.ImageList1);
    ListView1->setSmallIcons(main.ImageList1);
    ListView1->setMultiSelect(true);
    ListView1->ColumnHeaders().Add();
    if (main.themed) {
        try {
            MakeGlimra::instance().MakeXPListview(ListView1);
        } catch (...) {
        }
    }
    for (Dao::DataControl **d : {&DataLetters, &DataPacks, &DataAttach, &DataRules})
        *d = new Dao::DataControl(this);
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) { ListView1_ItemClick(item); });
    connect(this, &Forms::Form::Resize, this, [this] { resizePanel(); });
}

Form1::~Form1() = default;

Relatives &Form1::relatives()
{
    return sideRelatives(mySide);
}

NewNameTable &Form1::names()
{
    if (!m_names)
        m_names = std::make_unique<NewNameTable>();
    return *m_names;
}

void Form1::resizePanel()
{
    const QSize s = client()->size();
    const int title = 20;
    Image1->setGeometry(2, 2, 16, 16);
    lblTitle->setGeometry(20, 0, qMax(0, s.width() - 22), title);
    ListView1->setGeometry(0, title, s.width(), qMax(0, s.height() - title));
    ListView1->ColumnHeaders().Item(1)->setWidth(Forms::Twips::fromPixelsX(qMax(40, s.width() - 24)));
    fNoResize = false;
}

void Form1::SelectItem(const QString &iconKey, const QString &text)
{
    ListView1->setMultiSelect(false);
    Lvwscroll::instance().FindListitem(ListView1, iconKey, text);
    ListView1->setMultiSelect(true);
}

void Form1::Navigate()
{
    Perivo &perivo = m_main.perivo();
    const QString db = perivo.GetDatabaseName();
    for (Dao::DataControl *d : {DataPacks, DataLetters, DataAttach})
        d->setDatabaseName(db);
    if (m_main.Toolbar1->Buttons().Exists(QStringLiteral("UnDelete")))
        m_main.Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->setVisible(m_main.filterOf(QStringLiteral("Del")) == 1);
    m_main.Toolbar1->setWidth(m_main.GetTb1Width());

    if (PackNumber != 0) {
        DataPacks->setRecordSource(perivo.GetPacksRecordSource(rProject, CurPrj, true, IsArcRoot(tRoot)));
        DataPacks->Refresh();
        FindPack(*DataPacks, PackNumber);
        ListView1->ListItems().Clear();
        ListView1->ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("ReturnFolder"), QStringLiteral("ReturnFolder"));
        ListLetters(m_main, rProject, tRoot, ListView1, *DataLetters, PackNumber);
    } else {
        ListRoot(m_main, rProject, tRoot, ListView1);
        if (m_main.filterOf(QStringLiteral("Folder")) == 1) {
            NewNameTable &t = names();
            t.Clear();
            if (t.AddPath(GetAbsPath(rProject, tRoot)) > 0) {
                for (qint32 i = 1; i <= t.ListCount(); ++i) {
                    const NewNames e = t.Listitems(i);
                    if (e.IconType != каталог)
                        continue;
                    if (const qint32 n = Lvwscroll::instance().FindListitem(ListView1, QStringLiteral("CloseFold"), e.WinName)) {
                        Forms::ListItem *item = ListView1->ListItems().Item(n);
                        item->setText(e.NewName);
                        item->setTag(i);
                    }
                }
            }
        }
        if (m_main.filterOf(QStringLiteral("Relative")) == 1 && tRoot != InsRoot)
            ListRelatives(relatives(), rProject, tRoot, ListView1);
        if (m_main.filterOf(QStringLiteral("Pack")) == 1)
            ListPacks(m_main, rProject, tRoot, ListView1, *DataPacks);
        ListLetters(m_main, rProject, tRoot, ListView1, *DataLetters, 0);
    }
    Lvwscroll::instance().SetMaxColWidth(ListView1);
    if (ListView1->ListItems().Count() > 0)
        if (Forms::ListItem *item = ListView1->SelectedItem())
            ListView1_ItemClick(item);
    SetCaption();
}

void Form1::SetCaption()
{
    QString caption = QStringLiteral("Сорвик");
    if (tRoot != InsRoot) {
        if (!rProject.isEmpty())
            caption += QStringLiteral(" [") + rProject + QLatin1Char(']');
    } else {
        caption += QStringLiteral(" [Неотсортированные сообщения]");
    }
    m_main.setCaption(caption);

    if (PackNumber != 0) {
        if (FindPack(*DataPacks, PackNumber)) {
            Image1->setPicture(m_main.ImageList1->Item(QStringLiteral("Pack"))->Picture());
            lblTitle->setCaption(m_main.perivo().NullConvStr(DataPacks->recordset().value(QStringLiteral("Name"))));
        } else {
            Image1->setPicture({});
            lblTitle->setCaption(QString());
        }
    } else if (tRoot != InsRoot) {
        Image1->setPicture(m_main.ImageList1->Item(QStringLiteral("OpenFold"))->Picture());
        QString path = GetAbsPath(rProject, tRoot);
        lblTitle->setCaption(names().GetFolderName(path));
    } else {
        Image1->setPicture({});
        lblTitle->setCaption(QStringLiteral("Неотсортированные сообщения"));
    }
}

void Form1::ListView1_ItemClick(Forms::ListItem *item)
{
    Q_UNUSED(item);
    m_main.CurFrm = this;
    if (m_main.View)
        m_main.View->setTag(QString::number(mySide));
}

void Form1::Toolbar1_ButtonClick(const QString &key)
{
    Q_UNUSED(key);
}

void ListRoot(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1)
{
    ListView1->ListItems().Clear();
    ListView1->setSorted(false);
    auto add = [ListView1](const QString &text, const QString &icon) {
        return ListView1->ListItems().Add(0, {}, text, icon, icon);
    };
    cQuenta &q = cQuenta::instance();
    if (tRoot == InsRoot) {
        for (int kind : {InsPrj, InsArc}) {
            const QString root = GetRootFolder(kind);
            if (!root.isEmpty() && Fso::FolderExists(root))
                add(q.FileTitle(root), QStringLiteral("CloseFold"))->setTag(kind);
        }
    } else if (tRoot == InsPrj || tRoot == InsArc) {
        add(QStringLiteral("."), QStringLiteral("Root"));
        add(QStringLiteral(". .."), QStringLiteral("PTree"));
        add(QStringLiteral(".."), QStringLiteral("DirUp"));
        const QString root = GetRootFolder(tRoot);
        if (root.isEmpty() || !Fso::FolderExists(root))
            return;
        const QString folder = GetAbsPath(rProject, tRoot);
        if (!Fso::FolderExists(folder))
            return;
        if (main.filterOf(QStringLiteral("Folder")) == 1) {
            for (const Fso::Folder &sub : Fso::GetFolder(folder).SubFolders())
                if (!(sub.Attributes() & Files::vbHidden))
                    add(sub.Name(), QStringLiteral("CloseFold"));
        }
    } else {
        return;
    }
    ListView1->setSorted(true);
    ListView1->Refresh();
    ListView1->setSorted(false);
    ListView1->Refresh();
}

void ListRelatives(Relatives &relatives, const QString &rProject, int tRoot, Forms::ListView *ListView1)
{
    if (tRoot == InsRoot)
        return;
    relatives.setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    relatives.Read(GetAbsPath(rProject, tRoot));
    for (qint32 i = 1; i <= relatives.ListCount(); ++i)
        ListView1->ListItems().Add(0, {}, relatives.Listitems(i).Name, QStringLiteral("Relative"), QStringLiteral("Relative"))
            ->setTag(i);
}

void ListPacks(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1, Dao::DataControl &data)
{
    Perivo &perivo = const_cast<MDIForm1 &>(main).perivo();
    data.setRecordSource(perivo.GetPacksRecordSource(rProject, CurPrj, true, IsArcRoot(tRoot)));
    data.Refresh();
    Dao::Recordset &rs = data.recordset();
    if (empty(rs))
        return;
    const bool showDeleted = main.filterOf(QStringLiteral("Del")) == 1;
    backwards(rs, [&](Dao::Recordset &r) {
        const bool deleted = r.value(QStringLiteral("Deleted")).toBool();
        if (deleted && !showDeleted)
            return;
        const QString icon = deleted ? QStringLiteral("PackDel") : QStringLiteral("Pack");
        ListView1->ListItems().Add(0, {}, perivo.NullConvStr(r.value(QStringLiteral("Name"))), icon, icon)
            ->setTag(perivo.NullConvLng(r.value(QStringLiteral("N"))));
    });
}

void ListLetters(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1,
                 Dao::DataControl &data, qint32 packNumber)
{
    Perivo &perivo = const_cast<MDIForm1 &>(main).perivo();
    if (packNumber != 0)
        data.setRecordSource(perivo.GetPackMsgRecordSource(packNumber, ShowAll, IsArcRoot(tRoot)));
    else
        data.setRecordSource(perivo.GetRecordSource(QString(), rProject,
                                                    (rProject.isEmpty() ? NoPrj : CurPrj) | AllmFolders | HidePackItems,
                                                    QStringLiteral("DateReceived"), IsArcRoot(tRoot)));
    data.Refresh();
    Dao::Recordset &rs = data.recordset();
    if (empty(rs))
        return;
    static const QStringList folders = {QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                        QStringLiteral("Rough copies")};
    backwards(rs, [&](Dao::Recordset &r) {
        const QString folder = perivo.NullConvStr(r.value(QStringLiteral("MailFolder")));
        QString icon;
        bool listed = true;
        if (folders.contains(folder)) {
            icon = folder;
            listed = main.filterOf(folder) == 1;
        } else if (folder == QLatin1String("Recycle")) {
            icon = perivo.NullConvStr(r.value(QStringLiteral("OldMailFolder"))) + QStringLiteral("Del");
            listed = main.filterOf(QStringLiteral("Del")) == 1;
        } else {
            // A folder the database does not know: listed with the inbox's picture.
            icon = QStringLiteral("Inbox");
        }
        if (!listed)
            return;
        ListView1->ListItems().Add(0, {}, perivo.NullConvStr(r.value(QStringLiteral("Subject"))), icon, icon)
            ->setTag(perivo.NullConvLng(r.value(QStringLiteral("key"))));
    });
}

bool FindLetter(Dao::DataControl &data, qint32 key)
{
    Dao::Recordset &rs = data.recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[key]=") + QString::number(key));
    if (rs.NoMatch()) {
        Boxes::MsgBox(QStringLiteral("Письмо №") + QString::number(key) + QStringLiteral("\r\nне найдено"), Boxes::vbCritical);
        return false;
    }
    return true;
}

bool FindPack(Dao::DataControl &data, qint32 packNumber)
{
    Dao::Recordset &rs = data.recordset();
    try {
        rs.MoveFirst();
    } catch (const Vb::VbError &) {
        return false;
    }
    rs.FindFirst(QStringLiteral("[N]=") + QString::number(packNumber));
    if (rs.NoMatch()) {
        Boxes::MsgBox(QStringLiteral("Пачка №") + QString::number(packNumber) + QStringLiteral("\r\nне найдена"), Boxes::vbCritical);
        return false;
    }
    return true;
}

} // namespace Sorvik
