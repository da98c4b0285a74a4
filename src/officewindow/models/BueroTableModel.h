#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A read-only table over a list of rows, the base of the office window's models: the
// derived model says how many rows it has and what each cell shows, and replaces its rows
// as a whole (a reset) when new ones came from the database.
class BueroTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The key of a row (a record's ID, a day), for finding it again after a reload.
    static constexpr int KeyRole = Qt::UserRole;

    explicit BueroTableModel(const QStringList &headers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The row whose key is key, or -1.
    int rowOfKey(const QVariant &key) const;

protected:
    virtual int rows() const = 0;
    // What the cell shows for role; an invalid QVariant for roles it does not answer.
    virtual QVariant cell(int row, int column, int role) const = 0;

private:
    QStringList m_headers;
};
