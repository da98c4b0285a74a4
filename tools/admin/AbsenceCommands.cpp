/*
 * Registers three admin subcommands on absences: "absence add", "absence list" and "absence
 * delete". Each class supplies its command words, synopsis, help text and options to the parser,
 * and its run reads the parsed options, works on the target database and then prints to out. Add
 * and delete write inside changeAccount or change, each given a lookup command that shows whether
 * a change whose answer was lost is in the database; list only reads through an AdminConnection.
 * The database work fills local variables inside a lambda, and all printing happens after that
 * lambda returns. addAbsenceCommands hands one instance of each command, all built from the same
 * ChangeContext, to the tool.
 */
#include "admin/AbsenceCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "office/accountdb/AccountSettings.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QTextStream>

#include <optional>

namespace {

// Builds the list of kind names for the --kind help and its refusal by casting each integer from 0
// up to absenceKindCount to AbsenceKind, so the kinds have to be numbered without gaps from zero;
// the names are joined with ", ".
QString kinds()
{
    QStringList names;
    for (int kind = 0; kind < absenceKindCount; ++kind)
        names << absenceKindName(static_cast<AbsenceKind>(kind));
    return names.join(QStringLiteral(", "));
}

// The minutes after midnight of a time given as an option.
int clockTime(const QCommandLineParser &parser, const QString &option)
{
    const QString text = requiredValue(parser, option);
    const std::optional<int> minutes = OfficeTime::parseClockTime(text);
    // A text that parseClockTime rejects is refused with the option and the text it got, for
    // example "--from '25:00'", before any database is opened.
    if (!minutes)
        throw UsageError(QStringLiteral("--%1 '%2' ist keine Uhrzeit der Form HH:MM (0:00 bis "
                                        "24:00)")
                             .arg(option, text));
    return *minutes;
}

// "absence add" builds an Absence either as a day range or as one day with clock hours, checks
// that the kind may be entered in that form, writes it through changeAccount and prints the new ID
// followed by a note for each day that already has bookings.
class AbsenceAddCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("add")};
    }
    // The login name comes as a positional argument, which addLogonArgument declares.
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        // QString::arg replaces every %1 with dateForm, so one argument fills all four date
        // placeholders of the synopsis.
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" (--from %1 --to %1 [--half] | --on %1 --from HH:MM --to HH:MM) "
                             "--kind ART [--reason TEXT]")
                  .arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt eine Abwesenheit des Mitarbeiters ANMELDENAME ein und gibt ihre ID aus: "
            "tageweise von --from bis --to, oder nach Stunden an einem Tag (--on, mit --from und "
            "--to als Uhrzeiten). Urlaub, Krank, Sonderurlaub, Mutterschutz, Dienstreise und "
            "Berufsschule schreiben das Soll der Tage gut (der Saldo bleibt), Freizeitausgleich "
            "nichts (der Saldo bezahlt ihn), Unbezahlter Urlaub und Elternzeit nehmen den Tagen "
            "ihr Soll. Arztbesuch, Dienstgang und Berufsschule nach Stunden zählen ihre Stunden "
            "als gearbeitet, soweit kein Datensatz sie deckt. Abgelehnt an Tagen, an denen schon "
            "eine Abwesenheit liegt (zwei halbe teilen sich einen Tag, Stunden liegen neben einem "
            "halben Tag und neben anderen Stunden); ein Tag mit Buchungen wird genannt und im "
            "Bericht als Konflikt gezeigt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        // --from and --to have two meanings. run reads them as days through requiredDate when --on
        // is absent, and as clock times through clockTime when --on is set.
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag (auch JJJJ-MM-TT); mit --on die Uhrzeit, "
                                      "ab der der Mitarbeiter weg ist."),
                       dateForm);
        addValueOption(parser, QStringLiteral("to"),
                       QStringLiteral("Der letzte Tag (auch JJJJ-MM-TT); mit --on die Uhrzeit, "
                                      "bis zu der er weg ist."),
                       dateForm);
        addValueOption(parser, QStringLiteral("on"),
                       QStringLiteral("Der Tag einer Abwesenheit nach Stunden (auch "
                                      "JJJJ-MM-TT)."),
                       dateForm);
        addValueOption(parser, QStringLiteral("kind"),
                       QStringLiteral("Die Art der Abwesenheit: %1; Arztbesuch und Dienstgang "
                                      "nur nach Stunden, Berufsschule auch.")
                           .arg(kinds()),
                       QStringLiteral("ART"));
        // --half is a flag without a value, so it is added directly and not through
        // addValueOption.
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
        // With --on the absence covers exactly that one day, because from and to are both set to
        // it. --from and --to then become its start and end minutes after midnight.
        if (parser.isSet(QStringLiteral("on"))) {
            if (parser.isSet(QStringLiteral("half")))
                throw UsageError(QStringLiteral("--half gehört zu einer Abwesenheit nach Tagen, "
                                                "nicht zu --on"));
            absence.from = requiredDate(parser, QStringLiteral("on"));
            absence.to = absence.from;
            absence.hours = AbsenceHours {clockTime(parser, QStringLiteral("from")),
                                          clockTime(parser, QStringLiteral("to"))};
            // Equal or reversed times are refused. For example, --from 10:00 --to 10:00 gives 600
            // <= 600 and throws, so an absence by hours always lasts at least one minute.
            if (absence.hours->to <= absence.hours->from)
                throw UsageError(QStringLiteral("--to liegt nicht nach --from"));
        } else {
            absence.from = requiredDate(parser, QStringLiteral("from"));
            absence.to = requiredDate(parser, QStringLiteral("to"));
            // Only a last day before the first is refused. A one-day absence is entered with
            // --from and --to set to the same day.
            if (absence.to < absence.from)
                throw UsageError(QStringLiteral("--to liegt vor --from"));
        }
        const QString kindText = requiredValue(parser, QStringLiteral("kind"));
        const std::optional<AbsenceKind> kind = absenceKindFromName(kindText);
        if (!kind)
            throw UsageError(QStringLiteral("--kind '%1' ist keine Art der Abwesenheit (%2)")
                                 .arg(kindText, kinds()));
        // The kind is checked against the form only after both are known. takesHours and takesDays
        // decide whether the kind may come by hours, by days or both, and a mismatch names the
        // form that the kind needs.
        if (absence.hours && !takesHours(*kind))
            throw UsageError(QStringLiteral("%1 wird tageweise eingetragen (--from und --to als "
                                            "Tage), nicht mit --on")
                                 .arg(absenceKindName(*kind)));
        if (!absence.hours && !takesDays(*kind))
            throw UsageError(QStringLiteral("%1 wird nach Stunden eingetragen: --on TT.MM.JJJJ "
                                            "--from HH:MM --to HH:MM")
                                 .arg(absenceKindName(*kind)));
        absence.kind = *kind;
        // half can only become true in the day branch, because --half together with --on was
        // already refused above.
        absence.half = parser.isSet(QStringLiteral("half"));
        // The stored reason is the trimmed --reason, which is empty when the option is missing or
        // blank. why is the text for the audit trail: it falls back to "Abwesenheit eingetragen"
        // for a blank reason and otherwise keeps the text as given.
        const QString given = optionalValue(parser, QStringLiteral("reason"));
        const QString why
            = given.trimmed().isEmpty() ? QStringLiteral("Abwesenheit eingetragen") : given;
        int id = 0;
        QVector<QDate> booked;
        // The lookup "absence list --employee LOGON" is the command that lists this employee's
        // absences, so the user can check whether the entry arrived when the answer was lost.
        const Employee who = changeAccount(
            parser, logon, QStringLiteral("absence list --employee ") + logon,
            [&](AccountChanges &changes, int maid) {
                // Clearing booked keeps only the days reported by the last run of this work,
                // should it run more than once.
                booked.clear();
                // addAbsence returns the new row's ID and fills booked with the days on which the
                // employee already has bookings. Those days are printed as notes after the change.
                id = changes.addAbsence(maid, absence, given.trimmed(), why, &booked);
            });
        // The printed entry is the locally built absence with the returned ID filled in, not a row
        // read back, and it shows the reason as given.
        absence.id = id;
        out << QStringLiteral("Abwesenheit %1 eingetragen: %2, %3\n")
                   .arg(QString::number(id), employeeText(who),
                        AbsenceEntry {who.id, absence, given}.text());
        // Each day with bookings gets its own "Hinweis:" line from AccountSettings::bookedDayNote,
        // naming the day and the employee.
        for (const QDate &day : std::as_const(booked))
            out << QStringLiteral("Hinweis: ") << AccountSettings::bookedDayNote(day, who.name())
                << '\n';
    }
};

// "absence list" reads the absences, optionally limited to one employee and to a year, and prints
// one tab-separated line per absence. The employees' names are resolved from a map built in the
// same connection.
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
            "letzter Tag, Art, \"halber Tag\" oder die Stunden (\"10:00 bis 11:30\") und Grund, "
            "durch Tabulatoren getrennt.");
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
        // Without --year, yearValue returns nullopt and no year filter is applied.
        const std::optional<int> year = yearValue(parser);
        const AdminConnection connection(target(parser));
        QVector<AbsenceEntry> absences;
        QHash<int, Employee> employees;
        connection.run([&](const QSqlDatabase &db) {
            std::optional<int> maid;
            // An empty --employee leaves maid as nullopt, which asks AccountSettings::absences for
            // every employee.
            if (!logon.isEmpty())
                maid = Employees::byLogon(db, logon).id;
            absences = AccountSettings::absences(db, maid, year);
            // Every employee is loaded into a hash keyed by ID, so each absence finds its owner
            // without a query per line.
            for (const Employee &known : Employees::all(db))
                employees.insert(known.id, known);
        });
        for (const AbsenceEntry &entry : std::as_const(absences)) {
            // For a maid missing from the hash, value() yields a default-constructed Employee.
            const Employee who = employees.value(entry.maid);
            // The columns are ID, login, name (or unknownEmployee when who.id is 0), first day,
            // last day, kind, then "halber Tag", the hours text or nothing (half is checked before
            // hours), and the reason.
            out << entry.absence.id << '\t' << Employees::printable(who.logon) << '\t'
                << Employees::printable(who.id != 0 ? who.name() : unknownEmployee(entry.maid))
                << '\t' << dayText(entry.absence.from) << '\t' << dayText(entry.absence.to) << '\t'
                << absenceKindName(entry.absence.kind) << '\t'
                << (entry.absence.half        ? QStringLiteral("halber Tag")
                        : entry.absence.hours ? AbsenceEntry::hoursText(*entry.absence.hours)
                                              : QString())
                << '\t' << Employees::printable(entry.reason) << '\n';
        }
    }
};

// "absence delete" removes one absence by ID with a required reason and prints what was removed
// and whose it was.
class AbsenceDeleteCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("delete")};
    }
    // The absence's ID is the positional argument.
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
        // The lookup is the unfiltered "absence list", which shows whether the absence is still
        // there.
        change(parser, QStringLiteral("absence list"), [&](const QSqlDatabase &db) {
            // deleteAbsence returns the removed entry, so its owner and values can still be
            // printed after the row is gone.
            deleted = AccountChanges(db, m_context).deleteAbsence(id, why);
            // The owner is found by scanning every employee for deleted.maid. When none matches,
            // who stays default-constructed, and the message uses unknownEmployee(deleted.maid)
            // whenever who.id is 0.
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

// All three commands share the same context, which supplies the login name for the audit trail and
// the clock.
void addAbsenceCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<AbsenceAddCommand>(context));
    tool.add(std::make_unique<AbsenceListCommand>(context));
    tool.add(std::make_unique<AbsenceDeleteCommand>(context));
}
