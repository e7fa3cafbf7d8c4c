#pragma once
// The stored-letter viewer's list and its openers: the viewer takes its settings (filter flags,
// pack, project and tree, mail folder), builds its list of letters when it loads, and is put on
// a letter by its key; the openers show a letter among the letters of every folder, or among
// those of a folder, project or pack, and tell the folder of the letter on view.

#include <QList>
#include <QString>

#include <functional>

class Perivo;

namespace LetterViewer {

struct Settings {
    int dbFlags = 0;
    qint32 PackNumber = 0;
    QString rProject;
    bool InsArcPrj = false;
    int MailFolder = 0;   // 0..4 in the numbering of the stored folder names
    QString msgKey;
};

// The letters the viewer steps through, built once when it loads.
class List {
public:
    void load(Perivo &perivo, const Settings &s);
    bool loaded() const { return m_loaded; }
    int count() const { return int(m_keys.size()); }
    int current() const { return m_current; }
    qint32 currentKey() const { return m_current >= 0 ? m_keys.at(m_current) : 0; }
    // The folder of the letter on view (the folder a recycled letter came from).
    int currentFolder() const { return m_current >= 0 ? m_folders.at(m_current) : -1; }
    // False without letters; else the first letter, then the one whose key is the text's
    // leading number when there is one.
    bool SetDataLettesPosition(const QString &keyText);
    // Steps to a neighbour in the list; false at its ends.
    bool move(int by);

private:
    QList<qint32> m_keys;
    QList<int> m_folders;
    int m_current = -1;
    bool m_loaded = false;
};

// What the openers need of the viewer window: its settings and list, loading it on first use,
// and showing it without waiting.
struct Viewer {
    Settings settings;
    List list;
    std::function<void()> show;
};

void ShowLetter(Perivo &perivo, Viewer &viewer, const QString &Message_key);
// strMailFolder: in, the folder to list; out, the folder of the letter on view.
void ShowLetter2(Perivo &perivo, Viewer &viewer, const QString &Message_key, const QString &rProject, bool InsArcPrj,
                 qint32 PackNumber, int dbFlags, QString &strMailFolder);

} // namespace LetterViewer
