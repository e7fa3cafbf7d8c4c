#pragma once
// The archiver table of the main window: one record per archive kind (zip 0, rar 1, arj 2,
// cab 3) with the programs and switches the shell starts the external archivers with. Filled
// with built-in defaults on a start without settings file, loaded from the common library's
// archiver settings, written back into section Arc of Tovrel.ini.

#include <QString>
#include <array>

class cArcInfo;

// One archive kind's programs and switches. A switch of a single blank means "none".
struct ArchiverRecord {
    QString PackPath;
    QString UnPackPath;
    QString PackKeys;
    QString UnPackKeys;
    QString UnpackKeysFullPath;
    QString SFXKey;
    QString DelKey;
    // One character each: an empty text stores a blank, a longer one its first character.
    QString ListDelimPack() const { return m_listDelimPack; }
    void setListDelimPack(const QString &value) { m_listDelimPack = oneChar(value); }
    QString ListDelimUnPack() const { return m_listDelimUnPack; }
    void setListDelimUnPack(const QString &value) { m_listDelimUnPack = oneChar(value); }

private:
    static QString oneChar(const QString &value) { return value.isEmpty() ? QStringLiteral(" ") : value.left(1); }
    QString m_listDelimPack = QStringLiteral(" ");
    QString m_listDelimUnPack = QStringLiteral(" ");
};

class ArchiverTable {
public:
    static constexpr int KindCount = 4;

    // The record of a kind (0..3); Vb::VbError(9) for another number.
    ArchiverRecord &record(int kind);
    const ArchiverRecord &record(int kind) const;
    // The kind of an extension text "zip", "rar", "arj", "cab" (any case); -1 for another.
    static int kindOfExtension(const QString &ext);
    // "zip", "rar", "arj", "cab"; "" for another number.
    static QString extensionOfKind(int kind);

    // The name of the packing program of a kind ("zip", "rar", "arj", "gcab"), looked for in the
    // program folder and on the search path; "" for another number.
    static QString packerProgram(int kind);
    // Built-in defaults: the archivers of this system in the program folder or on the path.
    void InitArchivers(const QString &programFolder);
    // Copies the common library's archiver settings (section Arc, its defaults for missing
    // keys) into the table.
    void GetArcOptions();
    // Copies one archiver-settings object into the record of its kind.
    void setFrom(const cArcInfo &info);
    // Writes all 36 keys into section Arc of <settings folder>\Tovrel.ini and leaves the file
    // Hidden alone. False when a key could not be written.
    bool Save_Arc_ini() const;

private:
    std::array<ArchiverRecord, KindCount> m_records;
};
