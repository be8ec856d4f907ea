// Scenarios through the real windows: kept from the File menu with the name
// asked for, compared in the Scenarios window, brought back, renamed, deleted
// and reordered with clicks and keys; each an undoable step; kept in the file
// and the recovery copy; the table exported as CSV and read back; the table
// as a screen reader finds it; nothing made while unused.
#include "QuelmarComparison.h"
#include "QuelmarDocument.h"
#include "QuelmarRecovery.h"
#include "QuelmarScenarioName.h"
#include "QuelmarScenariosUn.h"
#include "QuelmarTestSupport.h"
#include "QuelmarUndo.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TEstimate;
using Quelmar::TScenarioList;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

QString Plain(QString text)
{
    return text.remove(u'&');
}

QString UndoName(const TProgram &p)
{
    return Plain(p.main->History().UndoAction()->text());
}

// Simulation with Time and Scope unlocked, the scope moved to a value.
void Simulate(TProgram &p, float scope = 20)
{
    p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
    p.move(p.main->ScopeTB, scope);
}

// Clicks the File button and, in the menu it drops down, the item; a disabled
// item is left alone and the menu closed with Escape. Whether it was clicked.
bool ChooseFromMenu(TProgram &p, QAction *item)
{
    bool clicked = false;
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!item->isEnabled()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        clicked = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    TProgram::click(p.main->Document().MenuButton());
    QCoreApplication::processEvents();
    return clicked;
}

// Answers every name dialog that comes up: what it offered, the name typed
// over it, what the dialog then said and whether OK was on; then Return,
// which takes the name where OK is on, and Escape where it is not (or where
// the test cancels).
class TNameAnswer : public QObject {
public:
    explicit TNameAnswer(QStringList names) : m_names(std::move(names))
    {
        connect(&m_timer, &QTimer::timeout, this, &TNameAnswer::poll);
        m_timer.start(5);
    }
    QStringList offered;
    QStringList problems;
    QList<bool> okOn;
    bool cancel = false;
    bool returnRefused = true; // Return left a refused name's dialog up

private:
    void poll()
    {
        auto *dialog = qobject_cast<TQuelmarScenarioNameDlg *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_names.isEmpty())
            return;
        offered << dialog->NameEd->text();
        dialog->NameEd->selectAll();
        QTest::keyClick(dialog->NameEd, Qt::Key_Delete);
        // Typed; what no key gives (an emoji, an invisible character) comes
        // as from an input method or a paste.
        const QString name = m_names.takeFirst();
        if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            QTest::keyClicks(dialog->NameEd, name);
        } else {
            QInputMethodEvent entered;
            entered.setCommitString(name);
            QCoreApplication::sendEvent(dialog->NameEd, &entered);
        }
        const bool on = dialog->ButtonBox->button(QDialogButtonBox::Ok)->isEnabled();
        okOn << on;
        problems << dialog->ProblemLb->text();
        if (on && !cancel) {
            QTest::keyClick(dialog->NameEd, Qt::Key_Return);
            return;
        }
        QTest::keyClick(dialog->NameEd, Qt::Key_Return);
        returnRefused = returnRefused && dialog->isVisible();
        QTest::keyClick(dialog->NameEd, Qt::Key_Escape);
    }
    QStringList m_names;
    QTimer m_timer;
};

// Keeps the estimate from the menu under the name.
void KeepByMenu(TProgram &p, const QString &name)
{
    TNameAnswer answer({name});
    QVERIFY(ChooseFromMenu(p, p.main->KeepScenarioAction()));
    QCOMPARE(answer.okOn, QList<bool>{true});
}

// The Scenarios window, opened from the menu.
TQuelmarScenariosFm &OpenWindow(TProgram &p)
{
    if (!p.main->ScenariosWindow() || !p.main->ScenariosWindow()->isVisible())
        ChooseFromMenu(p, p.main->ScenariosAction());
    TQuelmarScenariosFm *window = p.main->ScenariosWindow();
    if (window && !QTest::qWaitForWindowActive(window))
        qWarning("the Scenarios window did not become active");
    return *window;
}

// Clicks the scenario's column in the table, as a user picks it.
void ClickColumn(TQuelmarScenariosFm &w, int column)
{
    QTableWidget *table = w.ComparisonTw;
    table->scrollToItem(table->item(0, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, column)).center());
}

QStringList Names(const TScenarioList &list)
{
    QStringList names;
    for (const Quelmar::TScenario &s : list.Items())
        names << s.name;
    return names;
}

QStringList Columns(const TQuelmarScenariosFm &w)
{
    QStringList columns;
    for (int c = 0; c < w.ComparisonTw->columnCount(); ++c)
        columns << w.ComparisonTw->horizontalHeaderItem(c)->text();
    return columns;
}

// n scenarios, each the scope at another value, kept by the window's command.
void KeepScenarios(TProgram &p, int n)
{
    for (int i = 0; i < n; ++i) {
        p.move(p.main->ScopeTB, float(10 + i * 3));
        p.main->KeepScenario(QStringLiteral("Plan %1").arg(i + 1));
    }
}

// The main window's picture without the Scenarios window, which is a window
// of its own among the main window's children.
QStringList MainPicture(const TProgram &p)
{
    QStringList own;
    if (const TQuelmarScenariosFm *w = p.main->ScenariosWindow()) {
        own << w->objectName();
        for (const QWidget *c : w->findChildren<QWidget *>())
            own << c->objectName();
    }
    QStringList lines;
    for (const QString &line : Picture(*p.main)) {
        if (!own.contains(line.section(u':', 0, 0)))
            lines << line;
    }
    return lines;
}

// RFC 4180: fields split at commas, quoted fields with doubled quotes, records
// ended by CRLF.
QList<QStringList> ParseCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const auto at = [&](qsizetype i) { return i < text.size() ? text[i] : QChar(); };
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << std::exchange(field, QString());
        } else if (c == u'\r' && at(i + 1) == u'\n') {
            record << std::exchange(field, QString());
            records << std::exchange(record, QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        records << (record << field);
    return records;
}

// Whether a figure of the window, in the user's locale with its unit, is the
// CSV's field: a date as ISO 8601, a number with a point and no grouping,
// other text as it is.
bool SameFigure(const QString &shown, const QString &field)
{
    if (const QDate date = QDate::fromString(field, Qt::ISODate); date.isValid())
        return Quelmar::DateToStr(Quelmar::FromQDate(date)) == shown;
    bool number = false;
    const double value = QLocale::c().toDouble(field, &number);
    if (!number)
        return shown == field;
    QString figure = shown.section(u' ', 0, 0);
    figure.remove(u'%').remove(u'+').replace(Quelmar::FormatSettings().decimalSeparator, QStringLiteral("."));
    bool read = false;
    const double shownValue = QLocale::c().toDouble(figure, &read);
    return read && shownValue == value && !field.contains(u',');
}

// Answers the next file dialog with the file, as typing its name and Save do.
void AnswerFileDialog(const QString &path)
{
    QTimer::singleShot(0, [path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Export Table"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("CSV files (*.csv)")});
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

class TestScenarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }
    void init() { QVERIFY(m_files.isValid()); }

    void nothingMadeWhileUnused();
    void keepAsksForAName();
    void refusedNames_data();
    void refusedNames();
    void windowComparesWithTheCalibration_data();
    void windowComparesWithTheCalibration();
    void bringBackIsTheEstimateAsKept();
    void renameDeleteAndReorderByClicks();
    void keyboardAlone();
    void closingReturnsTheFocus_data();
    void closingReturnsTheFocus();
    void eachStepUndoneAndRedone_data();
    void eachStepUndoneAndRedone();
    void saveAndOpen_data();
    void saveAndOpen();
    void unsavedMarkCountsTheScenarios();
    void recoveryCopyCarriesThem();
    void exportedTableReadsBack_data();
    void exportedTableReadsBack();
    void exportRefusedChangesNothing();
    void tableIsATableToAScreenReader();

private:
    QString path(const QString &name) const { return m_files.filePath(name); }
    QTemporaryDir m_files;
};

// Start-up keeps no scenario and makes no Scenarios window; the items are in
// the File menu, keeping only in simulation mode.
void TestScenarios::nothingMadeWhileUnused()
{
    TProgram p;
    QVERIFY(p.main->Scenarios().IsEmpty());
    QVERIFY(!p.main->ScenariosWindow());
    for (QWidget *w : QApplication::allWidgets())
        QVERIFY(!qobject_cast<TQuelmarScenariosFm *>(w));
    QVERIFY(p.main->Document().Menu()->actions().contains(p.main->KeepScenarioAction()));
    QVERIFY(p.main->Document().Menu()->actions().contains(p.main->ScenariosAction()));
    QVERIFY(!p.main->KeepScenarioAction()->isEnabled());
    QVERIFY(!ChooseFromMenu(p, p.main->KeepScenarioAction()));
    QVERIFY(p.main->Scenarios().IsEmpty());
    p.flipSwitch();
    QVERIFY(p.main->KeepScenarioAction()->isEnabled());
    // Undone back to calibration, the item follows the mode.
    QVERIFY(p.main->History().Undo());
    QVERIFY(!p.main->KeepScenarioAction()->isEnabled());
    QCOMPARE(p.main->History().Count(), 1);
    QVERIFY(!p.main->ScenariosWindow());
}

// The dialog offers "Scenario 1", then the next free name; the estimate is
// kept as it stands, a step named after it.
void TestScenarios::keepAsksForAName()
{
    TProgram p;
    Simulate(p);
    const TEstimate first = p.main->Capture();
    {
        TNameAnswer answer({QStringLiteral("Scenario 1")});
        QVERIFY(ChooseFromMenu(p, p.main->KeepScenarioAction()));
        QCOMPARE(answer.offered, QStringList{QStringLiteral("Scenario 1")});
    }
    QCOMPARE(Names(p.main->Scenarios()), QStringList{QStringLiteral("Scenario 1")});
    QVERIFY(Quelmar::SameEstimate(p.main->Scenarios().At(0).estimate, first));
    QCOMPARE(UndoName(p), QStringLiteral("Undo Keep Scenario \u201cScenario 1\u201d"));

    p.move(p.main->ScopeTB, 40);
    const TEstimate second = p.main->Capture();
    {
        TNameAnswer answer({QStringLiteral("  Plan B ")});
        QVERIFY(ChooseFromMenu(p, p.main->KeepScenarioAction()));
        QCOMPARE(answer.offered, QStringList{QStringLiteral("Scenario 2")});
    }
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{QStringLiteral("Scenario 1"), QStringLiteral("Plan B")}));
    QVERIFY(Quelmar::SameEstimate(p.main->Scenarios().At(1).estimate, second));
    QCOMPARE(UndoName(p), QStringLiteral("Undo Keep Scenario \u201cPlan B\u201d"));

    // 51 emoji are 51 characters, as the user counts them.
    const QString rockets = QStringLiteral("\U0001F680").repeated(51);
    KeepByMenu(p, rockets);
    QCOMPARE(Names(p.main->Scenarios()).value(2), rockets);

    // Cancelled, nothing is kept.
    const int steps = p.main->History().Count();
    TNameAnswer answer({QStringLiteral("Plan C")});
    answer.cancel = true;
    QVERIFY(ChooseFromMenu(p, p.main->KeepScenarioAction()));
    QCOMPARE(p.main->Scenarios().Count(), 3);
    QCOMPARE(p.main->History().Count(), steps);
}

void TestScenarios::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("taken") << QStringLiteral("Plan B");
    QTest::newRow("taken, other case") << QStringLiteral("plan b");
    QTest::newRow("taken, with blanks") << QStringLiteral(" Plan B  ");
    QTest::newRow("too long") << QString(Quelmar::kScenarioNameLimit + 1, u'x');
    QTest::newRow("101 emoji") << QStringLiteral("\U0001F680").repeated(101);
    QTest::newRow("a line separator") << QStringLiteral("Plan\u2028B");
    QTest::newRow("a right-to-left override") << QStringLiteral("Plan \u202EB");
    QTest::newRow("a zero-width space") << QStringLiteral("Plan\u200BB");
}

// OK is off with the problem said in the dialog, and Return does not take
// the name either, for keeping and for renaming another scenario alike.
void TestScenarios::refusedNames()
{
    QFETCH(QString, name);
    TProgram p;
    Simulate(p);
    p.main->KeepScenario(QStringLiteral("Plan B"));
    p.main->KeepScenario(QStringLiteral("Plan C"));
    const TScenarioList before = p.main->Scenarios();
    const int steps = p.main->History().Count();
    const QString problem = before.NameProblem(name, 1);
    QVERIFY(!problem.isEmpty());
    TBoxCloser boxes;
    {
        TNameAnswer answer({name});
        QVERIFY(ChooseFromMenu(p, p.main->KeepScenarioAction()));
        QCOMPARE(answer.okOn, QList<bool>{false});
        QCOMPARE(answer.problems, QStringList{before.NameProblem(name)});
        QVERIFY(answer.returnRefused);
    }
    TQuelmarScenariosFm &w = OpenWindow(p);
    ClickColumn(w, 2);
    TNameAnswer answer({name});
    TProgram::click(w.RenameBtn);
    QCOMPARE(answer.offered, QStringList{QStringLiteral("Plan C")});
    QCOMPARE(answer.okOn, QList<bool>{false});
    QCOMPARE(answer.problems, QStringList{problem});
    QVERIFY(answer.returnRefused);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(p.main->Scenarios() == before);
    QCOMPARE(p.main->History().Count(), steps);
}

void TestScenarios::windowComparesWithTheCalibration_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("total");
    QTest::newRow("en_US") << kEnglish << "155 days (+62 days)"
                           << "18.0 FTE (-12.0 FTE)";
    QTest::newRow("de_DE") << kGerman << "155 days (+62 days)"
                           << "18,0 FTE (-12,0 FTE)";
}

// A column for the calibration and each scenario, a row for each parameter;
// each scenario's value with its difference beside it, in the user's locale;
// the table follows the estimate and the list.
void TestScenarios::windowComparesWithTheCalibration()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, duration);
    QFETCH(QString, total);
    TProgram p(Day(2024, 3, 1), locale);
    p.simulate(p.main->TimeLockCB, p.main->ResourcesLockCB);
    p.move(p.main->ResourcesTB, 40);
    p.main->KeepScenario(QStringLiteral("Fewer people"));
    TQuelmarScenariosFm &w = OpenWindow(p);
    QTableWidget *table = w.ComparisonTw;
    QCOMPARE(Columns(w), (QStringList{QStringLiteral("Calibration"), QStringLiteral("Fewer people")}));
    const Quelmar::TComparisonTable expected = Quelmar::ComparisonTable(p.main->Capture(), p.main->Scenarios().Items());
    QCOMPARE(table->rowCount(), expected.rows.size());
    for (int r = 0; r < table->rowCount(); ++r)
        QCOMPARE(table->verticalHeaderItem(r)->text(), expected.rows[r]);
    const int durationRow = int(expected.rows.indexOf(QStringLiteral("Duration")));
    const int totalRow = int(expected.rows.indexOf(QStringLiteral("Resources total")));
    QVERIFY(durationRow >= 0 && totalRow >= 0);
    QCOMPARE(table->item(durationRow, 1)->text(), duration);
    QCOMPARE(table->item(totalRow, 1)->text(), total);
    QCOMPARE(table->item(totalRow, 0)->text(), Quelmar::FormatFTE(30) + QStringLiteral(" FTE"));
    QCOMPARE(table->item(0, 0)->text(), Quelmar::DateToStr(Day(2024, 3, 1)));

    // The estimate moves on in the main window: the calibration column stays,
    // the kept scenario too; a second one comes in as a column.
    p.move(p.main->ResourcesTB, 60);
    p.main->KeepScenario(QStringLiteral("Even fewer"));
    QCoreApplication::processEvents();
    QCOMPARE(Columns(w), (QStringList{QStringLiteral("Calibration"), QStringLiteral("Fewer people"), QStringLiteral("Even fewer")}));
    QCOMPARE(table->item(durationRow, 1)->text(), duration);
    // Back to calibration mode the calibration column shows the values set.
    p.flipSwitch();
    QCoreApplication::processEvents();
    QCOMPARE(table->item(totalRow, 0)->text(), Quelmar::FormatFTE(30) + QStringLiteral(" FTE"));
    p.move(p.main->ResourcesTB, 40);
    QCoreApplication::processEvents();
    QCOMPARE(table->item(totalRow, 0)->text(), Quelmar::FormatFTE(18) + QStringLiteral(" FTE"));
    QVERIFY(table->item(totalRow, 1)->text().startsWith(Quelmar::FormatFTE(18) + QStringLiteral(" FTE (")));
}

// Bring Back makes the scenario the estimate exactly as kept, the marks and
// every control with it, as one step; nothing is asked.
void TestScenarios::bringBackIsTheEstimateAsKept()
{
    TProgram p;
    Simulate(p, 30);
    p.main->KeepScenario(QStringLiteral("Plan A"));
    QCoreApplication::processEvents();
    const QStringList kept = MainPicture(p);
    p.move(p.main->ScopeTB, 60);
    TQuelmarScenariosFm &w = OpenWindow(p);
    QVERIFY(!w.BringBackBtn->isEnabled());
    ClickColumn(w, 1);
    QCOMPARE(w.SelectedScenario(), 0);
    TBoxCloser boxes;
    TProgram::click(w.BringBackBtn);
    QCoreApplication::processEvents();
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), p.main->Scenarios().At(0).estimate));
    const QString difference = FirstDifference(kept, MainPicture(p));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(UndoName(p), QStringLiteral("Undo Bring Back \u201cPlan A\u201d"));
    // The calibration's column brings nothing back.
    ClickColumn(w, 0);
    QVERIFY(!w.BringBackBtn->isEnabled());
}

// Rename, Delete, Move Left and Move Right on the column clicked, each off
// where it cannot act; the selection follows the scenario moved.
void TestScenarios::renameDeleteAndReorderByClicks()
{
    TProgram p;
    Simulate(p);
    KeepScenarios(p, 3);
    TQuelmarScenariosFm &w = OpenWindow(p);
    const auto buttonsOn = [&] {
        QString on;
        for (QPushButton *b : {w.BringBackBtn, w.RenameBtn, w.DeleteBtn, w.MoveLeftBtn, w.MoveRightBtn, w.ExportBtn})
            on += b->isEnabled() ? u'1' : u'0';
        return on;
    };
    QCOMPARE(buttonsOn(), QStringLiteral("000001"));
    ClickColumn(w, 1);
    QCOMPARE(buttonsOn(), QStringLiteral("111011"));
    ClickColumn(w, 3);
    QCOMPARE(buttonsOn(), QStringLiteral("111101"));

    TProgram::click(w.MoveLeftBtn);
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 1", "Plan 3", "Plan 2"}));
    QCOMPARE(Columns(w), (QStringList{"Calibration", "Plan 1", "Plan 3", "Plan 2"}));
    QCOMPARE(w.SelectedScenario(), 1);
    QCOMPARE(UndoName(p), QStringLiteral("Undo Move Scenario \u201cPlan 3\u201d"));
    TProgram::click(w.MoveLeftBtn);
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 3", "Plan 1", "Plan 2"}));
    QVERIFY(!w.MoveLeftBtn->isEnabled());
    TProgram::click(w.MoveRightBtn);
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 1", "Plan 3", "Plan 2"}));

    {
        TNameAnswer answer({QStringLiteral("Less scope")});
        TProgram::click(w.RenameBtn);
        QCOMPARE(answer.offered, QStringList{QStringLiteral("Plan 3")});
    }
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 1", "Less scope", "Plan 2"}));
    QCOMPARE(Columns(w), (QStringList{"Calibration", "Plan 1", "Less scope", "Plan 2"}));
    QCOMPARE(UndoName(p), QStringLiteral("Undo Rename Scenario \u201cPlan 3\u201d \u2192 \u201cLess scope\u201d"));

    TProgram::click(w.DeleteBtn);
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 1", "Plan 2"}));
    QCOMPARE(Columns(w), (QStringList{"Calibration", "Plan 1", "Plan 2"}));
    QCOMPARE(UndoName(p), QStringLiteral("Undo Delete Scenario \u201cLess scope\u201d"));
    // The one beside it is selected now; deleting the last leaves none.
    QCOMPARE(w.SelectedScenario(), 1);
    TProgram::click(w.DeleteBtn);
    TProgram::click(w.DeleteBtn);
    QVERIFY(p.main->Scenarios().IsEmpty());
    QCOMPARE(Columns(w), QStringList{"Calibration"});
    QCOMPARE(buttonsOn(), QStringLiteral("000001"));
}

// The table takes the focus, the arrows pick a column, the buttons' keys act
// on it, Ctrl+Z undoes there too, and Escape closes the window.
void TestScenarios::keyboardAlone()
{
    TProgram p;
    Simulate(p);
    KeepScenarios(p, 2);
    TQuelmarScenariosFm &w = OpenWindow(p);
    QTableWidget *table = w.ComparisonTw;
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(w.SelectedScenario(), 1);
    QTest::keyClick(table, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 2", "Plan 1"}));
    QCOMPARE(w.SelectedScenario(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Names(p.main->Scenarios()), (QStringList{"Plan 1", "Plan 2"}));
    QCoreApplication::processEvents();
    QCOMPARE(Columns(w), (QStringList{"Calibration", "Plan 1", "Plan 2"}));
    // Tab reaches every button that can act.
    QStringList reached;
    table->setFocus(Qt::TabFocusReason);
    ClickColumn(w, 1);
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char *button : {"BringBackBtn", "RenameBtn", "DeleteBtn", "MoveRightBtn", "ExportBtn"})
        QVERIFY2(reached.contains(QLatin1String(button)), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(p.main->Scenarios().Count(), 2);
}

using TDo = std::function<void(TProgram &)>;

void TestScenarios::closingReturnsTheFocus_data()
{
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed"); // into the control, not left
    QTest::addColumn<bool>("escape");   // else the close box

    QTest::newRow("the scope slider, Escape") << false << "ScopeTB"
                                              << "" << true;
    QTest::newRow("the scope slider, the close box") << false << "ScopeTB"
                                                     << "" << false;
    QTest::newRow("a high end typed, Escape") << false << "ResourcesHighEd"
                                              << "20" << true;
    QTest::newRow("simulation, a lock box") << true << "TimeLockCB"
                                            << "" << true;
}

// The Scenarios window is the user's own tool window: closed, it hands the
// focus back to the control that had it, not to the start date as a return
// from elsewhere does; a range typed there is still to be checked.
void TestScenarios::closingReturnsTheFocus()
{
    QFETCH(bool, simulation);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    TProgram p;
    if (simulation)
        Simulate(p);
    auto *had = p.main->findChild<QWidget *>(control);
    had->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(had)) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    QCoreApplication::processEvents();
    const QStringList before = MainPicture(p);
    for (int round = 0; round < 2; ++round) {
        // As the menu's item chosen by keys: the focus stays in the control.
        p.main->ScenariosAction()->trigger();
        TQuelmarScenariosFm *w = p.main->ScenariosWindow();
        // A transient window counts as active with its parent: the one the
        // application calls active.
        QTRY_COMPARE(QApplication::activeWindow(), w);
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            w->close();
        QVERIFY(!w->isVisible());
        // As a window manager gives the activation to the window below.
        QCoreApplication::processEvents();
        if (!p.main->isActiveWindow())
            p.main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), p.main.get());
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), had);
        QCOMPARE(MainPicture(p), before);
    }
    if (auto *edit = qobject_cast<Quelmar::TEdit *>(had))
        QVERIFY(edit->HasPendingExit());
    // The user's return from elsewhere goes on to the start date, as ever.
    if (!simulation) {
        p.help->ShowAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(p.help.get()));
        p.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
        QCOMPARE(QApplication::focusWidget(), p.main->ProjectStartDE);
    }
}

void TestScenarios::eachStepUndoneAndRedone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TDo>("step");
    QTest::addColumn<QString>("name");
    const auto inWindow = [](int column, Quelmar::TButton *Ui::TQuelmarScenariosFm::*button) {
        return TDo([=](TProgram &p) {
            TQuelmarScenariosFm &w = OpenWindow(p);
            ClickColumn(w, column);
            TProgram::click(w.*button);
        });
    };
    // clang-format off
    for (const QLocale &locale : {kEnglish, kGerman}) {
        const QByteArray in = locale.name().toLatin1();
        QTest::addRow("keep, %s", in.constData()) << locale << TDo([](TProgram &p) {
            p.move(p.main->ScopeTB, 70);
            KeepByMenu(p, QStringLiteral("Plan B"));
        }) << "Keep Scenario \u201cPlan B\u201d";
        QTest::addRow("bring back, %s", in.constData()) << locale
            << TDo([](TProgram &p) {
                   p.move(p.main->ScopeTB, 70);
                   TQuelmarScenariosFm &w = OpenWindow(p);
                   ClickColumn(w, 1);
                   TProgram::click(w.BringBackBtn);
               }) << "Bring Back \u201cPlan 1\u201d";
        QTest::addRow("rename, %s", in.constData()) << locale << TDo([](TProgram &p) {
            TQuelmarScenariosFm &w = OpenWindow(p);
            ClickColumn(w, 1);
            TNameAnswer answer({QStringLiteral("B")});
            TProgram::click(w.RenameBtn);
        }) << "Rename Scenario \u201cPlan 1\u201d \u2192 \u201cB\u201d";
        QTest::addRow("delete, %s", in.constData()) << locale << inWindow(1, &TQuelmarScenariosFm::DeleteBtn)
            << "Delete Scenario \u201cPlan 1\u201d";
        QTest::addRow("move, %s", in.constData()) << locale << inWindow(1, &TQuelmarScenariosFm::MoveRightBtn)
            << "Move Scenario \u201cPlan 1\u201d";
    }
    // clang-format on
}

// Each kind of step is one entry named after it; undone, the estimate and the
// scenarios are as before it, redone as after it.
void TestScenarios::eachStepUndoneAndRedone()
{
    QFETCH(QLocale, locale);
    QFETCH(TDo, step);
    QFETCH(QString, name);
    TProgram p(Day(2024, 3, 1), locale);
    Simulate(p);
    KeepScenarios(p, 2);
    Quelmar::TStepHistory &history = p.main->History();
    const int steps = history.Count();
    const TEstimate estimateBefore = p.main->Capture();
    const TScenarioList before = p.main->Scenarios();
    step(p);
    QCoreApplication::processEvents();
    const int moved = name.startsWith(QLatin1String("Keep")) || name.startsWith(QLatin1String("Bring")) ? 1 : 0;
    QCOMPARE(history.Count(), steps + 1 + moved); // the slider's move before it is a step too
    QCOMPARE(UndoName(p), QStringLiteral("Undo ") + name);
    const TEstimate estimateAfter = p.main->Capture();
    const TScenarioList after = p.main->Scenarios();
    QVERIFY(!(after == before) || !Quelmar::SameEstimate(estimateAfter, estimateBefore));

    QVERIFY(history.Undo());
    QCOMPARE(Plain(history.RedoAction()->text()), QStringLiteral("Redo ") + name);
    if (!moved) {
        QVERIFY(Quelmar::SameEstimate(p.main->Capture(), estimateBefore));
        QVERIFY(p.main->Scenarios() == before);
    }
    QVERIFY(history.Redo());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), estimateAfter));
    QVERIFY(p.main->Scenarios() == after);
    QVERIFY(history.Undo());
    for (int i = 0; i < moved; ++i)
        QVERIFY(history.Undo());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), estimateBefore));
    QVERIFY(p.main->Scenarios() == before);
    // The window shows the list as it is again.
    if (TQuelmarScenariosFm *w = p.main->ScenariosWindow()) {
        QCoreApplication::processEvents();
        QCOMPARE(Columns(*w).mid(1), Names(before));
    }
}

void TestScenarios::saveAndOpen_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("none") << 0 << kEnglish;
    QTest::newRow("one") << 1 << kEnglish;
    QTest::newRow("twenty") << 20 << kEnglish;
    QTest::newRow("twenty, de_DE") << 20 << kGerman;
}

// Save writes the scenarios, Open reads them back bit for bit in another
// window, in place of the ones it held and with a history of its own; a file
// without scenarios leaves none.
void TestScenarios::saveAndOpen()
{
    QFETCH(int, count);
    QFETCH(QLocale, locale);
    const QString file = path(QStringLiteral("plan-%1.quelmar").arg(count));
    const QString plain = path(QStringLiteral("plain.quelmar"));
    TScenarioList saved;
    {
        TProgram p(Day(2024, 3, 1), locale);
        QVERIFY(p.main->Document().SaveTo(plain));
        Simulate(p);
        KeepScenarios(p, count);
        QVERIFY(p.main->Document().SaveTo(file));
        saved = p.main->Scenarios();
    }
    TProgram q(Day(2024, 3, 1), locale);
    Simulate(q, 50);
    q.main->KeepScenario(QStringLiteral("Held before"));
    TQuelmarScenariosFm &w = OpenWindow(q);
    TBoxCloser boxes;
    boxes.answer = QMessageBox::Discard;
    boxes.fileToChoose = file;
    QVERIFY(ChooseFromMenu(q, q.main->Document().Menu()->actions().constFirst()));
    QCOMPARE(boxes.seen.size(), 1); // the unsaved scenario
    QCOMPARE(q.main->Document().FilePath(), file);
    QCOMPARE(q.main->Scenarios().Count(), count);
    QVERIFY(q.main->Scenarios() == saved);
    QCOMPARE(q.main->History().Count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(Columns(w).mid(1), Names(saved));
    QVERIFY(!q.main->isWindowModified());

    QVERIFY(q.main->Document().OpenFile(plain));
    QVERIFY(q.main->Scenarios().IsEmpty());
}

// A change of the scenarios alone marks the estimate changed, and taking it
// back clears the mark; closing asks about it.
void TestScenarios::unsavedMarkCountsTheScenarios()
{
    const QString file = path(QStringLiteral("marked.quelmar"));
    TProgram p;
    Simulate(p);
    p.main->KeepScenario(QStringLiteral("Plan A"));
    QVERIFY(p.main->Document().SaveTo(file));
    const auto marked = [&] {
        QCoreApplication::processEvents();
        return p.main->isWindowModified();
    };
    QVERIFY(!marked());
    p.main->RenameScenario(0, QStringLiteral("Plan B"));
    QVERIFY(marked());
    QVERIFY(p.main->Document().IsModified());
    QVERIFY(p.main->History().Undo());
    QVERIFY(!marked());
    p.main->KeepScenario(QStringLiteral("Plan C"));
    QVERIFY(marked());
    TBoxCloser boxes;
    boxes.answer = QMessageBox::Cancel;
    QVERIFY(!p.main->close());
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(p.main->isVisible());
}

// The recovery copy holds the scenarios, and recovering gives them back in
// place of the ones the window held.
void TestScenarios::recoveryCopyCarriesThem()
{
    QDir folder(Quelmar::RecoveryFolder());
    QVERIFY(folder.removeRecursively());
    TScenarioList lost;
    {
        TProgram p;
        Simulate(p);
        KeepScenarios(p, 3);
        lost = p.main->Scenarios();
        QTRY_COMPARE(folder.entryList({QStringLiteral("*.quelmar")}, QDir::Files).size(), 1);
        const QString copy = folder.entryInfoList({QStringLiteral("*.quelmar")}, QDir::Files).constFirst().filePath();
        QTRY_VERIFY(Quelmar::ReadRecoveryCopy(copy).scenarios == lost);
        // Left behind as a crash leaves it: the copy without a running window.
        QVERIFY(QFile::copy(copy, folder.filePath(QStringLiteral("left.quelmar"))));
    }
    TBoxCloser boxes;
    boxes.answerText = QStringLiteral("Recover");
    TProgram q;
    q.main->KeepScenario(QStringLiteral("Held before"));
    QVERIFY(q.main->Document().OfferRecovery());
    QVERIFY(q.main->Scenarios() == lost);
    QVERIFY(q.main->isWindowModified());
}

void TestScenarios::exportedTableReadsBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << kEnglish;
    QTest::newRow("de_DE") << kGerman;
}

// Export Table writes the CSV that a spreadsheet reads: read back, each field
// is the figure the window shows, whatever the user's locale.
void TestScenarios::exportedTableReadsBack()
{
    QFETCH(QLocale, locale);
    const QString file = path(QStringLiteral("table-%1.csv").arg(locale.name()));
    TProgram p(Day(2024, 3, 1), locale);
    TProgram::typeAndTab(p.main->ResourcesHighEd, QStringLiteral("1234") + Quelmar::FormatSettings().decimalSeparator + u'5');
    p.simulate(p.main->TimeLockCB, p.main->ResourcesLockCB);
    p.move(p.main->ResourcesTB, 40);
    p.main->KeepScenario(QStringLiteral("Fewer, \"cheaper\""));
    p.move(p.main->ResourcesTB, 20);
    p.main->KeepScenario(QStringLiteral("More"));
    TQuelmarScenariosFm &w = OpenWindow(p);
    TBoxCloser boxes;
    boxes.fileToChoose = file;
    TProgram::click(w.ExportBtn);
    QCOMPARE(boxes.dialogsSeen, QStringList{QStringLiteral("Export Table")});
    QVERIFY(boxes.seen.isEmpty());
    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QList<QStringList> csv = ParseCsv(read.readAll());
    const Quelmar::TComparisonTable &shown = w.Table();
    QCOMPARE(csv.size(), shown.rows.size() + 1);
    QCOMPARE(csv[0].mid(2), (QStringList{"Calibration", "Fewer, \"cheaper\"", "Fewer, \"cheaper\" difference", "More", "More difference"}));
    QTableWidget *table = w.ComparisonTw;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QStringList &fields = csv[r + 1];
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields[0], table->verticalHeaderItem(r)->text());
        for (int c = 0; c < table->columnCount(); ++c) {
            const Quelmar::TComparisonCell &cell = shown.cells[r][c];
            QCOMPARE(table->item(r, c)->text(), cell.difference.isEmpty() ? cell.value : QStringLiteral("%1 (%2)").arg(cell.value, cell.difference));
            const QString at = QStringLiteral("row %1, column %2: %3 / %4").arg(r).arg(c);
            const QString value = fields[c == 0 ? 2 : 1 + 2 * c];
            QVERIFY2(SameFigure(cell.value, value), qPrintable(at.arg(cell.value, value)));
            if (c > 0 && !cell.difference.isEmpty())
                QVERIFY2(SameFigure(cell.difference, fields[2 + 2 * c]), qPrintable(at.arg(cell.difference, fields[2 + 2 * c])));
        }
    }
}

// A file that is not a table is not replaced: one line in the error box, the
// file as it was.
void TestScenarios::exportRefusedChangesNothing()
{
    const QString file = path(QStringLiteral("notes.csv"));
    const QByteArray notes = "my own notes, not a table\r\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(notes);
    }
    TProgram p;
    Simulate(p);
    KeepScenarios(p, 1);
    TQuelmarScenariosFm &w = OpenWindow(p);
    TBoxCloser boxes;
    boxes.answer = QMessageBox::Yes; // the file dialog's "replace it?"
    const int steps = p.main->History().Count();
    AnswerFileDialog(file);
    TProgram::click(w.ExportBtn);
    QTRY_COMPARE(boxes.seen.size(), 2);
    QVERIFY2(boxes.seen.first().text.contains(QLatin1String("already exists")), qPrintable(boxes.seen.first().text));
    const TSeenBox &error = boxes.seen.last();
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.text, QStringLiteral("The table cannot be written to \u201c%1\u201d: that file is not a comparison table, and a table replaces only a comparison table.").arg(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), notes);
    QCOMPARE(p.main->History().Count(), steps);
}

// A screen reader finds a table with the parameters as row headers and the
// calibration and scenarios as column headers, each cell described by both;
// the buttons by their names.
void TestScenarios::tableIsATableToAScreenReader()
{
    TProgram p;
    Simulate(p);
    KeepScenarios(p, 2);
    TQuelmarScenariosFm &w = OpenWindow(p);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w.ComparisonTw);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QVERIFY(!table->text(QAccessible::Name).isEmpty());
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), 3);
    QCOMPARE(cells->rowCount(), w.ComparisonTw->rowCount());
    QAccessibleInterface *cell = cells->cellAt(2, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), w.ComparisonTw->item(2, 1)->text());
    QAccessibleTableCellInterface *at = cell->tableCellInterface();
    QVERIFY(at);
    const QList<QAccessibleInterface *> columnHeaders = at->columnHeaderCells();
    const QList<QAccessibleInterface *> rowHeaders = at->rowHeaderCells();
    QCOMPARE(columnHeaders.size(), 1);
    QCOMPARE(rowHeaders.size(), 1);
    QCOMPARE(columnHeaders[0]->text(QAccessible::Name), QStringLiteral("Plan 1"));
    QCOMPARE(rowHeaders[0]->text(QAccessible::Name), w.ComparisonTw->verticalHeaderItem(2)->text());
    // Qt makes the header cells for the caller, outside its cache: into the
    // cache, to be deleted.
    for (QAccessibleInterface *header : columnHeaders + rowHeaders)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    // Each cell's description tells its parameter and its column, which a
    // screen reader speaks after the cell's text, also after a rename.
    const auto described = [&] {
        for (int r = 0; r < cells->rowCount(); ++r) {
            for (int c = 0; c < cells->columnCount(); ++c) {
                const QString where = w.ComparisonTw->verticalHeaderItem(r)->text() + QStringLiteral(", ") + w.ComparisonTw->horizontalHeaderItem(c)->text();
                QCOMPARE(cells->cellAt(r, c)->text(QAccessible::Description), where);
            }
        }
    };
    described();
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("Duration, Plan 1"));
    p.main->RenameScenario(0, QStringLiteral("Plan A"));
    w.Refresh();
    described();
    QCOMPARE(cells->cellAt(2, 1)->text(QAccessible::Description), QStringLiteral("Duration, Plan A"));
    for (QPushButton *button : {w.BringBackBtn, w.RenameBtn, w.DeleteBtn, w.MoveLeftBtn, w.MoveRightBtn, w.ExportBtn}) {
        QAccessibleInterface *named = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(named->role(), QAccessible::Button);
        QCOMPARE(named->text(QAccessible::Name), Plain(button->text()));
    }
}

QTEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
