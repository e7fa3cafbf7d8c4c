/*
 * Builds a row of arrow buttons around a caption and moves a data control's recordset with them.
 * Both the buttons and outside callers go through the same four steps, each of which asks ready()
 * first. The data control is held by reference and must outlive the widget.
 */
#include "Mail/MailDll/windows/frmPackNavigator.h"

#include "Platform/Core/VbError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace PerivoWindows {

PackNavigator::PackNavigator(Dao::DataControl &data, QWidget *parent, const QString &name) : QWidget(parent), m_data(data)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bar set as text when twice is true tells First and Last from Previous and Next, which
    // use the same arrows.
    const auto arrow = [&](Qt::ArrowType type, const QString &tip, bool twice, void (PackNavigator::*step)()) {
        auto *b = new QToolButton(this);
        b->setArrowType(type);
        b->setText(twice ? QStringLiteral("|") : QString());
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, step);
        row->addWidget(b);
    };
    arrow(Qt::LeftArrow, QStringLiteral("First"), true, &PackNavigator::First);
    arrow(Qt::LeftArrow, QStringLiteral("Previous"), false, &PackNavigator::Previous);
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setMinimumWidth(40);
    row->addWidget(m_caption, 1);
    arrow(Qt::RightArrow, QStringLiteral("Next"), false, &PackNavigator::Next);
    arrow(Qt::RightArrow, QStringLiteral("Last"), true, &PackNavigator::Last);
}

QString PackNavigator::Caption() const { return m_caption->text(); }

void PackNavigator::setCaption(const QString &caption) { m_caption->setText(caption); }

// The hook runs only when there are rows, so it can count on a recordset that is not empty.
bool PackNavigator::ready()
{
    Dao::Recordset &rs = m_data.recordset();
    if (!rs.isValid() || (rs.eof() && rs.bof()))
        return false;
    if (m_before)
        m_before();
    return true;
}

void PackNavigator::First()
{
    if (ready())
        m_data.recordset().MoveFirst();
}

void PackNavigator::Last()
{
    if (ready())
        m_data.recordset().MoveLast();
}

void PackNavigator::Previous()
{
    if (!ready())
        return;
    Dao::Recordset &rs = m_data.recordset();
    rs.MovePrevious();
    // Stepping back from the first row lands before it, where there is no current record, so the
    // position is put back on the first row.
    if (rs.bof())
        rs.MoveFirst();
}

void PackNavigator::Next()
{
    if (!ready())
        return;
    Dao::Recordset &rs = m_data.recordset();
    rs.MoveNext();
    if (rs.eof())
        rs.MoveLast();
}

} // namespace PerivoWindows
