#pragma once
// VCard: reads and writes one electronic business card (vCard 2.1 and 3.0: folded lines,
// quoted-printable and base64 values, CHARSET and TYPE parameters). Reading takes the first
// card of a file; writing gives a vCard 3.0 file in UTF-8 (or 2.1 on request), every value
// escaped and every line folded as its version requires. Place kinds: 1 home, 2 work.

#include <QByteArray>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

// One content line, decoded.
struct VCardProperty {
    QString group;
    QString name;                       // upper case
    QMultiMap<QString, QString> params; // names upper case; bare 2.1 types under TYPE
    QByteArray raw;                     // the value's bytes after ENCODING is undone
    QString value;                      // the value as text (escapes kept)
    // The parameter's values (comma lists split), upper case for TYPE.
    QStringList param(const QString &name) const;
    bool hasType(const QString &type) const;
};

struct VCardAddress {
    QString poBox, extended, street, locality, region, postalCode, country;
    qint32 kind = 1;
    qint32 tag = 0;  // free for the caller
};

struct VCardPhone {
    QString number;
    qint32 kind = 1;
};

struct VCardUrl {
    QString address;
    qint32 kind = 1;
};

class VCard {
public:
    // What the writer produces. 3.0: text escaped with backslashes (\\ \; \, \n), lines
    // folded at 75 octets. 2.1: ";" and "\\" escaped, a value with a line break, a character
    // outside printable ASCII or a line too long written as quoted-printable UTF-8 with soft
    // line breaks; the photo as indented base64 lines closed by an empty line.
    enum class Version { V21, V30 };

    // Reads the first card of a file (Windows path); an empty path asks for the file.
    // False when the user cancels or the file is no card; errorText() tells which.
    bool Load(const QString &filePath);
    // Reads the first card of a file image.
    bool parse(const QByteArray &bytes);
    // Writes the card (Windows path; an empty path asks for it) through a new file that then
    // takes the name. False when cancelled or not written (errorText()).
    bool Save(const QString &filePath, Version version = Version::V30);
    // The card as vCard text in UTF-8 with CR LF line ends.
    QByteArray toBytes(Version version = Version::V30) const;
    // The formatted name as written (FN, never empty where the card has a name): FormattedName,
    // or when that is blank the parts of the name joined by blanks.
    QString shownName() const;
    // Empty when the last Load or Save failed only because the user cancelled.
    QString errorText() const { return m_error; }

    // Every content line of the card in file order, and those of one name.
    const QList<VCardProperty> &properties() const { return m_props; }
    QList<VCardProperty> propertiesNamed(const QString &name) const;

    QString FamilyName, GivenName, AdditionalNames, FormattedName, Title;
    QStringList Organization;  // the name, then each unit below it
    QList<VCardAddress> Addresses;
    QStringList Emails;
    QList<VCardPhone> Phones;
    QList<VCardUrl> Urls;
    QByteArray PhotoData;   // the image file's bytes
    QString PhotoType;      // "JPEG", "BMP"...

    // The components of a structured value (split at unescaped ";", escapes undone).
    static QStringList components(const QString &value);
    static QString unescape(const QString &text);
    // A text value escaped for a version (3.0 unless told).
    static QString escape(const QString &text, Version version = Version::V30);

private:
    void clear();
    void interpret();

    QList<VCardProperty> m_props;
    QString m_error;
};

// A list of texts split at a delimiter (parts kept as they stand, blanks included).
class VCardValueList {
public:
    void Clear() { m_items.clear(); }
    void Parse(const QString &text, const QString &delimiter);
    qint32 Count() const { return qint32(m_items.size()); }
    // 1-based; empty text outside the list.
    QString Item(qint32 k) const { return k >= 1 && k <= m_items.size() ? m_items.at(k - 1) : QString(); }

private:
    QStringList m_items;
};
