#include "Tovrel/projects/PackageList.h"

namespace Pkg {

void PackageList::insert(int position, const PackageStep &step)
{
    position = std::clamp(position, 1, count() + 1);
    m_steps.insert(m_steps.begin() + (position - 1), step);
    if (m_selected >= position)
        ++m_selected;
}

void PackageList::remove(int position)
{
    if (!inRange(position))
        return;
    m_steps.erase(m_steps.begin() + (position - 1));
    if (m_selected == position)
        m_selected = 0;
    else if (m_selected > position)
        --m_selected;
}

void PackageList::clear()
{
    m_steps.clear();
    m_selected = 0;
}

void PackageList::CorrectRef(int n, int operation)
{
    const int total = count();
    for (int i = 1; i <= total; ++i) {
        if (operation == Inserted && i == n)
            continue;
        PackageStep &s = at(i);
        int refs = 0;
        if (s.kind == kGoto)
            refs = 1;
        else if (s.kind == kMsgbox || s.kind == kSelect || s.kind == kSelector)
            refs = 3;
        for (int k = 1; k <= refs; ++k) {
            QString &value = s.v(k);
            if (value.isEmpty())
                continue;
            const double r = num(value);
            double nr = r;
            if (operation == Inserted)
                nr = r >= n ? r + 1 : r;
            else if (operation == Removed)
                nr = r >= n ? r - 1 : r;
            else if (operation == Exchanged)
                nr = r == n ? n + 1 : (r == n + 1 ? n : r);
            if (nr != r)
                value = QString::number(nr, 'g', 15);
        }
    }
}

bool PackageList::deleteSelected()
{
    if (count() == 0 || m_selected == 0)
        return false;
    // The selected step is tracked by identity: structure removals may stand before it.
    int s = m_selected;
    auto removeAt = [&](int position) {
        if (!inRange(position) || position == s)
            return false;
        remove(position);
        CorrectRef(position, Removed);
        if (position < s)
            --s;
        return true;
    };
    const PackageStep sel = at(s);
    if (sel.kind == kSelector) {
        double ownerValue = 0;
        if (wholeNumber(sel.v(2), &ownerValue) && inRange(roundEven(ownerValue))) {
            const int o = int(roundEven(ownerValue));
            PackageStep &owner = at(o);
            if (owner.kind == kMsgbox) {
                for (int i = 1; i <= 3; ++i) {
                    if (owner.v(i) != QString::number(s))
                        continue;
                    if (i > 1) {
                        const double p = num(owner.v(i - 1));
                        if (inRange(qint64(p)) && p == std::floor(p) && at(int(p)).kind == kSelector)
                            at(int(p)).v(1) = sel.v(1);
                    }
                    owner.v(i).clear();
                    break;
                }
            } else if (owner.kind == kSelect) {
                int c = o;
                for (int guard = 0; guard <= count() && inRange(c); ++guard) {
                    if (!(c == o || at(c).kind == kSelector))
                        break;
                    const double next = num(at(c).v(1));
                    if (next == s) {
                        at(c).v(1) = sel.v(1);
                        break;
                    }
                    if (next != std::floor(next))
                        break;
                    c = int(next);
                }
            }
        }
    } else if (sel.kind == kMsgbox) {
        double set = 0;
        if (wholeNumber(sel.v(5), &set) && set != 0) {
            for (int i = 1; i <= 3; ++i) {
                const double tv = num(at(s).v(i));
                if (tv != std::floor(tv) || !inRange(qint64(tv)) || at(int(tv)).kind != kSelector)
                    continue;
                int t = int(tv);
                PackageStep &sr = at(t);
                sr.kind = kNop;
                double ev = 0;
                const bool eWhole = wholeNumber(sr.v(1), &ev);
                for (int k = 1; k <= 6; ++k)
                    sr.v(k).clear();
                if (!eWhole)
                    continue;
                const qint64 e = roundEven(ev);
                if (inRange(e) && at(int(e)).kind == kEnd)
                    removeAt(int(e));
                if (t + 1 == e)
                    removeAt(t);
            }
        }
    } else if (sel.kind == kSelect) {
        double cv = num(sel.v(1));
        int guard = 0;
        while (cv == std::floor(cv) && inRange(qint64(cv)) && guard++ <= 4 * count() + 4) {
            const int c = int(cv);
            if (c == s)
                break;
            PackageStep &step = at(c);
            if (step.kind == kSelector) {
                const double m = num(step.v(1));
                if (m == c + 1) {
                    removeAt(c);
                    cv = c;  // the walk goes on with the step that follows
                } else {
                    step.kind = kNop;
                    for (int k = 1; k <= 6; ++k)
                        step.v(k).clear();
                    cv = m;
                }
            } else if (step.kind == kEnd) {
                removeAt(c);
                break;
            } else {
                break;
            }
        }
    }
    remove(s);
    const int next = std::min(s, count());
    m_selected = next >= 1 ? next : 0;
    CorrectRef(s, Removed);
    return true;
}

void PackageList::exchange(int a, int b)
{
    std::swap(m_steps[size_t(a - 1)], m_steps[size_t(b - 1)]);
}

bool PackageList::moveUp()
{
    const int s = m_selected;
    if (count() == 0 || s <= 1)
        return false;
    exchange(s - 1, s);
    m_selected = s - 1;
    CorrectRef(s - 1, Exchanged);
    return true;
}

bool PackageList::moveDown()
{
    const int s = m_selected;
    if (count() == 0 || s == 0 || s >= count())
        return false;
    exchange(s, s + 1);
    m_selected = s + 1;
    CorrectRef(s, Exchanged);
    return true;
}

QStringList PackageList::applicationCaptions()
{
    return {QStringLiteral("Приложение"), QStringLiteral("Аргументы"), QStringLiteral("Папка"),
            QStringLiteral("Файл иконки"), QStringLiteral("№ иконки"), QStringLiteral("Окно"),
            QStringLiteral("Комментарии")};
}

QStringList msgboxJumpCaptions(int set)
{
    const QString ok = QStringLiteral("OK: Перейти к п.№");
    const QString cancel = QStringLiteral("Cancel:Перейти к п.№");
    const QString yes = QStringLiteral("Yes: Перейти к п.№");
    const QString no = QStringLiteral("No:  Перейти к п.№");
    const QString retry = QStringLiteral("Retry: Перейти к п.№");
    switch (set) {
    case 0: return {ok, {}, {}};
    case 1: return {ok, cancel, {}};
    case 2: return {QStringLiteral("Abort: Перейти к п.№"), retry, QStringLiteral("Ignore:Перейти к п.№")};
    case 3: return {yes, no, cancel};
    case 4: return {yes, no, {}};
    case 5: return {retry, cancel, {}};
    }
    return {};
}

QStringList buttonNames(int set)
{
    switch (set) {
    case 0: return {QStringLiteral("OK")};
    case 1: return {QStringLiteral("OK"), QStringLiteral("Cancel")};
    case 2: return {QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")};
    case 3: return {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    case 4: return {QStringLiteral("Yes"), QStringLiteral("No")};
    case 5: return {QStringLiteral("Retry"), QStringLiteral("Cancel")};
    }
    return {};
}

QStringList PackageList::captionsFor(int position, const QStringList &previous) const
{
    const QString kind = inRange(position) ? at(position).kind : QString();
    const QString comments = QStringLiteral("Комментарии");
    if (kind == kMsgbox) {
        QStringList c = previous.size() == 7 ? previous : applicationCaptions();
        c[3] = QStringLiteral("Кнопка по умолчанию");
        c[4] = QStringLiteral("Видны кнопки");
        c[5] = QStringLiteral("Вид диалога");
        c[6] = QStringLiteral("Сообщение, которое видит Пользователь");
        const double b = num(at(position).v(5));
        if (b == std::floor(b) && b >= 0 && b <= 5) {
            const QStringList j = msgboxJumpCaptions(int(b));
            c[0] = j[0];
            c[1] = j[1];
            c[2] = j[2];
        }
        return c;
    }
    QStringList c(7);
    c[6] = comments;
    if (kind == kGoto)
        c[0] = QStringLiteral("Перейти к п №");
    else if (kind == kPause)
        c[0] = QStringLiteral("Ждать, с*10");
    else if (kind == kSelect) {
        c[0] = QStringLiteral("Первый селектор");
        c[3] = QStringLiteral("Действие по умолчанию");
        c[6] = QStringLiteral("Сообщение, которое видит Пользователь");
    } else if (kind == kSelector) {
        c[0] = QStringLiteral("Следующий селектор");
        c[1] = QStringLiteral("Вопрос");
    } else if (kind == kExit || kind == kEnd || kind == kNop) {
        // comments only
    } else {
        return applicationCaptions();
    }
    return c;
}

bool PackageList::addSelectorEnabled(int position) const
{
    if (!inRange(position))
        return false;
    const PackageStep &s = at(position);
    if (s.kind == kSelect)
        return true;
    if (s.kind != kSelector)
        return false;
    double v = 0;
    if (!wholeNumber(s.v(2), &v))
        return false;
    const qint64 n = roundEven(v);
    return inRange(n) && at(int(n)).kind == kSelect;
}

int PackageList::FindSelectorbyNum(int selectNum, int n) const
{
    qint64 pos = selectNum;
    for (int k = 1; k <= n; ++k) {
        if (!inRange(pos))
            return 0;
        pos = roundEven(num(at(int(pos)).v(1)));
        if (inRange(pos)) {
            if (at(int(pos)).kind != kSelector)
                return 0;
            if (k == n)
                return int(pos);
        }
    }
    return 0;
}

} // namespace Pkg
