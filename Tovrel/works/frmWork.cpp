#include "Tovrel/works/frmWork.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmWork::frmWork(const QString &folder, Host host, QWidget *owner)
    : QDialog(owner)
    , m_editor(folder)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("Рабочие каталоги"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (!m_host.wn)
        m_host.wn = &m_spareWn;
    if (!m_host.wn4)
        m_host.wn4 = &m_spareWn4;
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Пути в Активной панели"), QStringLiteral("Шаблон"),
                                QStringLiteral("Сортировка"), QStringLiteral("Каталоги"), QStringLiteral("Шаблон для вложенных"),
                                QStringLiteral("\"Прозрачные\" папки")});
    ListView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    ListView2 = new QListWidget(this);
    ListView2->setSelectionMode(QAbstractItemView::NoSelection);
    ListView2->setMaximumHeight(110);
    auto button = [this](const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdOK = button("Открыть", "Открыть выделенный каталог");
    cmdOK->setDefault(true);
    cmdProp = button("Свойства", "Свойства выбранного рабочего каталога");
    cmdAdd = button("Новый", "Новый Рабочий каталог");
    cmdDel = button("X", "Удалить выделенный Рабочий каталог");
    cmdUp = button("↑", "Вверх по списку");
    cmdDown = button("↓", "Вниз по списку");
    cmdSort = button("Авто", "Упорядочить по алфавиту");
    cmdClose = button("Закрыть", "Закрыть");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdOK, cmdProp, cmdAdd, cmdDel})
        buttons->addWidget(b);
    auto *arrows = new QHBoxLayout;
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    buttons->addLayout(arrows);
    buttons->addWidget(cmdSort);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *lists = new QVBoxLayout;
    lists->addWidget(ListView1, 1);
    lists->addWidget(ListView2);
    auto *top = new QHBoxLayout(this);
    top->addLayout(lists, 1);
    top->addLayout(buttons);
    resize(640, 380);

    connect(cmdOK, &QPushButton::clicked, this, &frmWork::cmdOK_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { showWork(selectedRow()); });
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemRenamed(item); });
    connect(cmdDel, &QPushButton::clicked, this, &frmWork::cmdDel_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmWork::cmdAdd_Click);
    connect(cmdProp, &QPushButton::clicked, this, &frmWork::cmdProp_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] {
        guarded([this] { moveTo(m_editor.moveUp(selectedRow(), *m_host.wn, *m_host.wn4)); });
    });
    connect(cmdDown, &QPushButton::clicked, this, [this] {
        guarded([this] { moveTo(m_editor.moveDown(selectedRow(), *m_host.wn, *m_host.wn4)); });
    });
    connect(cmdSort, &QPushButton::clicked, this, [this] {
        guarded([this] {
            m_editor.sortByName(*m_host.wn, *m_host.wn4);
            moveTo(m_editor.count() > 0 ? 1 : 0);
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmWork::prepare()
{
    if (!m_editor.load()) {
        if (m_host.add)
            m_host.add();
        return false;
    }
    fill();
    selectRow(m_editor.count() > 0 ? 1 : 0);
    return true;
}

void frmWork::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле frmWork \r\n") + QString::number(e.number()) + QStringLiteral("  ") +
                          e.description(),
                      Boxes::vbCritical);
    }
}

void frmWork::fill()
{
    m_filling = true;
    ListView1->clear();
    for (int k = 1; k <= m_editor.count(); ++k) {
        auto *item = new QTreeWidgetItem(ListView1, m_editor.columns(k));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
}

int frmWork::selectedRow() const
{
    QTreeWidgetItem *item = ListView1->currentItem();
    return item ? ListView1->indexOfTopLevelItem(item) + 1 : 0;
}

void frmWork::selectRow(int k)
{
    ListView1->setCurrentItem(k >= 1 ? ListView1->topLevelItem(k - 1) : nullptr);
    showWork(k);
}

void frmWork::showWork(int k)
{
    ListView2->clear();
    ListView2->addItems(m_editor.pathRows(k));
}

void frmWork::moveTo(int row)
{
    fill();
    selectRow(row);
    if (m_host.changed)
        m_host.changed();
    if (m_host.moved)
        m_host.moved(0);
}

void frmWork::itemRenamed(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    const int k = ListView1->indexOfTopLevelItem(item) + 1;
    const QString old = m_editor.works().value(k - 1).Name;
    bool renamed = false;
    guarded([&] { renamed = m_editor.rename(k, item->text(0)); });
    m_filling = true;
    item->setText(0, m_editor.works().value(k - 1).Name);
    m_filling = false;
    if (renamed && m_host.changed)
        m_host.changed();
    if (renamed && m_host.moved)
        m_host.moved(k);
    Q_UNUSED(old);
}

void frmWork::cmdOK_Click()
{
    if (m_editor.count() == 0)
        return;
    int k = selectedRow();
    if (k == 0)
        selectRow(k = 1);
    hide();
    if (m_host.open)
        m_host.open(k);
    accept();
}

void frmWork::cmdDel_Click()
{
    const int k = selectedRow();
    if (k == 0)
        return;
    int next = 0;
    bool last = false;
    guarded([&] { last = m_editor.remove(k, next); });
    if (m_host.changed)
        m_host.changed();
    if (m_host.moved)
        m_host.moved(-1);
    if (last) {
        reject();
        return;
    }
    fill();
    selectRow(next);
}

void frmWork::cmdAdd_Click()
{
    hide();
    if (m_host.add && m_host.add() && m_editor.load()) {
        fill();
        selectRow(m_editor.count());
    }
    show();
}

void frmWork::cmdProp_Click()
{
    const int k = selectedRow();
    if (k == 0 || !m_host.properties)
        return;
    WorkEntry w = m_editor.works().at(k - 1);
    if (!m_host.properties(w))
        return;
    guarded([&] { m_editor.replace(k, w); });
    fill();
    selectRow(k);
    if (m_host.changed)
        m_host.changed();
}
