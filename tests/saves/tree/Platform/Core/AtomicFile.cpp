// The save routine itself may use QSaveFile.
#include <QSaveFile>
bool writeFile() { QSaveFile f("x"); return f.open(QIODevice::WriteOnly) && f.commit(); }
