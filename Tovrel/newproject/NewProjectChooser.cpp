#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/SimpleProject.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Tovrel/newproject/NewDocument.h"
#include "Tovrel/newproject/ShortcutProject.h"
#include "Tovrel/newproject/UrlProject.h"

namespace NewProject {

QString kindCaption(Kind kind)
{
    switch (kind) {
    case LinkExDoc: return QStringLiteral("Ярлык существующего документа ");
    case LinkNewDoc: return QStringLiteral("Ярлык нового документа");
    case NewDoc: return QStringLiteral("Новый документ");
    case LinkApp: return QStringLiteral("Ярлык Приложения");
    case Url: return QStringLiteral("Ссылка на ресурс в Интернете");
    case Package: return QStringLiteral("Пакет");
    case Mail: return QStringLiteral("Письмо");
    case Pack: return QStringLiteral("Пачка писем");
    case Addr: return QStringLiteral("Персона Адресной книги");
    case Org: return QStringLiteral("Организация");
    case Folder: return QStringLiteral("Составной проект");
    case Work: return QStringLiteral("Рабочий каталог");
    case FtpWork: return QStringLiteral("Удалённый Рабочий каталог");
    case Relative: return QStringLiteral("Родственный проект");
    case None: break;
    }
    return {};
}

bool needsProject(Kind kind)
{
    return !(kind >= Mail && kind <= Org);
}

bool kindEnabled(Kind kind, bool projectSet)
{
    if (kind < LinkExDoc || kind > Relative)
        return false;
    return projectSet || !needsProject(kind);
}

Kind initialKind(bool projectSet)
{
    return projectSet ? LinkExDoc : Mail;
}

void choose(Host &host)
{
    if (host.viewTakesNoProject())
        return;
    const bool projectSet = !host.currentProject().isEmpty();
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmTypPrj"), {{QStringLiteral("projectSet"), projectSet}});
    make(Kind(answer.value(QStringLiteral("kind")).toInt()), host);
}

void chooserError(int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле fmTypPrj \n") + QString::number(number) + u' ' + description);
}

namespace {

void makeKind(Kind kind, Host &host)
{
    switch (kind) {
    case LinkExDoc:
    case LinkApp:
        if (makeShortcutProject(kind, host).created)
            host.fitColumns();
        return;
    case LinkNewDoc:
        SimpleProject::makeSimpleProject(host);
        return;
    case NewDoc:
        newDocument(host);
        return;
    case Url:
        if (makeUrlProject(host, 1).created)
            host.fitColumns();
        return;
    default:
        break;
    }
    if (!host.runKind(kind))
        Boxes::MsgBox(QStringLiteral("Создание объекта \"") + kindCaption(kind).trimmed() +
                          QStringLiteral("\" пока недоступно"),
                      Boxes::vbInformation);
    host.fitColumns();
}

} // namespace

void make(Kind kind, Host &host)
{
    if (!kindEnabled(kind, !host.currentProject().isEmpty()))
        return;
    try {
        makeKind(kind, host);
    } catch (const Vb::VbError &e) {
        chooserError(e.number(), e.description());
    }
}

} // namespace NewProject
