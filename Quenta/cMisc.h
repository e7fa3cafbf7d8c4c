#pragma once
// Interface and power settings of Tovrel.ini (sections View and Service), read and written key by key.

#include <QtGlobal>

// Whether the program switches the power off (ATX) or the user does (AT).
enum class PowerSupplyUnitTypes : int { AT = 0, ATX = 1 };

class cMisc {
public:
    bool FullScreen() const;
    void setFullScreen(bool value);
    bool AutoSave() const;
    void setAutoSave(bool value);
    // Number of folders kept in the navigation history.
    qint32 HistoryLen() const;
    void setHistoryLen(qint32 value);
    bool CalculateFolderSize() const;
    void setCalculateFolderSize(bool value);
    bool ExtractAllIcon() const;
    void setExtractAllIcon(bool value);
    // Toolbar style of the common controls: 0 standard, 1 flat.
    qint32 ToolbarStyle() const;
    void setToolbarStyle(qint32 value);
    PowerSupplyUnitTypes PowerSupplyUnitType() const;
    void setPowerSupplyUnitType(PowerSupplyUnitTypes value);
};
