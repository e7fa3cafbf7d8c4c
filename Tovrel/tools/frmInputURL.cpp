#include "Tovrel/tools/frmInputURL.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/tools/AddressEntry.h"

#include <QApplication>

const QString frmInputURL::kName = QStringLiteral("frmInputURL");

namespace {
QString &lastAddress()
{
    static QString a;
    return a;
}
} // namespace

frmInputURL::frmInputURL(QWidget *owner) : Forms::Form(kName, owner)
{
    Label2 = AddControl<Forms::Label>(QStringLiteral("Label2"));
    Label2->Move(120, 120, 6600, 255);
    Text2 = AddControl<Forms::TextBox>(QStringLiteral("Text2"));
    Text2->Move(120, 420, 6600, 315);
    lblName = AddControl<Forms::Label>(QStringLiteral("lblName"));
    lblName->Move(120, 840, 6600, 255);
    lblName->setCaption(QStringLiteral("Сохранить под именем:"));
    txtLocalName = AddControl<Forms::TextBox>(QStringLiteral("txtLocalName"));
    txtLocalName->Move(120, 1140, 6600, 315);
    const char *captions[3] = {"в Окне Просмотра", "в Правой панели", "в другой папке:"};
    for (int i = 0; i < 3; ++i) {
        optSave[i] = AddControl<Forms::OptionButton>(QStringLiteral("optSave"), nullptr, i);
        optSave[i]->setCaption(QString::fromUtf8(captions[i]));
        optSave[i]->Move(120, 1560 + i * 360, 2400, 315);
    }
    txtFolder = AddControl<Forms::TextBox>(QStringLiteral("txtFolder"));
    txtFolder->Move(2640, 2280, 4080, 315);
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefaultButton(true);
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        m_ok = true;
        Hide();
    });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        m_ok = false;
        Hide();
    });
    // The name proposed follows the address until the user types one.
    connect(Text2, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_download)
            txtLocalName->setText(AddressEntry::decodedLastSegment(text.trimmed()));
    });
}

void frmInputURL::build(const QVariantMap &args)
{
    m_download = args.value(QStringLiteral("mode")).toString() == QLatin1String("download");
    setCaption(m_download ? QStringLiteral("Загрузка файла") : QStringLiteral("Ввод Адреса"));
    Label2->setCaption(m_download ? QStringLiteral("Загрузить файл:") : QStringLiteral("Введите адрес:"));
    Text2->setText(args.value(QStringLiteral("URL"), lastAddress()).toString());
    m_viewFolder = args.value(QStringLiteral("viewFolder")).toString();
    m_rightFolder = args.value(QStringLiteral("rightFolder")).toString();
    for (QWidget *w : std::initializer_list<QWidget *>{lblName, txtLocalName, optSave[0], optSave[1], optSave[2], txtFolder})
        w->setVisible(m_download);
    optSave[1]->setEnabled(args.value(QStringLiteral("rightEnabled")).toBool());
    optSave[std::clamp(args.value(QStringLiteral("optSave")).toInt(), 0, 2)]->setChecked(true);
    txtLocalName->setText(m_download ? AddressEntry::decodedLastSegment(Text2->Text()) : QString());
    // Saving a shown page: its name and place only, under the caller's caption.
    if (args.value(QStringLiteral("mode")).toString() == QLatin1String("savePage")) {
        m_download = true;
        for (QWidget *w : std::initializer_list<QWidget *>{lblName, txtLocalName, optSave[0], optSave[1], optSave[2], txtFolder})
            w->setVisible(true);
        Label2->setVisible(false);
        Text2->setVisible(false);
        Text2->setText(args.value(QStringLiteral("address")).toString());
        setCaption(args.value(QStringLiteral("caption")).toString());
        txtLocalName->setText(args.value(QStringLiteral("LocalName")).toString());
    }
    const double bottom = m_download ? 2760 : 900;
    cmdOK->Move(4200, bottom, 1215, 375);
    cmdCancel->Move(5505, bottom, 1215, 375);
    Move(0, 0, 6960, bottom + 900);
}

QVariantMap frmInputURL::answer() const
{
    int option = 0;
    for (int i = 0; i < 3; ++i)
        if (optSave[i]->isChecked())
            option = i;
    const QString folder = option == 0 ? m_viewFolder : option == 1 ? m_rightFolder : txtFolder->Text().trimmed();
    return {{QStringLiteral("URL"), m_ok ? Text2->Text() : QString()},
            {QStringLiteral("LocalName"), txtLocalName->Text()},
            {QStringLiteral("LocalPath"), folder},
            {QStringLiteral("optSave"), option}};
}

QVariantMap frmInputURL::ask(const QVariantMap &args)
{
    frmInputURL dialog(QApplication::activeWindow());
    dialog.build(args);
    dialog.Show(Forms::vbModal);
    const QVariantMap a = dialog.answer();
    if (!a.value(QStringLiteral("URL")).toString().trimmed().isEmpty())
        lastAddress() = a.value(QStringLiteral("URL")).toString().trimmed();
    return a;
}

QString frmInputURL::URL() { return lastAddress(); }

void frmInputURL::setURL(const QString &address) { lastAddress() = address; }

void frmInputURL::registerDialog()
{
    Boxes::registerDialog(kName, &frmInputURL::ask);
}
