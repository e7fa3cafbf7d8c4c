#pragma once
// What the archiver settings dialog "Свойства Архиваторов" shows and does, without the window:
// the nine boxes of each of the four archive kinds, filled from cArcInfo (programs in the
// program folder by their bare names), "По умолчанию", "   WinRar", and OK writing all 36 values.

#include <QString>
#include <array>

class frmArcPropState {
public:
    // The nine boxes of one tab.
    struct Boxes {
        QString txtPackPath, txtKeyPack, txtSFXKey, txtDelKey, txtPackDelim;
        QString txtUnpackPath, txtKeyUnpack, txtKeyUnpack2, txtUnpackDelim;
        bool operator==(const Boxes &) const = default;
    };
    std::array<Boxes, 4> Tabs;
    // The WinRAR program registered for ".rar" when it counts (exists, named winrar.exe), else empty.
    QString WinRarPath;

    // Fills the boxes from the settings and looks for WinRAR.
    void fill();
    // "По умолчанию" of tab i.
    void setDefaults(int i);
    // "   WinRar" of tab i.
    void useWinRar(int i);
    // A program chosen with "..." for the packer (pack true) or the unpacker of tab i.
    void browsed(int i, bool pack, const QString &file);
    // The program a box names as a full path (for its icon); empty when none exists.
    static QString programFile(const QString &box);
    // The note under the packer of tab i when it has none (the system has no RAR packer), else "".
    QString packerNote(int i) const;
    // OK: writes every value.
    void apply() const;
};
