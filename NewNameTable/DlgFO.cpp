/*
 * Packs the setup of the conflict window into a map of named arguments and unpacks it again. Both
 * sides must use the same keys, and the unpacking fills whatever is absent, so that each list has
 * an entry for every button.
 */
#include "NewNameTable/DlgFO.h"

namespace DlgFO {

namespace {

QVariantList boolList(const QList<bool> &v)
{
    QVariantList out;
    for (bool b : v)
        out << b;
    return out;
}

// Gives exactly kButtons values: missing ones become the fallback, surplus ones are dropped. A
// list of 3 is followed by 5 fallbacks.
QList<bool> toBools(const QVariant &v, bool fallback)
{
    QList<bool> out;
    const QVariantList l = v.toList();
    for (int i = 0; i < kButtons; ++i)
        out << (i < l.size() ? l.at(i).toBool() : fallback);
    return out;
}

// Pads with empty texts up to kButtons, so cmd(1) to cmd(8) can be indexed; a longer list keeps
// its length.
QStringList toTexts(const QVariant &v)
{
    QStringList out = v.toStringList();
    while (out.size() < kButtons)
        out << QString();
    return out;
}

} // namespace

// Fills the four lists with one entry a button; the remaining fields keep the defaults of Setup.
Setup Setup::design()
{
    Setup s;
    s.captions = {QStringLiteral("Докачать"), QStringLiteral("Заменить"), QStringLiteral("Пропустить"),
                  QStringLiteral("Переименовать"), QStringLiteral("Докачать все"), QStringLiteral("Заменить все"),
                  QStringLiteral("Пропустить все"), QStringLiteral("Отмена")};
    for (int i = 0; i < kButtons; ++i)
        s.toolTips << QString();
    s.visible = {true, true, true, true, false, true, true, true};
    s.enabled = {true, true, true, true, true, true, true, true};
    return s;
}

QVariantMap toArguments(const Setup &s)
{
    return {{QStringLiteral("Caption"), s.caption},
            {QStringLiteral("lblFile1"), s.label},
            {QStringLiteral("Picture"), s.picture},
            {QStringLiteral("PicturePath"), s.picturePath},
            {QStringLiteral("Captions"), s.captions},
            {QStringLiteral("ToolTips"), s.toolTips},
            {QStringLiteral("Visible"), boolList(s.visible)},
            {QStringLiteral("Enabled"), boolList(s.enabled)},
            {QStringLiteral("cmdDefault"), s.cmdDefault},
            {QStringLiteral("CancelButton"), s.cancelButton},
            {QStringLiteral("Height"), s.heightTwips}};
}

// An absent caption or height keeps the default of a fresh Setup. Absent flags read as true, so a
// button is hidden or disabled only when the map says so.
Setup fromArguments(const QVariantMap &a)
{
    Setup s;
    s.caption = a.value(QStringLiteral("Caption"), s.caption).toString();
    s.label = a.value(QStringLiteral("lblFile1")).toString();
    s.picture = a.value(QStringLiteral("Picture")).toString();
    s.picturePath = a.value(QStringLiteral("PicturePath")).toString();
    s.captions = toTexts(a.value(QStringLiteral("Captions")));
    s.toolTips = toTexts(a.value(QStringLiteral("ToolTips")));
    s.visible = toBools(a.value(QStringLiteral("Visible")), true);
    s.enabled = toBools(a.value(QStringLiteral("Enabled")), true);
    s.cmdDefault = a.value(QStringLiteral("cmdDefault"), 0).toInt();
    s.cancelButton = a.value(QStringLiteral("CancelButton"), 0).toInt();
    s.heightTwips = a.value(QStringLiteral("Height"), s.heightTwips).toInt();
    return s;
}

} // namespace DlgFO
