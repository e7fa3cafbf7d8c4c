#pragma once
// The file-operation conflict window frmDlgFO as the box layer carries it: the setup its
// caller makes (captions, tooltips, visibility, the focused button, the height) travels as
// the dialog's arguments, and the window answers with the number of the clicked button.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace DlgFO {

// The box-layer name of the window.
inline const QString kName = QStringLiteral("frmDlgFO");
constexpr int kButtons = 8;
// What a height given to the window counts beyond its client area, as VB's Height does: the
// tool window's caption and fixed border (17 + 2 × 3 pixels).
constexpr int kFrameTwips = 345;

struct Setup {
    QString caption = QStringLiteral("Товрель");
    QString label;             // lblFile1
    QString picture;           // "file" (the icon of picturePath), "folder", or empty
    QString picturePath;       // Windows path
    QStringList captions;      // cmd(1..8), index 0 is cmd(1)
    QStringList toolTips;
    QList<bool> visible;
    QList<bool> enabled;
    int cmdDefault = 0;        // button focused on activation when it is enabled (0: none)
    int cancelButton = 0;      // button answered by Esc (0: none)
    int heightTwips = 1785 + kFrameTwips;  // outer height; the client is 1785 as designed

    // The window as designed: "Докачать", "Заменить", "Пропустить", "Переименовать" on the
    // first row, "Докачать все" (hidden), "Заменить все", "Пропустить все", "Отмена" below.
    static Setup design();
};

QVariantMap toArguments(const Setup &setup);
Setup fromArguments(const QVariantMap &arguments);

// The answer: the button clicked last (0 when the window was closed without one).
inline QVariantMap answer(int cmdNumber)
{
    return {{QStringLiteral("cmdNumber"), cmdNumber}};
}
inline int cmdNumber(const QVariantMap &answer)
{
    return answer.value(QStringLiteral("cmdNumber"), 0).toInt();
}

} // namespace DlgFO
