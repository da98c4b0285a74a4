/*
 * Factory functions for the office window's recurring tables, buttons, inputs and headings, each
 * returning a new widget owned by the parent passed in. The layout from buttonRow has no parent
 * until it is added to another layout. A widget's object name is either the given name, also used
 * as its accessible name, or is built from its action's object name. buttonRow chains the Tab
 * order through the buttons it makes.
 */
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace BueroWidgets {

QTableView *table(QAbstractItemModel *model, const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // Tab leaves the table for the next control instead of walking its cells.
    view->setTabKeyNavigation(false);
    // Hiding the row header leaves the table with whole-row selection and no row numbers.
    view->verticalHeader()->hide();
    // A line of text per row: a month fits without scrolling on a common screen.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    // Columns size to their contents, while the last one also stretches into the width that is
    // left.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

QToolButton *button(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    // The accessible name is the text without mnemonic marks, so "Antrag &annehmen…" is read as
    // "Antrag annehmen…".
    button->setAccessibleName(plainText(action));
    // An action named "AntragAnnehmen" gives a button named "AntragAnnehmenKnopf".
    button->setObjectName(action->objectName() + QStringLiteral("Knopf"));
    return button;
}

QHBoxLayout *buttonRow(const QList<QAction *> &actions, QWidget *previous, QWidget *parent)
{
    auto *buttons = new QHBoxLayout;
    // Each button is put in the Tab order after the one before it, starting from previous; an
    // empty list yields a row with only the stretch and changes no Tab order.
    QWidget *last = previous;
    for (QAction *action : actions) {
        QToolButton *next = button(action, parent);
        buttons->addWidget(next);
        QWidget::setTabOrder(last, next);
        last = next;
    }
    buttons->addStretch();
    return buttons;
}

QLineEdit *textInput(const QString &name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    return edit;
}

QDateEdit *dayInput(const QString &name, const QString &accessibleName, const QDate &day,
                    QWidget *parent)
{
    auto *edit = new QDateEdit(day, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

QLabel *heading(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // The buddy lets the mnemonic in text move the keyboard to the table.
    label->setBuddy(buddy);
    return label;
}

QString plainText(const QAction *action)
{
    QString text = action->text();
    // "&&" stands for one ampersand; a single one marks the mnemonic.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace BueroWidgets
