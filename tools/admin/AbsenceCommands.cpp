#include "admin/AbsenceCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "office/accountdb/AccountSettings.h"
#include "office/employees/Employees.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QTextStream>

#include <optional>

namespace {

QString kinds()
{
    QStringList names;
    for (int kind = 0; kind < absenceKindCount; ++kind)
        names << absenceKindName(static_cast<AbsenceKind>(kind));
    return names.join(QLatin1Char('|'));
}

class AbsenceAddCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("add")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" --from %1 --to %1 --kind %2 [--half] [--reason TEXT]")
                  .arg(dateForm, kinds());
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt eine Abwesenheit des Mitarbeiters ANMELDENAME ein und gibt ihre ID aus. "
            "Urlaub, Krank und Sonderurlaub schreiben das Soll der Tage gut (der Saldo bleibt), "
            "Freizeitausgleich nichts (der Saldo bezahlt ihn). Abgelehnt an Tagen, an denen schon "
            "eine Abwesenheit liegt (zwei halbe teilen sich einen Tag); ein Tag mit Buchungen "
            "wird genannt und im Bericht als Konflikt gezeigt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag (auch JJJJ-MM-TT)."), dateForm);
        addValueOption(parser, QStringLiteral("to"),
                       QStringLiteral("Der letzte Tag (auch JJJJ-MM-TT)."), dateForm);
        addValueOption(parser, QStringLiteral("kind"), QStringLiteral("Die Art der Abwesenheit."),
                       kinds());
        parser.addOption(
            QCommandLineOption(QStringLiteral("half"),
                               QStringLiteral("Nur je ein halber Tag (etwa ein halber Tag "
                                              "Urlaub).")));
        addValueOption(parser, QStringLiteral("reason"),
                       QStringLiteral("Warum, etwa \"Hochzeit\" (höchstens 100 Zeichen); auch "
                                      "der Grund im Änderungsprotokoll (ohne: \"Abwesenheit "
                                      "eingetragen\")."),
                       QStringLiteral("TEXT"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        Absence absence;
        absence.from = requiredDate(parser, QStringLiteral("from"));
        absence.to = requiredDate(parser, QStringLiteral("to"));
        if (absence.to < absence.from)
            throw UsageError(QStringLiteral("--to liegt vor --from"));
        const QString kindText = requiredValue(parser, QStringLiteral("kind"));
        const std::optional<AbsenceKind> kind = absenceKindFromName(kindText);
        if (!kind)
            throw UsageError(QStringLiteral("--kind '%1' ist keine Art der Abwesenheit (%2)")
                                 .arg(kindText, kinds()));
        absence.kind = *kind;
        absence.half = parser.isSet(QStringLiteral("half"));
        const QString given = optionalValue(parser, QStringLiteral("reason"));
        const QString why
            = given.trimmed().isEmpty() ? QStringLiteral("Abwesenheit eingetragen") : given;
        int id = 0;
        QVector<QDate> booked;
        const Employee who = changeAccount(
            parser, logon, QStringLiteral("absence list --employee ") + logon,
            [&](AccountChanges &changes, int maid) {
                booked.clear();
                id = changes.addAbsence(maid, absence, given.trimmed(), why, &booked);
            });
        absence.id = id;
        out << QStringLiteral("Abwesenheit %1 eingetragen: %2, %3\n")
                   .arg(QString::number(id), employeeText(who),
                        AbsenceEntry {who.id, absence, given}.text());
        for (const QDate &day : std::as_const(booked))
            out << QStringLiteral("Hinweis: ") << AccountSettings::bookedDayNote(day, who.name())
                << '\n';
    }
};

class AbsenceListCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("list")};
    }
    QString synopsis() const override
    {
        return databaseSynopsis() + QStringLiteral(" [--employee ANMELDENAME] [--year JJJJ]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet die Abwesenheiten nach Mitarbeiter und Tag: ID, Anmeldename, Name, erster und "
            "letzter Tag, Art, \"halber Tag\" und Grund, durch Tabulatoren getrennt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter."), QStringLiteral("ANMELDENAME"));
        addValueOption(parser, QStringLiteral("year"),
                       QStringLiteral("Nur Abwesenheiten, die in dieses Jahr reichen."),
                       QStringLiteral("JJJJ"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = optionalValue(parser, QStringLiteral("employee"));
        const std::optional<int> year = yearValue(parser);
        const AdminConnection connection(target(parser));
        QVector<AbsenceEntry> absences;
        QHash<int, Employee> employees;
        connection.run([&](const QSqlDatabase &db) {
            std::optional<int> maid;
            if (!logon.isEmpty())
                maid = Employees::byLogon(db, logon).id;
            absences = AccountSettings::absences(db, maid, year);
            for (const Employee &known : Employees::all(db))
                employees.insert(known.id, known);
        });
        for (const AbsenceEntry &entry : std::as_const(absences)) {
            const Employee who = employees.value(entry.maid);
            out << entry.absence.id << '\t' << Employees::printable(who.logon) << '\t'
                << Employees::printable(who.id != 0 ? who.name() : unknownEmployee(entry.maid))
                << '\t' << dayText(entry.absence.from) << '\t' << dayText(entry.absence.to) << '\t'
                << absenceKindName(entry.absence.kind) << '\t'
                << (entry.absence.half ? QStringLiteral("halber Tag") : QString()) << '\t'
                << Employees::printable(entry.reason) << '\n';
        }
    }
};

class AbsenceDeleteCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("delete")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Löscht die Abwesenheit ID; ihre Werte bleiben mit dem Grund im "
                              "Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Die Abwesenheit."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum die Abwesenheit gelöscht wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = idArgument(parser, QStringLiteral("Abwesenheits-ID"));
        const QString why = reason(parser);
        AbsenceEntry deleted;
        Employee who;
        change(parser, QStringLiteral("absence list"), [&](const QSqlDatabase &db) {
            deleted = AccountChanges(db, m_context).deleteAbsence(id, why);
            for (const Employee &known : Employees::all(db, Employees::Order::ById)) {
                if (known.id == deleted.maid)
                    who = known;
            }
        });
        out << QStringLiteral("Abwesenheit %1 gelöscht: %2, %3\n")
                   .arg(QString::number(id),
                        who.id != 0 ? employeeText(who) : unknownEmployee(deleted.maid),
                        deleted.text());
    }
};

} // namespace

void addAbsenceCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<AbsenceAddCommand>(context));
    tool.add(std::make_unique<AbsenceListCommand>(context));
    tool.add(std::make_unique<AbsenceDeleteCommand>(context));
}
