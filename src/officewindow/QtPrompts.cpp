/*
 * Shows the prompts as modal Qt boxes. Each method waits in exec or in the file dialog until the
 * user answers, then returns what was chosen.
 */
#include "officewindow/QtPrompts.h"

#include "officewindow/BueroTexts.h"
#include "officewindow/dialogs/OfficeLoginDialog.h"

#include <QFileDialog>
#include <QMessageBox>

void QtPrompts::error(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, BueroTexts::title(), text, QMessageBox::Ok, parent);
    // A database's text is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtPrompts::information(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, BueroTexts::title(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<OfficeLogin> QtPrompts::officeLogin(QWidget *parent, const QString &database,
                                                  const QString &role, const QString &problem)
{
    OfficeLoginDialog dialog(database, role, problem, parent);
    // Cancelling or closing the sign-in dialog gives an empty optional instead of a login.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.login();
}

QString QtPrompts::saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                const QString &filter)
{
    // An empty string means the user cancelled; the export actions check for it before writing
    // anything.
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}
