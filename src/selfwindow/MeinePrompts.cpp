/*
 * Qt's standard dialogs behind the MeinePrompts interface, each titled by title(); a cancelled
 * dialog comes back as nullopt.
 */
#include "selfwindow/MeinePrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

QString QtMeinePrompts::title()
{
    return QStringLiteral("Zeiterfassung – Meine Zeiten");
}

std::optional<QString> QtMeinePrompts::saveFile(QWidget *parent, const QString &caption,
                                                const QString &suggested, const QString &filter)
{
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    // getSaveFileName returns an empty string on cancel, which becomes nullopt.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void QtMeinePrompts::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, title(), text);
}

void QtMeinePrompts::information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, title(), text);
}

std::optional<QString> QtMeinePrompts::pin(QWidget *parent, const QString &label)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(parent, title(), label, QLineEdit::Password, QString(), &ok);
    // The ok flag, not the text, marks a cancel, so an empty PIN confirmed with OK is still
    // returned.
    if (!ok)
        return std::nullopt;
    return text;
}
