/*
 * Drives the time-clock main window through Qt Test and checks its fixed layout, tab order, minute
 * correction arrows, which keys book, and what a screen reader hears. Each test builds its own
 * Window fixture, so no state carries over from one test to the next. Keyboard and focus tests
 * show and activate the window and wait for it first, because key clicks only reach a focused
 * widget once the window is active. Accessibility checks read names and descriptions through
 * QAccessible interfaces, preferring a labelling control's name where one exists.
 */
#include "clock/Tfmain.h"
#include "clock/UpDown.h"
#include "data/DateTimeValue.h"
#include "data/TData.h"
#include "support/ClockFixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

// The window's layout, correction and keyboard, without a database: the data module is
// never connected here, so a booking fails and the window stays.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void whatUsersSee();
    void tabOrder();
    void correctionSteps_data();
    void correctionSteps();
    void keysThatBook_data();
    void keysThatBook();
    void enterInOpenDirectionListOnlyPicks();
    void closeBoxBooksNothing();
    void screenReaderNames_data();
    void screenReaderNames();
    void everyControlIsNamed();
    void statusBarTextsAreRead();
};

namespace {

// Member order matters: recorder and data are declared before window, so both exist when the
// constructor hands them to Tfmain. Members are destroyed in reverse, so the window goes before
// the objects it was given.
struct Window
{
    SeamsRecorder recorder;
    TData data {QStringLiteral("/nonexistent/Zeiterfassung"), [] {}};
    Tfmain window;

    Window()
        : window(data, recorder.seams())
    {
    }
};

// Stops at the first pixel that is mostly opaque (alpha above 128) and clearly green (green above
// 100, red and blue each below 80). For example, (0,160,0,255) passes, while (120,160,0,255) fails
// on red. An empty image returns false.
bool hasGreenPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.green() > 100 && c.red() < 80 && c.blue() < 80)
                return true;
        }
    }
    return false;
}

QString accessibleText(QObject *object, QAccessible::Text text)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // Returns a marker text instead of an empty string when Qt has no interface, so a failing
    // comparison shows the cause rather than looking like an empty description.
    return iface ? iface->text(text) : QStringLiteral("<no accessible interface>");
}

// The name a screen reader gives a control: that of a label naming it where there is one
// (Qt on Linux names a combo box by its current item and takes its name from its label),
// otherwise its own.
QString spokenName(QAccessibleInterface *iface)
{
    const auto labels = iface->relations(QAccessible::Label);
    // Only the first labelling relation counts; any further labels are ignored.
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return iface->text(QAccessible::Name);
}

// Every accessible object below iface, depth first.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &into)
{
    // child(i) may return null, and such entries are skipped. Each child is appended before its
    // own children (pre-order). The root itself is never added.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        into << child;
        collect(child, into);
    }
}

} // namespace

void TestWindow::whatUsersSee()
{
    Window w;
    Tfmain &window = w.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Zeiterfassung"));
    QCOMPARE(window.size(), QSize(454, 145));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The offset from the centre of the available screen area may total at most 2 pixels in x plus
    // y: (1,1) passes, (2,1) fails.
    const QPoint offCentre
        = window.geometry().center() - QApplication::primaryScreen()->availableGeometry().center();
    QVERIFY(offCentre.manhattanLength() <= 2);

    auto *richtung = window.findChild<QComboBox *>(QStringLiteral("Richtung"));
    QVERIFY(richtung);
    QVERIFY(!richtung->isEditable());
    QCOMPARE(richtung->currentText(), QStringLiteral("Kommt"));
    auto *zeit = window.findChild<QLineEdit *>(QStringLiteral("Zeit"));
    // At start the time field shows the word Zeit and is both disabled and read-only, so no time
    // can be typed.
    QCOMPARE(zeit->text(), QStringLiteral("Zeit"));
    QVERIFY(!zeit->isEnabled());
    QVERIFY(zeit->isReadOnly());
    auto *korrektur = window.findChild<QLineEdit *>(QStringLiteral("Korrektur"));
    QCOMPARE(korrektur->text(), QStringLiteral("0"));
    QVERIFY(korrektur->isReadOnly());
    // A remark of any length can be typed; the database keeps what it can.
    auto *bemerkung = window.findChild<QLineEdit *>(QStringLiteral("Bemerkung"));
    const QString longRemark(40000, QLatin1Char('x'));
    bemerkung->setText(longRemark);
    // The text must come back whole, so the edit's maximum length is above 40000, which is higher
    // than QLineEdit's default limit of 32767.
    QCOMPARE(bemerkung->text(), longRemark);

    auto *ok = window.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->font().bold());
    // The icon, rendered at 18x18, must contain at least one pixel that hasGreenPixel accepts.
    QVERIFY(hasGreenPixel(ok->icon().pixmap(18, 18).toImage()));
    // Panel 0 names the application; panels 1 and 2 start empty.
    QCOMPARE(window.panelText(0), QStringLiteral("Zeiterfassung"));
    QCOMPARE(window.panelText(1), QString());
    QCOMPARE(window.panelText(2), QString());
}

void TestWindow::tabOrder()
{
    Window w;
    w.window.show();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Polled, because focus lands on Richtung only after the activation events have been
    // processed.
    QTRY_COMPARE(QApplication::focusWidget(), w.window.Richtung);

    // Expected focus after each Tab, starting from Richtung. The last entry shows that Tab wraps
    // around. Zeit is absent because a disabled widget takes no focus.
    const QList<QWidget *> order
        = {w.window.Bemerkung, w.window.BitBtn1, w.window.Korrektur, w.window.Richtung};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestWindow::correctionSteps_data()
{
    QTest::addColumn<QList<int>>("steps"); // +1 up arrow, -1 down arrow, +2/-2 Up/Down key
    QTest::addColumn<QString>("korrektur");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<int>("handled");

    // Starting from 08:04, five up clicks reach 5 and 08:09. The sixth click changes nothing and
    // emits no clicked signal, so only 5 are counted.
    QTest::newRow("up to 5 and one more") << QList<int> {1, 1, 1, 1, 1, 1} << "5"
                                          << "08:09" << 5;
    QTest::newRow("down to -5 and one more") << QList<int> {-1, -1, -1, -1, -1, -1} << "-5"
                                             << "07:59" << 5;
    // Five up clicks, then ten down clicks to reach -5; the eleventh down click is ignored. Five
    // up clicks bring it back to 0. That is 5+10+5 = 20 counted steps, and the time returns to
    // 08:04.
    QTest::newRow("up, down to the end and back to 0")
        << QList<int> {1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1}
        << "0"
        << "08:04" << 20;
    // Two Up keys give +2 and one Down key gives +1, so the time is 08:05. All three keys emit
    // clicked, just like the arrows.
    QTest::newRow("keys while Korrektur has the focus") << QList<int> {2, 2, -2} << "1"
                                                        << "08:05" << 3;
}

void TestWindow::correctionSteps()
{
    QFETCH(QList<int>, steps);
    QFETCH(QString, korrektur);
    QFETCH(QString, zeit);
    QFETCH(int, handled);

    Window w;
    Tfmain &window = w.window;
    // The start time 08:04:59.500 is set directly, and UpDown1Click refreshes Zeit. The expected
    // 08:04 shows that seconds are dropped, not rounded up to 08:05.
    window.FStartzeit = DateTimeValue::fromTime(QTime(8, 4, 59, 500));
    window.UpDown1Click();
    QCOMPARE(window.Zeit->text(), QStringLiteral("08:04"));

    auto *upDown = window.findChild<UpDown *>(QStringLiteral("UpDown1"));
    QSignalSpy clicks(upDown, &UpDown::clicked);
    auto *up = upDown->findChild<QToolButton *>(QStringLiteral("up"));
    auto *down = upDown->findChild<QToolButton *>(QStringLiteral("down"));
    // Steps of ±1 click the tool buttons; ±2 send arrow keys to Korrektur. The same spy counts
    // both kinds.
    for (int step : steps) {
        if (step == 1 || step == -1)
            QTest::mouseClick(step > 0 ? up : down, Qt::LeftButton);
        else
            QTest::keyClick(window.Korrektur, step > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(window.Korrektur->text(), korrektur);
    QCOMPARE(window.Zeit->text(), zeit);
    QCOMPARE(clicks.count(), handled);
}

void TestWindow::keysThatBook_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("books");

    // Return or keypad Enter books from any control, as do Return and Space on the button. Return
    // with Shift, Ctrl or Alt does not book, and neither does Escape.
    QTest::newRow("Enter in Bemerkung") << "Bemerkung" << int(Qt::Key_Return) << 0 << true;
    // Key_Enter is sent with KeypadModifier so that it arrives as the keypad key rather than a
    // bare key code.
    QTest::newRow("keypad Enter in Richtung")
        << "Richtung" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Enter in Korrektur") << "Korrektur" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter on the button") << "BitBtn1" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Space on the button") << "BitBtn1" << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Shift+Enter") << "Bemerkung" << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                 << false;
    QTest::newRow("Ctrl+Enter") << "Bemerkung" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                << false;
    QTest::newRow("Alt+Enter") << "Richtung" << int(Qt::Key_Return) << int(Qt::AltModifier)
                               << false;
    QTest::newRow("Escape") << "Bemerkung" << int(Qt::Key_Escape) << 0 << false;
}

void TestWindow::keysThatBook()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, books);

    Window w;
    w.window.show();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    auto *target = w.window.findChild<QWidget *>(control);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QSignalSpy clicks(w.window.BitBtn1, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A booking is seen as clicked() on BitBtn1, so Return in the other controls has to end up
    // clicking the button.
    QCOMPARE(clicks.count(), books ? 1 : 0);
    // Without a connection the booking fails, and the window stays open with no end request.
    QCOMPARE(w.recorder.failures.size(), books ? 1 : 0);
    QCOMPARE(w.recorder.endRequests(), 0);
    QVERIFY(w.window.isVisible());
}

void TestWindow::enterInOpenDirectionListOnlyPicks()
{
    Window w;
    w.window.show();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QSignalSpy clicks(w.window.BitBtn1, &QPushButton::clicked);
    // Opens the list directly. Down moves from Kommt to Geht, and Return picks it and closes the
    // list.
    w.window.Richtung->showPopup();
    QAbstractItemView *list = w.window.Richtung->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w.window.Richtung->currentText(), QStringLiteral("Geht"));
    // The open list consumes Return, so picking an entry does not book.
    QCOMPARE(clicks.count(), 0);
}

void TestWindow::closeBoxBooksNothing()
{
    Window w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy clicks(w.window.BitBtn1, &QPushButton::clicked);
    // Closing records exactly one event, end, and clicks nothing.
    w.window.close();
    QCOMPARE(w.recorder.events, QStringList {QStringLiteral("end")});
    QCOMPARE(clicks.count(), 0);
    // A click still queued after the close books nothing either.
    w.window.BitBtn1->click();
    // failures stays empty, so the late click neither books nor fails. In keysThatBook, by
    // contrast, an unconnected booking is recorded as a failure.
    QCOMPARE(w.recorder.failures, QStringList());
}

void TestWindow::screenReaderNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The expected name is what spokenName returns, so for a labelled control it is the label's
    // text. An empty description means that none may be set.
    QTest::newRow("direction") << "Richtung"
                               << "Richtung"
                               << "Kommen oder Gehen";
    QTest::newRow("time") << "Zeit"
                          << "Uhrzeit"
                          << "Die Uhrzeit, die gebucht wird";
    QTest::newRow("correction") << "Korrektur"
                                << "Korrektur in Minuten"
                                << "Verschiebt die gebuchte Uhrzeit um bis zu fünf Minuten; "
                                   "Pfeiltasten nach oben und unten";
    // up and down are the UpDown's tool buttons. findChild searches recursively, so they are found
    // from the window.
    QTest::newRow("arrow up") << "up"
                              << "Eine Minute später"
                              << "";
    QTest::newRow("arrow down") << "down"
                                << "Eine Minute früher"
                                << "";
    QTest::newRow("remark") << "Bemerkung"
                            << "Bemerkung"
                            << "Wird mit der Buchung gespeichert, bis zu 50 Zeichen";
    QTest::newRow("OK button") << "BitBtn1"
                               << "Buchen"
                               << "Bucht zur angezeigten Uhrzeit und schließt das Fenster";
}

void TestWindow::screenReaderNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Window w;
    QWidget *widget = w.window.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(spokenName(QAccessible::queryAccessibleInterface(widget)), name);
    QCOMPARE(accessibleText(widget, QAccessible::Description), description);
}

void TestWindow::everyControlIsNamed()
{
    // Whatever a user can operate or read carries a name, also any control added later.
    Window w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The panels get text first because an empty status label would have no name and fail the
    // check below.
    w.window.findChild<QLabel *>(QStringLiteral("panel1"))
        ->setText(QStringLiteral("Ilka Torwegge"));
    w.window.findChild<QLabel *>(QStringLiteral("panel2"))->setText(QStringLiteral("Anwesend"));

    QList<QAccessibleInterface *> all;
    collect(QAccessible::queryAccessibleInterface(&w.window), all);
    // A lower bound of 12 objects keeps a walk that finds almost nothing from passing with nothing
    // checked.
    QVERIFY(all.size() >= 12);
    for (QAccessibleInterface *iface : all) {
        // The closed list of Richtung, and the label that names Richtung.
        if (iface->state().invisible)
            continue;
        // object() may be null for an interface not backed by a QObject, hence the fallback text.
        const QObject *object = iface->object();
        const QString what = object ? object->objectName() : QStringLiteral("(no object)");
        QVERIFY2(!spokenName(iface).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("no accessible name: %1, role %2")
                                .arg(what)
                                .arg(int(iface->role()))));
    }
}

void TestWindow::statusBarTextsAreRead()
{
    Window w;
    auto *panel2 = w.window.findChild<QLabel *>(QStringLiteral("panel2"));
    panel2->setText(QStringLiteral("Anwesend seit 11.12.2026 07:45:00"));

    // status is the window's status bar, and its accessible role and name are checked before its
    // panels.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w.window.status);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Statusleiste"));
    QStringList read;
    QList<QAccessibleInterface *> panels;
    collect(bar, panels);
    // Each panel is read as name, separator, description. A panel's name is its visible text, so
    // an empty panel has an empty name.
    for (QAccessibleInterface *panel : panels)
        read << panel->text(QAccessible::Name) + QStringLiteral(" | ")
                + panel->text(QAccessible::Description);
    // Comparing the whole list also checks that the bar has exactly three accessible children in
    // this order: panel 0 with no description, panel 1 with only a description, and panel 2 with
    // both.
    QCOMPARE(read,
             (QStringList {QStringLiteral("Zeiterfassung | "), QStringLiteral(" | Mitarbeiter"),
                           QStringLiteral("Anwesend seit 11.12.2026 07:45:00 | Anwesenheit")}));
}

// QTEST_MAIN creates the QApplication that widgets require. The moc include supplies meta-object
// code for the class declared in this .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
