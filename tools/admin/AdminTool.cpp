/*
 * Dispatches a zeiterfassung-admin command line to the registered commands and turns the outcome
 * into an exit status. run selects the command whose words form the longest prefix of the
 * arguments and passes the rest to runCommand. runCommand builds a fresh parser with -h/--help
 * plus the command's options, refuses stray arguments and repeated options, and then runs the
 * command. A UsageError becomes Usage, while any other Failure or std::exception becomes Failed,
 * with a one-line message on err. Words that match no command but begin a group lead to the
 * group's overview or a usage message. makeAdminTool fills the tool, and its order of registration
 * is the order of the listings.
 */
#include "admin/AdminTool.h"

#include "admin/AbsenceCommands.h"
#include "admin/AccountCommands.h"
#include "admin/EmployeeCommands.h"
#include "admin/HolidayCommands.h"
#include "admin/HoursCommands.h"
#include "admin/RecordCommands.h"
#include "admin/RequestCommands.h"
#include "admin/SetupCommands.h"
#include "data/Failure.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const QString helpOptionName = QStringLiteral("help");

bool isHelp(const QString &argument)
{
    // The bare word "help" is accepted only where these checks run: as the first argument, or
    // right after a group word.
    return argument == QLatin1String("--help") || argument == QLatin1String("-h")
        || argument == QLatin1String("help");
}

// Engine messages may run over several lines; a caller reading standard error line by
// line gets the whole message on one.
QString oneLine(const QString &message)
{
    // "disk full\r\n  retry" becomes "disk full retry"; surrounding blanks are folded together
    // with the breaks.
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(message).replace(lineBreaks, QStringLiteral(" ")).trimmed();
}

// Qt's option parser words its refusals in English, without a translation loaded; the tool
// says them in German. A text it does not know stays as Qt wrote it, without the full stop.
QString parserError(const QString &qtText)
{
    // Static, so the expressions are compiled once; each pattern is anchored and expects Qt's
    // closing full stop.
    static const struct
    {
        QRegularExpression english;
        const char *german;
    } known[] = {
        {QRegularExpression(QStringLiteral("^Unknown option '(.*)'\\.$")),
         "unbekannte Option '%1'"},
        {QRegularExpression(QStringLiteral("^Unknown options: (.*)\\.$")),
         "unbekannte Optionen: %1"},
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")),
         "Wert nach '%1' fehlt"},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")),
         "unerwarteter Wert nach '%1'"},
    };
    for (const auto &text : known) {
        const QRegularExpressionMatch match = text.english.match(qtText);
        if (match.hasMatch())
            return QString::fromUtf8(text.german).arg(match.captured(1));
    }
    QString message = qtText;
    // Every trailing dot is removed, not just one: "Bad value..." becomes "Bad value".
    while (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message;
}

} // namespace

QString requiredValue(const QCommandLineParser &parser, const QString &option)
{
    // isSet separates an absent option from an empty one such as "--db=", which gets the second
    // message.
    if (!parser.isSet(option))
        throw UsageError(QStringLiteral("Option --%1 fehlt").arg(option));
    const QString value = parser.value(option);
    if (value.isEmpty())
        throw UsageError(QStringLiteral("Option --%1 braucht einen Wert").arg(option));
    return value;
}

AdminTool::AdminTool(const QString &programName)
    : m_programName(programName)
{
}

void AdminTool::add(std::unique_ptr<AdminCommand> command)
{
    m_commands.push_back(std::move(command));
}

int AdminTool::run(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    // Prints to err and returns Usage; prefix names what was typed, and help is what the hint
    // tells the user to call with --help.
    const auto usage = [&](const QString &prefix, const QString &message, const QString &help) {
        err << prefix << ": " << message << "; siehe '" << help << " --help'\n";
        err.flush();
        return Usage;
    };

    if (arguments.isEmpty())
        return usage(m_programName, QStringLiteral("kein Befehl angegeben"), m_programName);
    // Only the first argument is checked here; "--help" after a command word goes to that
    // command's parser.
    if (isHelp(arguments.first())) {
        out << overview();
        return Success;
    }

    // A matching command wins over group handling, so "employee add" runs rather than being
    // treated as group "employee"; only the arguments after its words reach runCommand.
    if (const AdminCommand *command = find(arguments)) {
        const QStringList words = command->words();
        return runCommand(*command, arguments.mid(words.size()), out, err);
    }

    const QString &word = arguments.first();
    const QStringList group = groupCommands(word);
    // The word is neither a command nor the first word of any longer command.
    if (group.isEmpty())
        return usage(m_programName, QStringLiteral("unbekannter Befehl '%1'").arg(word),
                     m_programName);
    const QString groupName = m_programName + QLatin1Char(' ') + word;
    // The group word alone lists its sub-commands in the message, such as "Unterbefehl fehlt (add,
    // list)".
    if (arguments.size() == 1)
        return usage(groupName,
                     QStringLiteral("Unterbefehl fehlt (%1)").arg(group.join(QLatin1String(", "))),
                     groupName);
    // "employee --help" prints the overview limited to commands starting with that word.
    if (isHelp(arguments.at(1))) {
        out << overview({word});
        return Success;
    }
    return usage(groupName, QStringLiteral("unbekannter Unterbefehl '%1'").arg(arguments.at(1)),
                 groupName);
}

const AdminCommand *AdminTool::find(const QStringList &arguments) const
{
    const AdminCommand *found = nullptr;
    for (const auto &command : m_commands) {
        const QStringList words = command->words();
        // The longest prefix wins. With "x" and "x y" both registered, "x y z" selects "x y".
        // Because the comparison is strict, the first command added wins among equally long
        // matches.
        if (words.size() <= arguments.size() && arguments.mid(0, words.size()) == words
            && (!found || words.size() > found->words().size()))
            found = command.get();
    }
    return found;
}

// The sub-commands of a group word such as "employee", in the order they were added.
QStringList AdminTool::groupCommands(const QString &word) const
{
    QStringList names;
    for (const auto &command : m_commands) {
        const QStringList words = command->words();
        // Only commands with two or more words count, so a one-word command sharing the group word
        // is not listed as its own sub-command.
        if (words.size() > 1 && words.first() == word)
            names << words.mid(1).join(QLatin1Char(' '));
    }
    return names;
}

QString AdminTool::overview(const QStringList &onlyWords) const
{
    QString text;
    QTextStream stream(&text);
    stream << "Aufruf: " << m_programName << " BEFEHL [OPTIONEN]\n\n"
           << "Richtet die Datenbank der Stempeluhr Zeiterfassung ein und pflegt sie.\n"
           << "DB ist der Pfad einer SQLite-Datei oder eine postgresql://-URL.\n\nBefehle:\n";
    for (const auto &command : m_commands) {
        const QStringList words = command->words();
        // An empty onlyWords matches every command, since mid(0, 0) is empty.
        if (words.mid(0, onlyWords.size()) != onlyWords)
            continue;
        stream << "  " << words.join(QLatin1Char(' ')) << ' ' << command->synopsis() << "\n      "
               << command->summary() << '\n';
    }
    stream
        << "\nDie Optionen eines Befehls zeigt '" << m_programName << " BEFEHL --help'.\n"
        << "\nZeiten werden als TT.MM.JJJJ HH:MM oder JJJJ-MM-TT HH:MM angegeben (Tag, Monat und "
           "Stunde\nauch einstellig: 9.3.2026 8:05), Tage als TT.MM.JJJJ oder JJJJ-MM-TT, Monate "
           "als MM.JJJJ\noder JJJJ-MM. Angezeigt werden Tage als TT.MM.JJJJ mit dem Wochentag.\n"
        << "\nKennwörter gehören nicht auf die Befehlszeile, wo jeder Benutzer des Rechners sie "
           "in der\nProzessliste liest. Ohne --password nimmt der Befehl das Kennwort aus der "
           "Variablen\nZEITERFASSUNG_PASSWORD, aus der Datei von --ini oder fragt am Terminal "
           "danach (ohne Echo);\nbei PostgreSQL gelten auch PGPASSWORD und ~/.pgpass. "
           "--password bleibt für Skripte.\n";
    return text;
}

QString AdminTool::commandHelp(const AdminCommand &command, const QCommandLineParser &parser) const
{
    // The parser's own text starts with a usage line that knows nothing of command words;
    // only its lists of options and arguments are kept, under German headings.
    QString generated = parser.helpText();
    // Without an "Options:" heading nothing of the parser's text is kept, leaving the usage line
    // and summary alone.
    const qsizetype options = generated.indexOf(QLatin1String("Options:"));
    generated = options < 0 ? QString() : generated.mid(options);
    // MultilineOption anchors ^ at each line start, so only headings are renamed, not the same
    // word inside an option's description.
    generated.replace(
        QRegularExpression(QStringLiteral("^Options:"), QRegularExpression::MultilineOption),
        QStringLiteral("Optionen:"));
    generated.replace(
        QRegularExpression(QStringLiteral("^Arguments:"), QRegularExpression::MultilineOption),
        QStringLiteral("Argumente:"));
    return QStringLiteral("Aufruf: %1 %2 %3\n\n%4\n\n%5")
        .arg(m_programName, command.words().join(QLatin1Char(' ')), command.synopsis(),
             command.summary(), generated);
}

int AdminTool::runCommand(const AdminCommand &command, const QStringList &options, QTextStream &out,
                          QTextStream &err) const
{
    const QString name = m_programName + QLatin1Char(' ') + command.words().join(QLatin1Char(' '));
    const auto report = [&](const QString &message, ExitStatus status) {
        err << name << ": " << oneLine(message);
        if (status == Usage)
            err << "; siehe '" << name << " --help'";
        err << '\n';
        err.flush();
        return status;
    };

    QCommandLineParser parser;
    // Added before the command's options, so every command accepts -h and --help.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), helpOptionName},
                                        QStringLiteral("Zeigt diese Hilfe.")));
    command.addOptions(parser);

    try {
        // QCommandLineParser::parse treats the first element as the program name, so it is
        // prepended to the options.
        if (!parser.parse(QStringList {m_programName} + options))
            throw UsageError(parserError(parser.errorText()));
        // Help is checked after a successful parse but before stray arguments and duplicates, so
        // "--help" works even alongside those.
        if (parser.isSet(helpOptionName)) {
            out << commandHelp(command, parser);
            return Success;
        }
        // For commands that take arguments, checking them is left to the command's run.
        if (!command.takesArguments() && !parser.positionalArguments().isEmpty())
            throw UsageError(QStringLiteral("unerwartetes Argument '%1'")
                                 .arg(parser.positionalArguments().first()));
        // A repeated option names two values for one thing; taking either would hide a slip.
        const QStringList given = parser.optionNames();
        // optionNames lists an option once for each time it was given, so a count above one means
        // a repetition.
        for (const QString &option : given) {
            if (given.count(option) > 1)
                throw UsageError(QStringLiteral("Option --%1 mehrfach angegeben").arg(option));
        }
        command.run(parser, out);
        out.flush();
        return Success;
    } catch (const UsageError &error) {
        return report(error.message(), Usage);
    } catch (const Failure &failure) {
        // Flushing out before writing err makes any partial result appear ahead of the error
        // message.
        out.flush();
        return report(failure.message(), Failed);
    } catch (const std::exception &error) {
        out.flush();
        // Any other exception from the standard library is reported as Failed, like a Failure.
        return report(QString::fromLocal8Bit(error.what()), Failed);
    }
}

AdminTool makeAdminTool(const ChangeContext &context)
{
    // The order of the overview and of a group's sub-commands.
    AdminTool tool(QStringLiteral("zeiterfassung-admin"));
    // Each add call appends in turn, so this sequence fixes the overview order and each group's
    // sub-command order.
    addSetupCommands(tool, context);
    addEmployeeCommands(tool, context);
    addHoursCommands(tool, context);
    addHolidayCommands(tool, context);
    addAbsenceCommands(tool, context);
    addAccountCommands(tool, context);
    addRecordCommands(tool, context);
    addRequestCommands(tool, context);
    return tool;
}
