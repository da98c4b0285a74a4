/*
 * Declares the presence table over a list of OpenRecord, whose order the caller sets.
 */
#pragma once

#include "office/records/OpenRecords.h"
#include "officewindow/models/BueroTableModel.h"

#include <QVector>

// Who is in now, for "Heute", by arrival.
class PresenceModel : public BueroTableModel
{
    Q_OBJECT

public:
    // The enum order must match the header texts passed in the constructor: Name, Anmeldename,
    // Anwesend seit, Dauer.
    enum Column { Name, Logon, Arrival, Present };

    explicit PresenceModel(QObject *parent = nullptr);

    void setPresent(const QVector<OpenRecord> &present);
    const OpenRecord &record(int row) const { return m_present.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_present.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<OpenRecord> m_present;
};
