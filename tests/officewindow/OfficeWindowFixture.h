#pragma once

// What the office window's tests share: the window on a database with its boxes recorded,
// the command line in the same process, and reading back what both left.

#include "RecordingPrompts.h"
#include "data/Configuration.h"
#include "data/Failure.h"
#include "officewindow/BueroWindow.h"
#include "officewindow/OfficeWorker.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace OfficeWindowTest {

using TestSupport::TestDatabase;

// Ilka at the office's moment (TestSupport::officeNow), through the given program.
inline ChangeContext context(const QString &program)
{
    ChangeContext office = TestSupport::officeContext();
    office.program = program;
    return office;
}

// zeiterfassung-admin in this process, as the same person at the same moment.
inline TestSupport::ToolRun runTool(const QStringList &arguments)
{
    return TestSupport::runAdmin(arguments, context(QStringLiteral("zeiterfassung-admin")));
}

// The configuration file beside a made-up program, as the window reads it.
inline DatabaseTarget targetOf(const QString &directory, const QByteArray &main,
                               const QByteArray &password)
{
    return DatabaseTarget::fromConfiguration(
        configurationPathFor(TestSupport::writeIni(directory, main, password)));
}

// The window with its boxes recorded, and Qt's model tester on every table of it as the
// window changes and reloads it. Each test adds the spies on what it waits for: a table
// loaded again is its model's reset.
struct OfficeWindow
{
    RecordingPrompts prompts;
    BueroWindow window;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    // Ilka at the office's moment, or the person and clock given.
    explicit OfficeWindow(const ChangeContext &office
                          = context(QStringLiteral("zeiterfassung-buero")))
        : window {prompts, office}
    {
        for (QTableView *view : window.findChildren<QTableView *>())
            watch(view);
    }
    // Qt's model tester on a table the window shows later (in a dialog, say).
    void watch(QTableView *view)
    {
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    void start(const DatabaseTarget &target)
    {
        window.show();
        window.start(target);
    }
    void start(TestDatabase &db) { start(targetOf(db.directory(), db.main(), db.password())); }

    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    // Whether the window's worker has done, within 20 s, what it was given: every load and
    // every change asked for has come back and been shown.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !window.worker().busy(); }, 20000);
    }
    // Whether the window has connected with the office's rights: its pages take input.
    bool connected() const { return window.centralWidget()->isEnabled(); }
    // What the status bar says now ("Gespeichert.").
    QString said() const { return window.statusBar()->currentMessage(); }
    // The window's shortcuts work in the active window.
    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// The first visible widget of the type among parent's children, once one shows; none after
// timeout milliseconds.
template<class Widget> Widget *shown(QObject *parent, int timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        for (Widget *widget : parent->findChildren<Widget *>()) {
            if (widget->isVisible())
                return widget;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

// The audit rows after those with IDs up to after, every column but the ID and the program.
inline QStringList auditOf(TestDatabase &db, int after)
{
    QStringList rows;
    QSqlQuery query(db.connection());
    query.prepare(
        QStringLiteral("select tabelle, datensatzid, vorgang, spalte, alterwert, neuerwert, grund,"
                       " benutzer, rolle, zeitpunktutc from aenderungen where id>? order by id"));
    query.addBindValue(after);
    if (!query.exec())
        throw Failure(QStringLiteral("cannot read the audit rows"));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 9; ++i)
            values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        // PostgreSQL keeps the server's moment, which no two changes share.
        const double moment = query.value(9).toDouble();
        values << (TestSupport::isOfficeMoment(db, moment) ? QStringLiteral("(jetzt)")
                                                           : QString::number(moment, 'f', 6));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// A table's rows as it shows them, each its cells' texts.
inline QList<QStringList> tableRows(const QAbstractItemModel *model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

} // namespace OfficeWindowTest

// Waits until the spy has seen more signals than before.
#define ZE_WAIT_FOR(spy, before) QTRY_VERIFY_WITH_TIMEOUT((spy).count() > (before), 20000)
// Waits until the window's worker has done what it was given: every load and every change
// asked for has come back and been shown.
#define ZE_SETTLED(office) QTRY_VERIFY_WITH_TIMEOUT(!(office).window.worker().busy(), 20000)
