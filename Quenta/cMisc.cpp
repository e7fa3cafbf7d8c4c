/*
 * Each getter reads its key from Tovrel.ini on the spot and each setter writes it at once, so the
 * object holds no state and separate instances work on the same settings. Flags pass through
 * readFlag and writeFlag, numbers through iniNumber and QString::number.
 */
#include "Quenta/cMisc.h"

#include "Platform/Core/Vb.h"
#include "Quenta/QuentaSettings.h"

using namespace QuentaSettings;

namespace {

const QString kView = QStringLiteral("View");

// All flags share the default "1" for a key that is not in the file.
bool readFlag(const QString &key)
{
    return iniFlagOne(IniRead(kView, key, QStringLiteral("1")));
}

void writeFlag(const QString &key, bool value)
{
    IniWrite(kView, key, Vb::BoolStr(value));
}

} // namespace

bool cMisc::FullScreen() const { return readFlag(QStringLiteral("FullScreen")); }
void cMisc::setFullScreen(bool value) { writeFlag(QStringLiteral("FullScreen"), value); }
bool cMisc::AutoSave() const { return readFlag(QStringLiteral("Auto_s")); }
void cMisc::setAutoSave(bool value) { writeFlag(QStringLiteral("Auto_s"), value); }

qint32 cMisc::HistoryLen() const
{
    return iniNumber(IniRead(kView, QStringLiteral("Num_prj"), QStringLiteral("10")));
}

void cMisc::setHistoryLen(qint32 value)
{
    IniWrite(kView, QStringLiteral("Num_prj"), QString::number(value));
}

bool cMisc::CalculateFolderSize() const { return readFlag(QStringLiteral("CalculateFolderSize")); }
void cMisc::setCalculateFolderSize(bool value) { writeFlag(QStringLiteral("CalculateFolderSize"), value); }
bool cMisc::ExtractAllIcon() const { return readFlag(QStringLiteral("ExtractAllIcon")); }
void cMisc::setExtractAllIcon(bool value) { writeFlag(QStringLiteral("ExtractAllIcon"), value); }

qint32 cMisc::ToolbarStyle() const
{
    return iniNumber(IniRead(kView, QStringLiteral("ToolbarStyle"), QStringLiteral("1")));
}

void cMisc::setToolbarStyle(qint32 value)
{
    IniWrite(kView, QStringLiteral("ToolbarStyle"), QString::number(value));
}

PowerSupplyUnitTypes cMisc::PowerSupplyUnitType() const
{
    // The enumerator's number is what the file stores, 0 for AT and 1 for ATX, so renumbering the
    // enum would change the meaning of existing settings. A missing key gives AT.
    return PowerSupplyUnitTypes(iniNumber(IniRead(QStringLiteral("Service"), QStringLiteral("ATX"), QStringLiteral("0"))));
}

void cMisc::setPowerSupplyUnitType(PowerSupplyUnitTypes value)
{
    IniWrite(QStringLiteral("Service"), QStringLiteral("ATX"), QString::number(qint32(value)));
}
