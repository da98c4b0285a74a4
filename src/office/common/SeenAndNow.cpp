/*
 * Collects, value by value, what an editor saw that now differs, and turns the collection into a
 * single ChangedMeanwhile refusal. Callers compare or note each value first and then call
 * refuseIfChanged once; refuseGone stands for the case where nothing is there to compare.
 */
#include "office/common/SeenAndNow.h"

#include <utility>

SeenAndNow::SeenAndNow(QString subject)
    : m_subject(std::move(subject))
{
}

void SeenAndNow::compare(const char *what, const QString &seen, const QString &now)
{
    if (seen != now)
        differs(what, seen, now);
}

void SeenAndNow::differs(const char *what, const QString &seen, const QString &now)
{
    m_differences
        << QStringLiteral("%1: gesehen %2, jetzt %3").arg(QString::fromUtf8(what), seen, now);
}

void SeenAndNow::refuseIfChanged() const
{
    // With no difference noted this returns and the change goes on; otherwise every difference is
    // listed, joined by semicolons.
    if (!m_differences.isEmpty())
        throw ChangedMeanwhile(
            QStringLiteral("%1 wurde inzwischen geändert; nichts wurde gespeichert. %2")
                .arg(m_subject, m_differences.join(QStringLiteral("; "))));
}

void SeenAndNow::refuseGone() const
{
    throw ChangedMeanwhile(
        QStringLiteral("%1 wurde inzwischen gelöscht; nichts wurde gespeichert").arg(m_subject));
}
