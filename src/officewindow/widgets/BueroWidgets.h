#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QAction;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

// How the office window makes its recurring controls, so that every table and every
// button is named for screen readers and behaves alike.
namespace BueroWidgets {

// A read-only table of whole rows, one selected at a time, its cells read by screen
// readers; the last column takes the remaining width.
QTableView *table(QAbstractItemModel *model, const QString &name, QWidget *parent);

// A button that triggers action and follows its text, state and tooltip.
QToolButton *button(QAction *action, QWidget *parent);

// A row of buttons for actions, left-aligned; Tab reaches them in their order after previous.
QHBoxLayout *buttonRow(const QList<QAction *> &actions, QWidget *previous, QWidget *parent);

// A line of text in a dialog, named name for tests and screen readers alike.
QLineEdit *textInput(const QString &name, const QString &text, QWidget *parent);

// A day in a dialog, written "31.12.2026", with a calendar to choose from.
QDateEdit *dayInput(const QString &name, const QString &accessibleName, const QDate &day,
                    QWidget *parent);

// A heading above a table, which names the table for screen readers as well.
QLabel *heading(const QString &text, QWidget *buddy, QWidget *parent);

// The action's text without its mnemonic ("&Korrigieren…" → "Korrigieren…").
QString plainText(const QAction *action);

} // namespace BueroWidgets
