/*
 * Turns one address ID into the texts of five boxes. Setting the ID climbs the parent links and
 * stores each element with its group, then each box receives the joined texts of one group. An ID
 * that yields no element clears the boxes.
 */
#include "Lomdex/windows/StandardAddress.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/DataControl.h"

#include <QSet>

namespace {

// The box shows the text from its start, also when the text is wider than the box.
void setText(Forms::TextBox *box, const QString &text)
{
    if (!box)
        return;
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

// Types 3, 4 and 5 share group 4 and so end up together in txtAddress; an unlisted type gets group
// 0, which is shown in txtCountry.
int StandardAddress::AddressGroupOfType(qint32 aType)
{
    switch (aType) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4:
    case 5: return 4;
    case 10: return 8;
    default: return 0;
    }
}

void StandardAddress::setAddress_ID(qint32 id)
{
    m_id = id;
    CollectAddressPath();
    if (m_parts.isEmpty()) {
        ClearTxtFields();
        return;
    }
    setText(txtPostIndex, JoinAddressGroup(8));
    setText(txtCity, JoinAddressGroup(2));
    setText(txtRegion, JoinAddressGroup(1));
    setText(txtAddress, JoinAddressGroup(4));
    setText(txtCountry, JoinAddressGroup(0));
}

void StandardAddress::ClearTxtFields()
{
    for (Forms::TextBox *box : {txtPostIndex, txtCity, txtRegion, txtAddress, txtCountry})
        setText(box, QString());
}

void StandardAddress::CollectAddressPath()
{
    m_parts.clear();
    if (!DataAddress)
        return;
    Dao::Recordset &rs = DataAddress->recordset();
    QSet<qint32> seen;  // a chain that came back to an element ends there
    qint32 id = m_id;
    // If 7 has parent 9 and 9 has parent 7, both are stored once and the loop stops when 7 comes
    // up again.
    while (!seen.contains(id)) {
        if (!AbWindow::anyRow(*DataAddress))
            break;
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Address ID]=") + QString::number(id));
        if (rs.NoMatch())
            break;
        seen.insert(id);
        m_parts.append({NullConv::NullConvStr(rs.value(QStringLiteral("Address"))), id,
                        AddressGroupOfType(NullConv::NullConvLng(rs.value(QStringLiteral("aType"))))});
        id = NullConv::NullConvLng(rs.value(QStringLiteral("aParent ID")));
        if (id <= 0)
            break;
    }
}

// Parts were collected from the element upwards, so they are read backwards to put the outermost
// first; empty texts are skipped to avoid stray commas.
QString StandardAddress::JoinAddressGroup(int group) const
{
    QStringList texts;
    for (auto it = m_parts.crbegin(); it != m_parts.crend(); ++it)
        if (it->group == group && !it->text.isEmpty())
            texts << it->text;
    return texts.join(QStringLiteral(", "));
}
