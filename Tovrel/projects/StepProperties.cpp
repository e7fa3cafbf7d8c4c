/*
 * Moves one step between the package list of frmPar and the boxes, combos and rows that a dialog
 * shows. Init copies step CurrentItemNumber into m_text and arranges captions, visibility and
 * previews by kind; cmdOK_Click writes the boxes back and runs Init again, so what is shown
 * afterwards is what was stored. Values 4 and 5 change meaning with the kind, so both methods must
 * branch alike. For a question, branchUpkeep also inserts, links or releases the selector steps
 * that its buttons jump to.
 */
#include "Tovrel/projects/StepProperties.h"

#include "Tovrel/projects/PackageHost.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <cmath>

namespace Pkg {

namespace {
// A failed step of Apply: reported, and the step leaves no effect.
struct ApplyFailure {
    int number;
    QString description;
};
// Caught by the step lambda of branchUpkeep, so this and wholeOrFail belong inside a body passed
// to that lambda.
[[noreturn]] void fail(int number, const QString &description)
{
    throw ApplyFailure{number, description};
}
// Stricter than num: a text such as 12x reads as 12 there but raises error 13 here. A half goes to
// the even neighbour, so 2.5 gives 2.
qint64 wholeOrFail(const QString &text)
{
    double v = 0;
    if (!wholeNumber(text, &v))
        fail(13, QStringLiteral("Type mismatch"));
    return roundEven(v);
}
// Counts by extracting icons 0, 1, 2 and so on until one fails, with a ceiling of 1000, so the
// cost grows with the number of icons.
int iconCount(const QString &file)
{
    if (file.isEmpty())
        return 0;
    int n = 0;
    while (n < 1000 && !IconExtract::byNumber(file, n, 32).isNull())
        ++n;
    return n;
}
} // namespace

StepProperties::StepProperties(PackageEditor *par, QObject *parent) : QObject(parent), frmPar(par) {}

QString StepProperties::currentKind() const
{
    return frmPar->list().kindAt(CurrentItemNumber);
}

void StepProperties::setText(Box box, const QString &value)
{
    // An equal text ends here without reactions or changed(); code that needs a preview refreshed
    // regardless must call ShowIcon itself, as Init does.
    if (m_text[box] == value)
        return;
    m_text[box] = value;
    textChanged(box);
    emit changed();
}

// A target preview is refreshed only for kinds whose box holds a jump number; for an application
// the same boxes hold a path, arguments and a folder.
void StepProperties::textChanged(Box box)
{
    const QString kind = currentKind();
    switch (box) {
    case App:
        if (kind == kMsgbox || kind == kSelector || kind == kGoto || kind == kSelect)
            ShowIcon(1);
        break;
    case Arg:
        if (kind == kMsgbox || kind == kSelector || kind == kSelect)
            ShowIcon(2);
        break;
    case Work:
        if (kind == kMsgbox)
            ShowIcon(3);
        break;
    case IconFile:
    case IconNumber: {
        // Emptied first, so that a failed extraction does not leave the previous picture standing.
        picture1 = QImage();
        picture1Key.clear();
        QImage image;
        const qint32 number = qint32(roundEven(num(m_text[IconNumber])));
        const bool byNumber = box == IconNumber;
        if (!m_text[IconFile].isEmpty() && cQuenta::instance().Icon_Extract2(m_text[IconFile], image, IconSize::Icon32, number, false, byNumber))
            picture1 = image;
        break;
    }
    default:
        break;
    }
}

void StepProperties::setCmbWindow(int index)
{
    // An index outside the list, such as 4 with four items, means no choice (-1).
    cmbWindow = index >= 0 && index < cmbWindowItems.size() ? index : -1;
    cmbWindow_Click();
    emit changed();
}

void StepProperties::setCmbButtonsView(int index)
{
    cmbButtonsView = index >= 0 && index < cmbButtonsViewItems.size() ? index : -1;
    cmbButtonsView_Click();
    emit changed();
}

void StepProperties::setCmbButtonDefault(int index)
{
    cmbButtonDefault = index >= 0 && index < cmbButtonDefaultItems.size() ? index : -1;
    cmbButtonDefault_Click();
    emit changed();
}

void StepProperties::cmbButtonsView_Click()
{
    // Saved because cmbButtonDefaultInit resets the choice. A choice that the new set also has is
    // kept; index 2 with a set of two names falls back to 0.
    const int remembered = cmbButtonDefault;
    cmbButtonDefaultInit(cmbButtonsView);
    if (remembered < 0)
        cmbButtonDefault = -1;
    else
        cmbButtonDefault = remembered < cmbButtonDefaultItems.size() ? remembered : 0;
    cmbButtonDefault_Click();
}

void StepProperties::cmbButtonDefault_Click()
{
    if (cmbButtonDefault < 0)
        return;
    for (int r = 0; r < 3; ++r)
        rows[r].bold = false;
    // The first button is marked only when there is another one to choose from.
    if (cmbButtonDefault == 0)
        rows[0].bold = cmbButtonDefaultItems.size() > 1;
    else if (cmbButtonDefault <= 2)
        rows[size_t(cmbButtonDefault)].bold = true;
}

void StepProperties::cmbWindow_Click()
{
    static const QStringList kinds = {QStringLiteral("Critical"), QStringLiteral("Question"),
                                      QStringLiteral("Exclamation"), QStringLiteral("Information")};
    // Reads buttonsVisible, so Init has to set that before calling here. For the other kinds this
    // combo is the window size and has no picture.
    if (buttonsVisible && cmbWindow >= 0 && cmbWindow < 4)
        picture2Key = kinds[cmbWindow];
    else
        picture2Key.clear();
}

// Leaves both combos without a choice, so the caller selects afterwards. The item order is part of
// the stored data: value 6 is the window index plus one, and value 5 of a question is the button
// set index.
void StepProperties::CmbInit(const QString &kind)
{
    cmbWindowItems.clear();
    cmbWindow = -1;
    cmbButtonsViewItems.clear();
    cmbButtonsView = -1;
    if (kind == kMsgbox) {
        lblWindow = QStringLiteral("Вид диалога");
        cmbWindowItems = {QStringLiteral("Критическое сообщение"), QStringLiteral("Предупреждающий запрос"),
                          QStringLiteral("Предупреждение"), QStringLiteral("Информационное сообщение")};
        cmbButtonsViewItems = {QStringLiteral("OK"), QStringLiteral("OK / Cancel"), QStringLiteral("Abort / Retry /Ignore"),
                               QStringLiteral("Yes / No / Cancel"), QStringLiteral("Yes / No"),
                               QStringLiteral("Retry / Cancel")};
    } else if (kind != kGoto) {
        lblWindow = QStringLiteral("Окно");
        cmbWindowItems = {QStringLiteral("Обычный размер окна"), QStringLiteral("Свёрнутое в значок"),
                          QStringLiteral("Развёрнутое на весь экран")};
    }
}

// Fills the button names and the row captions of a set. Row 1 keeps its visibility, while rows 2
// and 3 show only if the set has a caption for them. A set outside 0 to 5 leaves the names empty
// and the rows as they were.
void StepProperties::cmbButtonDefaultInit(int set)
{
    cmbButtonDefaultItems.clear();
    cmbButtonDefault = -1;
    if (set < 0 || set > 5)
        return;
    cmbButtonDefaultItems = buttonNames(set);
    const QStringList labels = msgboxJumpCaptions(set);
    for (int r = 0; r < 3; ++r) {
        rows[size_t(r)].label = labels[r];
        if (r > 0)
            rows[size_t(r)].labelVisible = !labels[r].isEmpty();
    }
    rows[1].boxVisible = rows[1].labelVisible;
    rows[2].boxVisible = rows[2].labelVisible;
}

void StepProperties::ShowIcon(int row)
{
    Row &r = rows[size_t(row - 1)];
    const PackageList &list = frmPar->list();
    // The step's own number comes from the ItemNumber box, which Init fills after the jump boxes;
    // the ShowIcon calls later in Init settle the previews.
    const qint64 p = roundEven(num(m_text[ItemNumber]));
    if (!list.inRange(p))
        return;
    static const Box boxes[3] = {App, Arg, Work};
    qint64 t = roundEven(num(m_text[boxes[row - 1]]));
    // Box 2 of a Select step holds a number that FindSelectorbyNum turns into a list position. The
    // clamp keeps a huge typed number from overflowing the conversion to int.
    if (row == 2 && list.at(int(p)).kind == kSelect)
        t = FindSelectorbyNum(int(p), int(std::clamp<qint64>(t, -1, 1 << 20)));
    if (list.inRange(t)) {
        r.targetVisible = true;
        r.targetName = list.at(int(t)).name;
        r.targetKind = list.at(int(t)).kind;
    } else {
        r.targetVisible = false;
        r.targetName.clear();
        r.targetKind.clear();
    }
}

void StepProperties::showOwnIcon()
{
    picture1Key.clear();
    picture1 = QImage();
    QImage image;
    const QString file = m_text[IconFile].trimmed();
    if (!file.isEmpty() && cQuenta::instance().Icon_Extract2(file, image, IconSize::Icon32,
                                          qint32(roundEven(num(m_text[IconNumber]))), false, true))
        picture1 = image;
    // Highest icon index, one less than the count: 5 icons give 4, and a file without icons gives
    // 0.
    upDownMax = std::max(0, iconCount(m_text[IconFile]) - 1);
}

void StepProperties::Init()
{
    const PackageList &list = frmPar->list();
    if (!list.inRange(CurrentItemNumber))
        return;
    // A copy, so the values stay the same while the setText calls below emit changed().
    const PackageStep step = list.at(CurrentItemNumber);
    const QString kind = step.kind;
    picture2Key.clear();
    setText(Name, step.name);
    setText(App, step.v(1));
    setText(Arg, step.v(2));
    setText(Work, step.v(3));
    setText(IconFile, step.v(4));
    setText(IconNumber, step.v(5));
    setText(CommentsBox, step.v(7));
    setText(ItemNumber, QString::number(CurrentItemNumber));
    // The setText calls above treat values 4 and 5 as icon file and number, but in a question they
    // are the default button and the button set. Any picture that came of it is dropped here.
    picture1 = QImage();
    picture1Key.clear();
    CmbInit(kind);
    // Value 6 counts from one: 1 selects item 0, while an empty text reads as 0, gives -1 and
    // selects nothing. This has to follow CmbInit, which fills the items and resets the choice.
    const qint64 w = roundEven(num(step.v(6))) - 1;
    cmbWindow = w >= 0 && w < cmbWindowItems.size() ? int(w) : -1;
    // The step shown before may have been of a kind that hides rows, so all of them start visible
    // and enabled.
    for (Row &r : rows) {
        r.enabled = true;
        r.labelVisible = true;
        r.boxVisible = true;
    }
    if (kind == kMsgbox) {
        for (int r = 0; r < 3; ++r) {
            rows[size_t(r)].wide = false;
            rows[size_t(r)].label = QStringLiteral("Перейти к п. № (кн.%1)").arg(r + 1);
            // The jump boxes of a new question stay locked until IsNew is cleared, which
            // cmdOK_Click does before it runs Init again.
            rows[size_t(r)].enabled = !IsNew;
        }
        lblComments = QStringLiteral("Сообщение, которое увидит пользователь");
        lblIconFile = QStringLiteral("Кнопка по умолчанию");
        frameCaption = QStringLiteral("Кнопки");
        buttonsVisible = true;
        windowVisible = true;
        iconFileVisible = false;
        browseVisible = false;
        picture1Key = kMsgbox;
        // The set is read before the default button, because it decides how many names that index
        // is checked against. Empty values read as 0, which selects the OK set.
        const qint64 set = roundEven(num(step.v(5)));
        cmbButtonsView = set >= 0 && set < cmbButtonsViewItems.size() ? int(set) : -1;
        cmbButtonDefaultInit(cmbButtonsView);
        const qint64 def = roundEven(num(step.v(4)));
        cmbButtonDefault = def >= 0 && def < cmbButtonDefaultItems.size() ? int(def) : -1;
        cmbButtonDefault_Click();
        // Needs the row visibility left by cmbButtonDefaultInit; a row without a button must not
        // keep the target of an earlier step.
        for (int r = 1; r <= 3; ++r) {
            if (rows[size_t(r - 1)].labelVisible)
                ShowIcon(r);
            else
                rows[size_t(r - 1)].targetVisible = false;
        }
        cmbWindow_Click();
        emit changed();
        return;
    }
    lblComments = kind == kSelect ? QStringLiteral("Сообщение, которое увидит пользователь") : QStringLiteral("Комментарии");
    buttonsVisible = false;
    frameCaption = QStringLiteral("Иконка");
    for (Row &r : rows) {
        r.bold = false;
        r.wide = false;
        r.targetVisible = false;
        r.targetName.clear();
    }
    auto hideRow = [&](int r) {
        rows[size_t(r - 1)].boxVisible = false;
        rows[size_t(r - 1)].labelVisible = false;
        rows[size_t(r - 1)].label.clear();
        rows[size_t(r - 1)].targetVisible = false;
    };
    // Whatever is not built in counts as an application, and only such steps have icon, window and
    // browse controls.
    const bool app = !isBuiltinKind(kind);
    iconFileVisible = app;
    windowVisible = app;
    browseVisible = app;
    lblIconFile = app ? QStringLiteral("Файл с иконкой") : QString();
    picture1Key = app ? QString() : kind;
    if (kind == kGoto) {
        rows[0].label = QStringLiteral("Перейти к п. №");
        hideRow(2);
        hideRow(3);
        ShowIcon(1);
    } else if (kind == kSelect) {
        rows[0].label = QStringLiteral("Первый селектор");
        rows[1].label = QStringLiteral("Действие по умолч.");
        // A Select step keeps its second box in value 4, and cmdOK_Click stores it there. The
        // direct write skips the reactions of setText, so ShowIcon(2) has to come after it.
        m_text[Arg] = step.v(4);
        hideRow(3);
        ShowIcon(1);
        ShowIcon(2);
    } else if (kind == kSelector) {
        rows[0].label = QStringLiteral("Следующий селектор");
        rows[1].label = QStringLiteral("Вопрос");
        hideRow(3);
        ShowIcon(1);
        ShowIcon(2);
    } else if (kind == kExit || kind == kEnd || kind == kNop) {
        hideRow(1);
        hideRow(2);
        hideRow(3);
    } else if (kind == kPause) {
        rows[0].label = QStringLiteral("10*Пауза,с");
        hideRow(2);
        hideRow(3);
    } else {
        rows[0].label = QStringLiteral("Приложение");
        rows[1].label = QStringLiteral("Аргументы");
        rows[2].label = QStringLiteral("Рабочая папка");
        lblWindow = QStringLiteral("Окно");
        for (Row &r : rows)
            r.wide = true;
        showOwnIcon();
    }
    if (kind == kNop)
        for (Row &r : rows)
            r.wide = true;
    picture2Key.clear();
    emit changed();
}

void StepProperties::applyError(int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(number) + QStringLiteral(" в пп frmPackItemProp.cmdOK_click") +
                      QStringLiteral("\r\n") + description,
                  Boxes::vbOKOnly, {});
}

void StepProperties::cmdOK_Click()
{
    CancelFlag = false;
    OKFlag = true;
    const int i = CurrentItemNumber;
    IsNew = false;
    PackageList &list = frmPar->list();
    if (!list.inRange(i)) {
        applyError(35600, QStringLiteral("Index out of bounds"));
        return;
    }
    PackageStep &row = list.at(i);
    row.name = m_text[Name];
    row.v(1) = m_text[App];
    row.v(2) = m_text[Arg];
    row.v(3) = m_text[Work];
    // Taken before values 4 and 5 are overwritten, for the comparison that detects a changed icon.
    const QString oldIconFile = row.v(4);
    const qint64 oldIconNumber = roundEven(num(row.v(5)));
    // The inverse of Init: item 0 is stored as 1, and no choice as 0.
    row.v(6) = QString::number(cmbWindow + 1);
    row.v(7) = m_text[CommentsBox];
    const QString kind = row.kind;
    if (kind == kMsgbox) {
        row.v(4) = QString::number(cmbButtonDefault);
        row.v(5) = QString::number(cmbButtonsView);
        // Must stay the last statement of this branch that concerns the row: the call can insert
        // steps, and the reference row may not survive that.
        branchUpkeep(i, int(cmbButtonDefaultItems.size()));
    } else if (kind == kGoto) {
        row.v(4).clear();
        row.v(5).clear();
        row.v(6).clear();
    } else if (kind == kSelector) {
        row.v(5).clear();
        row.v(6).clear();
    } else if (kind == kNop || kind == kEnd) {
        for (int k = 1; k <= 6; ++k)
            row.v(k).clear();
    } else if (kind == kSelect) {
        // The loop covers value 4 too, so the Arg box is stored after it.
        for (int k = 2; k <= 6; ++k)
            row.v(k).clear();
        row.v(4) = m_text[Arg];
    } else {
        // Exit and Pause steps also arrive here; their icon boxes are hidden but still hold what
        // Init loaded from values 4 and 5.
        row.v(4) = m_text[IconFile];
        row.v(5) = QString::number(num(m_text[IconNumber]), 'g', 15);
        // A changed icon saves the package and reads it back. This comes after every value of the
        // row is stored, or the reading would bring back the old ones.
        if (num(row.v(5)) != double(oldIconNumber) || row.v(4) != oldIconFile) {
            frmPar->cmdSave_Click();
            frmPar->ReadPackage(frmPar->packagePath());
        }
    }
    emit frmPar->listChanged();
    // Reloads the boxes, since branchUpkeep may have filled in or cleared jump numbers.
    Init();
}

// Fits values 1 to 3 of question i to its B buttons. With two or more buttons, one without a
// target gets a selector step, whose value 1 links onward and whose value 2 names the question.
// Example: question 3 is the last step, with two buttons and no targets. p starts at 4, a selector
// goes in there and J(1) becomes 4; it gets link 5 and question 3, p moves to 5, and the second
// selector goes in there, so J(2) becomes 5.
void StepProperties::branchUpkeep(int i, int B)
{
    PackageList &L = frmPar->list();
    // Looked up anew on each use, because a reference kept across L.insert could dangle.
    auto J = [&](int b) -> QString & { return L.at(i).v(b); };
    auto isKind = [&](qint64 pos, const QString &kind) { return L.inRange(pos) && L.at(int(pos)).kind == kind; };
    // Turns a failure into a message and a false result, which ends the button loop but not the
    // release of surplus selectors after it.
    auto step = [&](const std::function<void()> &body) {
        try {
            body();
            return true;
        } catch (const ApplyFailure &f) {
            applyError(f.number, f.description);
            return false;
        }
    };
    if (B > 1) {
        qint64 p = 0;
        // p is the place for the next selector or the selector being linked. Starting from the
        // target of button 2 puts a missing first selector directly in front of the second.
        bool pGood = step([&] {
            if (J(2).isEmpty())
                p = i + 1;
            else if (L.inRange(roundEven(num(J(2)))))
                p = wholeOrFail(J(2));
            else
                fail(9, QStringLiteral("Subscript out of range"));
        });
        for (int b = 1; b <= B && pGood; ++b) {
            if (J(b).isEmpty()) {
                // A selector goes in after the question only: in front of it the question would move.
                if (p <= i || p > L.count() + 1) {
                    applyError(9, QStringLiteral("Subscript out of range"));
                    pGood = false;
                    break;
                }
                PackageStep sel;
                sel.name = cmbButtonDefaultItems.value(b - 1) + QLatin1Char(':');
                sel.kind = kSelector;
                L.insert(int(p), sel);
                J(b) = numText(p);
                L.CorrectRef(int(p) + 1, PackageList::Inserted);
                // The next target is read after CorrectRef and moved on by one: a text of 5
                // becomes 6, and if step 6 is a selector, its own link grows by one too.
                if (b < B && !J(b + 1).isEmpty()) {
                    const double t = num(J(b + 1));
                    J(b + 1) = QString::number(t + 1, 'g', 15);
                    if (t <= L.count() && isKind(roundEven(t) + 1, kSelector)) {
                        QString &v = L.at(int(roundEven(t) + 1)).v(1);
                        v = QString::number(num(v) + 1, 'g', 15);
                    }
                }
            }
            // The next button has no target yet. If this button's step already leads to an End or
            // a selector, the new selector will go in front of that one; otherwise p is linked to
            // the place right behind it.
            if (b < B && J(b + 1).isEmpty()) {
                const qint64 s = roundEven(num(J(b)));
                const qint64 n = L.inRange(s) ? roundEven(num(L.at(int(s)).v(1))) : 0;
                if (L.inRange(s) && L.inRange(n) && (isKind(n, kEnd) || isKind(n, kSelector))) {
                    pGood = step([&] { p = wholeOrFail(L.at(int(s)).v(1)); });
                } else {
                    if (isKind(p, kSelector)) {
                        L.at(int(p)).v(1) = numText(p + 1);
                        L.at(int(p)).v(2) = numText(i);
                    }
                    ++p;
                }
            } else if (b < B) {
                if (isKind(p, kSelector)) {
                    PackageStep &sp = L.at(int(p));
                    // An empty link is taken from the later buttons: the first target that is a
                    // selector or End wins, and the search stops at a text that is no valid step
                    // number.
                    if (sp.v(1).isEmpty()) {
                        for (int c = b + 1; c <= B; ++c) {
                            double v = 0;
                            if (!wholeNumber(J(c), &v) || !L.inRange(roundEven(v)))
                                break;
                            const qint64 target = roundEven(v);
                            if (isKind(target, kSelector) || isKind(target, kEnd)) {
                                sp.v(1) = numText(target);
                                break;
                            }
                        }
                        sp.v(2) = numText(i);
                    }
                    // Follows the chain, so that p stands on the linked step when the next button
                    // is handled.
                    p = roundEven(num(L.at(int(p)).v(1)));
                }
            } else {
                if (isKind(p, kSelector)) {
                    PackageStep &sp = L.at(int(p));
                    // The last selector is linked to the step behind it only if that step exists
                    // and no link is set; value 2 is renewed either way.
                    if (L.inRange(p + 1) && sp.v(1).isEmpty())
                        sp.v(1) = numText(p + 1);
                    sp.v(2) = numText(i);
                }
            }
        }
    }
    // Releases the selectors of buttons beyond B. With B = 2, J(2) = 6, J(3) = 7 and link 9 in
    // step 7, step 6 gets link 9 and J(3) is emptied. Going downwards lets a link pass through
    // several released selectors to the last one kept.
    for (int x = 3; x >= B + 1 && x >= 1; --x) {
        const qint64 v = roundEven(num(J(x)));
        if (isKind(v, kSelector)) {
            PackageStep &released = L.at(int(v));
            // Turned into a Nop instead of being removed, so no other step changes its number.
            released.kind = kNop;
            double q = 0;
            const bool linked = wholeNumber(released.v(1), &q);
            if (linked && x > 1) {
                const qint64 u = roundEven(num(J(x - 1)));
                if (isKind(u, kSelector))
                    L.at(int(u)).v(1) = numText(roundEven(q));
            }
            released.v(1).clear();
            released.v(2).clear();
        }
        J(x).clear();
    }
}

// Reloading from the list discards whatever was typed but not applied.
void StepProperties::cmdCancel_Click()
{
    OKFlag = false;
    CancelFlag = true;
    Init();
}

// Stays on step 1 at the start of the list. Like cmdNext_Click it reloads the boxes, so texts not
// applied are lost.
void StepProperties::cmdPrev_Click()
{
    if (CurrentItemNumber > 1)
        --CurrentItemNumber;
    IsNew = false;
    Init();
}

void StepProperties::cmdNext_Click()
{
    if (CurrentItemNumber < frmPar->list().count())
        ++CurrentItemNumber;
    IsNew = false;
    Init();
}

void StepProperties::cmdClose_Click()
{
    emit closeRequested();
    emit frmPar->focusListRequested();
}

// Index 0 fills the whole step from the chosen file, 1 picks only the working folder, and 2 takes
// over only the icon file and its number.
void StepProperties::cmdBrowse_Click(int index)
{
    PackageHost &host = packageHost();
    cQuenta &q = cQuenta::instance();
    if (index == 1) {
        const QString folder = host.browseFolder(m_text[Work], QStringLiteral("Выберите папку, содержащую Пакеты"), nullptr);
        if (!folder.isEmpty())
            setText(Work, folder);
        return;
    }
    if (index != 0 && index != 2)
        return;
    Boxes::FileDialogRequest request;
    request.title = QStringLiteral("Выбор Приложения");
    request.initDir = host.programsFolder();
    request.flags = 0x100000;
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return;
    const QString P = answer.fileName;
    const QString T = fileTitle(P);
    const QString ext = q.Ext_file(T).toLower();
    QString program, arguments, work, iconFile, comment;
    int iconNumber = 0, windowState = 1;
    if (ext == QLatin1String("lnk") || ext == QLatin1String("pif")) {
        ShortcutInfo si;
        if (host.readShortcut(P, si)) {
            program = si.target;
            work = Registry::ExpandEnvironmentStrings(si.workingFolder);
            arguments = si.arguments;
            iconFile = si.iconFile;
            iconNumber = si.iconIndex;
            windowState = si.showCommand;
            comment = si.description;
        }
        // A shortcut may name no folder or icon; the program's own folder and file then serve.
        if (work.isEmpty())
            work = parentFolder(program);
        if (iconFile.isEmpty())
            iconFile = program;
    } else if (isProgramPath(P)) {
        program = P;
        work = parentFolder(P);
        iconFile = P;
    } else {
        // A document becomes the quoted argument of the program that opens it, the quotes keeping
        // a path with spaces in one piece. If no program is found, the boxes stay as they are.
        arguments = QLatin1Char('"') + P + QLatin1Char('"');
        work = parentFolder(P);
        const QString found = host.findExecutable(P, work);
        if (found.isEmpty())
            return;
        program = q.Del_VbNull(found);
        iconFile = program;
    }
    if (index == 0) {
        setText(Name, q.file_name(T));
        setText(App, program);
        setText(Arg, arguments);
        setText(Work, work);
        setText(CommentsBox, comment);
        // States 1 to 3 map to items 0 to 2; any other value leaves the present choice.
        if (windowState >= 1 && windowState <= 3)
            setCmbWindow(windowState - 1);
    }
    setText(IconFile, iconFile);
    setText(IconNumber, QString::number(iconNumber));
    upDownMax = iconCount(iconFile) - 1;
    emit changed();
}

} // namespace Pkg
