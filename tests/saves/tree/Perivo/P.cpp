// Opening either file empties it; m_file must hold a QFile first.
void Report::open() { m_file->open(QIODevice::WriteOnly); }
void Report::log() { m_log.open(QIODevice::WriteOnly); }
