// The progress window of a download over the main window.

#include "Tovrel/tools/FileDownload.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/main/Form1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace FileDownload {

Result fetchWithProgress(Form1 &form, const QString &url, const QString &windowsTarget)
{
    // A file of that name is replaced only when the user says so.
    if (QFileInfo::exists(WinPath::toNative(windowsTarget)) &&
        Boxes::MsgBox(QStringLiteral("Файл \r\n") + windowsTarget + QStringLiteral("\r\nуже существует. Заменить его?"),
                      Boxes::vbYesNo | Boxes::vbQuestion | Boxes::vbDefaultButton2) != Boxes::vbYes)
        return Result::Cancelled;
    Forms::Form window(QStringLiteral("frmDownload"), &form);
    window.setCaption(QStringLiteral("Загрузка файла"));
    auto *what = window.AddControl<Forms::Label>(QStringLiteral("lblFile"));
    what->Move(120, 120, 6000, 255);
    what->setCaption(url);
    auto *bar = window.AddControl<Forms::ProgressBar>(QStringLiteral("ProgressBar1"));
    bar->Move(120, 480, 6000, 255);
    bar->setMin(0);
    bar->setMax(100);
    auto *count = window.AddControl<Forms::Label>(QStringLiteral("lblCount"));
    count->Move(120, 840, 4000, 255);
    auto *cancel = window.AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cancel->setCaption(QStringLiteral("Отмена"));
    cancel->setCancel(true);
    cancel->Move(4905, 840, 1215, 375);
    window.Move(0, 0, 6360, 1800);
    bool stop = false;
    QObject::connect(cancel, &Forms::CommandButton::Click, &window, [&stop] { stop = true; });
    window.Show(Forms::vbModeless, &form);
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QString error;
    const Result r = fetch(url, WinPath::toNative(windowsTarget), [&](qint64 got, qint64 total) {
        if (total > 0)
            bar->setValue(100.0 * double(got) / double(total));
        count->setCaption(QStringLiteral("Получено: ") + ru.formattedDataSize(got, 1, QLocale::DataSizeTraditionalFormat)
                                                           .replace(QStringLiteral("KB"), QStringLiteral("КБ"))
                                                           .replace(QStringLiteral("MB"), QStringLiteral("МБ"))
                                                           .replace(QStringLiteral("GB"), QStringLiteral("ГБ"))
                                                           .replace(QStringLiteral("bytes"), QStringLiteral("байт")));
        QCoreApplication::processEvents();
        return !stop && window.isVisible();
    }, &error, FtpWork::anonymousPassword());
    window.Hide();
    if (r == Result::Failed)
        Boxes::MsgBox(QStringLiteral("Файл не загружен:\r\n") + url + QStringLiteral("\r\n") + error, Boxes::vbCritical);
    return r;
}

} // namespace FileDownload
