#pragma once
// One element of the postal address tree as a full address over five text boxes: the street
// line (street, house, flat), the settlement, the region, the country and the postal code. The
// walk goes from the element up through the rows it lies in.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Dao {
class DataControl;
}
namespace Forms {
class TextBox;
}

class StandardAddress {
public:
    // Set by the owner before the first Address_ID; DataAddress is bound to all of PostAddresses.
    Dao::DataControl *DataAddress = nullptr;
    Forms::TextBox *txtPostIndex = nullptr;
    Forms::TextBox *txtCountry = nullptr;
    Forms::TextBox *txtRegion = nullptr;
    Forms::TextBox *txtCity = nullptr;
    Forms::TextBox *txtAddress = nullptr;

    qint32 Address_ID() const { return m_id; }
    // Shows the element's full address; no element found (also 0): all five boxes empty.
    void setAddress_ID(qint32 id);
    void ClearTxtFields();

    // The group of a level code: 0 country, 1 region, 2 settlement, 4 street line, 8 postal code.
    static int AddressGroupOfType(qint32 aType);

    struct AddressPart {
        QString text;
        qint32 id = 0;
        int group = 0;
    };
    // The element first, its topmost ancestor last.
    const QList<AddressPart> &AddressParts() const { return m_parts; }
    // The texts of one group from the top down, joined by ", ".
    QString JoinAddressGroup(int group) const;

private:
    void CollectAddressPath();
    qint32 m_id = 0;
    QList<AddressPart> m_parts;
};
