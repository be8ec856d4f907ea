// What an assistive technology finds and does through Qt's accessibility
// interfaces: names, descriptions, roles and relations, the sliders read in
// the user's units and the switch as a check box, values, toggles and focus
// moves taken as the user's own moves once the call has returned, the
// information line announced; and what a keyboard alone does with every
// slider. And the pictures, sharp at twice the scale and readable in a dark
// palette.
#include "QuelmarAccessible.h"
#include "QuelmarDocument.h"
#include "QuelmarRecovery.h"
#include "QuelmarScenariosUn.h"
#include "QuelmarTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include <functional>

using namespace QuelmarTest;
using Quelmar::TAssistiveCall;
using Quelmar::TCheckBox;
using Quelmar::TSwitch;
using Quelmar::TTrackBar;

namespace {

// What an assistive technology heard, kept past the event.
struct THeard {
    QAccessible::Event type;
    QObject *object;
    QString name;
    QString description;
    QVariant value;
    bool checked = false;
};
QList<THeard> heard;

void Hear(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface->isValid()) {
        heard.append({event->type(), event->object(), {}, {}, {}});
        return;
    }
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    THeard h{event->type(), event->object(), name, description, {}, bool(iface->state().checked)};
    if (event->type() == QAccessible::ValueChanged)
        h.value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    heard.append(h);
}

QList<THeard> HeardFrom(const QObject *object, QAccessible::Event type)
{
    QList<THeard> found;
    for (const THeard &h : heard) {
        if (h.object == object && h.type == type)
            found.append(h);
    }
    return found;
}

QAccessibleInterface *Iface(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The controls of a window as the program built them, without Qt's own parts
// of composite widgets and without the labels and panels.
QList<QWidget *> Controls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool panel = w->metaObject() == &QFrame::staticMetaObject;
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && !panel
            && !qobject_cast<QLabel *>(w))
            controls.append(w);
    }
    return controls;
}

// Everything the main window shows, to compare two runs.
QStringList Screen(const TQuelmarMainFm *window)
{
    QStringList shown;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString content;
        if (auto *edit = qobject_cast<const QLineEdit *>(w))
            content = edit->text();
        else if (auto *date = qobject_cast<const QDateEdit *>(w))
            content = date->text();
        else if (auto *label = qobject_cast<const QLabel *>(w))
            content = label->text();
        else if (auto *bar = qobject_cast<const TTrackBar *>(w))
            content = QString::number(bar->Value(), 'g', 9);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            content = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        shown << QStringLiteral("%1=%2 %3%4%5")
                     .arg(w->objectName(), content, w->isEnabled() ? QString() : QStringLiteral("disabled "),
                          w->isVisible() ? QString() : QStringLiteral("hidden "),
                          w->hasFocus() ? QStringLiteral("focus") : QString());
    }
    return shown;
}

QStringList Seen(const QList<TSeenBox> &boxes)
{
    QStringList seen;
    for (const TSeenBox &box : boxes)
        seen << QStringLiteral("%1|%2|%3").arg(box.title, box.text).arg(int(box.icon));
    return seen;
}

// Puts the window into the state of a row: mode, locks and edits.
using TSetUp = std::function<void(TProgram &)>;

void TypeWithoutLeaving(QLineEdit *edit, const QString &text)
{
    TProgram::click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The screen without the focus marks: where the focus stands is compared apart.
QStringList Unfocused(QStringList shown)
{
    for (QString &line : shown)
        line.remove(QRegularExpression(QStringLiteral("focus$")));
    return shown;
}

QString Name(QObject *object)
{
    return Iface(object)->text(QAccessible::Name);
}

QAccessibleValueInterface *Value(QObject *object)
{
    return Iface(object)->valueInterface();
}

// Every accessible object of a window, the window first.
QList<QAccessibleInterface *> Tree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> all{root};
    for (int i = 0; i < root->childCount(); ++i)
        all += Tree(root->child(i));
    return all;
}

QList<QAccessibleInterface *> Related(QAccessibleInterface *iface, QAccessible::Relation relation)
{
    QList<QAccessibleInterface *> found;
    for (const auto &[other, kind] : iface->relations(relation))
        found.append(other);
    return found;
}

// An assistive technology's call has returned: what it queued runs now.
void AfterTheCall()
{
    QCoreApplication::processEvents();
}

// What assistive technologies read of the main window that follows the
// estimate: the switch's name, each slider's reading and description (the
// hint and the mark's "calibrated at …"), the information line.
QMap<QObject *, QStringList> FollowingTheEstimate(const TQuelmarMainFm &w)
{
    QMap<QObject *, QStringList> texts;
    texts.insert(w.SimulationSw, {Name(w.SimulationSw)});
    texts.insert(w.UserInfoLb, {Name(w.UserInfoLb)});
    for (TTrackBar *bar : {w.TimeTb, w.ScopeTB, w.QualityTB, w.ResourcesTB, w.TotalWorkdaysTB})
        texts.insert(bar, {Iface(bar)->text(QAccessible::Value), Iface(bar)->text(QAccessible::Description)});
    return texts;
}

// A way of writing an estimate back: from the estimate that the program
// holds after reach, away from it with leave, and back to it.
struct TWriteBack {
    std::function<void(TProgram &, const QString &file)> reach;
    std::function<void(TProgram &)> leave;
    std::function<void(TProgram &, const QString &file, TBoxCloser &)> back;
};

// A simulation under way, and a calibration of its own.
void ReachSimulation(TProgram &p)
{
    p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
    p.move(p.main->ScopeTB, 20.0f);
}

void ReachCalibration(TProgram &p)
{
    p.move(p.main->ScopeTB, 30.0f);
    p.move(p.main->QualityTB, 70.0f);
}

// Into the other mode and elsewhere there.
void LeaveSimulation(TProgram &p)
{
    p.flipSwitch();
    p.move(p.main->ScopeTB, 10.0f);
}

void LeaveCalibration(TProgram &p)
{
    p.simulate(p.main->QualityLockCB, p.main->ScopeLockCB);
    p.move(p.main->ScopeTB, 5.0f);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

Q_DECLARE_METATYPE(TSetUp)
Q_DECLARE_METATYPE(TWriteBack)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { heard.clear(); }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void everyObjectIsNamedOnceAndDescribed();
    void windowsGroupsResultsAndLabels_data();
    void windowsGroupsResultsAndLabels();
    void slidersReadInTheUsersUnits_data();
    void slidersReadInTheUsersUnits();
    void sliderValueSetByAssistiveTechnologyIsAUsersMove_data();
    void sliderValueSetByAssistiveTechnologyIsAUsersMove();
    void increaseRaisesTheQuantity_data();
    void increaseRaisesTheQuantity();
    void disabledSliderTakesNoAssistiveValue();
    void nothingPassesABox();
    void aKeyMoveIsAnnouncedWithWhatFollowed_data();
    void aKeyMoveIsAnnouncedWithWhatFollowed();
    void undoAndRedoAreAnnounced();
    void bringBackIsAnnounced();
    void aTabbedEditIsFocusedBeforeItsTextIsSelected();
    void keyBindingsInTheBusForm_data();
    void keyBindingsInTheBusForm();
    void arrowKeysStopOnDisabledMenuItems_data();
    void arrowKeysStopOnDisabledMenuItems();
    void menuOpenedByKeysStaysOpen();
    void aWindowFocusedUnderAPopupIsActiveOnceItCloses();
    void everySliderByKeyboard_data();
    void everySliderByKeyboard();
    void timeSliderSelectsWholeDays_data();
    void timeSliderSelectsWholeDays();
    void tabFromARangeEditToItsSliderRunsTheExit();
    void keyboardAloneRunsASimulation();
    void focusMoveAskedForRunsTheExitAfterTheCall_data();
    void focusMoveAskedForRunsTheExitAfterTheCall();
    void switchIsACheckBoxToggledLikeAClick_data();
    void switchIsACheckBoxToggledLikeAClick();
    void informationLineIsAnnounced();
    void hintsStayDescriptionsAcrossModes();
    void textsFollowEveryWriteBack_data();
    void textsFollowEveryWriteBack();
    void picturesAreSharpAndFollowThePalette_data();
    void picturesAreSharpAndFollowThePalette();
};

void TestAccessibility::initTestCase()
{
    InitTestApplication();
    // As a screen reader does: events reach the assistive side only while
    // accessibility is active.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    QAccessible::installUpdateHandler(Hear);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// No two objects of a window share a name, except a label and what it labels,
// or a group and its title.
void TestAccessibility::everyObjectIsNamedOnceAndDescribed()
{
    TProgram p;
    for (QWidget *window : {static_cast<QWidget *>(p.main.get()), static_cast<QWidget *>(p.help.get())}) {
        QList<QWidget *> controls = Controls(window);
        for (QLabel *picture : window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^ImageViewer"))))
            controls.append(picture);
        QVERIFY(controls.size() > 2);
        for (QWidget *control : controls) {
            QVERIFY2(!Name(control).isEmpty(), qPrintable(control->objectName()));
            if (!control->toolTip().isEmpty())
                QCOMPARE(Iface(control)->text(QAccessible::Description), control->toolTip());
        }
        QHash<QString, QAccessibleInterface *> named;
        for (QAccessibleInterface *iface : Tree(Iface(window))) {
            const QString name = iface->text(QAccessible::Name);
            if (name.isEmpty())
                continue;
            if (QAccessibleInterface *other = named.value(name)) {
                const bool labels = Related(iface, QAccessible::Label).contains(other)
                    || Related(other, QAccessible::Label).contains(iface);
                QVERIFY2(labels, qPrintable(name));
            }
            named.insert(name, iface);
        }
    }
    // A control without a label of its own is named after its parameter.
    QCOMPARE(Name(p.main->ResourcesLowEd), QStringLiteral("Resources low (FTE)"));
    QVERIFY(!Iface(p.main->ResourcesLowEd)->text(QAccessible::Description).isEmpty());
    // One word on four objects, told apart.
    QCOMPARE(Name(p.main->QualityTB), QStringLiteral("Quality slider"));
    QCOMPARE(Name(p.main->QualityQualityEd), QStringLiteral("Quality rating"));
    QCOMPARE(Name(p.main->TotalWorkdaysEd), QStringLiteral("Total workdays"));
    QCOMPARE(Name(p.main->TotalWorkdaysTB), QStringLiteral("Workdays scale"));
}

void TestAccessibility::windowsGroupsResultsAndLabels_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("a screen reader listens from the start") << true;
    // Qt makes interfaces for its events while the window is built, also when
    // no assistive technology listens yet.
    QTest::newRow("a screen reader comes later") << false;
}

void TestAccessibility::windowsGroupsResultsAndLabels()
{
    QFETCH(bool, listening);

    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    platform->setActive(listening);
    TProgram p;
    platform->setActive(true);
    TQuelmarMainFm &w = *p.main;
    for (QWidget *window : {static_cast<QWidget *>(&w), static_cast<QWidget *>(p.help.get())}) {
        QCOMPARE(Iface(window)->role(), QAccessible::Window);
        QCOMPARE(Name(window), window->windowTitle());
    }

    // Each parameter's panel is a group named and labelled by its title; the
    // other panels are unnamed groups, and no panel passes for a window.
    const QList<std::pair<QFrame *, QString>> groups = {
        {w.TimePanel, "Time"},
        {w.ScopePanel, "Scope"},
        {w.ResourcesPanel, "Resources"},
        {w.QualityPanel, "Quality"},
        {w.BottomPanel, "Workdays"},
    };
    for (const auto &[panel, name] : groups) {
        QCOMPARE(Iface(panel)->role(), QAccessible::Grouping);
        QCOMPARE(Name(panel), name);
    }
    QCOMPARE(Related(Iface(w.ScopePanel), QAccessible::Label), QList<QAccessibleInterface *>{Iface(w.ScopeLb)});
    for (QFrame *panel : {w.TopPanel, w.SwitchPanel, w.ButtonPanel}) {
        QCOMPARE(Iface(panel)->role(), QAccessible::Grouping);
        QVERIFY(Name(panel).isEmpty());
    }

    // Results read as read-only text, though drawn dimmed as ever.
    for (QLineEdit *result : {w.DurationEd, w.EndOfScaleEd, w.ScopePercentageEd, w.QualityPercentageEd,
                              w.QualityQualityEd, w.ResourcesMiddleEd, w.ResourcesTotalFTEEd, w.TotalWorkdaysEd}) {
        QVERIFY(!result->isEnabled());
        QAccessibleInterface *iface = Iface(result);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly);
        QVERIFY(!iface->state().disabled);
        QVERIFY(!iface->state().focusable);
        QCOMPARE(iface->text(QAccessible::Value), result->text());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), result->text());
        QVERIFY(!iface->editableTextInterface());
        const QRect first = text->characterRect(0);
        QVERIFY(result->rect().contains(result->mapFromGlobal(first.center())));
        QCOMPARE(text->offsetAtPoint(first.center()), 0);
    }
    QCOMPARE(Iface(w.ScopePercentageEd)->textInterface()->text(0, -1), QStringLiteral("100%"));

    // An edit is labelled by the label beside it, and the label labels it.
    const QList<std::pair<QWidget *, QList<QLabel *>>> labelled = {
        {w.ProjectStartDE, {w.ProjectStartLb}},
        {w.ProjectEndDE, {w.ProjectEndLb}},
        {w.EndOfScaleEd, {w.EndOfScaleLb}},
        {w.DurationEd, {w.DurationLb}},
        {w.ScopePercentageEd, {w.ScopePercentageLb}},
        {w.QualityPercentageEd, {w.QualityPercentageLb}},
        {w.QualityQualityEd, {w.QualityQualityLb}},
        {w.ResourcesTotalFTEEd, {w.ResourcesTotalLb, w.FTELb}},
        {w.TotalWorkdaysEd, {w.TotalWorkdaysTextLb}},
        {w.SimulationSw, {w.SimulationLb, w.CalibrationLb}},
    };
    for (const auto &[control, labels] : labelled) {
        QList<QAccessibleInterface *> expected;
        for (QLabel *label : labels) {
            expected.append(Iface(label));
            QVERIFY(Related(Iface(label), QAccessible::Labelled).contains(Iface(control)));
        }
        QList<QAccessibleInterface *> found = Related(Iface(control), QAccessible::Label);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    // The switch says the mode.
    QCOMPARE(Name(w.SimulationSw), QStringLiteral("Mode: Calibration"));
    p.flipSwitch();
    QCOMPARE(Name(w.SimulationSw), QStringLiteral("Mode: Simulation"));
    QVERIFY(!HeardFrom(w.SimulationSw, QAccessible::NameChanged).isEmpty());
}

void TestAccessibility::slidersReadInTheUsersUnits_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("stored");

    // Started on 1 March 2024: the end of scale is 1 June 2024, 92 days on.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("time") << "TimeTb" << us << 93.0 << 1.0 << 93.0 << 0.92 << "93 days, ends 6/1/2024" << 0.0f;
    QTest::newRow("scope") << "ScopeTB" << us << 100.0 << 0.0 << 100.0 << 1.0 << "100 %" << 0.0f;
    QTest::newRow("quality") << "QualityTB" << us << 40.0 << 0.0 << 100.0 << 1.0 << "40 %" << 60.0f;
    QTest::newRow("resources") << "ResourcesTB" << us << 30.0 << 0.0 << 30.0 << 0.3 << "30.0 FTE" << 0.0f;
    QTest::newRow("workdays") << "TotalWorkdaysTB" << us << 1674.0 << 0.0 << 2000.0 << 20.0
                              << "1674 of 2000 workdays" << 84.0f;
    QTest::newRow("time, German") << "TimeTb" << de << 93.0 << 1.0 << 93.0 << 0.92 << "93 days, ends 01.06.2024"
                                  << 0.0f;
    QTest::newRow("resources, German") << "ResourcesTB" << de << 30.0 << 0.0 << 30.0 << 0.3 << "30,0 FTE" << 0.0f;
}

// The accessible view maps; the track bar's own value stays the stored one.
void TestAccessibility::slidersReadInTheUsersUnits()
{
    QFETCH(QString, slider);
    QFETCH(QLocale, locale);
    QFETCH(double, quantity);
    QFETCH(double, least);
    QFETCH(double, most);
    QFETCH(double, step);
    QFETCH(QString, text);
    QFETCH(float, stored);

    TProgram p(Day(2024, 3, 1), locale);
    auto *bar = p.find<TTrackBar>(slider);
    QAccessibleInterface *iface = Iface(bar);
    QAccessibleValueInterface *value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), quantity);
    QCOMPARE(value->minimumValue().toDouble(), least);
    QCOMPARE(value->maximumValue().toDouble(), most);
    QCOMPARE(value->minimumStepSize().toDouble(), step);
    QCOMPARE(iface->text(QAccessible::Value), text);
    QCOMPARE(bar->property("value").toFloat(), stored);
    QCOMPARE(bar->Value(), stored);

    const bool gauge = bar == p.main->TotalWorkdaysTB;
    QCOMPARE(iface->role(), gauge ? QAccessible::ProgressBar : QAccessible::Slider);
    QCOMPARE(bool(iface->state().focusable), !gauge);
    QVERIFY(!iface->state().disabled);
    const QStringList actions = iface->actionInterface()->actionNames();
    QCOMPARE(actions.contains(QAccessibleActionInterface::increaseAction()), !gauge);
    QCOMPARE(actions.contains(QAccessibleActionInterface::setFocusAction()), !gauge);
}

void TestAccessibility::sliderValueSetByAssistiveTechnologyIsAUsersMove_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<TSetUp>("setUp");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("dialogs");

    // The value is the one the program's own mapping gives for the quantity.
    const TSetUp calibration = [](TProgram &) {};
    QTest::newRow("scope 80 %") << "ScopeTB" << calibration << 80.0 << 20.0f << 0;
    QTest::newRow("scope 79.6 % is taken as 80 %") << "ScopeTB" << calibration << 79.6 << 20.0f << 0;
    QTest::newRow("quality 25 %") << "QualityTB" << calibration << 25.0 << 75.0f << 0;
    QTest::newRow("resources 12 FTE") << "ResourcesTB" << calibration << 12.0 << 60.0f << 0;
    QTest::newRow("resources below the low end stop there") << "ResourcesTB" << calibration << -5.0 << 100.0f << 0;
    QTest::newRow("time 47 days") << "TimeTb" << calibration << 47.0 << 50.0f << 0;
    // The lowest position that selects 61 days; the mapping from the dates
    // would put the slider at 35, which selects 60.
    QTest::newRow("time 61 days") << "TimeTb" << calibration << 61.0 << 34.0f << 0;
    QTest::newRow("scope moves time in simulation") << "ScopeTB" << TSetUp([](TProgram &p) {
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    }) << 80.0 << 20.0f << 0;
    QTest::newRow("resources move scope in simulation") << "ResourcesTB" << TSetUp([](TProgram &p) {
        p.simulate(p.main->ResourcesLockCB, p.main->ScopeLockCB);
    }) << 20.0 << 33.0f << 0;
    // A typed range end is committed with the move, and the quantity maps with
    // the range it leaves: 12 of 0 to 25 FTE.
    QTest::newRow("resources with a new high end typed") << "ResourcesTB" << TSetUp([](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesHighEd, QStringLiteral("25"));
    }) << 12.0 << 52.0f << 0;
    // The low end is read with the move: the error dialog, and the edit keeps
    // the focus.
    QTest::newRow("resources with a low end that is no number") << "ResourcesTB" << TSetUp([](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesLowEd, QStringLiteral("abc"));
    }) << 12.0 << 60.0f << 1;
}

// The same move once as a user's move to the mapped value and once through
// the value interface, in two fresh programs: the screens and the boxes match.
// The call itself returns before anything moves.
void TestAccessibility::sliderValueSetByAssistiveTechnologyIsAUsersMove()
{
    QFETCH(QString, slider);
    QFETCH(TSetUp, setUp);
    QFETCH(double, quantity);
    QFETCH(float, value);
    QFETCH(int, dialogs);

    QStringList byUser;
    QStringList boxesByUser;
    {
        TProgram p;
        setUp(p);
        TBoxCloser closer;
        p.move(p.find<TTrackBar>(slider), value);
        byUser = Screen(p.main.get());
        boxesByUser = Seen(closer.seen);
    }
    TProgram p;
    setUp(p);
    TBoxCloser closer;
    const QStringList before = Screen(p.main.get());
    Value(p.find<TTrackBar>(slider))->setCurrentValue(quantity);
    QCOMPARE(Screen(p.main.get()), before);
    QVERIFY(closer.seen.isEmpty());
    AfterTheCall();
    QCOMPARE(Seen(closer.seen), boxesByUser);
    QCOMPARE(closer.seen.size(), dialogs);
    QCOMPARE(Screen(p.main.get()), byUser);
    QVERIFY(byUser != before);
    if (dialogs) {
        QCOMPARE(closer.seen.first().text, QStringLiteral("'abc' is not a valid floating point value."));
        QCOMPARE(p.main->focusWidget(), p.main->ResourcesLowEd);
    } else {
        // What is read back is what the program shows.
        const QList<THeard> changes = HeardFrom(p.find<TTrackBar>(slider), QAccessible::ValueChanged);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().value.toDouble(), Value(p.find<TTrackBar>(slider))->currentValue().toDouble());
    }
}

void TestAccessibility::increaseRaisesTheQuantity_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<float>("moved");
    QTest::addColumn<QString>("text");

    const QString increase = QAccessibleActionInterface::increaseAction();
    const QString decrease = QAccessibleActionInterface::decreaseAction();
    QTest::newRow("scope up") << "ScopeTB" << 50.0f << increase << 49.0f << "51 %";
    QTest::newRow("scope down") << "ScopeTB" << 50.0f << decrease << 51.0f << "49 %";
    QTest::newRow("quality up") << "QualityTB" << 60.0f << increase << 59.0f << "41 %";
    QTest::newRow("resources up") << "ResourcesTB" << 50.0f << increase << 49.0f << "15.3 FTE";
    QTest::newRow("resources down") << "ResourcesTB" << 50.0f << decrease << 51.0f << "14.7 FTE";
    QTest::newRow("resources at the top stay") << "ResourcesTB" << 0.0f << increase << 0.0f << "30.0 FTE";
    QTest::newRow("time up") << "TimeTb" << 51.0f << increase << 50.0f << "47 days, ends 4/16/2024";
    QTest::newRow("time down") << "TimeTb" << 51.0f << decrease << 52.0f << "45 days, ends 4/14/2024";
}

void TestAccessibility::increaseRaisesTheQuantity()
{
    QFETCH(QString, slider);
    QFETCH(float, start);
    QFETCH(QString, action);
    QFETCH(float, moved);
    QFETCH(QString, text);

    TProgram p;
    auto *bar = p.find<TTrackBar>(slider);
    p.move(bar, start);
    Iface(bar)->actionInterface()->doAction(action);
    QCOMPARE(bar->Value(), start);
    AfterTheCall();
    QCOMPARE(bar->Value(), moved);
    QCOMPARE(Iface(bar)->text(QAccessible::Value), text);
}

void TestAccessibility::disabledSliderTakesNoAssistiveValue()
{
    TProgram p;
    // The workdays bar is display-only; in simulation every slider starts locked.
    p.flipSwitch();
    for (TTrackBar *bar : p.main->findChildren<TTrackBar *>()) {
        QVERIFY(!bar->isEnabled());
        const float before = bar->Value();
        QAccessibleValueInterface *value = Value(bar);
        value->setCurrentValue(value->currentValue().toDouble() - 10.0);
        Iface(bar)->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        AfterTheCall();
        QCOMPARE(bar->Value(), before);
    }
}

// While a box is up, a value, an action or a focus move asked for on the main
// window does nothing, as a click there does nothing: the window ends as the
// box alone leaves it.
void TestAccessibility::nothingPassesABox()
{
    const auto raiseBox = [](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesHighEd, QStringLiteral("abc"));
        p.flipSwitch();
    };
    QStringList byBoxAlone;
    {
        TProgram p;
        TBoxCloser closer;
        raiseBox(p);
        QCOMPARE(closer.seen.size(), 1);
        byBoxAlone = Screen(p.main.get());
    }
    TProgram p;
    TBoxCloser closer;
    closer.onBox = [&p] {
        Value(p.main->ScopeTB)->setCurrentValue(40.0);
        Iface(p.main->QualityTB)->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        Iface(p.main->ResourcesTB)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        Iface(p.main->SimulationSw)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        AfterTheCall();
    };
    raiseBox(p);
    QCOMPARE(closer.seen.size(), 1);
    AfterTheCall();
    QCOMPARE(Unfocused(Screen(p.main.get())), Unfocused(byBoxAlone));
    QVERIFY(!p.main->ResourcesTB->hasFocus());
}

// A screen reader speaks a notification as it shows. After an undo the focus may stay on a control that did not change: what
// came back is said as a notification, as is what a redo did again.
void TestAccessibility::undoAndRedoAreAnnounced()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.main->ScopeTB->setFocus();
    QTRY_VERIFY(p.main->ScopeTB->hasFocus());
    QTest::keyClick(p.main->ScopeTB, Qt::Key_PageDown);
    p.main->TimeTb->setFocus();
    QTRY_VERIFY(p.main->TimeTb->hasFocus());
    const auto announced = [&] {
        QStringList shown;
        for (const THeard &h : heard) {
            if (h.type == QAccessible::ObjectShow && !h.object)
                shown << h.name;
        }
        return shown;
    };
    heard.clear();
    QTest::keyClick(p.main->TimeTb, Qt::Key_Z, Qt::ControlModifier);
    const QStringList undone = announced();
    QCOMPARE(undone.size(), 1);
    QVERIFY2(undone.first().startsWith(QStringLiteral("Undone: Scope ")), qPrintable(undone.first()));
    heard.clear();
    QTest::keyClick(p.main->TimeTb, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(announced(), QStringList{QStringLiteral("Redone: ") + undone.first().mid(8)});
}

// Bring Back changes the main window while the focus stays in the Scenarios
// window: what came back is said there.
void TestAccessibility::bringBackIsAnnounced()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.main->KeepScenario(QStringLiteral("Plan B"));
    p.move(p.main->ScopeTB, 30.0f);
    TQuelmarScenariosFm &w = p.main->ShowScenariosWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelectScenario(0);
    heard.clear();
    TProgram::click(w.BringBackBtn);
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), p.main->Scenarios().At(0).estimate));
    QStringList shown;
    for (const THeard &h : heard) {
        if (h.type == QAccessible::ObjectShow && !h.object)
            shown << h.name;
    }
    QCOMPARE(shown, QStringList{QStringLiteral("Brought back \u201cPlan B\u201d")});
}

// A screen reader takes the first news of an edit for the focus's arrival:
// the focus must come before the selection that a Tab makes, or the edit's
// name is never read.
void TestAccessibility::aTabbedEditIsFocusedBeforeItsTextIsSelected()
{
    TProgram p;
    for (QLineEdit *edit : {p.main->ResourcesLowEd, p.main->ResourcesHighEd}) {
        QWidget *before = edit->previousInFocusChain();
        while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled())
            before = before->previousInFocusChain();
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        heard.clear();
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QVERIFY(edit->hasSelectedText());
        QList<QAccessible::Event> news;
        for (const THeard &h : heard) {
            if (h.object == edit && (h.type == QAccessible::Focus || h.type == QAccessible::TextSelectionChanged))
                news << h.type;
        }
        QVERIFY2(!news.isEmpty() && news.first() == QAccessible::Focus, qPrintable(edit->objectName()));
        QVERIFY(news.contains(QAccessible::TextSelectionChanged));
    }
}

void TestAccessibility::keyBindingsInTheBusForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("binding");
    QTest::newRow("mnemonic and control") << "&Open\u2026"
                                          << "Ctrl+O"
                                          << "o;;<Control>o";
    QTest::newRow("control and shift") << "Save &As\u2026"
                                       << "Ctrl+Shift+S"
                                       << "a;;<Control><Shift>s";
    QTest::newRow("mnemonic alone") << "Open &Recent"
                                    << ""
                                    << "r;;";
    QTest::newRow("shortcut alone") << "Print"
                                    << "Ctrl+P"
                                    << ";;<Control>p";
    QTest::newRow("alt and a function key") << "&Close"
                                            << "Alt+F4"
                                            << "c;;<Alt>F4";
    QTest::newRow("meta and a digit") << "First"
                                      << "Meta+1"
                                      << ";;<Super>1";
    QTest::newRow("a named key") << "&Next"
                                 << "Ctrl+PgDown"
                                 << "n;;<Control>Page_Down";
    QTest::newRow("a key alone") << "&Delete"
                                 << "Del"
                                 << "d;;Delete";
    QTest::newRow("two keys in a row") << "Sa&ve"
                                       << "Ctrl+K, Ctrl+S"
                                       << "v;;";
    QTest::newRow("a key without a desktop name") << "Accent"
                                                  << "Ctrl+\u00e9"
                                                  << ";;";
}

void TestAccessibility::keyBindingsInTheBusForm()
{
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, binding);
    QAction action(text);
    action.setShortcut(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    QCOMPARE(Quelmar::AssistiveKeyBinding(action), binding);
}

// While a screen reader listens to the keys, Qt's bridge hands each key to
// the screen reader first and posts it to its window once answered: the Alt
// of Alt+F comes to the window after the F has opened the menu, and goes to
// the menu. The menu stays open until the user closes it; the window does not
// tell assistive technologies that it was activated again when the menu takes
// the focus, and when the menu closes, it tells where the focus is back.
void TestAccessibility::menuOpenedByKeysStaysOpen()
{
    TProgram p;
    p.main->ScopeTB->setFocus();
    QTRY_VERIFY(p.main->ScopeTB->hasFocus());
    QStringList reached;
    bool openAfterAlt = false;
    QList<THeard> whileOpen;
    QTimer::singleShot(50, [&] {
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!shown)
            return;
        QCoreApplication::postEvent(p.main->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::processEvents();
        openAfterAlt = shown->isVisible();
        if (!openAfterAlt)
            return;
        for (int i = 0; i < 2; ++i) {
            reached << shown->activeAction()->text();
            QTest::keyClick(shown, Qt::Key_Down);
        }
        reached << shown->activeAction()->text();
        whileOpen = heard;
        heard.clear();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    heard.clear();
    QTest::keyClick(p.main->ScopeTB, Qt::Key_F, Qt::AltModifier);
    QVERIFY(openAfterAlt);
    QCOMPARE(reached, (QStringList{QStringLiteral("&Open\u2026"), QStringLiteral("Open &Recent"), QStringLiteral("&Save")}));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), p.main->ScopeTB);
    for (const THeard &h : whileOpen)
        QVERIFY(!(h.object == p.main.get() && h.type == QAccessible::StateChanged));
    QTRY_VERIFY(!HeardFrom(p.main->ScopeTB, QAccessible::Focus).isEmpty());
}

// Enter in a file dialog's name while its completions are shown closes the
// dialog before the completions: the main window takes the focus while a
// popup is still open, and Qt leaves the activation as it was. Once the
// popup has closed, the window with the focus is the active one (its
// activation handler runs, a screen reader hears of it).
void TestAccessibility::aWindowFocusedUnderAPopupIsActiveOnceItCloses()
{
    TProgram p;
    p.help->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(p.help.get()));
    QMenu completions(p.help.get());
    completions.addAction(QStringLiteral("plan.quelmar"));
    completions.popup(p.help->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(&completions));
    p.help->hide();
    p.main->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), p.main->windowHandle());
    QVERIFY(!p.main->isActiveWindow());
    completions.hide();
    QVERIFY(p.main->isActiveWindow());
}

// Skipped by the arrow keys, a disabled item is never heard; the pointer
// shows it, grayed, and the keys show it framed. A menu opened by a key
// starts on its first item.
void TestAccessibility::arrowKeysStopOnDisabledMenuItems_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("reached");
    const QString open = QStringLiteral("&Open\u2026"), recent = QStringLiteral("Open &Recent");
    QTest::newRow("opened by a click") << false << QStringList{QString(), open, recent, QStringLiteral("&Save")};
    QTest::newRow("opened by Alt+F") << true << QStringList{open, recent, QStringLiteral("&Save"), QStringLiteral("Save &As\u2026")};
}

void TestAccessibility::arrowKeysStopOnDisabledMenuItems()
{
    QFETCH(bool, byKey);
    QFETCH(QStringList, reached);
    TProgram p;
    QStringList seen;
    bool recentDisabled = false;
    bool recentShown = false;
    QTimer::singleShot(50, [&] {
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!shown)
            return;
        QAction *recent = shown->actions().at(1);
        recentDisabled = !recent->isEnabled(); // no recent file
        for (int i = 0; i < 4; ++i) {
            seen << (shown->activeAction() ? shown->activeAction()->text() : QString());
            // The disabled item the keys stopped on is seen as the current one.
            if (shown->activeAction() == recent) {
                const QImage drawn = shown->grab().toImage();
                const QColor selection = shown->palette().color(QPalette::Active, QPalette::Highlight);
                const QRect item = shown->actionGeometry(recent);
                const qreal scale = drawn.devicePixelRatio();
                for (int y = 0; y < int(item.height() * scale) && !recentShown; ++y)
                    recentShown = drawn.pixelColor(int(item.center().x() * scale), int(item.top() * scale) + y) == selection;
            }
            QTest::keyClick(shown, Qt::Key_Down);
        }
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    if (byKey) {
        p.main->ScopeTB->setFocus();
        QTRY_VERIFY(p.main->ScopeTB->hasFocus());
        QTest::keyClick(p.main->ScopeTB, Qt::Key_F, Qt::AltModifier);
    } else {
        TProgram::click(p.main->Document().MenuButton());
    }
    QVERIFY(recentDisabled);
    QCOMPARE(seen, reached);
    QVERIFY(recentShown);
}

void TestAccessibility::aKeyMoveIsAnnouncedWithWhatFollowed_data()
{
    QTest::addColumn<bool>("simulating");
    QTest::newRow("calibration") << false;
    QTest::newRow("simulation, time and scope unlocked") << true;
}

// The moved slider's value change carries its reading (the bus gives it as
// the value's text); the window's notification tells only what followed
// elsewhere, and a move that moved nothing else shows none.
void TestAccessibility::aKeyMoveIsAnnouncedWithWhatFollowed()
{
    QFETCH(bool, simulating);
    TProgram p;
    if (simulating)
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.main->ScopeTB->setFocus();
    QTRY_VERIFY(p.main->ScopeTB->hasFocus());
    heard.clear();
    QTest::keyClick(p.main->ScopeTB, Qt::Key_PageDown);
    QStringList shown;
    for (const THeard &h : heard) {
        if (h.type == QAccessible::ObjectShow && !h.object)
            shown << h.name;
    }
    const QStringList followed{QStringLiteral("Time: ") + Iface(p.main->TimeTb)->text(QAccessible::Value)};
    QCOMPARE(shown, simulating ? followed : QStringList());
    const QList<THeard> moved = HeardFrom(p.main->ScopeTB, QAccessible::ValueChanged);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().value.toDouble(), 90.0);
    QCOMPARE(Iface(p.main->ScopeTB)->text(QAccessible::Value), QStringLiteral("90 %"));
    // The description is the hint and, in simulation, the mark: no reading.
    QCOMPARE(Iface(p.main->ScopeTB)->text(QAccessible::Description),
             p.main->ScopeTB->toolTip() + (simulating ? QStringLiteral("; calibrated at 100 %") : QString()));
}

void TestAccessibility::everySliderByKeyboard_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QString>("before");
    QTest::addColumn<float>("start");

    QTest::newRow("time") << "TimeTb" << QStringList{} << "ProjectEndDE" << 0.0f;
    QTest::newRow("scope") << "ScopeTB" << QStringList{} << "TimeTb" << 0.0f;
    QTest::newRow("quality") << "QualityTB" << QStringList{} << "HelpBtn" << 60.0f;
    QTest::newRow("resources") << "ResourcesTB" << QStringList{} << "ResourcesHighEd" << 0.0f;
    QTest::newRow("time moving scope") << "TimeTb" << QStringList{"TimeLockCB", "ScopeLockCB"} << "ProjectEndDE"
                                       << 0.0f;
    QTest::newRow("scope moving time") << "ScopeTB" << QStringList{"TimeLockCB", "ScopeLockCB"} << "TimeLockCB"
                                       << 0.0f;
    QTest::newRow("quality moving resources") << "QualityTB" << QStringList{"QualityLockCB", "ResourcesLockCB"}
                                              << "HelpBtn" << 60.0f;
    QTest::newRow("resources moving quality") << "ResourcesTB" << QStringList{"QualityLockCB", "ResourcesLockCB"}
                                              << "ResourcesHighEd" << 0.0f;
}

// Tab reaches the slider after the control before it; each key moves it as
// the user sees it (up raises the quantity), and leaves the program as a
// user's move to the same value does. In simulation the moved slider gives
// way where the other parameter meets its limit.
void TestAccessibility::everySliderByKeyboard()
{
    QFETCH(QString, slider);
    QFETCH(QStringList, unlocked);
    QFETCH(QString, before);
    QFETCH(float, start);

    const auto setUp = [&unlocked](TProgram &p) {
        if (unlocked.isEmpty())
            return;
        p.flipSwitch();
        for (const QString &lock : unlocked)
            TProgram::click(p.find<QWidget>(lock));
    };
    struct TStep {
        Qt::Key key;
        std::function<float(float)> wanted;
        bool raises;
    };
    const auto by = [](float units) { return [units](float v) { return std::clamp(v + units, 0.0f, 100.0f); }; };
    const QList<TStep> steps = {
        {Qt::Key_Down, by(1), false},
        {Qt::Key_PageDown, by(10), false},
        {Qt::Key_Up, by(-1), true},
        {Qt::Key_PageUp, by(-10), true},
        {Qt::Key_Home, by(100), false},
        {Qt::Key_End, by(-100), true},
    };

    QList<float> wanted;
    QList<QStringList> screens;
    {
        TProgram p;
        setUp(p);
        auto *bar = p.find<TTrackBar>(slider);
        QCOMPARE(bar->Value(), start);
        QWidget *previous = nullptr;
        for (int tabs = 0; tabs < 25 && QApplication::focusWidget() != bar; ++tabs) {
            previous = QApplication::focusWidget();
            QTest::keyClick(previous, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar));
        QVERIFY(previous);
        QCOMPARE(previous->objectName(), before);
        QVERIFY(Iface(bar)->state().focused);

        QAccessibleValueInterface *value = Value(bar);
        QSignalSpy changes(bar, &TTrackBar::valueChanged);
        for (const TStep &step : steps) {
            const double quantityBefore = value->currentValue().toDouble();
            wanted.append(step.wanted(bar->Value()));
            heard.clear();
            changes.clear();
            QTest::keyClick(bar, step.key);
            const double quantity = value->currentValue().toDouble();
            QVERIFY(step.raises ? quantity > quantityBefore : quantity < quantityBefore);
            const QList<THeard> said = HeardFrom(bar, QAccessible::ValueChanged);
            QVERIFY(!said.isEmpty());
            QCOMPARE(said.last().value.toDouble(), quantity);
            if (unlocked.isEmpty()) {
                QCOMPARE(bar->Value(), wanted.last());
                QCOMPARE(changes.count(), 1);
                QCOMPARE(said.size(), 1);
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar));
            screens.append(Unfocused(Screen(p.main.get())));
        }
    }
    TProgram p;
    setUp(p);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        p.move(p.find<TTrackBar>(slider), wanted[i]);
        QCOMPARE(Unfocused(Screen(p.main.get())), screens[i]);
    }
}

void TestAccessibility::timeSliderSelectsWholeDays_data()
{
    QTest::addColumn<std::int64_t>("today");
    QTest::addColumn<QList<QDate>>("endDates"); // picked first, each pushing the end of scale out
    QTest::addColumn<int>("scaleDays");

    // Start-up scales of three months, shorter than the slider's 100 units:
    // several positions select the same day.
    QTest::newRow("16 December 2026") << Day(2026, 12, 16) << QList<QDate>{} << 90;
    QTest::newRow("30 November 2023") << Day(2023, 11, 30) << QList<QDate>{} << 91;
    QTest::newRow("1 March 2024") << Day(2024, 3, 1) << QList<QDate>{} << 92;
    // Scales pushed out beyond 100 days: some days have no position.
    QTest::newRow("pushed once") << Day(2024, 3, 1) << QList<QDate>{QDate(2024, 6, 10)} << 122;
    QTest::newRow("pushed twice") << Day(2024, 3, 1) << QList<QDate>{QDate(2024, 6, 10), QDate(2024, 7, 20)} << 152;
}

// Through the value interface, a duration of N days gives N days wherever a
// slider position selects N, and the nearest duration that one selects
// otherwise, whichever way the values go. Each key press changes the duration
// by at least a day the way pressed, until the end: one day per press where
// the positions outnumber the days.
void TestAccessibility::timeSliderSelectsWholeDays()
{
    QFETCH(std::int64_t, today);
    QFETCH(QList<QDate>, endDates);
    QFETCH(int, scaleDays);

    TProgram p(today);
    TQuelmarMainFm &fm = *p.main;
    for (const QDate &end : endDates)
        TProgram::pickDate(fm.ProjectEndDE, end);
    TTrackBar *bar = fm.TimeTb;
    const auto &s = p.state();
    const QDate start = fm.ProjectStartDE->date();
    QCOMPARE(int(start.daysTo(DateOf(s.EndOfScaleDt))), scaleDays);

    // What each position selects: the end date is the start plus
    // (days × units above the bottom) div 100 days.
    QList<int> selectable;
    for (int k = 0; k <= 100; ++k)
        selectable << scaleDays * k / 100 + 1;
    const auto expected = [&](int days, bool longer) {
        int best = selectable.first();
        for (int d : selectable) {
            const int off = std::abs(d - days);
            const int bestOff = std::abs(best - days);
            if (off < bestOff || (off == bestOff && (longer ? d > best : d < best)))
                best = d;
        }
        return best;
    };
    const auto selects = [&](int days) {
        QCOMPARE(s.PT_ProjectDuration, days);
        QCOMPARE(DateOf(s.DateSelectedDt), start.addDays(days - 1));
        QCOMPARE(fm.ProjectEndDE->date(), start.addDays(days - 1));
        QCOMPARE(selectable[100 - int(bar->Value())], days);
        QCOMPARE(Value(bar)->currentValue().toDouble(), double(days));
    };

    QAccessibleValueInterface *value = Value(bar);
    QCOMPARE(value->maximumValue().toDouble(), double(scaleDays + 1));
    QStringList missed;
    for (int days = 1; days <= scaleDays + 1; ++days) {
        value->setCurrentValue(days);
        AfterTheCall();
        if (s.PT_ProjectDuration != expected(days, true))
            missed << QStringLiteral("%1 up gave %2").arg(days).arg(s.PT_ProjectDuration);
    }
    for (int days = scaleDays + 1; days >= 1; --days) {
        value->setCurrentValue(days);
        AfterTheCall();
        if (s.PT_ProjectDuration != expected(days, false))
            missed << QStringLiteral("%1 down gave %2").arg(days).arg(s.PT_ProjectDuration);
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
    selects(1);

    // The keys, from one end to the other and back.
    bar->setFocus(Qt::TabFocusReason);
    for (const auto &[key, back] : {std::pair(Qt::Key_Down, Qt::Key_Up), std::pair(Qt::Key_PageDown, Qt::Key_PageUp)}) {
        QTest::keyClick(bar, Qt::Key_End);
        selects(scaleDays + 1);
        for (Qt::Key pressed : {key, back}) {
            const bool shorter = pressed == key;
            QList<int> visited{s.PT_ProjectDuration};
            for (int presses = 0; presses < 200 && visited.last() != (shorter ? 1 : scaleDays + 1); ++presses) {
                QTest::keyClick(bar, pressed);
                const int now = s.PT_ProjectDuration;
                QVERIFY2(shorter ? now < visited.last() : now > visited.last(),
                         qPrintable(QStringLiteral("%1 after %2").arg(now).arg(visited.last())));
                selects(now);
                visited << now;
            }
            QCOMPARE(visited.last(), shorter ? 1 : scaleDays + 1);
            // One day a press where every day has a position.
            if (scaleDays < 100 && (pressed == Qt::Key_Down || pressed == Qt::Key_Up))
                QCOMPARE(visited.size(), scaleDays + 1);
            // At the end a press changes nothing.
            QTest::keyClick(bar, pressed);
            QCOMPARE(visited.last(), s.PT_ProjectDuration);
        }
    }
}

// The range edit's exit runs as the focus moves on to the slider, and the
// keys then move the slider within the range just typed.
void TestAccessibility::tabFromARangeEditToItsSliderRunsTheExit()
{
    TProgram p;
    TQuelmarMainFm &w = *p.main;
    TBoxCloser closer;
    TProgram::typeAndTab(w.ResourcesHighEd, QStringLiteral("25"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ResourcesTB));
    QCOMPARE(w.ResourcesHighEd->text(), QStringLiteral("25.0"));
    QTest::keyClick(w.ResourcesTB, Qt::Key_Down);
    QCOMPARE(w.ResourcesTotalFTEEd->text(), QStringLiteral("24.8"));
    QVERIFY(closer.seen.isEmpty());

    // Text that is no number: the error dialog as the focus moves on.
    TypeWithoutLeaving(w.ResourcesHighEd, QStringLiteral("abc"));
    QTest::keyClick(w.ResourcesHighEd, Qt::Key_Tab);
    QCOMPARE(Seen(closer.seen), QStringList{QStringLiteral("Error|'abc' is not a valid floating point value.|3")});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ResourcesTB));
}

// Calibrate, switch, unlock two parameters, simulate and reset, with keys only.
void TestAccessibility::keyboardAloneRunsASimulation()
{
    TProgram p;
    TQuelmarMainFm &w = *p.main;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ProjectStartDE));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };

    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("ScopeTB"));
    for (int i = 0; i < 2; ++i)
        press(Qt::Key_PageDown);
    QCOMPARE(w.ScopePercentageEd->text(), QStringLiteral("80%"));

    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("SimulationSw"));
    press(Qt::Key_Space);
    QVERIFY(p.state().Simulating);
    QCOMPARE(focused(), QStringLiteral("SimulationSw"));

    // Reset, "?", the quality lock, then round to the time lock.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("TimeLockCB"));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("ScopeLockCB"));
    press(Qt::Key_Space);
    QCOMPARE(w.UserInfoLb->text(), QStringLiteral("Simulate by moving sliders up and down"));

    // Back to the scope slider, now unlocked: scope up, the end date follows.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("ScopeTB"));
    const QString duration = w.DurationEd->text();
    press(Qt::Key_PageUp);
    QCOMPARE(w.ScopePercentageEd->text(), QStringLiteral("90%"));
    QVERIFY(w.DurationEd->text().toInt() > duration.toInt());

    // Reset brings the calibrated scope back.
    for (int i = 0; i < 20 && focused() != QLatin1String("ResetBtn"); ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("ResetBtn"));
    press(Qt::Key_Space);
    QCOMPARE(w.ScopePercentageEd->text(), QStringLiteral("80%"));
    QCOMPARE(w.DurationEd->text(), duration);
}

void TestAccessibility::focusMoveAskedForRunsTheExitAfterTheCall_data()
{
    QTest::addColumn<QString>("target");
    // Qt's own interface of an edit, and the program's of a slider.
    QTest::newRow("to the high end") << "ResourcesHighEd";
    QTest::newRow("to the slider") << "ResourcesTB";
}

// A screen reader moving the focus waits for its call: the exit of the edit
// left behind, and the box it raises, come after the call has returned.
void TestAccessibility::focusMoveAskedForRunsTheExitAfterTheCall()
{
    QFETCH(QString, target);

    TProgram p;
    TBoxCloser closer;
    TypeWithoutLeaving(p.main->ResourcesLowEd, QStringLiteral("abc"));
    auto *control = p.find<QWidget>(target);
    QAccessibleActionInterface *actions = Iface(control)->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    {
        const TAssistiveCall call;
        actions->doAction(QAccessibleActionInterface::setFocusAction());
    }
    QVERIFY(closer.seen.isEmpty());
    AfterTheCall();
    QCOMPARE(Seen(closer.seen), QStringList{QStringLiteral("Error|'abc' is not a valid floating point value.|3")});
    QCOMPARE(p.main->focusWidget(), control);
}

void TestAccessibility::switchIsACheckBoxToggledLikeAClick_data()
{
    QTest::addColumn<TSetUp>("setUp");

    QTest::newRow("to simulation") << TSetUp([](TProgram &) {});
    QTest::newRow("back to calibration") << TSetUp([](TProgram &p) {
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
        p.move(p.main->ScopeTB, 40.0f);
    });
    // Like a click, the toggle first takes the focus, and the edit's exit
    // check runs before the switch.
    QTest::newRow("while the high end holds no number") << TSetUp([](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesHighEd, QStringLiteral("abc"));
    });
    QTest::newRow("while the high end is below the low end") << TSetUp([](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesLowEd, QStringLiteral("5"));
        TypeWithoutLeaving(p.main->ResourcesHighEd, QStringLiteral("2"));
    });
}

void TestAccessibility::switchIsACheckBoxToggledLikeAClick()
{
    QFETCH(TSetUp, setUp);

    QStringList byMouse;
    QStringList boxesByMouse;
    {
        TProgram p;
        setUp(p);
        TBoxCloser closer;
        p.flipSwitch();
        byMouse = Screen(p.main.get());
        boxesByMouse = Seen(closer.seen);
    }
    TProgram p;
    setUp(p);
    TBoxCloser closer;
    const bool wasOn = p.main->SimulationSw->IsChecked();
    QAccessibleInterface *iface = Iface(p.main->SimulationSw);
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QVERIFY(iface->state().checkable);
    QCOMPARE(bool(iface->state().checked), wasOn);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    heard.clear();
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(p.main->SimulationSw->IsChecked(), wasOn);
    QVERIFY(closer.seen.isEmpty());
    AfterTheCall();
    QCOMPARE(Seen(closer.seen), boxesByMouse);
    QCOMPARE(Screen(p.main.get()), byMouse);
    QCOMPARE(p.main->SimulationSw->IsChecked(), !wasOn);
    QCOMPARE(p.state().Simulating, !wasOn);
    QCOMPARE(bool(iface->state().checked), !wasOn);
    const QList<THeard> toggled = HeardFrom(p.main->SimulationSw, QAccessible::StateChanged);
    QVERIFY(!toggled.isEmpty());
    QCOMPARE(toggled.last().checked, !wasOn);
}

void TestAccessibility::informationLineIsAnnounced()
{
    TProgram p;
    QLabel *line = p.main->UserInfoLb;
    QCOMPARE(Iface(line)->role(), QAccessible::StatusBar);
    QCOMPARE(Iface(line)->text(QAccessible::Name), line->text());
    QStringList shown;
    heard.clear();
    p.flipSwitch();
    shown << line->text();
    p.click(p.main->ScopeLockCB);
    p.click(p.main->TimeLockCB);
    shown << line->text();
    p.flipSwitch();
    shown << line->text();
    QStringList announced;
    for (const THeard &h : HeardFrom(line, QAccessible::NameChanged)) {
        if (announced.isEmpty() || announced.last() != h.name)
            announced << h.name;
    }
    QCOMPARE(announced, shown);
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 3);
}

void TestAccessibility::hintsStayDescriptionsAcrossModes()
{
    TProgram p;
    p.flipSwitch();
    // In simulation mode the calibrated value follows the hint (tst_marks).
    for (TTrackBar *bar : {p.main->TimeTb, p.main->ScopeTB, p.main->QualityTB, p.main->ResourcesTB}) {
        QVERIFY(Iface(bar)->text(QAccessible::Description).startsWith(bar->toolTip() + QLatin1String("; calibrated at ")));
        const QList<THeard> changes = HeardFrom(bar, QAccessible::DescriptionChanged);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().description, Iface(bar)->text(QAccessible::Description));
    }
}

void TestAccessibility::textsFollowEveryWriteBack_data()
{
    QTest::addColumn<TWriteBack>("way");

    const auto save = [](TProgram &p, const QString &file) { QVERIFY(p.main->Document().SaveTo(file)); };
    for (const bool simulation : {true, false}) {
        const auto reach = simulation ? ReachSimulation : ReachCalibration;
        const auto leave = simulation ? LeaveSimulation : LeaveCalibration;
        const char *mode = simulation ? "simulation" : "calibration";
        const auto reachAndSave = [=](TProgram &p, const QString &file) {
            reach(p);
            save(p, file);
        };
        // Opening another file asks about the changes made since: discarded.
        QTest::addRow("open a %s file", mode) << TWriteBack{reachAndSave, leave, [](TProgram &, const QString &file, TBoxCloser &boxes) {
                                                                boxes.answerText = QStringLiteral("Discard");
                                                                boxes.fileToChoose = file;
                                                                PressKey(Qt::Key_O, Qt::ControlModifier);
                                                            }};
        QTest::addRow("open a recent %s file", mode) << TWriteBack{reachAndSave, leave, [](TProgram &p, const QString &file, TBoxCloser &boxes) {
                                                                       boxes.answerText = QStringLiteral("Discard");
                                                                       Quelmar::RunUserAction([&] { p.main->Document().OpenRecent(file); });
                                                                   }};
        QTest::addRow("drop a %s file", mode) << TWriteBack{reachAndSave, leave, [](TProgram &p, const QString &file, TBoxCloser &boxes) {
                                                                boxes.answerText = QStringLiteral("Discard");
                                                                QVERIFY(Drop(p.main.get(), file));
                                                            }};
        QTest::addRow("recover a %s", mode) << TWriteBack{
            [=](TProgram &p, const QString &) {
                reach(p);
                QVERIFY(QDir().mkpath(Quelmar::RecoveryFolder()));
                Quelmar::WriteRecoveryCopy(QDir(Quelmar::RecoveryFolder()).filePath(QStringLiteral("left.quelmar")),
                                           {p.main->Capture(), {}, {}, QDateTime::currentDateTime(), {}});
            },
            leave, [](TProgram &p, const QString &, TBoxCloser &boxes) {
                boxes.answerText = QStringLiteral("Recover");
                QVERIFY(p.main->Document().OfferRecovery()); }};
        // Across the switch, a step of its own.
        QTest::addRow("undo back to %s", mode) << TWriteBack{
            [=](TProgram &p, const QString &) { reach(p); },
            [](TProgram &p) { p.flipSwitch(); },
            [](TProgram &, const QString &, TBoxCloser &) { PressKey(Qt::Key_Z, Qt::ControlModifier); }};
        QTest::addRow("redo into %s", mode) << TWriteBack{
            [=](TProgram &p, const QString &) {
                (simulation ? ReachCalibration : ReachSimulation)(p);
                p.flipSwitch();
            },
            [](TProgram &) { PressKey(Qt::Key_Z, Qt::ControlModifier); },
            [](TProgram &, const QString &, TBoxCloser &) { PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }};
    }
    // The marks stay where they are; what they stand for changes.
    QTest::newRow("open a file calibrated on another day") << TWriteBack{
        [=](TProgram &p, const QString &file) {
            p.flipSwitch();
            save(p, file);
        },
        [](TProgram &p) {
            p.flipSwitch();
            TProgram::pickDate(p.main->ProjectStartDE, DateOf(p.main->ProjectStartDE->Date()).addDays(1));
            p.flipSwitch();
        },
        [](TProgram &p, const QString &file, TBoxCloser &boxes) {
            boxes.answerText = QStringLiteral("Discard");
            QVERIFY(p.main->Document().Open(file));
        }};
    QTest::newRow("bring back a scenario") << TWriteBack{
        [](TProgram &p, const QString &) {
            ReachSimulation(p);
            p.main->KeepScenario(QStringLiteral("Plan"));
        },
        LeaveSimulation, [](TProgram &p, const QString &, TBoxCloser &) { p.main->BringBackScenario(0); }};
    QTest::newRow("reset") << TWriteBack{
        [](TProgram &p, const QString &) { p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB); },
        [](TProgram &p) {
            p.move(p.main->ScopeTB, 20.0f);
            p.move(p.main->TimeTb, 30.0f);
        },
        [](TProgram &p, const QString &, TBoxCloser &) { TProgram::click(p.main->ResetBtn); }};
}

// Whichever way an estimate is written back, what assistive technologies
// read is what they read when the program last held it, and they hear of
// each text that changed: the mode's name on the switch too, which the
// write-back sets without its event.
void TestAccessibility::textsFollowEveryWriteBack()
{
    QFETCH(TWriteBack, way);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.quelmar"));
    TProgram p;
    way.reach(p, file);
    const Quelmar::TEstimate reached = p.main->Capture();
    const auto expected = FollowingTheEstimate(*p.main);
    way.leave(p);
    const auto left = FollowingTheEstimate(*p.main);
    QVERIFY(left != expected);

    heard.clear();
    TBoxCloser boxes;
    way.back(p, file, boxes);
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), reached));
    const auto now = FollowingTheEstimate(*p.main);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString object = it.key()->objectName();
        QVERIFY2(now.value(it.key()) == it.value(), qPrintable(QStringLiteral("%1: %2 instead of %3").arg(object, now.value(it.key()).join(u'|'), it.value().join(u'|'))));
        if (left.value(it.key()).first() != it.value().first() && !qobject_cast<TTrackBar *>(it.key())) {
            const QList<THeard> told = HeardFrom(it.key(), QAccessible::NameChanged);
            QVERIFY2(!told.isEmpty() && told.last().name == it.value().first(), qPrintable(object));
        }
        if (auto *bar = qobject_cast<TTrackBar *>(it.key()); bar && left.value(bar).last() != it.value().last()) {
            const QList<THeard> told = HeardFrom(bar, QAccessible::DescriptionChanged);
            QVERIFY2(!told.isEmpty() && told.last().description == it.value().last(), qPrintable(object));
        }
    }
}

void TestAccessibility::picturesAreSharpAndFollowThePalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("logo");

    QTest::newRow("light") << false << ":/logo@2x.png";
    QTest::newRow("dark") << true << ":/logo-light@2x.png";
}

// The whole test runs at twice the scale: each picture is the 2x render, shown
// pixel for pixel.
void TestAccessibility::picturesAreSharpAndFollowThePalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, logo);

    TProgram p;
    QPalette palette = QApplication::palette();
    if (dark) {
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    const auto same = [](const QPixmap &shown, const QString &file) {
        return shown.devicePixelRatio() == 2.0
            && (shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                == QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    };
    for (QWidget *window : {static_cast<QWidget *>(p.main.get()), static_cast<QWidget *>(p.help.get())}) {
        window->setPalette(palette);
        QVERIFY(same(window->findChild<QLabel *>(QStringLiteral("ImageViewer1"))->pixmap(), logo));
        QVERIFY(same(window->findChild<QLabel *>(QStringLiteral("ImageViewer2"))->pixmap(), QStringLiteral(":/icon@2x.png")));
    }
}

int main(int argc, char *argv[])
{
    // Set before the application reads it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
