/*
 * Keeps the main toolbar as one constant table and gives it out whole, as a span, or one entry at
 * a time by key. Both ways lead to the same static rows, so the pointers stay valid while the
 * program runs and nobody frees them. Separators share the empty key, which the search refuses, so
 * they can be reached only through the span.
 */
#include "Tovrel/commands/MainToolbarLayout.h"

namespace MainToolbar {

namespace {

// These are the Forms::Button style numbers that Entry::style carries to the toolbar, so they
// cannot be renumbered here.
constexpr int plain = 0, check = 1, line = 3, drop = 5;

// Row order is button order, and a row put in the middle moves the toolbar index of each later
// one. Style and Kept are independent: "Offline" is a plain button, yet its pressed state is
// recorded. An empty command, as for "Desktop", leaves the click to the button's own logic. The
// texts are UTF-8, and so are two of the keys, "Назад" and "Вперёд".
constexpr Entry kEntries[] = {
    {"New", plain, "Новый проект", "Новый проект", "mnuProjNewSample", Kept::No},
    {"AddCurDirToWorkLst", plain, "Добавить текущий каталог в список Рабочих", "Добавить текущий каталог в список Рабочих", "",
     Kept::No},
    {"New_folder", plain, "Новый составной проект", "Новый составной проект", "mnuProjNewFolder", Kept::No},
    {"AddApp", plain, "Добавить ярлык Приложения", "Добавить ярлык Приложения", "mnuAppAdd", Kept::No},
    {"Delete", plain, "Удалить проект", "Удалить проект", "mnuProjDel", Kept::No},
    {"Rename", plain, "Переименовать проект", "Переименовать проект", "mnuProjRename", Kept::No},
    {"", line, "", "", "", Kept::No},
    {"Up", plain, "В родительский проект", "В родительский проект", "Up", Kept::No},
    {"Projects", plain, "Корневой проект", "Корневой проект", "Projects", Kept::No},
    {"Archives", plain, "Архив проектов", "Архив проектов", "", Kept::No},
    {"", line, "", "", "", Kept::No},
    {"Desktop", plain, "Рабочий стол", "Рабочий стол", "", Kept::No},
    {"Start", plain, "Меню Пуск", "Меню Пуск", "", Kept::No},
    {"Projects_Navigate", plain, "Навигация по Проектам", "Навигация по Проектам", "", Kept::No},
    {"Archives_Navigate", plain, "Навигация по Архиву", "Навигация по Архиву", "", Kept::No},
    {"", line, "", "", "", Kept::No},
    {"HTML_PRJ", check, "Показать текущий составной проект", "Показать текущий составной проект", "mnuHTMLPrj", Kept::Yes},
    {"Path1Visible", drop, "Показать текущую папку", "Показать текущую папку", "mnuLeftPath1", Kept::Yes},
    {"WebVisible", plain, "Показать окно Web", "Показать окно Web", "mnuLeftWeb", Kept::Yes},
    {"", line, "", "", "", Kept::No},
    {"Work", drop, "Рабочие каталоги в Правой панели", "", "", Kept::WhenWorks},
    {"", line, "", "", "", Kept::No},
    {"File", plain, "Открыть файл", "Открыть файл", "mnuHTMLFile", Kept::No},
    {"URL", plain, "Ввести адрес страницы", "Ввести адрес страницы", "mnuURL", Kept::Yes},
    {"", line, "", "", "", Kept::No},
    {"Offline", plain, "Автономный режим", "Автономный /Подключённый режим", "mnuHTMLOffline", Kept::Yes},
    {"Dial-Up", plain, "Соединения", "Соединения", "", Kept::No},
    {"", line, "", "", "", Kept::No},
    {"Назад", plain, "Назад", "Назад", "mnuHTMLBack", Kept::No},
    {"Вперёд", plain, "Вперёд", "Вперёд", "mnuHTMLForward", Kept::No},
    {"Refresh", plain, "Обновить", "Обновить", "mnuProjRefresh", Kept::No},
    {"", line, "", "", "", Kept::No},
    {"Service", check, "Сервисная Панель", "Показать/скрыть Сервисную Панель", "mnuViewSrv", Kept::Yes},
    {"Folders", plain, "Составные проекты", "Открыть Составной проект...", "", Kept::UnlessCancelled},
    {"App", check, "Список Приложений", "Показать/Скрыть Список Приложений", "mnuViewAppList", Kept::Yes},
    {"", line, "", "", "", Kept::No},
    {"Properties", plain, "Настройка", "Настройка", "mnuProperties", Kept::No},
    {"Help", plain, "Помощь", "Помощь", "mnuHelpTopics", Kept::No},
    {"Exit", drop, "Выход", "Выход", "", Kept::No},
};

} // namespace

std::span<const Entry> entries()
{
    // The span takes its length from the array, so a new row needs no change here.
    return kEntries;
}

const Entry *find(const QString &key)
{
    // Without this test an empty key would find the first separator, the seventh row.
    if (key.isEmpty())
        return nullptr;
    // The comparison is exact, so "up" does not find "Up". Keys other than the empty one occur
    // once, which makes the first match the only one.
    for (const Entry &e : kEntries)
        if (key == QString::fromUtf8(e.key))
            return &e;
    // Callers have to test for null before they use the entry.
    return nullptr;
}

} // namespace MainToolbar
