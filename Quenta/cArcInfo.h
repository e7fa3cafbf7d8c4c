#pragma once
// Settings of one external archiver kind in section Arc of Tovrel.ini; keys are the kind's
// prefix ("Zip", "Rar", "Arj", "Cab") followed by the setting's name. Read and written key by key.

#include <QString>

// Archive kinds of the archive directory reader.
enum class Archive : qint32 { zip = 0, rar = 1, arj = 2, cab = 3 };

class cArcInfo {
public:
    // The library's program folder (the same value as cOptions::AppPath).
    void setAppPath(const QString &value);
    QString AppPath() const;
    // Program that makes and updates archives; by default empty for RAR when the system has no
    // rar (nothing else makes RAR archives).
    QString packPath() const;
    void setpackPath(const QString &value);
    // Program that extracts.
    QString UnpackPath() const;
    void setUnpackPath(const QString &value);
    QString packKeys() const;
    void setpackKeys(const QString &value);
    // Switches for extracting without the stored folders.
    QString UnpackKeys() const;
    void setUnpackKeys(const QString &value);
    // Switches for extracting with the stored folders.
    QString UnpackKeysFullPath() const;
    void setUnpackKeysFullPath(const QString &value);
    QString sfxKey() const;
    void setsfxKey(const QString &value);
    QString delKey() const;
    void setdelKey(const QString &value);
    QString ListDelimPack() const;
    void setListDelimPack(const QString &value);
    QString ListDelimUnPack() const;
    void setListDelimUnPack(const QString &value);
    // Kept in the object only; a kind outside 0..3 reads "" and writes nothing.
    Archive ArcType() const { return m_ArcType; }
    void setArcType(Archive value) { m_ArcType = value; }

    // The values a fresh settings file gives one archive kind (what "По умолчанию" puts back).
    struct Defaults {
        QString packPath, packKeys, sfxKey, delKey, listDelimPack;
        QString unpackPath, unpackKeys, unpackKeysFullPath, listDelimUnPack;
    };
    static Defaults defaultsOf(Archive kind);

private:
    enum Field { PackPath, UnPackPath, PackKeys, UnPackKeys, UnPackKeysFullPath, SFXKey, DelKey,
                 ListDelimPackKey, ListDelimUnPackKey };
    QString read(Field f) const;
    void write(Field f, const QString &value) const;

    Archive m_ArcType = Archive::zip;
};
