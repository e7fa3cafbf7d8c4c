// Tests may write their fixtures as they like.
void t() { QFile f("t"); f.open(QIODevice::WriteOnly); QSaveFile s("s"); }
