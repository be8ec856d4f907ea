// What an assistive technology finds and does through Qt's accessibility
// interfaces: names and descriptions, the track bars as sliders and the switch
// as a check box, values and toggles taken exactly as the user's own moves,
// the information line announced. And the pictures, sharp at twice the scale
// and readable in a dark palette.
#include "QuelmarTestSupport.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include <functional>

using namespace QuelmarTest;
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

} // namespace

Q_DECLARE_METATYPE(TSetUp)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { heard.clear(); }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void everyControlIsNamedAndDescribed();
    void trackBarsAreSliders();
    void sliderValueSetByAssistiveTechnologyIsAUsersMove_data();
    void sliderValueSetByAssistiveTechnologyIsAUsersMove();
    void disabledSliderTakesNoAssistiveValue();
    void switchIsACheckBoxToggledLikeAClick_data();
    void switchIsACheckBoxToggledLikeAClick();
    void informationLineIsAnnounced();
    void hintsStayDescriptionsAcrossModes();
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

void TestAccessibility::everyControlIsNamedAndDescribed()
{
    TProgram p;
    for (QWidget *window : {static_cast<QWidget *>(p.main.get()), static_cast<QWidget *>(p.help.get())}) {
        QHash<QPair<int, QString>, QString> names;
        QList<QWidget *> controls = Controls(window);
        for (QLabel *picture : window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^ImageViewer"))))
            controls.append(picture);
        QVERIFY(controls.size() > 2);
        for (QWidget *control : controls) {
            QAccessibleInterface *iface = Iface(control);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            // Two controls of one kind never share a name.
            const QPair<int, QString> key(iface->role(), name);
            QVERIFY2(!names.contains(key), qPrintable(control->objectName() + QLatin1String(" and ") + names.value(key)));
            names.insert(key, control->objectName());
            if (!control->toolTip().isEmpty())
                QCOMPARE(iface->text(QAccessible::Description), control->toolTip());
        }
    }
    // A control without a label of its own is named after its parameter.
    QVERIFY(Iface(p.main->ResourcesLowEd)->text(QAccessible::Name).startsWith(p.main->ResourcesLb->text()));
    QVERIFY(!Iface(p.main->ResourcesLowEd)->text(QAccessible::Description).isEmpty());
}

void TestAccessibility::trackBarsAreSliders()
{
    TProgram p;
    const QList<TTrackBar *> bars = p.main->findChildren<TTrackBar *>();
    QCOMPARE(bars.size(), 5);
    for (TTrackBar *bar : bars) {
        QAccessibleInterface *iface = Iface(bar);
        QCOMPARE(iface->role(), QAccessible::Slider);
        QAccessibleValueInterface *value = iface->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), double(bar->Value()));
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 100.0);
        // A track bar never takes the focus, not even for an assistive technology.
        QVERIFY(!iface->state().focusable);
        QVERIFY(!iface->actionInterface() || !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
        QCOMPARE(iface->state().disabled, !bar->isEnabled());
    }
    QCOMPARE(Iface(p.main->QualityTB)->valueInterface()->currentValue().toDouble(), 60.0);

    // A value set by the program is heard, with the value.
    heard.clear();
    p.main->ScopeTB->SetValue(12.5f);
    const QList<THeard> changes = HeardFrom(p.main->ScopeTB, QAccessible::ValueChanged);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().value.toDouble(), 12.5);
}

void TestAccessibility::sliderValueSetByAssistiveTechnologyIsAUsersMove_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<TSetUp>("setUp");
    QTest::addColumn<int>("dialogs");

    const TSetUp calibration = [](TProgram &) {};
    QTest::newRow("time, calibration") << "TimeTb" << calibration << 0;
    QTest::newRow("scope, calibration") << "ScopeTB" << calibration << 0;
    QTest::newRow("quality, calibration") << "QualityTB" << calibration << 0;
    QTest::newRow("resources, calibration") << "ResourcesTB" << calibration << 0;
    QTest::newRow("scope moves time in simulation") << "ScopeTB" << TSetUp([](TProgram &p) {
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    }) << 0;
    QTest::newRow("resources move scope in simulation") << "ResourcesTB" << TSetUp([](TProgram &p) {
        p.simulate(p.main->ResourcesLockCB, p.main->ScopeLockCB);
    }) << 0;
    // The low end is read with the move: the error dialog, and the edit keeps
    // the focus, so its exit check does not run.
    QTest::newRow("resources with a low end that is no number") << "ResourcesTB" << TSetUp([](TProgram &p) {
        TypeWithoutLeaving(p.main->ResourcesLowEd, QStringLiteral("abc"));
    }) << 1;
}

// The same move once by dragging the thumb and once through the value
// interface, in two fresh programs: the screens and the boxes shown match.
void TestAccessibility::sliderValueSetByAssistiveTechnologyIsAUsersMove()
{
    QFETCH(QString, slider);
    QFETCH(TSetUp, setUp);
    QFETCH(int, dialogs);

    float dragged = 0;
    QStringList byMouse;
    QStringList boxesByMouse;
    {
        TProgram p;
        setUp(p);
        TBoxCloser closer;
        auto *bar = p.find<TTrackBar>(slider);
        const QPoint thumb(bar->width() / 2, int(bar->PositionOfValue(bar->Value())));
        const QPoint target(thumb.x(), thumb.y() > bar->height() / 2 ? thumb.y() - 77 : thumb.y() + 77);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(bar, target);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, target);
        dragged = bar->Value();
        byMouse = Screen(p.main.get());
        boxesByMouse = Seen(closer.seen);
    }
    TProgram p;
    setUp(p);
    TBoxCloser closer;
    const QStringList before = Screen(p.main.get());
    Iface(p.find<TTrackBar>(slider))->valueInterface()->setCurrentValue(double(dragged));
    QCOMPARE(Seen(closer.seen), boxesByMouse);
    QCOMPARE(closer.seen.size(), dialogs);
    QCOMPARE(Screen(p.main.get()), byMouse);
    QVERIFY(byMouse != before);
    if (dialogs) {
        QCOMPARE(closer.seen.first().title, QStringLiteral("Error"));
        QCOMPARE(closer.seen.first().icon, QMessageBox::Critical);
        QCOMPARE(closer.seen.first().text, QStringLiteral("'abc' is not a valid floating point value."));
        QCOMPARE(p.main->focusWidget(), p.main->ResourcesLowEd);
    }
}

void TestAccessibility::disabledSliderTakesNoAssistiveValue()
{
    TProgram p;
    // The workdays bar is display-only; in simulation every slider starts locked.
    p.flipSwitch();
    for (TTrackBar *bar : p.main->findChildren<TTrackBar *>()) {
        QVERIFY(!bar->isEnabled());
        const float before = bar->Value();
        Iface(bar)->valueInterface()->setCurrentValue(before + 10.0);
        QCOMPARE(bar->Value(), before);
    }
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
    for (TTrackBar *bar : {p.main->TimeTb, p.main->ScopeTB, p.main->QualityTB, p.main->ResourcesTB}) {
        QCOMPARE(Iface(bar)->text(QAccessible::Description), bar->toolTip());
        const QList<THeard> changes = HeardFrom(bar, QAccessible::DescriptionChanged);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().description, bar->toolTip());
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
