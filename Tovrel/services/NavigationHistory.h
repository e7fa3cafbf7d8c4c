#pragma once
// The panels' navigation history: for each panel 1..4 a bounded list of the places it showed
// (steps 1..N, the same N for every panel) and its current step (0 while nothing is recorded).
// The occupied entries of a panel are steps 1..k without gaps, and the current step is 0 or
// lies within 1..k; every operation keeps that.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

struct HistoryEntry {
    // Kind: what the step showed.
    enum : qint32 { Empty = 0, Folder = 2, Work = 4, Unsorted = 16 };

    QString Path;            // the place listed ("C:" kept as "C:\"); empty for the unsorted root
    QStringList AltFolders;  // the alternative folders merged into the listing (own copy)
    QString ParDir;          // Par_dir / Par_dir4 at that time
    QString RootDir;         // Root_dir / Root_dir4 at that time
    qint16 WorkNumber = -1;  // 0-based work number, -1 none
    QString Template;
    QString ViewRoot;        // the view window's folder root at that time
    QString WorkName;        // the work's name for a work step
    qint32 Kind = Empty;

    bool occupied() const { return Kind != Empty; }
};

class NavigationHistory {
public:
    // What a finished listing passes to Record.
    struct Place {
        QString path;
        QString tmpl;
        int work = 0;  // 1-based work number, 0 none
        QStringList altFolders;
        QString parDir;
        QString rootDir;
        QString viewRoot;
        QString workName;  // the name of work `work`
    };

    // Number of steps per panel; 0 before the store is made.
    int Steps() const { return m_steps; }
    bool Created() const { return m_steps > 0; }
    // Made anew with that many steps per panel (at least one), all empty, every step 0.
    void Create(int steps);
    // Resized to L steps: growing keeps everything; shrinking keeps, for each panel standing on a
    // step, a window of L steps holding its current entry; L <= 0 makes the store anew with one
    // step.
    void Resize(int L);

    // The entry of a panel and step; an empty entry outside the store.
    const HistoryEntry &Entry(int panel, int step) const;
    void setEntry(int panel, int step, const HistoryEntry &entry);
    // The number of occupied steps of a panel.
    int Occupied(int panel) const;

    qint16 HistoryStep(int panel) const;
    // Kept within 0..Steps().
    void setHistoryStep(int panel, int step);

    // Records a finished listing of a panel: nothing when it shows the current step's place again
    // or when a later step exists; a full store drops its oldest step. True when recorded.
    bool Record(int panel, const Place &place);
    // Empties the steps from start on (History_clear); a current step among them moves back to
    // the last one kept.
    void Clear(int start, int panel);

private:
    static bool valid(int panel) { return panel >= 1 && panel <= 4; }
    int m_steps = 0;
    std::array<QVector<HistoryEntry>, 5> m_entries{};
    std::array<qint16, 5> m_step{};
};
