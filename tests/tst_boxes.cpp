// A message box is part of the user's action that raised it: one box for each
// failing check, the focus where the action put it afterwards, and no exit
// run because a box opened or closed or because a control was disabled.
#include "QuelmarTestSupport.h"

#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TTrackBar;

namespace {

const QString kNotANumber = QStringLiteral("'%1' is not a valid floating point value.");
const QString kLowRefused = QStringLiteral("Min. værdi må ikke være større end max. værdi");
const QString kHighRefused = QStringLiteral("Max. værdi må ikke være mindre end min. værdi");

// The texts of the main window's edits and date edits, by name.
QMap<QString, QString> Texts(const TQuelmarMainFm &fm)
{
    QMap<QString, QString> texts;
    for (const QLineEdit *edit : fm.findChildren<QLineEdit *>()) {
        if (!edit->objectName().startsWith(QLatin1String("qt_")))
            texts[edit->objectName()] = edit->text();
    }
    for (const QDateEdit *edit : fm.findChildren<QDateEdit *>())
        texts[edit->objectName()] = edit->text();
    return texts;
}

// Types into an edit without leaving it.
void TypeWithoutLeaving(QLineEdit *edit, const QString &text)
{
    TProgram::click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void boxBelongsToTheAction_data();
    void boxBelongsToTheAction();
    void disablingTheFocusedEditRunsNoExit();
    void comingBackFromTheHelpWindowRunsFormActivate();
};

void TestBoxes::boxBelongsToTheAction_data()
{
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action"); // a control to click, "Tab", or "move " and a slider
    // Once the box is answered: a control to click or a slider to move, which
    // meets the same box again.
    QTest::addColumn<QString>("then");

    struct TCase {
        bool simulation;
        const char *edit;
        const char *typed;
        QString message;
    };
    const QList<TCase> cases = {
        {false, "ResourcesLowEd", "abc", kNotANumber.arg(QStringLiteral("abc"))},
        {false, "ResourcesLowEd", "1,5", kNotANumber.arg(QStringLiteral("1,5"))},
        {false, "ResourcesLowEd", "40", kLowRefused},
        {false, "ResourcesHighEd", "xyz", kNotANumber.arg(QStringLiteral("xyz"))},
        {false, "ResourcesHighEd", "-5", kHighRefused},
        {true, "ResourcesHighEd", "abc", kNotANumber.arg(QStringLiteral("abc"))},
        {true, "ResourcesHighEd", "-5", kHighRefused},
    };
    const QStringList calibrationActions = {
        QStringLiteral("ProjectStartDE"),
        QStringLiteral("ProjectEndDE"),
        QStringLiteral("other range edit"),
        QStringLiteral("SimulationSw"),
        QStringLiteral("HelpBtn"),
        QStringLiteral("move TimeTb"),
        QStringLiteral("move ScopeTB"),
        QStringLiteral("move QualityTB"),
        QStringLiteral("move ResourcesTB"),
    };
    // Time and Resources unlocked.
    const QStringList simulationActions = {
        QStringLiteral("ProjectEndDE"),
        QStringLiteral("TimeLockCB"),
        QStringLiteral("ScopeLockCB"),
        QStringLiteral("QualityLockCB"),
        QStringLiteral("ResourcesLockCB"),
        QStringLiteral("SimulationSw"),
        QStringLiteral("ResetBtn"),
        QStringLiteral("HelpBtn"),
        QStringLiteral("move TimeTb"),
        QStringLiteral("move ResourcesTB"),
    };
    for (const TCase &c : cases) {
        for (const QString &action : c.simulation ? simulationActions : calibrationActions) {
            const QString row = QStringLiteral("%1: \"%2\" in %3, %4")
                                    .arg(c.simulation ? QStringLiteral("simulation") : QStringLiteral("calibration"),
                                         QLatin1String(c.typed), QLatin1String(c.edit), action);
            QTest::newRow(qPrintable(row)) << c.simulation << QString::fromLatin1(c.edit)
                                           << QString::fromLatin1(c.typed) << c.message << action << QString();
        }
    }
    // The other range edit, which the focus reached while the box was up,
    // counts as entered: leaving it checks the range again, and a slider move
    // checks it first, both meeting the text that is no number once more.
    for (const TCase &c : cases) {
        if (c.simulation || !c.message.endsWith(QLatin1String("floating point value.")))
            continue;
        QStringList actions = {QStringLiteral("other range edit")};
        if (QLatin1String(c.edit) == QLatin1String("ResourcesLowEd"))
            actions << QStringLiteral("Tab");
        for (const QString &action : actions) {
            for (const QString &then : {QStringLiteral("ProjectEndDE"), QStringLiteral("move ScopeTB")}) {
                const QString row = QStringLiteral("calibration: \"%1\" in %2, %3, then %4")
                                        .arg(QLatin1String(c.typed), QLatin1String(c.edit), action, then);
                QTest::newRow(qPrintable(row)) << c.simulation << QString::fromLatin1(c.edit)
                                               << QString::fromLatin1(c.typed) << c.message << action << then;
            }
        }
    }
}

void TestBoxes::boxBelongsToTheAction()
{
    QFETCH(bool, simulation);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(QString, then);

    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    // An accepted low end that its text cannot show exactly: no exit may read
    // the text "0.3" back in its place.
    TypeWithoutLeaving(fm.ResourcesLowEd, QStringLiteral("0.35"));
    TProgram::click(fm.ProjectStartDE);
    QCOMPARE(fm.State().ResourcesLowFTE, 0.35f);
    if (simulation)
        program.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
    const auto &s = fm.State();
    const float low = s.ResourcesLowFTE;
    const float high = s.ResourcesHiFTE;

    TBoxCloser closer;
    QList<std::pair<float, float>> endsAtBoxes;
    closer.onBox = [&] { endsAtBoxes.append({s.ResourcesLowFTE, s.ResourcesHiFTE}); };
    auto *typedInto = program.find<QLineEdit>(edit);
    TypeWithoutLeaving(typedInto, typed);

    QWidget *expectedFocus = typedInto;
    float sliderBefore = 0;
    TTrackBar *moved = nullptr;
    if (action.startsWith(QLatin1String("move "))) {
        moved = program.find<TTrackBar>(action.mid(5));
        sliderBefore = moved->Value();
        DragThumb(moved, {4, 4, 4});
    } else if (action == QLatin1String("Tab")) {
        QTest::keyClick(typedInto, Qt::Key_Tab);
        expectedFocus = fm.ResourcesHighEd; // the next in the order
    } else {
        expectedFocus = action == QLatin1String("other range edit")
            ? program.find<QWidget>(edit == QLatin1String("ResourcesLowEd") ? QStringLiteral("ResourcesHighEd")
                                                                            : QStringLiteral("ResourcesLowEd"))
            : program.find<QWidget>(action);
        TProgram::click(expectedFocus);
    }
    QWidget *active = action == QLatin1String("HelpBtn") ? static_cast<QWidget *>(program.help.get()) : &fm;
    QVERIFY(QTest::qWaitForWindowActive(active));
    QCoreApplication::processEvents();

    // Exactly the one box of the failing check, with the ends in effect kept.
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, message);
    QCOMPARE(endsAtBoxes.first().first, low);
    QCOMPARE(endsAtBoxes.first().second, high);
    const bool notANumber = message.endsWith(QLatin1String("floating point value."));
    if (moved && notANumber)
        QCOMPARE(moved->Value(), sliderBefore); // the move does not happen
    else if (moved)
        QVERIFY(moved->Value() != sliderBefore); // it goes on with the ends in effect
    if (moved != fm.ResourcesTB && moved != fm.TimeTb) {
        QCOMPARE(s.ResourcesLowFTE, low);
        QCOMPARE(s.ResourcesHiFTE, high);
    }
    QVERIFY(s.ResourcesHiFTE >= 30.0f && s.ResourcesLowFTE <= 0.35f);
    QVERIFY(s.PT_ResourcesTotalFTE <= s.ResourcesHiFTE);
    QCOMPARE(fm.focusWidget(), expectedFocus);

    if (!then.isEmpty()) {
        if (then.startsWith(QLatin1String("move "))) {
            moved = program.find<TTrackBar>(then.mid(5));
            sliderBefore = moved->Value();
            DragThumb(moved, {4, 4, 4});
        } else {
            expectedFocus = program.find<QWidget>(then);
            TProgram::click(expectedFocus);
        }
        QVERIFY(QTest::qWaitForWindowActive(&fm));
        QCoreApplication::processEvents();
        QCOMPARE(closer.seen.size(), 2);
        QCOMPARE(closer.seen[1].text, message);
        if (moved)
            QCOMPARE(moved->Value(), sliderBefore); // the check comes first and stops the move
        QCOMPARE(fm.focusWidget(), expectedFocus);
        return;
    }

    // A key typed next goes where the action put the focus.
    const QMap<QString, QString> before = Texts(fm);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_7);
    const QMap<QString, QString> after = Texts(fm);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != expectedFocus->objectName() || active != &fm)
            QCOMPARE(it.key() + u'=' + after[it.key()], it.key() + u'=' + it.value());
    }
    if (active == &fm && qobject_cast<QLineEdit *>(expectedFocus))
        QVERIFY(after[expectedFocus->objectName()].contains(u'7'));
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(!s.SimulationStarted && !s.UserMovingTimeSlider && !s.LocksAreChanging);
}

// A handler that disables the control holding the focus lets the focus go to
// no control: no exit runs on the way, and the ends stay.
void TestBoxes::disablingTheFocusedEditRunsNoExit()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    TypeWithoutLeaving(fm.ResourcesLowEd, QStringLiteral("0.35"));
    TProgram::click(fm.ProjectStartDE);
    TypeWithoutLeaving(fm.ResourcesLowEd, QStringLiteral("40"));
    // The switch flipped without taking the focus, as a program would.
    fm.SimulationSw->click();
    QVERIFY(fm.State().Simulating);
    QVERIFY(closer.seen.isEmpty());
    QCOMPARE(fm.State().ResourcesLowFTE, 0.35f);
    QCOMPARE(fm.focusWidget(), nullptr);
    QTest::keyClick(fm.windowHandle(), Qt::Key_Tab);
    QVERIFY(closer.seen.isEmpty());
}

// Coming back from the help window is the user's return: FormActivate moves
// the focus to the start date, and the range edit that held it runs its exit.
void TestBoxes::comingBackFromTheHelpWindowRunsFormActivate()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    TypeWithoutLeaving(fm.ResourcesHighEd, QStringLiteral("abc"));
    // The user clicks into the help window that stands open.
    program.help->show();
    program.help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program.help.get()));
    QVERIFY(closer.seen.isEmpty());
    fm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    QTRY_COMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, kNotANumber.arg(QStringLiteral("abc")));
    // The box hands the window back without a second FormActivate.
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    QCoreApplication::processEvents();
    QCOMPARE(fm.focusWidget(), fm.ProjectStartDE);
    QTest::keyClick(fm.windowHandle(), Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 1);
}

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
