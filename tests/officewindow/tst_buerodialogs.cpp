// Every dialog of the office window on its own, without a database: made from plain values as
// the window makes them, then walked with the keyboard and read as the office reads them.

#include "data/DateTimeValue.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/employees/EmployeeChanges.h"
#include "officewindow/dialogs/EmployeeDialogs.h"
#include "officewindow/dialogs/HolidaysDialog.h"
#include "officewindow/dialogs/OfficeLoginDialog.h"
#include "officewindow/dialogs/PayrollDialogs.h"
#include "officewindow/dialogs/RecordDialogs.h"
#include "officewindow/dialogs/SettingsDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Builds one moment from a calendar day and a time of day through DateTimeValue; the records below
// take their arrival and departure from it.
double at(const QDate &day, int hour, int minute)
{
    return DateTimeValue::combine(DateTimeValue::fromDate(day),
                                  DateTimeValue::fromTime(QTime(hour, minute)));
}

// The day handed to every dialog that wants a current or chosen day; it is a Monday, which is why
// the leave label below shows a weekday of its own.
const QDate march9(2026, 3, 9);

// Anna has ID 2, the same value the records and the absence below carry in maid, so each dialog
// sees a record of the employee it is given.
Employee anna()
{
    return Employee {2, QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("anna")};
}

// leaves is the stored leaving day: the first day the clock no longer knows her, as
// leavingIsTheLastWorkingDay reads it. nullopt means she stays.
EmployeeRecord annaRecord(std::optional<QDate> leaves = std::nullopt)
{
    return EmployeeRecord {anna(), leaves};
}

// A finished record: ID 7, from 08:00 to 16:30 on march9, with both arrival and departure set.
ZeitenRecord closedRecord()
{
    ZeitenRecord record;
    record.id = 7;
    record.maid = 2;
    record.zeitkommt = at(march9, 8, 0);
    record.zeitgeht = at(march9, 16, 30);
    return record;
}

// The same record still running: anwesend is set and the departure is removed. The close dialog
// and the second correct dialog open on it.
ZeitenRecord openRecord()
{
    ZeitenRecord record = closedRecord();
    record.anwesend = true;
    record.zeitgeht.reset();
    return record;
}

// One contract from 1 January 2026: 40 * 3600 = 144000 seconds a week, on Monday to Friday.
std::vector<ContractHours> fortyHours()
{
    return {ContractHours {QDate(2026, 1, 1), 40 * 3600, Workdays::mondayToFriday()}};
}

// A stored absence of Anna (maid 2) with ID 4, from Monday 16 to Friday 20 March 2026, with its
// reason text.
AbsenceEntry vacation()
{
    AbsenceEntry entry;
    entry.maid = 2;
    entry.absence.id = 4;
    entry.absence.from = QDate(2026, 3, 16);
    entry.absence.to = QDate(2026, 3, 20);
    entry.reason = QStringLiteral("Ostsee");
    return entry;
}

// A stored company half day, which is the input the delete dialog opens on.
CompanySettings::HolidayOfYear heiligabend()
{
    CompanySettings::HolidayOfYear day;
    day.date = QDate(2026, 12, 24);
    day.name = QStringLiteral("Heiligabend");
    day.kind = CompanyCalendar::Holiday::CompanyHalf;
    return day;
}

using Make = std::function<QDialog *()>;

// Every dialog of the window, by its title.
const QList<std::pair<const char *, Make>> &dialogs()
{
    // Built once on the first call and kept for the whole run. Each Make returns a new dialog that
    // the caller owns and wraps in unique_ptr. Data rows store an index into this list, and
    // dialogNamed looks entries up by title, so titles must stay unique. Two rows may use the same
    // dialog class on different inputs.
    static const QList<std::pair<const char *, Make>> all {
        {"Gehen nachtragen", [] { return new CloseRecordDialog(openRecord(), anna()); }},
        {"Datensatz korrigieren", [] { return new CorrectRecordDialog(closedRecord(), anna()); }},
        {"Datensatz korrigieren, offen",
         [] { return new CorrectRecordDialog(openRecord(), anna()); }},
        {"Datensatz hinzufügen", [] { return new AddRecordDialog(anna(), march9); }},
        {"Datensatz teilen", [] { return new SplitRecordDialog(closedRecord(), anna()); }},
        {"Datensatz löschen", [] { return new DeleteRecordDialog(closedRecord(), anna()); }},
        {"Mitarbeiter hinzufügen", [] { return new AddEmployeeDialog; }},
        {"Mitarbeiter umbenennen", [] { return new RenameEmployeeDialog(annaRecord()); }},
        {"Neuer Anmeldename", [] { return new LogonDialog(annaRecord()); }},
        {"Austritt", [] { return new LeaveDialog(annaRecord(), march9); }},
        {"Austritt, schon eingetragen",
         [] { return new LeaveDialog(annaRecord(QDate(2026, 4, 1)), march9); }},
        {"Firma",
         [] {
             return new CompanyDialog(FederalState::BY, QStringLiteral("Muster GmbH"),
                                      QStringLiteral("Europe/Berlin"), {2026, {}, {}});
         }},
        {"Feiertage", [] { return new HolidaysDialog(2026); }},
        {"Feiertag hinzufügen", [] { return new HolidayAddDialog(march9); }},
        {"Feiertag löschen", [] { return new HolidayDeleteDialog(heiligabend()); }},
        {"Sollstunden", [] { return new HoursDialog(anna(), fortyHours(), march9); }},
        {"Urlaub",
         [] {
             return new VacationDialog(anna(), {{2026, 60}}, 2026);
         }},
        {"Anfangssaldo",
         [] {
             // The opening balance starts on 1 January 2026 with 12 * 3600 seconds. The Stunden=10
             // and Ab=01.02.2026 rows of nothingChangedIsNotSaved each differ from one of these.
             return new BalanceDialog(anna(), OpeningBalance {QDate(2026, 1, 1), 12 * 3600},
                                      march9);
         }},
        {"Abwesenheit eintragen", [] { return new AbsenceAddDialog({anna()}, 2, march9); }},
        {"Abwesenheit löschen", [] { return new AbsenceDeleteDialog(vacation(), anna()); }},
        {"Lohnexport",
         [] {
             return new PayrollDialog(MonthReviewData {QDate(2026, 2, 1), march9, {}, false},
                                      QStringLiteral("/tmp/lohn.csv"));
         }},
        {"Abschluss aufheben", [] { return new ReopenMonthDialog(QDate(2026, 2, 1)); }},
        {"Anmeldung",
         [] {
             // The second argument is the user name the dialog fills in; signInAsksForAUserName
             // expects "zeituhr" in the Benutzername field.
             return new OfficeLoginDialog(QStringLiteral("postgresql://server/zeiten"),
                                          QStringLiteral("zeituhr"), QStringLiteral("Warum"));
         }},
    };
    return all;
}

// Whether a control takes the keyboard by Tab in the dialog as it stands now.
bool tabStop(const QWidget *widget, const QWidget *dialog)
{
    // isVisibleTo judges visibility relative to the dialog, so controls on hidden pages or in
    // hidden groups drop out. The bitwise test lets both Qt::TabFocus and Qt::StrongFocus through,
    // and rejects ClickFocus and NoFocus.
    return widget->isVisibleTo(dialog) && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus);
}

// The dialog's controls that Tab stops at, in the order the eye reads them: row by row from
// the top, each row from the left. A spin box's or a date's own text field is its control.
QList<QWidget *> readingOrder(QWidget *dialog)
{
    // Collects the stops in findChildren order first; the stable sort below keeps that order for
    // controls it ranks as equal.
    QList<QWidget *> stops;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!tabStop(widget, dialog))
            continue;
        // A control is dropped if any ancestor below the dialog is itself a stop. For example, the
        // line edit inside a spin box goes, and the spin box stays.
        bool inner = false;
        for (QWidget *up = widget->parentWidget(); up && up != dialog; up = up->parentWidget())
            inner = inner || tabStop(up, dialog);
        if (!inner)
            stops << widget;
    }
    // Positions are mapped into dialog coordinates, so controls inside different nested layouts
    // and group boxes can be compared.
    const auto place
        = [dialog](const QWidget *w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); };
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget *a, const QWidget *b) {
        const QRect ra = place(a);
        const QRect rb = place(b);
        // One row: the two overlap by half the smaller height.
        const int overlap = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
        // Example: an edit at top 10 with height 24 (bottom 33) and a button at top 7 with height
        // 30 (bottom 36) overlap by 33 - 10 = 23. Since 46 >= 24 they share a row and the left one
        // comes first. Controls on separate rows have a negative overlap, so the top one comes
        // first.
        if (overlap * 2 >= std::min(ra.height(), rb.height()))
            return ra.left() < rb.left();
        return ra.top() < rb.top();
    });
    return stops;
}

// Names each widget by its object name, or by its class when it has none. The arrow-joined string
// lets a failing QCOMPARE print both tab orders readably.
QString names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (const QWidget *widget : widgets)
        list << (widget->objectName().isEmpty()
                     ? QString::fromLatin1(widget->metaObject()->className())
                     : widget->objectName());
    return list.join(QStringLiteral(" → "));
}

// Sets a dialog's input by its object name: a day ("31.12.2026"), a number or a text.
void fill(QWidget *dialog, const QString &input)
{
    // The name is the part before the first '='. The value is everything after it, so an '='
    // inside the value survives, and an input without one leaves the value empty.
    const QString name = input.section(QLatin1Char('='), 0, 0);
    const QString value = input.section(QLatin1Char('='), 1);
    // Tries the input kinds in a fixed order (date, whole number, time, line of text) and uses the
    // first one with that object name. Dates are read as dd.MM.yyyy and times as HH:mm.
    if (auto *day = dialog->findChild<QDateEdit *>(name))
        day->setDate(QDate::fromString(value, QStringLiteral("dd.MM.yyyy")));
    else if (auto *number = dialog->findChild<QSpinBox *>(name))
        number->setValue(value.toInt());
    else if (auto *time = dialog->findChild<QTimeEdit *>(name))
        time->setTime(QTime::fromString(value, QStringLiteral("HH:mm")));
    else if (auto *text = dialog->findChild<QLineEdit *>(name))
        text->setText(value);
    else
        QFAIL(qPrintable(QStringLiteral("no input %1").arg(name)));
}

// Data functions cannot fail a test, so an unknown title ends the whole program through qFatal
// instead of going on with a wrong index.
int dialogNamed(const char *title)
{
    for (int i = 0; i < dialogs().size(); ++i) {
        if (qstrcmp(dialogs().at(i).first, title) == 0)
            return i;
    }
    qFatal("no dialog %s", title);
}

// The reason's input of a change dialog.
QLineEdit *reasonOf(QWidget *dialog)
{
    // Finds the reason field by its object name "Grund". The result is null on dialogs without
    // one, which the tab and example tests check for.
    return dialog->findChild<QLineEdit *>(QStringLiteral("Grund"));
}

} // namespace

class tst_BueroDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Turns off the combo box popup animation, so a popup opened by the keyboard is there at once
    // and is not still animating while keys go on.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void reasonExamplesFitTheirDialog();
    void buttonsSayWhatTheyDo_data();
    void buttonsSayWhatTheyDo();
    void signInAsksForAUserName();
    void leavingIsTheLastWorkingDay();
    void nothingChangedIsNotSaved_data();
    void nothingChangedIsNotSaved();
};

// One data row per dialog, named by its title and carrying its index into dialogs().
void tst_BueroDialogs::tabFollowsTheLayout_data()
{
    QTest::addColumn<int>("dialog");
    for (int i = 0; i < dialogs().size(); ++i)
        QTest::newRow(dialogs().at(i).first) << i;
}

void tst_BueroDialogs::tabFollowsTheLayout()
{
    QFETCH(int, dialog);
    // The unique_ptr deletes the dialog when the test function returns, whether it passes or
    // fails.
    std::unique_ptr<QDialog> shown(dialogs().at(dialog).second());
    // With a reason and everything complete, Save is a stop as well.
    if (QLineEdit *reason = reasonOf(shown.get()))
        reason->setText(QStringLiteral("Test"));
    shown->show();
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));

    // The expected order is taken only once the dialog is shown and active, so the layout has
    // given every control its final place.
    const QList<QWidget *> expected = readingOrder(shown.get());
    // At least two stops are required, so the Tab walk actually moves focus at least once.
    QVERIFY(expected.size() >= 2);
    expected.first()->setFocus(Qt::TabFocusReason);
    // A date takes Tab from its day to its month and year before it lets go.
    QList<QWidget *> walked;
    // The walk ends once it has met as many stops as expected, or after four presses per stop, the
    // margin for dates that take several presses. A tab chain that skips a stop or loops back
    // early ends with a list that differs from the expected one.
    for (int presses = 0; walked.size() < expected.size() && presses < 4 * expected.size();
         ++presses) {
        QWidget *focus = QApplication::focusWidget();
        // The focused widget may be an inner part, such as a spin box's edit; climbing to the
        // ancestor that is a stop counts it as its control.
        while (focus && !expected.contains(focus))
            focus = focus->parentWidget();
        // Consecutive repeats collapse, so the day, month and year sections of one date count as a
        // single stop.
        if (walked.isEmpty() || walked.last() != focus)
            walked << focus;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Names are compared rather than pointers, so a failure shows both orders as text.
    QCOMPARE(names(walked), names(expected));
}

void tst_BueroDialogs::reasonExamplesFitTheirDialog()
{
    // An example reason fits one kind of change: the same one on every dialog reads as if it
    // were the reason to give.
    QHash<QString, const char *> shownOn; // the example, on a kind of dialog
    // Maps each placeholder example to the dialog class that first showed it. The same example on
    // two rows of one class (the two correct or the two leave rows) passes; on two different
    // classes it fails. Dialogs without a reason field or placeholder are skipped.
    for (const auto &[title, make] : dialogs()) {
        std::unique_ptr<QDialog> dialog(make());
        const QLineEdit *reason = reasonOf(dialog.get());
        if (!reason || reason->placeholderText().isEmpty())
            continue;
        const QString example = reason->placeholderText();
        const char *kind = dialog->metaObject()->className();
        QVERIFY2(!shownOn.contains(example) || qstrcmp(shownOn.value(example), kind) == 0,
                 qPrintable(QStringLiteral("„%1“ on %2 and %3")
                                .arg(example, QLatin1String(shownOn.value(example)),
                                     QLatin1String(kind))));
        shownOn.insert(example, kind);
    }
}

void tst_BueroDialogs::buttonsSayWhatTheyDo_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("button");
    // "Speichern" where something is stored; a deletion deletes.
    const QHash<QString, QString> buttons {
        {QStringLiteral("Datensatz löschen"), QStringLiteral("Löschen")},
        {QStringLiteral("Feiertag löschen"), QStringLiteral("Löschen")},
        {QStringLiteral("Abwesenheit löschen"), QStringLiteral("Löschen")},
        {QStringLiteral("Lohnexport"), QStringLiteral("Exportieren und abschließen")},
        {QStringLiteral("Abschluss aufheben"), QStringLiteral("Abschluss aufheben")},
    };
    for (int i = 0; i < dialogs().size(); ++i) {
        const QString title = QString::fromUtf8(dialogs().at(i).first);
        // These two titles get no row here, so buttonsSayWhatTheyDo never casts them to
        // ChangeDialog.
        if (title == QLatin1String("Feiertage") || title == QLatin1String("Anmeldung"))
            continue;
        QTest::newRow(dialogs().at(i).first)
            << i << buttons.value(title, QStringLiteral("Speichern"));
    }
}

void tst_BueroDialogs::buttonsSayWhatTheyDo()
{
    QFETCH(int, dialog);
    QFETCH(QString, button);
    std::unique_ptr<QDialog> shown(dialogs().at(dialog).second());
    // Every remaining dialog must be a ChangeDialog; a failed cast fails the row before
    // saveButton() would be called on null.
    auto *change = qobject_cast<ChangeDialog *>(shown.get());
    QVERIFY(change);
    QCOMPARE(change->saveButton()->text(), button);
    // The accessible name has to match the visible text, so a screen reader announces the same
    // words.
    QCOMPARE(change->saveButton()->accessibleName(), button);
}

void tst_BueroDialogs::signInAsksForAUserName()
{
    // PostgreSQL calls it a role; the office signs in with a user name and its password.
    OfficeLoginDialog dialog(QStringLiteral("postgresql://server/zeiten"),
                             QStringLiteral("zeituhr"), QStringLiteral("Warum"));
    QStringList labels;
    // Only labels with a buddy count, because those are the ones naming an input. The comparison
    // expects them in findChildren order.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->buddy())
            labels << label->text();
    }
    QCOMPARE(labels,
             (QStringList {QStringLiteral("&Benutzername:"), QStringLiteral("&Kennwort:")}));
    const auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("Benutzername"));
    QVERIFY(user);
    QCOMPARE(user->accessibleName(), QStringLiteral("Benutzername des Büros"));
    // The user name comes filled in from the constructor's second argument.
    QCOMPARE(user->text(), QStringLiteral("zeituhr"));
}

void tst_BueroDialogs::leavingIsTheLastWorkingDay()
{
    // Stored is the first day the clock knows the employee no more; payroll reads the day
    // shown as the last one worked.
    LeaveDialog dialog(annaRecord(QDate(2026, 4, 1)), march9);
    // The dialog shows the day before the stored one: stored 1 April 2026, shown Tuesday 31 March
    // 2026.
    auto *day = dialog.findChild<QDateEdit *>(QStringLiteral("LetzterArbeitstag"));
    QVERIFY(day);
    QCOMPARE(day->date(), QDate(2026, 3, 31));
    QCOMPARE(day->accessibleName(), QStringLiteral("Letzter Arbeitstag"));
    QStringList facts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        facts << label->text();
    // On failure the message lists every label text, joined by '|'.
    QVERIFY2(facts.contains(QStringLiteral("letzter Arbeitstag Di 31.03.2026")),
             qPrintable(facts.join(QLatin1Char('|'))));
}

void tst_BueroDialogs::nothingChangedIsNotSaved_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("change"); // an input and its new value, after which Save may
    // Every dialog that opens on what is stored: as it opens, it would store it once more.
    QTest::newRow("Firma") << dialogNamed("Firma") << "Firmenname=Muster AG";
    QTest::newRow("Sollstunden: andere Stunden")
        << dialogNamed("Sollstunden") << "StundenProWoche=38,5";
    // 1 December 2025 lies before the only contract's start on 1 January 2026.
    QTest::newRow("Sollstunden: schon vor dem ersten Eintrag")
        << dialogNamed("Sollstunden") << "Ab=01.12.2025";
    QTest::newRow("Urlaub: andere Tage") << dialogNamed("Urlaub") << "Tage=28";
    QTest::newRow("Urlaub: ein anderes Jahr") << dialogNamed("Urlaub") << "Jahr=2027";
    QTest::newRow("Anfangssaldo: andere Stunden") << dialogNamed("Anfangssaldo") << "Stunden=10";
    QTest::newRow("Anfangssaldo: anderer Tag") << dialogNamed("Anfangssaldo") << "Ab=01.02.2026";
    QTest::newRow("Mitarbeiter umbenennen")
        << dialogNamed("Mitarbeiter umbenennen") << "Nachname=Kurz";
    QTest::newRow("Neuer Anmeldename") << dialogNamed("Neuer Anmeldename") << "Anmeldename=akurz";
    // This uses the row with a stored leaving day, so there is a stored value the dialog can
    // repeat unchanged.
    QTest::newRow("Austritt") << dialogNamed("Austritt, schon eingetragen")
                              << "LetzterArbeitstag=15.04.2026";
    QTest::newRow("Datensatz korrigieren")
        << dialogNamed("Datensatz korrigieren") << "GehenUhrzeit=17:00";
}

void tst_BueroDialogs::nothingChangedIsNotSaved()
{
    QFETCH(int, dialog);
    QFETCH(QString, change);
    std::unique_ptr<QDialog> shown(dialogs().at(dialog).second());
    auto *changeDialog = qobject_cast<ChangeDialog *>(shown.get());
    QVERIFY(changeDialog);
    QSignalSpy saved(changeDialog, &ChangeDialog::saveRequested);
    // A reason is filled in only where the dialog opened without one, so a stored reason stays.
    if (reasonOf(shown.get())->text().isEmpty())
        reasonOf(shown.get())->setText(QStringLiteral("Test"));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    // Opened on what is stored, with a reason: Save stays off, and Enter stores nothing.
    QVERIFY(!changeDialog->saveButton()->isEnabled());
    // Return in the reason field reaches the dialog's default button. With Save disabled, no
    // saveRequested may follow.
    QTest::keyClick(reasonOf(shown.get()), Qt::Key_Return);
    QCOMPARE(saved.count(), 0);

    // After one real edit Save must be on, and the same Return must emit exactly one
    // saveRequested.
    fill(shown.get(), change);
    QVERIFY(changeDialog->saveButton()->isEnabled());
    QTest::keyClick(reasonOf(shown.get()), Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
}

// QTEST_MAIN sets up the QApplication that these widgets need and runs every private slot.
QTEST_MAIN(tst_BueroDialogs)
#include "tst_buerodialogs.moc"
