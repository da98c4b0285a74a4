#pragma once

#include "admin/AdminCommand.h"
#include "office/common/ChangeContext.h"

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

// settings: shows the company's settings kept in the database, or changes its time zone,
// state or name, each audited with its reason. context gives the login name that the audit
// trail records and the local clock.
class SettingsCommand : public AdminCommand
{
public:
    explicit SettingsCommand(const ChangeContext &context);
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;

private:
    ChangeContext m_context;
};

// The --timezone option of init, upgrade and settings.
namespace TimeZoneOption {

void add(QCommandLineParser &parser, const QString &help);
// The zone given, checked; without the option, this machine's.
QString value(const QCommandLineParser &parser);

} // namespace TimeZoneOption
