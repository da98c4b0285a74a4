#pragma once

#include "office/common/ChangeContext.h"
#include "officewindow/OfficeWorker.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>

class BueroPrompts;
class ChangeDialog;
class QWidget;

// What the office window's pages and the owners of its actions share: the worker with the
// connection, the boxes, who changes records and when, the company's zone and day, and the
// one way a change dialog's change is stored. The window makes it, connects it and says when
// it is ready; the pages work through it and never through the window.
class OfficeSession : public QObject
{
    Q_OBJECT

public:
    // window is the parent of every dialog and box.
    OfficeSession(QWidget *window, BueroPrompts &prompts, const ChangeContext &context);
    ~OfficeSession() override;

    QWidget *window() const { return m_window; }
    BueroPrompts &prompts() const { return m_prompts; }
    const ChangeContext &context() const { return m_context; }
    OfficeWorker &worker() const { return *m_worker; }

    // Connected with the office's rights, the company's zone known.
    bool ready() const { return m_ready; }
    void setReady(const QTimeZone &zone);
    // The company's zone, in which the moments of changes are shown.
    const QTimeZone &zone() const { return m_zone; }
    // [uhr] nachtschicht of the configuration file: who is in, as its clocks count it.
    int nachtschicht() const { return m_nachtschicht; }
    void setNachtschicht(int hours) { m_nachtschicht = hours; }
    // The company's day (CompanyDay.h): the running month and year, the day proposed for
    // changes, and whether a month has begun count from it.
    QDate today() const;

    // A failure or a refusal, in the window's box.
    void error(const QString &message) const;
    // Says something in the window's status bar for milliseconds.
    void say(const QString &text, int milliseconds) { emit said(text, milliseconds); }

    // Runs the dialog's change when it asks to save: stored, the dialog closes and stored()
    // follows; refused, the refusal is shown over the dialog, which stays as it was, unless
    // someone changed the same thing meanwhile: then the dialog closes and outdated()
    // follows, so that the window shows what is there now, to begin again from.
    void openChange(ChangeDialog *dialog);

    // Waits this long before it shows that it is busy: what comes back at once needs no
    // sign of waiting.
    static constexpr int busyDelayMs = 300;

signals:
    void stored();
    void outdated();
    // Something to say in the status bar for milliseconds.
    void said(const QString &text, int milliseconds);

private:
    QWidget *m_window;
    BueroPrompts &m_prompts;
    ChangeContext m_context;
    std::unique_ptr<OfficeWorker> m_worker;
    bool m_ready = false;
    QTimeZone m_zone;
    int m_nachtschicht = 0;
};

// A load that may be asked for again while it runs: it then runs once more at its end, with
// the choice of that moment, and the outdated result is not shown.
class Reload
{
public:
    // Whether a load runs already; it then runs once more at its end (with again), and the
    // caller leaves it to that.
    bool runsAlready()
    {
        if (m_running)
            m_again = true;
        return m_running;
    }

    // Runs work on the worker: show gets the result, failed the message, unless the load was
    // asked for again meanwhile (again then runs in their place).
    template<class Result>
    void fetch(OfficeWorker &worker, std::function<void()> again,
               std::function<Result(const QSqlDatabase &db)> work,
               std::function<void(const Result &)> show,
               std::function<void(const QString &message)> failed)
    {
        m_running = true;
        worker.fetch<Result>(
            std::move(work),
            [this, again, show](const Result &result) {
                if (!finish(again))
                    show(result);
            },
            [this, again, failed](const QString &message) {
                if (!finish(again))
                    failed(message);
            });
    }

private:
    // Ends a load; true when it must run again, and its result is not to be shown.
    bool finish(const std::function<void()> &again)
    {
        m_running = false;
        if (!m_again)
            return false;
        m_again = false;
        again();
        return true;
    }

    bool m_running = false;
    bool m_again = false;
};
