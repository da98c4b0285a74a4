/*
 * Holds what the office window's pages share: the worker, the prompts, the change context and the
 * company's zone, which setReady fills in once the connection has the office's rights. openChange
 * connects a change dialog's save request to one job on the worker. It turns the job's outcome
 * into closing the dialog, an error box, and the stored() or outdated() signal.
 */
#include "officewindow/OfficeSession.h"

#include "office/common/CompanyDay.h"
#include "office/common/SeenAndNow.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QPointer>
#include <QWidget>

OfficeSession::OfficeSession(QWidget *window, BueroPrompts &prompts, const ChangeContext &context)
    : m_window(window)
    , m_prompts(prompts)
    , m_context(context)
    , m_worker(std::make_unique<OfficeWorker>())
{
}

OfficeSession::~OfficeSession() = default;

void OfficeSession::setReady(const QTimeZone &zone)
{
    m_zone = zone;
    m_ready = true;
}

QDate OfficeSession::today() const
{
    // The company's day is the context's current moment read in the zone given to setReady. Before
    // setReady that zone is a default-constructed QTimeZone.
    return CompanyDay::at(m_context.now(), m_zone);
}

void OfficeSession::error(const QString &message) const
{
    m_prompts.error(m_window, message);
}

void OfficeSession::openChange(ChangeDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close, so each callback below checks this guard. A job that
    // ends after the user has closed the dialog then shows its error in the window's box instead.
    QPointer<ChangeDialog> guarded(dialog);
    connect(dialog, &ChangeDialog::saveRequested, this,
            [this, guarded](const ChangeDialog::Change &change) {
                if (!guarded)
                    return;
                guarded->setSaving(true);
                // Copied, so the job on the worker's thread has its own context and never reads
                // the session's member.
                const ChangeContext context = m_context;
                // Set on the worker's thread, read on the window's once the job is done.
                auto meanwhile = std::make_shared<bool>(false);
                m_worker->run(
                    [change, context, meanwhile](const QSqlDatabase &db) {
                        try {
                            change(db, context);
                        } catch (const ChangedMeanwhile &) {
                            *meanwhile = true;
                            // Rethrown so that the failed callback still gets the refusal's own
                            // message. The flag only records which kind of refusal it was.
                            throw;
                        }
                    },
                    [this, guarded] {
                        if (guarded) {
                            guarded->setSaving(false);
                            guarded->accept();
                        }
                        // Said even when the dialog is gone already, because the change was
                        // stored.
                        say(QStringLiteral("Gespeichert."), 5000);
                        emit stored();
                    },
                    [this, guarded, meanwhile](const QString &message) {
                        if (!guarded) {
                            error(message);
                            return;
                        }
                        guarded->setSaving(false);
                        m_prompts.error(guarded, message);
                        // The guard is checked again because the box above may wait for the user,
                        // and the dialog can close meanwhile. Only a conflict with a change made
                        // meanwhile closes the dialog; any other refusal leaves it open with what
                        // was entered.
                        if (*meanwhile && guarded) {
                            guarded->reject();
                            emit outdated();
                        }
                    });
            });
    dialog->open();
}
