/*
 * Runs the office window as a program. It sets a German locale and Qt's translations, parses the
 * command line and reads the database target from the configuration file. It then shows the window
 * and runs the event loop until the window closes or gives up.
 */
#include "officewindow/BueroProgram.h"

#include "data/Configuration.h"
#include "data/DatabaseConnection.h"
#include "data/Failure.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/BueroTexts.h"
#include "officewindow/BueroWindow.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Printed to stdout for --help, and to stderr after any command-line problem, where the error box
// shows it as well.
const char usage[] = "Aufruf: zeiterfassung-buero [--ini DATEI]\n"
                     "Das Fenster des Büros: der Tag, der Monat, Korrekturen und Exporte.\n"
                     "  --ini DATEI  die Konfigurationsdatei der Uhr (ohne: Zeiterfassung.ini\n"
                     "               neben dem Programm)\n"
                     "  --help       zeigt diese Hilfe\n";

// The window speaks German whatever the machine's settings: its calendars, and Qt's own
// texts (the file dialog, a text field's menu) where Qt's translations are installed
// (qt6-translations-l10n).
void speakGerman()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // The translator is parented to qApp so it lives as long as the application; if no qtbase
    // translation loads, it is deleted and Qt's texts stay untranslated.
    auto *translator = new QTranslator(qApp);
    if (translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

int runBuero(const QStringList &arguments, BueroPrompts &prompts, const ChangeContext &context)
{
    speakGerman();
    QCommandLineParser parser;
    const QCommandLineOption iniOption(QStringLiteral("ini"), QString(), QStringLiteral("DATEI"));
    const QCommandLineOption helpOption(QStringLiteral("help"));
    parser.addOption(iniOption);
    parser.addOption(helpOption);
    QString problem;
    // QCommandLineParser takes the first element as the program name, hence the prepended name:
    // arguments holds only what follows it.
    if (!parser.parse(QStringList {QStringLiteral("zeiterfassung-buero")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // A failed parse is either an unknown option, shown with one dash for a single letter
        // ("-x") and two otherwise ("--foo"), or, with none unknown, --ini given without its file.
        problem = !unknown.isEmpty()
            ? QStringLiteral("Unbekannte Option „%1%2“")
                  .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                       unknown.first())
            : QStringLiteral("Nach --ini fehlt die Konfigurationsdatei");
    } else if (!parser.positionalArguments().isEmpty()) {
        problem = QStringLiteral("Unerwartetes Argument „%1“")
                      .arg(parser.positionalArguments().first());
    }
    // Problems are reported before --help is looked at, so "--help --foo" ends with status 2.
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "zeiterfassung-buero: %s\n%s", qPrintable(problem), usage);
        prompts.error(nullptr, problem + QStringLiteral("\n\n") + QString::fromUtf8(usage));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Like the clock, the window reads the clock's configuration file beside it.
    const QString ini = parser.isSet(iniOption)
        ? parser.value(iniOption)
        : QDir(QCoreApplication::applicationDirPath())
              .filePath(QStringLiteral("Zeiterfassung.ini"));

    DatabaseTarget target;
    try {
        // A configuration that cannot be read ends the program with status 1 before any window is
        // shown.
        target = DatabaseTarget::fromConfiguration(ini);
    } catch (const Failure &failure) {
        prompts.error(nullptr, failure.message());
        return 1;
    }

    BueroWindow window(prompts, context);
    // Closing the window ends the program; so does a database the office cannot work with,
    // once the reason has been shown.
    QObject::connect(&window, &BueroWindow::gaveUp, qApp, [] { QCoreApplication::exit(1); });
    window.show();
    window.start(target);
    return QApplication::exec();
}
