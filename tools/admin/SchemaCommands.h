#pragma once

#include "AdminCommand.h"

// upgrade: brings an existing database to the schema this program knows.
class UpgradeCommand : public AdminCommand
{
public:
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;
};

// settings: shows the company's settings kept in the database, or changes the time zone.
class SettingsCommand : public AdminCommand
{
public:
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;
};

// The --timezone option of init, upgrade and settings.
namespace TimeZoneOption {

void add(QCommandLineParser &parser, const QString &help);
// The zone given, checked; without the option, this machine's.
QString value(const QCommandLineParser &parser);

} // namespace TimeZoneOption
