/* Owns both files by value, so it can't be copied; m_file may be empty. */
class Report {
    std::optional<QFile> m_file;
    QFile m_log;
};
