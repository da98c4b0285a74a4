/*
 * Provides a spin control made of two stacked arrow buttons that never take the focus and repeat
 * while held. Clicks on either button, and the Up and Down keys in the associated edit, all go
 * through stepBy. stepBy clamps the position to the range, writes it into the edit and emits
 * clicked only when the position really changed.
 */
#include "clock/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton *button : {m_up, m_down}) {
        // A click on an arrow leaves the focus where it was, so the associated edit keeps
        // receiving keys.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        // Ignored lets the layout split the height between the two buttons regardless of their
        // size hints.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setArrowType(Qt::DownArrow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);

    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // A range change pulls the position inside: 8 under -5..5 becomes 5.
    m_position = std::clamp(m_position, m_minimum, m_maximum);
    showPosition();
}

void UpDown::setAssociate(QLineEdit *edit)
{
    // The old edit stops stepping once it is replaced.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (m_associate)
        m_associate->installEventFilter(this);
    showPosition();
}

void UpDown::setButtonNames(const QString &up, const QString &down)
{
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}

bool UpDown::stepBy(int steps)
{
    const int position = std::clamp(m_position + steps, m_minimum, m_maximum);
    // At an end, a further step changes nothing: position 5, step +1, clamps to 5 and returns
    // false without a signal.
    if (position == m_position)
        return false;
    m_position = position;
    showPosition();
    emit clicked();
    return true;
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed even when nothing moved, so the edit itself never handles Up or
            // Down.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::showPosition()
{
    // Without an associate the position is kept but shown nowhere.
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}
