#pragma once
// Type-to-find in a panel: the search state of the bar "Быстрый поиск" and the search over the
// rows' label texts. The list and the bar window are reached through the two small interfaces
// below, so the search runs without windows.

#include <QString>
#include <functional>

class QuickSearch {
public:
    // The list searched; indexes are 1-based, in list order.
    class List {
    public:
        virtual ~List() = default;
        virtual int count() const = 0;
        // The item's label (the first column).
        virtual QString text(int index) const = 0;
        // Makes the item the only selected one and scrolls it into view.
        virtual void selectOnly(int index) = 0;
        virtual QString selectedText() const = 0;
        // The list's scroll by 0, 0 after a hit of a changed text (the visible rows' icons follow).
        virtual void scrolled() {}
    };
    // The bar window; its data lives here and survives its closing.
    class Bar {
    public:
        virtual ~Bar() = default;
        // Creates the window (not shown) or closes it.
        virtual void load() = 0;
        virtual void unload() = 0;
        virtual void show() = 0;
        // The box shows text with the caret at its end; must not call back boxChanged.
        virtual void setBoxText(const QString &text) = 0;
    };

    explicit QuickSearch(Bar *bar = nullptr) : m_bar(bar) {}
    ~QuickSearch();
    QuickSearch(const QuickSearch &) = delete;
    QuickSearch &operator=(const QuickSearch &) = delete;

    // The status target ("Найдено: …", "Ничего не найдено"); empty: nothing is reported.
    std::function<void(const QString &)> Statustext;

    void Show();
    void ResetStartIndex();
    // Binds the list searched (nullptr: none, a search then finds nothing and reports nothing).
    void setListView1(List *list);
    List *ListView1() const { return m_list; }
    bool Visible() const { return m_loaded && m_shown; }
    // Edits the box as if the key had been typed there: 8 removes the last character, any other
    // code appends its character; the change searches from the first item.
    void reDirectKeys(int &Keyascii);
    void ClearSearchString();
    int StartIndex() const { return m_newIndex; }
    // Closes the bar; its text and start index stay.
    void Unload();

    // The bar's side: the box was edited, find next, a key released in the box (VB key code and
    // shift state: Enter closes, Shift+Enter finds next, Esc empties the box).
    void boxChanged(const QString &text);
    void FindNext();
    void boxKeyUp(int keyCode, int shift);
    QString boxText() const { return m_box; }
    bool Loaded() const { return m_loaded; }

private:
    void load();
    void setBox(const QString &text);
    int FindItem(int startIndex);

    Bar *m_bar;
    List *m_list = nullptr;
    QString m_box;         // the box's text
    QString m_searchText;  // copied from the box before every search
    int m_newIndex = 0;
    bool m_loaded = false;
    bool m_shown = false;
};
