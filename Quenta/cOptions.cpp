/*
 * Forwards the program folder to QuentaSettings, which cArcInfo uses as well, and opens the
 * settings dialog.
 */
#include "Quenta/cOptions.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/QuentaSettings.h"

void cOptions::setAppPath(const QString &value)
{
    QuentaSettings::setAppPath(value);
}

QString cOptions::AppPath() const
{
    return QuentaSettings::appPath();
}

qint32 cOptions::ChangeDlg(qint32 tab, Modality modality)
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmOptions"),
                                             {{QStringLiteral("Tab"), tab},
                                              {QStringLiteral("Modal"), qint32(modality)}});
    // An answer without the Result key gives -1; a Result that is not a number turns into 0.
    return answer.value(QStringLiteral("Result"), -1).toInt();
}
