// Estimates kept in files, through the real window: the file menu button and
// its shortcuts, the file dialogs, the title, unsaved changes, bad files and
// failed saves, files changed by someone else, the recent files, dropped files
// and the command line, with its table of an estimate's scenarios.
#include "QuelmarCommandLine.h"
#include "QuelmarComparison.h"
#include "QuelmarDocument.h"
#include "QuelmarEstimateFields.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarJsonEdit.h"
#include "QuelmarMappings.h"
#include "QuelmarRunProgram.h"
#include "QuelmarScenarios.h"
#include "QuelmarTestSupport.h"

#include <QDragEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace QuelmarTest;

namespace {

// Window title with no file open. Once a file is saved or opened, the tests expect "name[*] - " in
// front of it. An estimate without a file that has changes gets "Untitled[*] - " in front of it
// instead.
const QString kCaption = QStringLiteral("Quelmar Basic - Project Management Estimation and Simulation Tool");

// Every file action in these tests goes through the document object that the program's main window
// owns. This saves writing p.main->Document() at each call.
TQuelmarDocument &Doc(const TProgram &p)
{
    return p.main->Document();
}

// Returns the whole file, or an empty array when the file cannot be opened. Byte comparisons
// therefore cannot tell a missing file from an empty one.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE inside this void helper only return from the helper, so the caller goes on.
// Callers that must stop after a failed write check QTest::currentTestFailed themselves, as
// badFiles does.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A simulation in progress: Time and Scope unlocked, the scope moved to 80 %,
// the high end typed as 42.5.
void Simulate(TProgram &p)
{
    TQuelmarMainFm &fm = *p.main;
    // The decimal separator comes from the program's current format settings. Under a German
    // locale the edit receives "42,5", which the edit reads back as 42.5. With a point it would be
    // refused.
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("42") + Quelmar::FormatSettings().decimalSeparator + u'5');
    // Unlocking time and scope starts a simulation. After this, moving a slider lets the solver
    // recompute the other unlocked figure.
    p.simulate(fm.TimeLockCB, fm.ScopeLockCB);
    // The scope slider runs opposite to the percentage. Position 20 gives the 80 % that later
    // tests check in the state and in the saved file. Position 55 in the calibration gives 45 %.
    p.move(fm.ScopeTB, 20);
}

// The popup menu that a click on the button shows, as its item texts; the menu
// is closed again with Escape.
QStringList MenuShownByClick(QPushButton *button)
{
    // Stays empty if no popup is active when the timer fires. The comparison in the caller then
    // fails instead of hanging.
    QStringList items;
    // The timer is queued before the click, so it runs while the menu is up. Fifty milliseconds
    // leaves the popup time to become the active popup widget before the timer reads it.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            // The shortcut text follows the item after a tab, which is the form the expected list
            // in menuHoldsTheFileItems uses. Items without a shortcut get no tab.
            const QString keys = action->shortcut().toString();
            items << (action->isSeparator() ? QStringLiteral("-") : action->text() + (keys.isEmpty() ? QString() : u'\t' + keys));
        }
        // Escape closes the popup, so the click returns and this function can hand back what it
        // collected.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    TProgram::click(button);
    return items;
}

// Exceeding this size fails a write with "File too large" (the signal that
// would end the process is ignored meanwhile).
class TFileSizeLimit {
public:
    // The old limits are kept so the destructor can restore them. The soft limit drops to the
    // given size and the hard limit stays as it was, so the restore in the destructor is allowed.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By POSIX, a write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the
        // process. With the signal ignored, the write fails with EFBIG instead, which is the "File
        // too large" that failedSaves expects.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the signal handler when the scope ends, so later tests and the rest
    // of the same test write files of any size again.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A socket file: it opens for reading for nobody, root included.
class TSocketFile {
public:
    // Binding an AF_UNIX stream socket to a path creates a socket file there. The socket stays
    // bound as long as this object lives.
    explicit TSocketFile(const QString &path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // At most sizeof sun_path - 1 bytes are copied. The zero-initialised address therefore
        // always keeps a terminating NUL.
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        // True only when both the socket and the bind succeeded. The "a socket" row verifies it
        // before the file is opened.
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    // Closing the descriptor leaves the socket file in the temporary folder. It goes away with the
    // folder.
    ~TSocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

// A bad file that a row of a table makes at its place, from the JSON of a good
// one; a socket stays bound while the file is opened.
struct TBadFile {
    // Either a name inside the test's temporary folder or, for rows that start with "/", an
    // absolute path used as it stands.
    QString path;
    // The bytes of a good saved simulation. The "changes" rows and the size-limit row derive their
    // bad files from it.
    QByteArray good;
    // Held in the row's TBadFile, so the socket exists while the window tries to open the path.
    std::optional<TSocketFile> socket;
};
using TMakeBadFile = std::function<void(TBadFile &)>;

} // namespace

// Registers the std::function type with Qt's meta-type system, so a row of badFiles_data can carry
// the code that makes its bad file.
Q_DECLARE_METATYPE(TMakeBadFile)

class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }
    void init();

    void startUpAsSpecified();
    void menuHoldsTheFileItems();
    void saveAsAndOpenThroughDialogs();
    void cancelledDialogsChangeNothing();
    void openingWritesNoHandler();
    void textsInTheOpeningLocale();
    void modifiedMarker();
    void ctrlSSavesAtOnce_data();
    void ctrlSSavesAtOnce();
    void everyFieldComesBack_data();
    void everyFieldComesBack();
    void badFiles_data();
    void badFiles();
    void contradictingFiles_data();
    void contradictingFiles();
    void oddStatesOfTheProgramOpen_data();
    void oddStatesOfTheProgramOpen();
    void failedSaves_data();
    void failedSaves();
    void typedRangeIsCheckedBeforeSaving_data();
    void typedRangeIsCheckedBeforeSaving();
    void checkedRangeIsNotCheckedTwice();
    void unsavedChanges_data();
    void unsavedChanges();
    void noQuestionWithoutChange();
    void changedOnDisk_data();
    void changedOnDisk();
    void recentFiles();
    void droppedFileOpens();
    void badFileNamedAtStartUp();
    void commandLine_data();
    void commandLine();
    void startWithoutADisplay_data();
    void startWithoutADisplay();
    void programAnswersWithoutADisplay_data();
    void programAnswersWithoutADisplay();
    void commandLineWritesTheTable_data();
    void commandLineWritesTheTable();
    void commandLineTableFailsWithAReason_data();
    void commandLineTableFailsWithAReason();
    void namesNotInUtf8_data();
    void namesNotInUtf8();

private:
    // Files of a test go into the temporary folder that init makes fresh before each test function
    // and each data row.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A saved estimate of a simulation in progress.
    QString savedSimulation(const QString &name);
    // A saved calibration: 16 December 2026 to 25 February 2027 (72 days),
    // scope 45 %, the range 2 to 12.5 FTE with 5.885 FTE ("5.9"), 254 workdays.
    QString savedCalibration(const QString &name);

    // Replaced in init. The previous QTemporaryDir is destroyed then, and it removes its folder
    // with everything the last row wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocuments::init()
{
    // Recent files live in these settings. Clearing them makes the Open Recent item start disabled
    // and keeps one test's saves out of another's list.
    QSettings(QStringLiteral("Quelmar"), QStringLiteral("QuelmarBasic")).clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestDocuments::savedSimulation(const QString &name)
{
    TProgram p;
    Simulate(p);
    const QString file = path(name);
    // qFail is used instead of QVERIFY because this helper returns a value. The failure is
    // recorded and the path is still returned, and the calling test reports the failure when it
    // ends.
    if (!Doc(p).SaveTo(file))
        QTest::qFail("the simulation was not saved", __FILE__, __LINE__);
    return file;
}

QString TestDocuments::savedCalibration(const QString &name)
{
    // The figures that contradictingFiles quotes come from here. Scope slider 55 gives 45 %. The
    // middle of 2 to 12.5 is 7.25. Slider 63 gives a total of 12.5 - 10.5 × 0.63 = 5.885 FTE,
    // shown as "5.9".
    TProgram p(Day(2026, 12, 16));
    TQuelmarMainFm &fm = *p.main;
    p.move(fm.TimeTb, 21);
    p.move(fm.ScopeTB, 55);
    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("2"));
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12.5"));
    p.move(fm.ResourcesTB, 63);
    const QString file = path(name);
    // Same reason as in savedSimulation: qFail records the failure and the path is still returned.
    if (!Doc(p).SaveTo(file))
        QTest::qFail("the calibration was not saved", __FILE__, __LINE__);
    return file;
}

void TestDocuments::startUpAsSpecified()
{
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    QCOMPARE(fm.windowTitle(), kCaption);
    QVERIFY(!fm.isWindowModified());
    QVERIFY(Doc(p).FilePath().isEmpty());
    // Nothing of the menu, the dialogs or the settings is made at start-up.
    for (QWidget *w : QApplication::allWidgets()) {
        QVERIFY(!qobject_cast<QMenu *>(w));
        QVERIFY(!qobject_cast<QFileDialog *>(w));
    }
    // The button stands right of "?", level with it, within the window and
    // clear of every specified control of the top panel.
    QPushButton *button = Doc(p).MenuButton();
    QCOMPARE(button->parentWidget(), fm.TopPanel);
    // HelpBtn is a child of ButtonPanel, so its rectangle is moved into TopPanel coordinates by
    // adding the panel's position. With the geometries below, that is x 408 + 130 = 538 to 586, y
    // 8 + 14 = 22, height 25.
    const QRect help(fm.ButtonPanel->pos() + fm.HelpBtn->pos(), fm.HelpBtn->size());
    QCOMPARE(button->y(), help.y());
    QCOMPARE(button->height(), help.height());
    // QRect::right is x + width - 1, so this puts the button's left edge at least one pixel right
    // of the help button's last column, 586.
    QVERIFY(button->x() > help.right());
    QVERIFY(button->geometry().right() < fm.width());
    for (QWidget *control : {static_cast<QWidget *>(fm.ButtonPanel), static_cast<QWidget *>(fm.SwitchPanel),
                             static_cast<QWidget *>(fm.ImageViewer1), static_cast<QWidget *>(fm.ImageViewer2)})
        QVERIFY2(!button->geometry().intersects(control->geometry()), qPrintable(control->objectName()));
    // These fixed rectangles pin the layout that the checks above measure against. A change to the
    // form moves both together and shows up here.
    QCOMPARE(fm.TopPanel->geometry(), QRect(0, 0, 833, 91));
    QCOMPARE(fm.ButtonPanel->geometry(), QRect(408, 8, 200, 50));
    QCOMPARE(fm.ResetBtn->geometry(), QRect(22, 14, 65, 25));
    QCOMPARE(fm.HelpBtn->geometry(), QRect(130, 14, 49, 25));
    QCOMPARE(fm.width(), 815);
    // Tab passes it by.
    QCOMPARE(button->focusPolicy(), Qt::ClickFocus);
}

void TestDocuments::menuHoldsTheFileItems()
{
    TProgram p;
    const QStringList items = MenuShownByClick(Doc(p).MenuButton());
    // The Redo key differs between platforms, so its expected text is taken from Qt's key
    // bindings. Every other shortcut is fixed.
    QCOMPARE(items, (QStringList{QStringLiteral("&Open\u2026\tCtrl+O"), QStringLiteral("Open &Recent"), QStringLiteral("-"), QStringLiteral("&Save\tCtrl+S"), QStringLiteral("Save &As\u2026\tCtrl+Shift+S"), QStringLiteral("-"), QStringLiteral("&Undo\tCtrl+Z"), QStringLiteral("&Redo\t") + QKeySequence::keyBindings(QKeySequence::Redo).value(0).toString(), QStringLiteral("-"), QStringLiteral("&Keep as Scenario\u2026\tCtrl+Shift+K"), QStringLiteral("S&cenarios\u2026\tCtrl+Shift+C"), QStringLiteral("-"), QStringLiteral("&Export Report\u2026\tCtrl+E"), QStringLiteral("&Print\u2026\tCtrl+P")}));
    // Index 1 is "Open Recent". The settings cleared in init leave no recent file, so it starts
    // disabled.
    QVERIFY(!Doc(p).Menu()->actions().at(1)->isEnabled()); // no recent file yet
}

void TestDocuments::saveAsAndOpenThroughDialogs()
{
    TBoxCloser closer;
    TProgram a;
    Simulate(a);
    // Save without a file asks for one; the suffix comes with the filter.
    closer.fileToChoose = path(QStringLiteral("plan"));
    QTest::keySequence(a.main.get(), QKeySequence::Save);
    const QString file = path(QStringLiteral("plan.quelmar"));
    QCOMPARE(closer.dialogsSeen, QStringList{QStringLiteral("Save Estimate As")});
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(Doc(a).FilePath(), file);
    // "[*]" is Qt's placeholder for the modified mark. It shows only while isWindowModified is
    // true.
    QCOMPARE(a.main->windowTitle(), QStringLiteral("plan.quelmar[*] - ") + kCaption);
    QVERIFY(!a.main->isWindowModified());
    // A save through the dialog enters the file into the recent files.
    QCOMPARE(Doc(a).RecentFiles(), QStringList{file});

    TProgram b;
    closer.fileToChoose = file;
    // A second window opens the same file through the Open dialog. Picture compares everything
    // both windows show.
    QTest::keySequence(b.main.get(), QKeySequence::Open);
    QCOMPARE(closer.dialogsSeen.last(), QStringLiteral("Open Estimate"));
    QCOMPARE(FirstDifference(Picture(*a.main), Picture(*b.main)), QString());

    // The same actions afterwards give the same windows.
    for (TProgram *p : {&a, &b}) {
        p->move(p->main->TimeTb, 40);
        TProgram::click(p->main->ResetBtn);
        p->move(p->main->ScopeTB, 55.5f);
    }
    QCOMPARE(FirstDifference(Picture(*a.main), Picture(*b.main)), QString());
    QVERIFY(closer.seen.isEmpty());
}

void TestDocuments::cancelledDialogsChangeNothing()
{
    TBoxCloser closer; // no file to choose: each dialog is cancelled
    TProgram p;
    const QStringList before = Picture(*p.main);
    QVERIFY(!Doc(p).ChooseAndOpen());
    QVERIFY(!Doc(p).SaveAs());
    QCOMPARE(closer.dialogsSeen, (QStringList{QStringLiteral("Open Estimate"), QStringLiteral("Save Estimate As")}));
    QCOMPARE(FirstDifference(before, Picture(*p.main)), QString());
    // Nothing was written into the test's folder, not even a temporary file.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestDocuments::openingWritesNoHandler()
{
    // The solver put the time slider where the solved duration goes; read
    // back, that position stands for another end date (the two mappings are
    // not inverses). Had the slider's handler run while the file was written
    // in, the dates and the duration would have followed the slider.
    const QString file = savedSimulation(QStringLiteral("odd.quelmar"));
    // Read straight from the file, with no window involved, so the test has the figures as saved
    // to compare the opened window against.
    const Quelmar::TEstimate inFile = Quelmar::ReadEstimateFile(file);
    const Quelmar::TEstimationState &f = inFile.state;
    // This guard makes the test meaningful. If the time slider's position mapped back to the saved
    // end date, a handler that ran during opening would go unnoticed.
    QVERIFY(Quelmar::EndDateFromTimeSlider(Quelmar::DayOf(inFile.controls.ProjectStartDE.value), f.EndOfScaleDt,
                                           inFile.controls.TimeTb.value, 0, 100)
            != f.DateSelectedDt);

    TProgram p;
    QVERIFY(Doc(p).OpenFile(file));
    const auto &s = p.state();
    // None of the busy flags is left set after opening. Any of them would change how the next user
    // move is handled.
    QVERIFY(!s.SimulationStarted && !s.UserMovingTimeSlider && !s.FormIsCreating && !s.LocksAreChanging);
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), inFile));
    QCOMPARE(s.PT_ProjectDuration, f.PT_ProjectDuration);
    QCOMPARE(s.DateSelectedDt, f.DateSelectedDt);
    QCOMPARE(s.PT_ScopePercentage, 80);
    // From here on the handlers run as ever: the scope slider's move propagates.
    p.move(p.main->ScopeTB, 50);
    QCOMPARE(s.PT_ScopePercentage, 50);
    QVERIFY(s.PT_ProjectDuration != f.PT_ProjectDuration);
}

void TestDocuments::textsInTheOpeningLocale()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QString file = path(QStringLiteral("comma.quelmar"));
    QStringList savedPicture;
    Quelmar::TEstimationState saved;
    {
        TProgram a(Day(2024, 3, 1), german);
        Simulate(a);
        // The German locale shows the typed high end with a decimal comma.
        QCOMPARE(a.main->ResourcesHighEd->text(), QStringLiteral("42,5"));
        QVERIFY(Doc(a).SaveTo(file));
        // The state is kept after the window is gone, so the English window's state can be
        // compared against it.
        saved = a.state();
    }
    TProgram b; // English: the decimal point and M/d/yyyy
    QVERIFY(Doc(b).OpenFile(file));
    TQuelmarMainFm &fm = *b.main;
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("42.5"));
    // Every number edit is written again in the opening window's locale, not left in the saving
    // locale's form ("0,0" becomes "0.0").
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("0.0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), Quelmar::FormatFTE(saved.PT_ResourcesTotalFTE));
    QVERIFY(fm.ResourcesTotalFTEEd->text().contains(u'.'));
    QCOMPARE(fm.EndOfScaleEd->text(), Quelmar::DateToStr(saved.EndOfScaleDt));
    QVERIFY(fm.EndOfScaleEd->text().contains(u'/'));
    // Only the texts differ between the locales. StateText covers every state field, and they all
    // come back equal.
    QCOMPARE(StateText(b.state()), StateText(saved));
    // Rewriting the texts for the locale does not count as a change to the estimate.
    QVERIFY(!Doc(b).IsModified());
    // The texts are read as the window's locale reads them: the next move
    // takes the low end from "0.0" without a conversion error.
    TBoxCloser closer;
    b.move(fm.TimeTb, 30);
    QVERIFY(closer.seen.isEmpty());
}

void TestDocuments::modifiedMarker()
{
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    QVERIFY(Doc(p).SaveTo(path(QStringLiteral("marker.quelmar"))));
    QCOMPARE(fm.windowTitle(), QStringLiteral("marker.quelmar[*] - ") + kCaption);
    QVERIFY(!fm.isWindowModified());
    p.move(fm.ScopeTB, 35);
    // QTRY because the mark is set later, not within the slider move.
    QTRY_VERIFY(fm.isWindowModified());
    QVERIFY(Doc(p).IsModified());
    // Back where it was saved: nothing is changed any more.
    p.move(fm.ScopeTB, 0);
    QTRY_VERIFY(!fm.isWindowModified());
    // Typing into a range edit is a change before the edit is left.
    TProgram::click(fm.ResourcesHighEd);
    QTest::keyClick(fm.ResourcesHighEd, Qt::Key_1);
    QTRY_VERIFY(fm.isWindowModified());

    // In simulation: a lock click changes the enabled sliders and the
    // information line, a second one changes them back.
    const QString file = savedSimulation(QStringLiteral("locks.quelmar"));
    QVERIFY(Doc(p).OpenFile(file));
    QTRY_VERIFY(!fm.isWindowModified());
    // In simulation a lock click changes which sliders are enabled. Those enabled states are part
    // of what is compared.
    TProgram::click(fm.QualityLockCB);
    QTRY_VERIFY(fm.isWindowModified());
    TProgram::click(fm.QualityLockCB);
    QTRY_VERIFY(!fm.isWindowModified());
}

void TestDocuments::ctrlSSavesAtOnce_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("on a slider") << "ScopeTB";
    QTest::newRow("in a date edit") << "ProjectStartDE";
    QTest::newRow("in a range edit") << "ResourcesLowEd";
}

// Ctrl+S on a changed estimate that has a file writes it and takes the mark
// off before the key returns: no dialog, no box, the focus where it was.
void TestDocuments::ctrlSSavesAtOnce()
{
    QFETCH(QString, focus);
    TBoxCloser closer;
    TProgram p;
    const QString file = path(QStringLiteral("ctrl-s.quelmar"));
    QVERIFY(Doc(p).SaveTo(file));
    p.move(p.main->ScopeTB, 30);
    QTRY_VERIFY(p.main->isWindowModified());
    // The widget is found by the object name given in the data row.
    auto *control = p.find<QWidget>(focus);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);

    // The shortcut is sent to the focused control itself. The window's Ctrl+S has to win over
    // anything the slider, date edit or range edit does with the key.
    QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!p.main->isWindowModified());
    QCOMPARE(QApplication::focusWidget(), control);
    QVERIFY(closer.seen.isEmpty());
    QVERIFY(closer.dialogsSeen.isEmpty());
    // The file on disk holds exactly the window's current estimate.
    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(file), p.main->Capture()));
    // Nothing comes later either.
    QCoreApplication::processEvents();
    QVERIFY(!p.main->isWindowModified());
    QCOMPARE(QApplication::focusWidget(), control);
    QVERIFY(closer.seen.isEmpty());
}

void TestDocuments::everyFieldComesBack_data()
{
    QTest::addColumn<int>("index");
    // The index counts every field in EstimateFields, kept or not, so it keeps matching the
    // field's position in that list.
    int index = 0;
    for (const TEstimateField &field : EstimateFields()) {
        if (field.kept)
            QTest::newRow(qPrintable(field.name)) << index;
        // Incremented outside the if, so a skipped field still advances the index that
        // WithFieldChanged receives.
        ++index;
    }
}

// The window takes every field of the estimate's lists and gives it back: a
// field that capture or restore missed would come back as it was before.
void TestDocuments::everyFieldComesBack()
{
    QFETCH(int, index);
    TProgram p;
    Simulate(p);
    const Quelmar::TEstimate before = p.main->Capture();
    // WithFieldChanged returns a copy with only the field at this index altered, as the following
    // difference check confirms.
    const Quelmar::TEstimate changed = WithFieldChanged(before, index);
    const QString field = QString::fromLatin1(QTest::currentDataTag());
    const QString difference = Quelmar::EstimateDifference(before, changed);
    // For a compound field the first difference may name one of its members, for example
    // "controls.X.value" under "controls.X". Either form passes.
    QVERIFY2(difference == field || difference.startsWith(field + u'.'), qPrintable(difference));
    // If Restore or Capture skipped this field, the captured estimate would keep the value from
    // before. The comparison on the next line would then name the field.
    p.main->Restore(changed);
    QCOMPARE(Quelmar::EstimateDifference(p.main->Capture(), changed), QString());
    // The tests' own text of the state sees the field too.
    if (field.startsWith(QLatin1String("state.")))
        QVERIFY(StateText(p.state()) != StateText(before.state));
}

void TestDocuments::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TMakeBadFile>("make");
    QTest::addColumn<QString>("reason");
    // Writes fixed bytes at the row's path, ignoring the good file.
    const auto writes = [](const QByteArray &bytes) { return TMakeBadFile([bytes](TBadFile &f) { Write(f.path, bytes); }); };
    // Writes the good file with one member, given as a dotted path, replaced by the row's JSON
    // value.
    const auto changes = [](const char *member, const QJsonValue &value) {
        return TMakeBadFile([member, value](TBadFile &f) { Write(f.path, Changed(f.good, QLatin1String(member), value)); });
    };
    // clang-format off
    QTest::newRow("not JSON") << "notes.quelmar" << writes("Scope;Quality\n80;40\n")
                              << "it is not valid JSON: illegal value at byte";
    // The first 200 bytes of the good file. The reason names the same byte count.
    QTest::newRow("cut short") << "short.quelmar" << TMakeBadFile([](TBadFile &f) { Write(f.path, f.good.left(200)); })
                               << "it is cut short: the JSON text ends after 200 bytes";
    QTest::newRow("another format") << "other.quelmar" << writes("{\"format\": \"text/csv\", \"version\": \"1.0\"}")
                                    << "it is not a Quelmar Basic estimate but of the format \u201ctext/csv\u201d";
    QTest::newRow("newer major version") << "newer.quelmar" << changes("version", QStringLiteral("2.0"))
                                         << "it was saved by a newer version of Quelmar Basic (file format 2.0";
    // An undefined JSON value takes the member away. The reason expects the member to be reported
    // as missing.
    QTest::newRow("value missing") << "missing.quelmar" << changes("state.TotalWorkdays", QJsonValue(QJsonValue::Undefined))
                                   << "the value \u201cstate.TotalWorkdays\u201d is missing";
    QTest::newRow("wrong type") << "type.quelmar" << changes("controls.DurationEd.text", 93)
                                << "the value \u201ccontrols.DurationEd.text\u201d must be a text";
    // A string holding a number outside 0 to 100, the range of the slider's values.
    QTest::newRow("outside what the window shows") << "slider.quelmar" << changes("controls.TimeTb.value", QStringLiteral("150"))
                                                   << "the value \u201ccontrols.TimeTb.value\u201d is 150, outside the slider's range 0 to 100";
    QTest::newRow("date outside the date edits' range") << "date.quelmar"
                                                        << changes("controls.ProjectStartDE.date", QJsonArray{QStringLiteral("0099-12-31"), QStringLiteral("0")})
                                                        << "the value \u201ccontrols.ProjectStartDE.date\u201d is 0099-12-31, outside the dates that the date edits hold";
    // A folder in place of the file.
    QTest::newRow("a folder") << "folder.quelmar" << TMakeBadFile([](TBadFile &f) { QVERIFY(QDir().mkdir(f.path)); })
                              << "it is a folder, not a file";
    // mkfifo makes a named pipe at the path with owner read and write. The row expects the same
    // reason as for a socket.
    QTest::newRow("a pipe") << "pipe.quelmar" << TMakeBadFile([](TBadFile &f) { QCOMPARE(::mkfifo(QFile::encodeName(f.path).constData(), 0600), 0); })
                            << "it is not a plain file but a device, a pipe or a socket";
    // emplace makes the socket inside TBadFile, so it stays bound until the row ends.
    QTest::newRow("a socket") << "socket.quelmar" << TMakeBadFile([](TBadFile &f) { QVERIFY(f.socket.emplace(f.path).bound()); })
                              << "it is not a plain file but a device, a pipe or a socket";
    // Files that no one opens or reads, root included.
    QTest::newRow("unreadable") << "/proc/sys/vm/compact_memory" << TMakeBadFile()
                                << "it cannot be read: Permission denied";
    QTest::newRow("reading fails") << "/proc/self/mem" << TMakeBadFile()
                                   << "it cannot be read: Input/output error";
    QTest::newRow("empty") << "empty.quelmar" << writes({})
                           << "it is empty";
    // One byte over the limit. The good JSON is padded with spaces up to kEstimateFileLimit + 1
    // bytes.
    QTest::newRow("larger than 1 MiB") << "large.quelmar"
                                       << TMakeBadFile([](TBadFile &f) { Write(f.path, f.good + QByteArray(Quelmar::kEstimateFileLimit + 1 - f.good.size(), ' ')); })
                                       << "it is larger than 1 MiB";
    // Nothing is made at this path, so the open fails with the system's own error text.
    QTest::newRow("no such file") << "gone.quelmar" << TMakeBadFile()
                                  << "it cannot be read: No such file or directory";
    // A hostile hand: the file's texts and its name are quoted, never acted on.
    QTest::newRow("a format of terminal controls") << "controls.quelmar" << changes("format", QStringLiteral("\x1b]0;Owned\a\x1b[2J"))
                                                   << "it is not a Quelmar Basic estimate but of the format \u201c\\u001B]0;Owned\\u0007\\u001B[2J\u201d";
    QTest::newRow("a NUL, a line break and C1 controls") << "nul.quelmar" << changes("format", QString::fromUtf16(u"a\0b\nc\u0085\u009b", 7))
                                                         << "it is not a Quelmar Basic estimate but of the format \u201ca\\u0000b\\nc\\u0085\\u009B\u201d";
    QTest::newRow("a quality's words of terminal controls") << "quality.quelmar" << changes("state.QualityDescription", QStringLiteral("\x1b[2J\n"))
                                                            << "state.QualityDescription is \u201c\\u001B[2J\\n\u201d, but a quality of ";
    // The file holds "{}", but its name contains a newline and a right-to-left override. badFiles
    // expects both shown as escapes in the message.
    QTest::newRow("a name with a line break and an override") << "two\nlines\u202Etxt.quelmar" << writes("{}")
                                                              << "it is not a Quelmar Basic estimate";
    // Relies on the good file's layout: a simulation at scope 80 written as
    // "\"PT_ScopePercentage\": 80,". The replace inserts a second member of the same name after
    // it.
    QTest::newRow("a value given twice") << "twice.quelmar"
                                         << TMakeBadFile([](TBadFile &f) { Write(f.path, QByteArray(f.good).replace("\"PT_ScopePercentage\": 80,", "\"PT_ScopePercentage\": 80,\n        \"PT_ScopePercentage\": 100,")); })
                                         << "the value \u201cstate.PT_ScopePercentage\u201d is given twice";
    // clang-format on
}

void TestDocuments::badFiles()
{
    QFETCH(QString, name);
    QFETCH(TMakeBadFile, make);
    QFETCH(QString, reason);
    const QString good = savedSimulation(QStringLiteral("good.quelmar"));
    // Names starting with "/" are system paths taken as they stand. Every other name goes into the
    // temporary folder.
    TBadFile bad{name.startsWith(u'/') ? name : path(name), Read(good), {}};
    // Only the absolute rows depend on the system. A relative path that does not exist yet is one
    // the row is meant to make or to leave missing.
    if (!QFileInfo::exists(bad.path) && name.startsWith(u'/'))
        QSKIP("this system has no such file");
    // The "no such file" and system-file rows carry an empty function, so nothing is made for
    // them.
    if (make)
        make(bad);
    // A QVERIFY inside the row's lambda only ends the lambda, so a failed setup is caught here
    // before the window is involved.
    if (QTest::currentTestFailed())
        return;

    // The window holds another estimate from a file, changed since.
    TBoxCloser closer;
    TProgram p;
    QVERIFY(Doc(p).OpenFile(good));
    p.move(p.main->ScopeTB, 30);
    QTRY_VERIFY(p.main->isWindowModified());
    // The user tabbed to the scope slider.
    p.main->ScopeTB->setFocus(Qt::TabFocusReason);
    QWidget *focus = p.main->focusWidget();
    QCOMPARE(focus, p.main->ScopeTB);
    // Everything the window shows before the bad open. A refused file must leave all of it as it
    // was.
    const QStringList before = Picture(*p.main);

    QVERIFY(!Doc(p).OpenFile(bad.path));
    QCOMPARE(closer.seen.size(), 1);
    const QString shownPath = QDir::toNativeSeparators(bad.path).replace(u'\n', QStringLiteral("\\n")).replace(QChar(0x202e), QStringLiteral("\\u202E"));
    const QString expected = QStringLiteral("\u201c%1\u201d cannot be opened: %2").arg(shownPath, reason);
    // startsWith, because some reasons go on past the part given in the row, for example the byte
    // offset of a JSON error.
    QVERIFY2(closer.seen[0].text.startsWith(expected), qPrintable(closer.seen[0].text));
    QVERIFY(OneCleanLine(closer.seen[0].text));
    QVERIFY(closer.seen[0].text.endsWith(u'.'));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    // The warning box took the activation. The window has to be active again before its focus
    // widget is compared.
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QCoreApplication::processEvents();
    QCOMPARE(FirstDifference(before, Picture(*p.main)), QString());
    QCOMPARE(Doc(p).FilePath(), good);
    QCOMPARE(p.main->focusWidget(), focus);
}

// Each row edits the saved calibration as a careless hand or another program
// would ("path=JSON value"): the file opens no more, and the message names the
// first figure that disagrees and what it disagrees with.
void TestDocuments::contradictingFiles_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("scope beyond its slider")
        << QStringList{"state.PT_ScopePercentage=200"}
        << "state.PT_ScopePercentage is 200, but the scope slider stands for 45 %";
    QTest::newRow("total FTE not a number")
        << QStringList{"state.PT_ResourcesTotalFTE=\"nan\""}
        << "state.PT_ResourcesTotalFTE is nan, but controls.ResourcesTotalFTEEd shows \u201c5.9\u201d";
    // The text is changed along with the value, so the only disagreement left is the one with the
    // dates.
    QTest::newRow("duration against the dates")
        << QStringList{"state.PT_ProjectDuration=5000", "controls.DurationEd.text=\"5000\""}
        << "state.PT_ProjectDuration is 5000, but the start date 2026-12-16 and state.DateSelectedDt 2027-02-25 make 72 days";
    QTest::newRow("end before the start")
        << QStringList{"state.DateSelectedDt=[\"2026-01-01\",\"0\"]", "controls.ProjectEndDE.date=[\"2026-01-01\",\"0\"]"}
        << "state.PT_ProjectDuration is 72, but state.DateSelectedDt 2026-01-01 lies before the start date 2026-12-16";
    // The solver's formula for the total, high - (high - low) × position / 100, gives 12.5 - (12.5
    // - 50) × 0.63 = 36.125 in this refused range. That is the figure the reason names.
    QTest::newRow("low end above the high end")
        << QStringList{"state.ResourcesLowFTE=\"50\"", "controls.ResourcesLowEd.text=\"50.0\""}
        << "state.ResourcesLowFTE is 50, above state.ResourcesHiFTE 12.5: a range the program refuses, and state.PT_ResourcesTotalFTE 5.885 is not what the resources slider at 63 stands for in it, 36.125";
    // The text is changed too, so the check that fails is the one recomputing the workdays from
    // the duration and the total.
    QTest::newRow("negative workdays")
        << QStringList{"state.TotalWorkdays=-100", "controls.TotalWorkdaysEd.text=\"-100\""}
        << "state.TotalWorkdays is -100, but 72 days with 5.885 FTE make 254 workdays";
    QTest::newRow("quality beyond its slider")
        << QStringList{"state.PT_QualityPercentage=70", "controls.QualityPercentageEd.text=\"70%\"",
                       "state.QualityDescription=\"Excellent\"", "controls.QualityQualityEd.text=\"Excellent\""}
        << "state.PT_QualityPercentage is 70, but the quality slider stands for 40 %";
    QTest::newRow("quality band")
        << QStringList{"state.QualityDescription=\"Bad\"", "controls.QualityQualityEd.text=\"Bad\""}
        << "state.QualityDescription is \u201cBad\u201d, but a quality of 40 % is \u201cVery good\u201d";
    QTest::newRow("end date shown")
        << QStringList{"controls.ProjectEndDE.date=[\"2027-03-01\",\"0\"]"}
        << "controls.ProjectEndDE.date is 2027-03-01, but state.DateSelectedDt is 2027-02-25";
    QTest::newRow("time slider against the dates")
        << QStringList{"controls.TimeTb.value=\"50\""}
        << "controls.TimeTb.value is 50, but 72 days from 2026-12-16 with the end of scale 2027-03-16 put the time slider at 21, and at 50 it stands for the end date 2027-01-30, not state.DateSelectedDt 2027-02-25";
    QTest::newRow("end of scale text")
        << QStringList{"controls.EndOfScaleEd.text=\"3/17/2027\""}
        << "state.EndOfScaleDt is 2027-03-16, but controls.EndOfScaleEd shows \u201c3/17/2027\u201d";
    QTest::newRow("duration text")
        << QStringList{"controls.DurationEd.text=\"73\""}
        << "state.PT_ProjectDuration is 72, but controls.DurationEd shows \u201c73\u201d";
    QTest::newRow("scope text")
        << QStringList{"controls.ScopePercentageEd.text=\"45\""}
        << "state.PT_ScopePercentage is 45, but controls.ScopePercentageEd shows \u201c45\u201d";
    QTest::newRow("middle text")
        << QStringList{"controls.ResourcesMiddleEd.text=\"7.2\""}
        << "state.ResourcesMiddleFTE is 7.25, but controls.ResourcesMiddleEd shows \u201c7.2\u201d";
    QTest::newRow("texts in the file's locale")
        << QStringList{"locale.decimalSeparator=\",\""}
        << "state.PT_ResourcesTotalFTE is 5.885, but controls.ResourcesTotalFTEEd shows \u201c5.9\u201d";
    QTest::newRow("workdays scale below its start")
        << QStringList{"state.TotalWorkdaysHigh=200", "controls.TotalWorkdaysHighLb.text=\"200\""}
        << "state.TotalWorkdaysHigh is 200, but the workdays scale starts at 2000 and only grows";
    // 254 of 2000 is 12.7 %, which rounds to the 13 that the reason names.
    QTest::newRow("workdays bar")
        << QStringList{"controls.TotalWorkdaysTB.value=\"50\""}
        << "controls.TotalWorkdaysTB.value is 50, but 254 of 2000 workdays put the workdays bar at 13";
    QTest::newRow("lock count")
        << QStringList{"state.NumberOfLocks=2"}
        << "state.NumberOfLocks is 2, but 0 lock boxes are checked";
    QTest::newRow("calibration factor")
        << QStringList{"state.PT_CalibrationFactorReal=\"16.74\""}
        << "state.PT_CalibrationFactorReal is 16.74, but the calibration's 91 days, 100 % scope, 40 % quality and 30 FTE make 16.38";
    QTest::newRow("calibrated scope")
        << QStringList{"state.CalibratedScopePercentage=80"}
        << "state.CalibratedScopePercentage is 80, but the calibrated scope slider stands for 100 %";
    // What the program cannot produce: a middle or a total changed alone with
    // its text, an efficiency factor of another value, percentages beyond
    // their ends in calibration, which only the solver of a simulation makes.
    QTest::newRow("the middle alone, far")
        << QStringList{"state.ResourcesMiddleFTE=\"99\"", "controls.ResourcesMiddleEd.text=\"99.0\""}
        << "state.ResourcesMiddleFTE is 99 and state.PT_ResourcesTotalFTE 5.885, but no range with a whole low end gives that middle and, with the resources slider at 63, that total";
    QTest::newRow("the middle alone, near")
        << QStringList{"state.ResourcesMiddleFTE=\"7.3\"", "controls.ResourcesMiddleEd.text=\"7.3\""}
        << "state.ResourcesMiddleFTE is 7.3 and state.PT_ResourcesTotalFTE 5.885, but no range with a whole low end gives that middle and, with the resources slider at 63, that total";
    QTest::newRow("the total alone")
        << QStringList{"state.PT_ResourcesTotalFTE=\"5.88\""}
        << "state.ResourcesMiddleFTE is 7.25 and state.PT_ResourcesTotalFTE 5.88, but no range with a whole low end gives that middle and, with the resources slider at 63, that total";
    QTest::newRow("the resources slider alone")
        << QStringList{"controls.ResourcesTB.value=\"62.5\""}
        << "state.ResourcesMiddleFTE is 7.25 and state.PT_ResourcesTotalFTE 5.885, but no range with a whole low end gives that middle and, with the resources slider at 62.5, that total";
    QTest::newRow("the calibrated middle alone")
        << QStringList{"state.CalibratedResourcesLowFTE=\"2\"", "state.CalibratedResourcesHiFTE=\"12.5\"",
                       "state.CalibratedBudgetPosition=\"63\"", "state.CalibratedResourcesInFTE=\"5.885\"",
                       "state.CalibratedResourcesMiddleFTE=\"50\""}
        << "state.CalibratedResourcesMiddleFTE is 50 and state.CalibratedResourcesInFTE 5.885, but no range with a whole low end gives that middle and, with the calibrated resources slider at 63, that total";
    // 72 × 5.885 × 0.9 ≈ 381.3 and 381 / 2000 ≈ 19 %. The workdays and the bar agree with the
    // changed factor, so only the factor itself is refused.
    QTest::newRow("an efficiency factor of 0.9 with its workdays")
        << QStringList{"state.EfficiencyFactor=\"0.9\"", "state.TotalWorkdays=381", "controls.TotalWorkdaysEd.text=\"381\"",
                       "controls.TotalWorkdaysTB.value=\"19\""}
        << "state.EfficiencyFactor is 0.9, but the program works with 0.6 alone";
    // The slider at 0 stands for 100 %, the highest a calibration allows. The percentage and its
    // text are set beyond it together.
    QTest::newRow("scope 150 % in calibration")
        << QStringList{"controls.ScopeTB.value=\"0\"", "state.PT_ScopePercentage=150", "controls.ScopePercentageEd.text=\"150%\""}
        << "state.PT_ScopePercentage is 150, but the scope slider stands for 100 %";
    // The quality slider also runs opposite to the percentage. At 100 it stands for 0 %.
    QTest::newRow("quality -10 % in calibration")
        << QStringList{"controls.QualityTB.value=\"100\"", "state.PT_QualityPercentage=-10", "controls.QualityPercentageEd.text=\"-10%\"",
                       "state.QualityDescription=\"Unknown\"", "controls.QualityQualityEd.text=\"Unknown\""}
        << "state.PT_QualityPercentage is -10, but the quality slider stands for 0 %";
    QTest::newRow("calibrated quality -10 %")
        << QStringList{"state.CalibratedQualityPosition=\"100\"", "state.CalibratedQualityPercentage=-10",
                       "state.CalibratedQualityDescription=\"Unknown\""}
        << "state.CalibratedQualityPercentage is -10, but the calibrated quality slider stands for 0 %";
    // clang-format on
}

void TestDocuments::contradictingFiles()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, reason);
    const QString good = savedCalibration(QStringLiteral("good.quelmar"));
    QByteArray json = Read(good);
    for (const QString &edit : edits) {
        // Everything after the first "=" is the JSON value. Wrapping it in brackets lets a bare
        // number, string or array parse as an array's first element.
        const QJsonValue value = QJsonDocument::fromJson('[' + edit.section(u'=', 1).toUtf8() + ']').array().at(0);
        // Undefined when the text did not parse. That would point to a mistake in the row, not in
        // the program.
        QVERIFY2(!value.isUndefined(), qPrintable(edit));
        // Everything before the first "=" is the dotted path of the member to replace.
        json = Changed(json, edit.section(u'=', 0, 0), value);
    }
    const QString bad = path(QStringLiteral("bad.quelmar"));
    Write(bad, json);

    // The window holds another estimate from a file, changed since, and the
    // user tabbed to the scope slider.
    TBoxCloser closer;
    TProgram p;
    QVERIFY(Doc(p).OpenFile(good));
    // The calibration's figures as the rows assume them. The duration is 72 days, the total 5.885
    // shown as "5.9", and the workdays 254, which matches 72 × 5.885 × 0.6 ≈ 254.2.
    QCOMPARE(p.state().PT_ProjectDuration, 72);
    QCOMPARE(p.main->ResourcesTotalFTEEd->text(), QStringLiteral("5.9"));
    QCOMPARE(p.state().TotalWorkdays, 254);
    p.move(p.main->ScopeTB, 30);
    QTRY_VERIFY(p.main->isWindowModified());
    p.main->ScopeTB->setFocus(Qt::TabFocusReason);
    const QStringList before = Picture(*p.main);

    QVERIFY(!Doc(p).OpenFile(bad));
    QCOMPARE(closer.seen.size(), 1);
    // The whole message is compared, including the closing full stop, so each row's reason is
    // exact.
    QCOMPARE(closer.seen[0].text, QStringLiteral("\u201c%1\u201d cannot be opened: %2.").arg(QDir::toNativeSeparators(bad), reason));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QCoreApplication::processEvents();
    QCOMPARE(FirstDifference(before, Picture(*p.main)), QString());
    QCOMPARE(Doc(p).FilePath(), good);
    // The changes made after opening the good file are still unsaved.
    QVERIFY(p.main->isWindowModified());
    QCOMPARE(p.main->focusWidget(), p.main->ScopeTB);
}

// States the program reaches whose figures look odd but follow from what the
// user did before: saved, they open again.
void TestDocuments::oddStatesOfTheProgramOpen_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("an end date before the start is ignored and stays shown") << "ignored end date";
    QTest::newRow("a typed range leaves the total and the middle as they were") << "typed range";
    QTest::newRow("the slider reads a low end above the high end from its edit") << "refused range read";
    QTest::newRow("a slider between whole steps") << "fractional sliders";
    QTest::newRow("the quality held at its limit in simulation") << "quality limit";
    QTest::newRow("a range typed after the slider read another") << "range typed after a reading";
    QTest::newRow("a move the slider cannot read") << "failed reading";
}

void TestDocuments::oddStatesOfTheProgramOpen()
{
    QFETCH(QString, state);
    TBoxCloser closer;
    const QString file = path(QStringLiteral("odd.quelmar"));
    QStringList saved;
    {
        TProgram a;
        TQuelmarMainFm &fm = *a.main;
        if (state == QLatin1String("ignored end date")) {
            TProgram::pickDate(fm.ProjectEndDE, QDate(2024, 2, 1));
            QCOMPARE(fm.ProjectEndDE->Date(), Day(2024, 2, 1));
            // The earlier end date is shown in the edit, but the duration stays at the 93 days it
            // had.
            QCOMPARE(a.state().PT_ProjectDuration, 93);
        } else if (state == QLatin1String("typed range")) {
            a.move(fm.ResourcesTB, 50);
            TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("20"));
            TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("24"));
            // The figures come from the slider at 50 in the starting range 0 to 30: 30 - 30 × 0.5
            // = 15, and the middle (0 + 30) / 2 = 15. Typing 20 to 24 changes neither.
            QCOMPARE(a.state().PT_ResourcesTotalFTE, 15.0f);
            QCOMPARE(a.state().ResourcesMiddleFTE, 15.0f);
        } else if (state == QLatin1String("refused range read")) {
            // Leaving either edit fails on the high edit's text: neither is taken.
            TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("abc"));
            QTRY_COMPARE(closer.seen.size(), 1);
            QTRY_VERIFY(fm.isActiveWindow());
            TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("50"));
            QTRY_COMPARE(closer.seen.size(), 2);
            QTRY_VERIFY(fm.isActiveWindow());
            // Neither edit was taken, so the low end is still 0.
            QCOMPARE(a.state().ResourcesLowFTE, 0.0f);
            fm.ScopeTB->setFocus(Qt::TabFocusReason);
            a.move(fm.ResourcesTB, 40);
            // The slider move reads the low end from its edit even though the high end is below
            // it. The refused range this leaves is the odd state being saved.
            QCOMPARE(a.state().ResourcesLowFTE, 50.0f);
            QVERIFY(Quelmar::RangeRefused(a.state().ResourcesHiFTE, a.state().ResourcesLowFTE));
        } else if (state == QLatin1String("fractional sliders")) {
            a.move(fm.TimeTb, 37.3f);
            a.move(fm.ScopeTB, 59.5f);
            a.move(fm.QualityTB, 60.7f);
            a.move(fm.ResourcesTB, 12.25f);
        } else if (state == QLatin1String("quality limit")) {
            a.simulate(fm.TimeLockCB, fm.QualityLockCB);
            a.move(fm.TimeTb, 50);
            QCOMPARE(a.state().PT_QualityPercentage, 0);
        } else if (state == QLatin1String("range typed after a reading")) {
            TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("198"));
            a.move(fm.ResourcesTB, 40);
            TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("2"));
            TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12.5"));
            // The middle and the total are still those of 0 to 198 at slider 40: (0 + 198) / 2 =
            // 99, and 198 - 198 × 0.4 = 118.8. The range typed afterwards does not recompute them.
            QCOMPARE(a.state().ResourcesMiddleFTE, 99.0f);
            QCOMPARE(a.state().PT_ResourcesTotalFTE, 118.8f);
        } else if (state == QLatin1String("failed reading")) {
            TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("abc"));
            QTRY_VERIFY(!closer.seen.isEmpty());
            QTRY_VERIFY(fm.isActiveWindow());
            fm.ScopeTB->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(fm.isActiveWindow());
            const qsizetype boxes = closer.seen.size();
            a.move(fm.ResourcesTB, 40);
            QCOMPARE(closer.seen.size(), boxes + 1);
            // The move that could not read the range leaves the slider at 0 and adds exactly one
            // box.
            QCOMPARE(fm.ResourcesTB->Value(), 0.0f);
            QTRY_VERIFY(fm.isActiveWindow());
            TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("3"));
            // A valid low end typed afterwards is taken without another box.
            QCOMPARE(closer.seen.size(), boxes + 1);
            QCOMPARE(a.state().ResourcesLowFTE, 3.0f);
        }
        QVERIFY(Doc(a).SaveTo(file));
        saved = Picture(fm);
    }
    TProgram b;
    // On failure the last box's text becomes the failure message, so a refusal names its reason.
    QVERIFY2(Doc(b).OpenFile(file), qPrintable(closer.seen.isEmpty() ? QString() : closer.seen.last().text));
    QCOMPARE(FirstDifference(saved, Picture(*b.main)), QString());
}

void TestDocuments::failedSaves_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder is a file") << "folder is a file"
                                      << "Not a directory";
    QTest::newRow("folder vanished") << "folder vanished"
                                     << "No such file or directory";
    QTest::newRow("write fails midway") << "write fails"
                                        << "File too large";
}

void TestDocuments::failedSaves()
{
    QFETCH(QString, way);
    QFETCH(QString, reason);
    TBoxCloser closer;
    TProgram p;
    Simulate(p);
    const QString folder = path(QStringLiteral("plans"));
    QVERIFY(QDir().mkpath(folder));
    // Built with "/" so it compares equal to FilePath further down, which the test expects in that
    // form.
    QString target = folder + QStringLiteral("/plan.quelmar");
    QVERIFY(Doc(p).SaveTo(target));
    const QByteArray old = Read(target);
    p.move(p.main->ScopeTB, 35);
    QTRY_VERIFY(p.main->isWindowModified());

    bool saved = true;
    if (way == QLatin1String("folder is a file")) {
        // A plain file stands where the folder should be, so creating a file below it fails with
        // ENOTDIR.
        Write(path(QStringLiteral("notes.txt")), "a file");
        // The target is inside that file. SaveTo is used here, while the other two ways save to
        // the document's own path.
        target = path(QStringLiteral("notes.txt/plan.quelmar"));
        saved = Doc(p).SaveTo(target);
    } else if (way == QLatin1String("folder vanished")) {
        // The document's folder is removed, so Save to its old path fails with ENOENT.
        QVERIFY(QDir(folder).removeRecursively());
        saved = Doc(p).Save();
    } else {
        // Half the old file's size lets the write start and fail partway. The limit is lifted when
        // this block ends, right after Save.
        const TFileSizeLimit limit(rlim_t(old.size() / 2));
        saved = Doc(p).Save();
    }
    QVERIFY(!saved);
    QCOMPARE(closer.seen.size(), 1);
    const QString expected = QStringLiteral("The estimate cannot be saved as \u201c%1\u201d: %2.").arg(QDir::toNativeSeparators(target), reason);
    QCOMPARE(closer.seen[0].text, expected);
    // The estimate is still the changed one of the file it belonged to.
    QCOMPARE(Doc(p).FilePath(), folder + QStringLiteral("/plan.quelmar"));
    QVERIFY(Doc(p).IsModified());
    QCoreApplication::processEvents();
    QVERIFY(p.main->isWindowModified());
    // The old file is as it was, and no half-written file is left beside it.
    if (way == QLatin1String("write fails")) {
        QCOMPARE(Read(target), old);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would show
        // up here.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.quelmar")});
    }
}

void TestDocuments::typedRangeIsCheckedBeforeSaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<float>("high");
    QTest::newRow("taken") << "25.44"
                           << "" << 25.44f;
    // The refused rows keep 30, the high end the window starts with.
    QTest::newRow("not a number") << "abc"
                                  << "'abc' is not a valid floating point value." << 30.0f;
    QTest::newRow("below the low end") << "-5"
                                       << "Max. værdi må ikke være mindre end min. værdi" << 30.0f;
}

void TestDocuments::typedRangeIsCheckedBeforeSaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(float, high);
    TBoxCloser closer;
    TProgram p;
    const QString file = path(QStringLiteral("range.quelmar"));
    QVERIFY(Doc(p).SaveTo(file));
    const QByteArray old = Read(file);
    TQuelmarMainFm &fm = *p.main;
    TProgram::click(fm.ResourcesHighEd);
    // Selecting all first makes the typed text replace the edit's content instead of adding to it.
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, typed);

    // Ctrl+S with the focus still in the edit: the range is checked first,
    // as a slider move would, and its box is part of the saving: the focus
    // stays in the edit.
    QTest::keySequence(&fm, QKeySequence::Save);
    // The check ran during the save. The state holds either the typed value or the unchanged old
    // one.
    QCOMPARE(p.state().ResourcesHiFTE, high);
    QCoreApplication::processEvents();
    QVERIFY(fm.isActiveWindow());
    QCOMPARE(fm.focusWidget(), fm.ResourcesHighEd);
    if (box.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
        const Quelmar::TEstimate saved = Quelmar::ReadEstimateFile(file);
        QCOMPARE(saved.state.ResourcesHiFTE, 25.44f);
        // The edit shows one decimal, while the state and the file keep 25.44.
        QCOMPARE(saved.controls.ResourcesHighEd.text, QStringLiteral("25.4"));
        QVERIFY(!Doc(p).IsModified());
    } else {
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen[0].text, box);
        // A refused range stops the save, so the file keeps the bytes it had.
        QCOMPARE(Read(file), old);
    }
}

void TestDocuments::checkedRangeIsNotCheckedTwice()
{
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    QVERIFY(Doc(p).SaveTo(path(QStringLiteral("twice.quelmar"))));
    TProgram::click(fm.ResourcesHighEd);
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, QStringLiteral("25.44"));
    QTest::keySequence(&fm, QKeySequence::Save);
    // The save rewrote the edit's text with one decimal.
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25.4"));
    // Leaving now checks nothing again: the saved 25.44 is not read back
    // from "25.4".
    QTest::keyClick(fm.ResourcesHighEd, Qt::Key_Tab);
    QCOMPARE(p.state().ResourcesHiFTE, 25.44f);
    QVERIFY(!Doc(p).IsModified());
    // What the user types after the save is checked on leaving, as ever.
    TProgram::click(fm.ResourcesHighEd);
    // End then "1" makes the text "25.41". It is a new typed value, so leaving reads it.
    QTest::keyClick(fm.ResourcesHighEd, Qt::Key_End);
    QTest::keyClick(fm.ResourcesHighEd, Qt::Key_1);
    QTest::keyClick(fm.ResourcesHighEd, Qt::Key_Tab);
    QCOMPARE(p.state().ResourcesHiFTE, 25.41f);
}

void TestDocuments::unsavedChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("answer");
    // Five actions, with and without a file, each with three answers: thirty rows.
    for (const char *action : {"close", "quit", "open", "open recent", "drop"}) {
        for (const bool withFile : {true, false}) {
            for (const char *answer : {"Save", "Discard", "Cancel"})
                QTest::addRow("%s, %s, %s", action, withFile ? "file" : "no file", answer) << action << withFile << answer;
        }
    }
    // Save leads an estimate without a file to Save As; cancelled there, the
    // action does not go on either.
    QTest::newRow("close, no file, Save As cancelled") << "close" << false << "Save As cancelled";
    QTest::newRow("open, no file, Save As cancelled") << "open" << false << "Save As cancelled";
}

void TestDocuments::unsavedChanges()
{
    QFETCH(QString, action);
    QFETCH(bool, withFile);
    QFETCH(QString, answer);
    const QString other = savedSimulation(QStringLiteral("other.quelmar"));
    TBoxCloser closer;
    // "Save As cancelled" falls through to Save. The box answers Save, and the Save As dialog is
    // then cancelled through an empty file choice.
    closer.answer = answer == QLatin1String("Discard") ? QMessageBox::Discard
        : answer == QLatin1String("Cancel")            ? QMessageBox::Cancel
                                                       : QMessageBox::Save;
    TProgram p;
    QString file;
    QByteArray old;
    if (withFile) {
        file = path(QStringLiteral("mine.quelmar"));
        // Saved before the change, so the "with file" rows have bytes that a Discard or Cancel
        // answer must leave alone.
        QVERIFY(Doc(p).SaveTo(file));
        old = Read(file);
    }
    p.main->ScopeTB->setFocus(Qt::TabFocusReason);
    // Slider position 30 gives scope 70 %. This is the figure a Save answer must write.
    p.move(p.main->ScopeTB, 30);
    QTRY_VERIFY(p.main->isWindowModified());
    // An estimate without a file is called "Untitled" in the title once it has changes.
    QCOMPARE(p.main->windowTitle(), (withFile ? QStringLiteral("mine.quelmar") : QStringLiteral("Untitled")) + QStringLiteral("[*] - ") + kCaption);
    const QStringList changed = Picture(*p.main);

    // The dialogs in turn: Save As for an estimate without a file, then Open.
    const QString saved = path(QStringLiteral("new.quelmar"));
    // The dialogs take the queued files in order. The Save As dialog comes first for an estimate
    // without a file, then the Open dialog when the action is "open".
    if (!withFile && answer == QLatin1String("Save"))
        closer.filesToChoose << saved;
    if (answer == QLatin1String("Save As cancelled"))
        closer.filesToChoose << QString();
    if (action == QLatin1String("open"))
        closer.filesToChoose << other;

    if (action == QLatin1String("close")) {
        p.main->close();
    } else if (action == QLatin1String("quit")) {
        QTest::keyClick(p.main.get(), Qt::Key_Q, Qt::ControlModifier);
    } else if (action == QLatin1String("open")) {
        QTest::keySequence(p.main.get(), QKeySequence::Open);
    } else if (action == QLatin1String("open recent")) {
        // Index 1 of the file menu is Open Recent. The test emits aboutToShow itself because the
        // submenu is never shown, and that is what fills its entries.
        QMenu *recent = Doc(p).Menu()->actions().at(1)->menu();
        emit recent->aboutToShow();
        const QList<QAction *> entries = recent->actions();
        // Entries carry a number in front of the path, so the entry is found by the end of its
        // text.
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](QAction *a) {
            return a->text().endsWith(QDir::toNativeSeparators(other));
        });
        QVERIFY(entry != entries.end());
        (*entry)->trigger();
    } else {
        QVERIFY(Drop(p.main->ResourcesLowEd, other));
    }

    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, withFile ? QStringLiteral("The estimate \u201cmine.quelmar\u201d has changes that are not saved.\nSave them?") : QStringLiteral("The estimate has changes that are not saved.\nSave them?"));
    // Close and quit end the window. The three other actions open the other file in the same
    // window.
    const bool opening = action != QLatin1String("close") && action != QLatin1String("quit");
    // The two cancelling answers stop the action entirely.
    if (answer == QLatin1String("Cancel") || answer == QLatin1String("Save As cancelled")) {
        QVERIFY(p.main->isVisible());
        if (withFile)
            QCOMPARE(Read(file), old);
        QVERIFY(!QFileInfo::exists(saved));
        QCOMPARE(Doc(p).FilePath(), file);
        QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
        QCoreApplication::processEvents();
        QCOMPARE(FirstDifference(changed, Picture(*p.main)), QString());
        // The question was part of the action: the focus stays.
        QCOMPARE(p.main->focusWidget(), p.main->ScopeTB);
        return;
    }
    // After Save or Discard, close and quit hide the window, while the opening actions keep it
    // shown with the other file.
    QCOMPARE(p.main->isVisible(), opening);
    const QString kept = withFile ? file : saved;
    if (opening)
        QCOMPARE(Doc(p).FilePath(), other);
    else
        QCOMPARE(Doc(p).FilePath(), answer == QLatin1String("Save") ? kept : file);
    if (answer == QLatin1String("Save")) {
        // The saved file has the changed scope of 70 %.
        QCOMPARE(Quelmar::ReadEstimateFile(kept).state.PT_ScopePercentage, 70);
    } else if (withFile) {
        QCOMPARE(Read(file), old);
    }
    // The Save As file exists only when Save was answered for an estimate without a file.
    if (answer != QLatin1String("Save") || withFile)
        QVERIFY(!QFileInfo::exists(saved));
}

void TestDocuments::noQuestionWithoutChange()
{
    TBoxCloser closer;
    {
        // Without a file, as it starts.
        TProgram p;
        // close returns true with no box, because nothing differs from the start.
        QVERIFY(p.main->close());
    }
    {
        // Without a file, changed and changed back: the title is as at
        // start-up again.
        TProgram p;
        p.move(p.main->ScopeTB, 30);
        QTRY_VERIFY(p.main->isWindowModified());
        QCOMPARE(p.main->windowTitle(), QStringLiteral("Untitled[*] - ") + kCaption);
        p.move(p.main->ScopeTB, 0);
        QTRY_VERIFY(!p.main->isWindowModified());
        // Back at the starting estimate, the title loses "Untitled[*] - " as well.
        QCOMPARE(p.main->windowTitle(), kCaption);
        QVERIFY(p.main->close());
    }
    {
        // A file that is not changed, or changed and changed back.
        TProgram p;
        QVERIFY(Doc(p).SaveTo(path(QStringLiteral("same.quelmar"))));
        p.move(p.main->ScopeTB, 30);
        p.move(p.main->ScopeTB, 0);
        // The closer records any box, so reaching here with none seen proves that no question was
        // asked.
        QVERIFY(p.main->close());
    }
    QVERIFY(closer.seen.isEmpty());
}

void TestDocuments::changedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    // Rows with an empty answer expect no question at all.
    QTest::addColumn<QString>("answer"); // empty: no question
    for (const char *answer : {"Overwrite", "Save As\u2026", "Cancel"})
        QTest::addRow("saved by another window, %s", answer) << "another window" << QString::fromUtf8(answer);
    QTest::newRow("written by another process") << "another process"
                                                << "Overwrite";
    QTest::newRow("same size and time, other bytes") << "same size and time"
                                                     << "Cancel";
    QTest::newRow("only its time changed") << "touched"
                                           << "Overwrite";
    QTest::newRow("vanished") << "vanished"
                              << "";
    QTest::newRow("saved here before") << "saved here"
                                       << "";
}

// Two windows hold the same file; the first changes the scope, the second the
// quality. What the second's Ctrl+S does once the file changed on the disk.
void TestDocuments::changedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(QString, answer);
    const QString file = path(QStringLiteral("plan.quelmar"));
    {
        // This program only writes the starting estimate to the file and is gone again before the
        // two windows open it.
        TProgram start;
        QVERIFY(Doc(start).SaveTo(file));
    }
    TBoxCloser closer;
    // The box is answered by the button whose text is given, including "Save As…".
    closer.answerText = answer;
    const QString mine = path(QStringLiteral("mine.quelmar"));
    // Only the "Save As…" answer uses this file.
    closer.fileToChoose = mine;
    TProgram a;
    TProgram b;
    QVERIFY(Doc(a).OpenFile(file));
    QVERIFY(Doc(b).OpenFile(file));
    a.move(a.main->ScopeTB, 30);
    b.main->QualityTB->setFocus(Qt::TabFocusReason);
    // b's focus is set before its change. Every question that follows must leave the focus on the
    // quality slider.
    b.move(b.main->QualityTB, 20);

    // Size and modification time from before the change. The "same size and time" row copies them
    // back.
    const QFileInfo was(file);
    if (change == QLatin1String("another window")) {
        QVERIFY(Doc(a).Save());
    } else if (change == QLatin1String("another process")) {
        // The shell writes a's estimate as JSON into the file from a separate process. In the
        // script, $0 is the file and $1 the JSON.
        QCOMPARE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$0\""), file, QString::fromUtf8(Quelmar::EstimateToJson(a.main->Capture()))}),
                 0);
    } else if (change == QLatin1String("same size and time")) {
        QByteArray bytes = Read(file);
        // 100 % becomes 200 %.
        const QByteArray scope = "\"PT_ScopePercentage\": 100";
        const qsizetype at = bytes.indexOf(scope);
        QVERIFY(at > 0);
        // The match ends in "100", and size - 3 is the position of its "1". Writing "2" there
        // turns it into 200 with the byte count unchanged.
        bytes[at + scope.size() - 3] = '2';
        Write(file, bytes);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadWrite));
        // The old modification time is put back, so only the bytes differ from what b opened.
        QVERIFY(written.setFileTime(was.lastModified(), QFileDevice::FileModificationTime));
        written.close();
        const QFileInfo now(file);
        QCOMPARE(now.size(), was.size());
        QCOMPARE(now.lastModified(), was.lastModified());
    } else if (change == QLatin1String("touched")) {
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // Only the time moves, by two seconds, with the bytes unchanged. The row still expects the
        // question.
        QVERIFY(touched.setFileTime(was.lastModified().addSecs(2), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("vanished")) {
        // A vanished file is not a change by someone else. The save goes on without a question and
        // writes the file again.
        QVERIFY(QFile::remove(file));
    } else {
        // Its own save is no one else's change.
        QVERIFY(Doc(b).Save());
        b.move(b.main->QualityTB, 25);
    }
    // The disk's bytes just before b saves. The Save As and Cancel answers must leave them exactly
    // as they are.
    const QByteArray onDisk = Read(file);

    QTest::keySequence(b.main.get(), QKeySequence::Save);
    if (answer.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
        QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(file), b.main->Capture()));
        QVERIFY(!Doc(b).IsModified());
        return;
    }
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("The file \u201cplan.quelmar\u201d has been changed by someone else since it "
                                                 "was opened or saved here.\nOverwrite it with this estimate?"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    // Part of the saving: the focus stays.
    QVERIFY(QTest::qWaitForWindowActive(b.main.get()));
    QCoreApplication::processEvents();
    QCOMPARE(b.main->focusWidget(), b.main->QualityTB);
    if (answer == QLatin1String("Overwrite")) {
        QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(file), b.main->Capture()));
        QCOMPARE(Doc(b).FilePath(), file);
        QVERIFY(!Doc(b).IsModified());
        // Now the file is as this window saved it: the next save asks nothing.
        b.move(b.main->QualityTB, 25);
        QVERIFY(Doc(b).Save());
        QCOMPARE(closer.seen.size(), 1);
    } else if (answer == QStringLiteral("Save As\u2026")) {
        QCOMPARE(closer.dialogsSeen, QStringList{QStringLiteral("Save Estimate As")});
        // Save As writes to the chosen file and leaves the changed original alone.
        QCOMPARE(Read(file), onDisk);
        QCOMPARE(Doc(b).FilePath(), mine);
        QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(mine), b.main->Capture()));
    } else {
        QCOMPARE(Read(file), onDisk);
        QCOMPARE(Doc(b).FilePath(), file);
        QVERIFY(Doc(b).IsModified());
    }
}

void TestDocuments::recentFiles()
{
    TBoxCloser closer;
    TProgram p;
    QStringList saved;
    for (int i = 1; i <= 9; ++i) {
        // "&" in the names checks that the menu shows it literally. Prepending keeps the newest
        // save at index 0.
        saved.prepend(path(QStringLiteral("plan&%1.quelmar").arg(i)));
        QVERIFY(Doc(p).SaveTo(saved.first()));
    }
    // Saving one again puts it first; the oldest falls off after eight.
    QVERIFY(Doc(p).SaveTo(saved[3]));
    QStringList expected = saved.mid(0, 8);
    expected.move(3, 0);
    QCOMPARE(Doc(p).RecentFiles(), expected);

    // The submenu shows them numbered, "&" shown as it is.
    QMenu *recent = Doc(p).Menu()->actions().at(1)->menu();
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 8);
    // "&1 " gives the first entry the mnemonic 1, and each "&" of the path is doubled so Qt shows
    // it instead of taking it as a mnemonic.
    QCOMPARE(recent->actions().at(0)->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(expected[0]).replace(u'&', QStringLiteral("&&")));

    // An entry opens its file; a file that is gone is removed with a message.
    recent->actions().at(2)->trigger();
    QCOMPARE(Doc(p).FilePath(), expected[2]);
    QVERIFY(QFile::remove(expected[5]));
    // The entries are rebuilt after the open. Moving the entry from index 2 to the front shifts
    // only positions 0 to 2, so index 5 still names expected[5].
    emit recent->aboutToShow();
    recent->actions().at(5)->trigger();
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("\u201c%1\u201d no longer exists. It has been removed from the recent files.").arg(QDir::toNativeSeparators(expected[5])));
    QVERIFY(!Doc(p).RecentFiles().contains(expected[5]));
    // The failed recent entry leaves the window on the file that was opened before.
    QCOMPARE(Doc(p).FilePath(), expected[2]);
}

void TestDocuments::droppedFileOpens()
{
    const QString file = savedSimulation(QStringLiteral("dropped.quelmar"));
    const QString text = path(QStringLiteral("notes.txt"));
    Write(text, "not an estimate");
    TProgram p;
    TQuelmarMainFm &fm = *p.main;
    // Onto the range edit, which would otherwise take the file's name as text.
    QVERIFY(Drop(fm.ResourcesLowEd, file));
    QCOMPARE(Doc(p).FilePath(), file);
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("0.0"));
    QCOMPARE(p.state().PT_ScopePercentage, 80);
    // Anything else is no estimate to open.
    QVERIFY(!Drop(&fm, text));
    QCOMPARE(Doc(p).FilePath(), file);
}

// As the program starts with a file named on the command line: the window is
// shown and the file opened before the window was first active. The message
// over it changes nothing of the start-up: its first activation puts the
// focus on the start date.
void TestDocuments::badFileNamedAtStartUp()
{
    TBoxCloser closer;
    // A fixed today keeps the window's dates the same on any day the test runs.
    Quelmar::SetTodayForTesting([] { return Quelmar::TDate(Day(2024, 3, 1)); });
    Quelmar::SetFormatSettings(Quelmar::TFormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The window is built directly, without TProgram, so it is shown but not yet active, as at
    // real start-up.
    TQuelmarMainFm fm;
    fm.show();
    QVERIFY(!fm.isActiveWindow());
    QVERIFY(!fm.Document().OpenFile(path(QStringLiteral("gone.quelmar"))));
    QCOMPARE(closer.seen.size(), 1);
    QTRY_VERIFY(fm.isActiveWindow());
    QTRY_COMPARE(fm.focusWidget(), fm.ProjectStartDE);
    QVERIFY(fm.Document().FilePath().isEmpty());
    QCOMPARE(fm.windowTitle(), kCaption);
    // Clears the today hook so later tests do not inherit it.
    Quelmar::SetTodayForTesting({});
}

void TestDocuments::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exit");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output"); // a part of it
    QTest::addColumn<QString>("file");
    // A relative file on the command line is turned into an absolute path against the current
    // folder.
    const QString cwd = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{} << false << 0 << ""
                             << "";
    QTest::newRow("a file") << QStringList{QStringLiteral("plan.quelmar")} << false << 0 << "" << cwd + QStringLiteral("/plan.quelmar");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true << 0 << " [options] [FILE]\n"
                            << "";
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << true << 0 << "QuelmarBasic 0.44\n"
                               << "";
    QTest::newRow("two files") << QStringList{QStringLiteral("a.quelmar"), QStringLiteral("b.quelmar")} << true << 1
                               << "QuelmarBasic: give at most one file to open\n"
                               << "";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << true << 1
                                    << "QuelmarBasic: Unknown option 'frobnicate'.\n"
                                    << "";
}

void TestDocuments::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, exit);
    QFETCH(int, code);
    QFETCH(QString, output);
    QFETCH(QString, file);
    // The program name goes in front, as argv[0] would be, so the parser sees a real command line.
    const Quelmar::TCommandLine line = Quelmar::ParseCommandLine(QStringList{QStringLiteral("QuelmarBasic")} + arguments);
    QCOMPARE(line.exit, exit);
    QCOMPARE(line.exitCode, code);
    QVERIFY2(output.isEmpty() ? line.output.isEmpty() : line.output.contains(output), qPrintable(line.output));
    QCOMPARE(line.file, file);
}

void TestDocuments::startWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("unseen");
    QTest::addColumn<bool>("offscreen");
    const QStringList none;
    // A display named in the environment. Rows with "none" name no display at all.
    const QStringList display{QStringLiteral("DISPLAY=:0")};
    const QStringList wayland{QStringLiteral("WAYLAND_DISPLAY=wayland-0")};
    const QStringList xcb{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    // clang-format off
    QTest::newRow("--help") << QStringList{"--help"} << none << true << false << false;
    QTest::newRow("-v, on a display") << QStringList{"-v"} << display << true << false << false;
    QTest::newRow("two files") << QStringList{"a.quelmar", "b.quelmar"} << none << true << false << false;
    QTest::newRow("no report file") << QStringList{"--report"} << none << true << false << false;
    QTest::newRow("--help-all") << QStringList{"--help-all"} << display << false << true << true;
    QTest::newRow("--help-all, a platform named") << QStringList{"--help-all"} << xcb << false << true << false;
    QTest::newRow("--report") << QStringList{"--report", "r.pdf", "a.quelmar"} << none << false << true << true;
    QTest::newRow("--report, on a display") << QStringList{"--report", "r.pdf"} << display << false << true << true;
    QTest::newRow("--report, a platform named") << QStringList{"--report", "r.pdf"} << xcb << false << true << false;
    // Naming a platform with -platform or --platform takes the report off offscreen and makes it
    // visible.
    QTest::newRow("--report, -platform") << QStringList{"-platform", "xcb", "--report", "r.pdf"} << none << false << false << false;
    QTest::newRow("--report, --platform") << QStringList{"--report", "r.pdf", "--platform", "xcb"} << none << false << false << false;
    QTest::newRow("--report after -style") << QStringList{"-style", "fusion", "--report", "r.pdf"} << none << false << false << true;
    QTest::newRow("no table file") << QStringList{"--csv"} << none << true << false << false;
    QTest::newRow("--csv") << QStringList{"--csv", "t.csv", "a.quelmar"} << none << false << true << true;
    QTest::newRow("--csv, on a display") << QStringList{"--csv", "t.csv"} << display << false << true << true;
    QTest::newRow("--csv, a platform named") << QStringList{"--csv", "t.csv"} << xcb << false << true << false;
    QTest::newRow("--csv and --report") << QStringList{"--csv", "t.csv", "--report", "r.pdf"} << none << true << false << false;
    QTest::newRow("the window") << QStringList{"a.quelmar"} << none << false << false << false;
    QTest::newRow("the window, on a display") << QStringList{} << display << false << false << false;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << none << false << false << true;
    QTest::newRow("unknown option, on a display") << QStringList{"--frobnicate"} << display << false << false << false;
    QTest::newRow("unknown option, on Wayland") << QStringList{"--frobnicate"} << wayland << false << false << false;
    QTest::newRow("unknown option, -display") << QStringList{"-display", ":1", "--frobnicate"} << none << false << false << false;
    QTest::newRow("-style, a platform named") << QStringList{"-style", "fusion"} << xcb << false << false << false;
    // clang-format on
}

// Read before the application object: an answer needs no display, a report
// runs offscreen unless the user named a platform, and Qt's own options are
// left to the application object, offscreen where no display is named.
void TestDocuments::startWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, answer);
    QFETCH(bool, unseen);
    QFETCH(bool, offscreen);
    // The environment starts empty, not from the test process's own, so only the row's variables
    // count.
    QProcessEnvironment variables;
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    const Quelmar::TStart start = Quelmar::PlanStart(QStringList{QStringLiteral("QuelmarBasic")} + arguments, variables);
    QCOMPARE(start.answer, answer);
    QCOMPARE(start.unseen, unseen);
    QCOMPARE(start.offscreen, offscreen);
}

void TestDocuments::programAnswersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("outHolds"); // a part of a longer output
    QTest::addColumn<QStringList>("environment");
    // QUELMAR_PROGRAM is a string literal macro joined to the text at compile time. The expected
    // help therefore uses the program's built name.
    const QByteArray help = "Usage: " QUELMAR_PROGRAM " [options] [FILE]\n"
                            "Estimate a project by the project triangle and simulate changes to time, scope, quality "
                            "and resources.\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help          Displays help on commandline options.\n"
                            "  --help-all          Displays help including Qt specific options.\n"
                            "  -v, --version       Displays version information.\n"
                            "  --report <OUT.pdf>  Write the report of the estimate (FILE, or the one the\n"
                            "                      program starts with) to OUT.pdf and end, showing nothing.\n"
                            "  --csv <OUT.csv>     Write the table of the estimate's calibration and kept\n"
                            "                      scenarios (FILE, or the one the program starts with) to\n"
                            "                      OUT.csv and end, showing nothing.\n"
                            "\n"
                            "Arguments:\n"
                            "  FILE                An estimate to open (a .quelmar file).\n";
    // clang-format off
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("QuelmarBasic 0.44\n") << QByteArray() << QByteArray() << QStringList();
    // The help for --help-all includes Qt's options, which vary, so only one line of it is looked
    // for.
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << QByteArray() << QByteArray()
                                << QByteArray("\n  --platform <platformName[:options]>  QPA plugin.") << QStringList();
    QTest::newRow("two files") << QStringList{"a.quelmar", "b.quelmar"} << 1 << QByteArray()
                               << QByteArray("QuelmarBasic: give at most one file to open\n") << QByteArray() << QStringList();
    QTest::newRow("unknown option") << QStringList{"--reprot", "r.pdf"} << 1 << QByteArray()
                                    << QByteArray("QuelmarBasic: Unknown option 'reprot'.\n") << QByteArray() << QStringList();
    QTest::newRow("Qt's option, then --version") << QStringList{"-reverse", "--version"} << 0
                                                 << QByteArray("QuelmarBasic 0.44\n") << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("the window") << QStringList{"-style", "fusion"} << 1 << QByteArray()
                                << QByteArray("QuelmarBasic: no display to show the window on\n") << QByteArray() << QStringList();
    // Every way of starting the window: one line, never Qt's lines and an abort.
    const QByteArray noDisplay("QuelmarBasic: no display to show the window on\n");
    QTest::newRow("nothing given") << QStringList{} << 1 << QByteArray() << noDisplay << QByteArray() << QStringList();
    QTest::newRow("a file to open") << QStringList{"plan.quelmar"} << 1 << QByteArray() << noDisplay << QByteArray() << QStringList();
    QTest::newRow("Qt's option alone") << QStringList{"-reverse"} << 1 << QByteArray() << noDisplay << QByteArray() << QStringList();
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb", "plan.quelmar"} << 1 << QByteArray()
                                   << QByteArray("QuelmarBasic: no display to show the window on: could not connect to display\n")
                                   << QByteArray() << QStringList();
    QTest::newRow("QT_QPA_PLATFORM=xcb") << QStringList{} << 1 << QByteArray()
                                         << QByteArray("QuelmarBasic: no display to show the window on: could not connect to display\n")
                                         << QByteArray() << QStringList{"QT_QPA_PLATFORM=xcb"};
    QTest::newRow("a display that is not there") << QStringList{"plan.quelmar"} << 1 << QByteArray()
                                                 << QByteArray("QuelmarBasic: no display to show the window on: could not connect to display :3917\n")
                                                 << QByteArray() << QStringList{"DISPLAY=:3917"};
    QTest::newRow("a platform that is not installed") << QStringList{} << 1 << QByteArray()
                                                      << QByteArray("QuelmarBasic: no display to show the window on: Could not find the Qt platform plugin \"nowhere\" in \"\"\n")
                                                      << QByteArray() << QStringList{"QT_QPA_PLATFORM=nowhere"};
    // clang-format on
}

// The real program, with no display named anywhere, or one that is not there:
// --help, --help-all and --version answer on standard output, a wrong command
// line in one line on standard error, and a window that has nowhere to show
// says so in one line, however it was asked for; none aborts.
void TestDocuments::programAnswersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, outHolds);
    QFETCH(QStringList, environment);
    const TRun run = RunWithoutDisplay(arguments, environment);
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.code, code);
    // Rows with a partial expectation check that the output starts with the usage line and holds
    // that part. All other rows compare the output exactly.
    if (outHolds.isEmpty())
        QCOMPARE(run.out, out);
    else
        QVERIFY2(run.out.startsWith("Usage: " QUELMAR_PROGRAM " [options] [FILE]\n") && run.out.contains(outHolds),
                 run.out.constData());
    QCOMPARE(run.err, err);
}

void TestDocuments::commandLineWritesTheTable_data()
{
    QTest::addColumn<QString>("target");    // in the test's folder
    // A null array means the target does not exist before the run. QByteArray("") is not null: an
    // empty file is written there first.
    QTest::addColumn<QByteArray>("before"); // its bytes; null: no such file
    QTest::addColumn<bool>("withFile");     // Plan.quelmar, an estimate with two scenarios, given as FILE
    QTest::addColumn<QString>("refusal");   // empty: written
    const QString notATable = QStringLiteral("that file is not a comparison table, and a table replaces only a comparison table");
    // A null placeholder. The test puts the plan's own bytes in its place for targets that are not
    // .csv.
    const QByteArray plan; // the plan's own bytes, put there by the test
    // clang-format off
    QTest::newRow("as start-up leaves it") << "new.csv" << QByteArray() << false << "";
    QTest::newRow("a file's scenarios") << "table.csv" << QByteArray() << true << "";
    QTest::newRow("over an earlier table") << "old.csv" << QByteArray("Parameter,Unit,Calibration\r\nScope,%,100\r\n") << true << "";
    QTest::newRow("over an empty file") << "empty.csv" << QByteArray("") << true << "";
    QTest::newRow("over the estimate as both") << "Plan.quelmar" << plan << true << "that is the estimate's own file";
    QTest::newRow("over an estimate") << "Other.quelmar" << plan << false << notATable;
    QTest::newRow("over someone's table") << "budget.csv" << QByteArray("Parameter,Value\r\nStaff,4\r\n") << true << notATable;
    QTest::newRow("over a report") << "old.pdf" << QByteArray("%PDF-1.4\n% an old report\n") << true << notATable;
    // clang-format on
}

// "QuelmarBasic --csv OUT.csv [FILE]", with no display: the table of the
// file's calibration and scenarios as the program's own comparison makes it,
// status 0 and nothing said; over anything but a table or an empty file one
// line and status 1, the file left as it was.
void TestDocuments::commandLineWritesTheTable()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, before);
    QFETCH(bool, withFile);
    QFETCH(QString, refusal);
    TProgram p;
    Simulate(p);
    Quelmar::TScenarioList scenarios;
    // Two scenarios: scope 80 %, then with the slider at 10, scope 90 %. The current estimate goes
    // on to scope 70 %.
    scenarios.Keep(QStringLiteral("Scope at 80%"), p.main->Capture());
    p.move(p.main->ScopeTB, 10);
    scenarios.Keep(QStringLiteral("Less scope, \"lean\""), p.main->Capture());
    p.move(p.main->ScopeTB, 30);
    const Quelmar::TEstimate estimate = p.main->Capture();
    const QString plan = path(QStringLiteral("Plan.quelmar"));
    Quelmar::WriteEstimateFile(plan, estimate, nullptr, {}, &scenarios);
    const QByteArray saved = Read(plan);
    const QString out = path(target);
    // The .quelmar rows with a null "before" get the plan's bytes, so the target is a real
    // estimate file.
    if (before.isNull() && !target.endsWith(QLatin1String(".csv")))
        before = saved;
    // The plan itself is not rewritten when it is also the target. Its bytes are already there.
    if (!before.isNull() && out != plan)
        Write(out, before);

    QStringList arguments{QStringLiteral("--csv"), out};
    if (withFile)
        arguments << plan;
    const TRun run = RunWithoutDisplay(arguments);
    QVERIFY2(run.finished, run.err.constData());
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.code, 0);
        const QByteArray table = Read(out);
        if (withFile) {
            // The calibration column shows 100, the scenarios 80 and 90, and each difference is
            // measured from the calibration: -20 and -10.
            QCOMPARE(table, Quelmar::ComparisonCsv(estimate, scenarios.Items()));
            QVERIFY(table.startsWith("Parameter,Unit,Calibration,Scope at 80%,Scope at 80% difference,"));
            QVERIFY(table.contains("\r\nScope,%,100,80,-20,90,-10\r\n"));
        } else {
            // Without an estimate file the table has only the calibration column of the starting
            // estimate.
            QVERIFY(table.startsWith("Parameter,Unit,Calibration\r\n"));
            QVERIFY(table.contains("\r\nScope,%,100\r\n"));
        }
    } else {
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("QuelmarBasic: the table cannot be written to \u201c%1\u201d: %2\n").arg(out, refusal));
        QCOMPARE(run.code, 1);
        // A refusal leaves the target's bytes as they were. For a missing target, a null "before"
        // equals what Read returns for it.
        QCOMPARE(Read(out), before);
    }
    // Writing the table never touches the estimate it was made from.
    QCOMPARE(Read(plan), saved);
}

void TestDocuments::commandLineTableFailsWithAReason_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@/" stands for the test's folder
    QTest::addColumn<QString>("reason");        // the line's beginning
    // clang-format off
    QTest::newRow("no such estimate") << QStringList{"--csv", "@/x.csv", "@/none.quelmar"}
                                      << "QuelmarBasic: \u201c@/none.quelmar\u201d cannot be opened: ";
    QTest::newRow("a bad scenario") << QStringList{"--csv", "@/x.csv", "@/Bad.quelmar"}
                                    << "QuelmarBasic: \u201c@/Bad.quelmar\u201d cannot be opened: Scenario 1: its name is empty";
    QTest::newRow("folder not writable") << QStringList{"--csv", "/sys/x.csv"}
                                         << "QuelmarBasic: the table cannot be written to \u201c/sys/x.csv\u201d: ";
    QTest::newRow("no file to write") << QStringList{"--csv"} << "QuelmarBasic: Missing value after '--csv'.";
    QTest::newRow("empty file name") << QStringList{"--csv", ""} << "QuelmarBasic: give the file to write the table to";
    QTest::newRow("with a report") << QStringList{"--csv", "@/x.csv", "--report", "@/x.pdf"}
                                   << "QuelmarBasic: give either --report or --csv";
    // Quoted, never acted on: a terminal's title, a cleared screen, a NUL, a
    // line break, C1 controls.
    QTest::newRow("a refusal quotes the file's texts")
        << QStringList{"--csv", "@/x.csv", "@/Hostile.quelmar"}
        << "QuelmarBasic: \u201c@/Hostile.quelmar\u201d cannot be opened: it is not a Quelmar Basic estimate but of the format "
           "\u201c\\u001B]0;Owned\\u0007\\u001B[2J\\u0000\\n\\u0085\\u009B\u201d";
    QTest::newRow("a file name with a line break") << QStringList{"--csv", "@/x.csv", "@/two\nlines.quelmar"}
                                                   << "QuelmarBasic: \u201c@/two\\nlines.quelmar\u201d cannot be opened: it cannot be read: ";
    QTest::newRow("an option of terminal controls") << QStringList{"--\x1b]0;Owned\a"}
                                                    << "QuelmarBasic: Unknown option '\\u001B]0;Owned\\u0007'.";
    // clang-format on
}

// A failure: status 1, its reason as the one line of standard error, and no
// file written.
void TestDocuments::commandLineTableFailsWithAReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QJsonObject bad = QJsonDocument::fromJson(Read(savedSimulation(QStringLiteral("Bad.quelmar")))).object();
    // A file format version and one scenario with an empty name. The reason expects this version
    // to be read and the empty name refused.
    bad[QStringLiteral("version")] = QStringLiteral("1.1");
    bad[QLatin1String(Quelmar::kScenariosMember)] = QJsonArray{QJsonObject{{QStringLiteral("name"), QString()}}};
    Write(path(QStringLiteral("Bad.quelmar")), QJsonDocument(bad).toJson());
    // The same bad file with its format replaced by eighteen UTF-16 units of control characters.
    // The reason expects all of them quoted as escapes.
    Write(path(QStringLiteral("Hostile.quelmar")),
          Changed(Read(path(QStringLiteral("Bad.quelmar"))), QStringLiteral("format"), QString::fromUtf16(u"\x1b]0;Owned\a\x1b[2J\0\n\u0085\u009b", 18)));
    // "@/" in the arguments and in the reason becomes the test's temporary folder.
    for (QString &argument : arguments)
        argument.replace(QLatin1String("@/"), m_dir->path() + u'/');
    reason.replace(QLatin1String("@/"), m_dir->path() + u'/');

    const TRun run = RunWithoutDisplay(arguments);
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.code, 1);
    const QString err = QString::fromUtf8(run.err);
    // Exactly one line: the reason, then a single line break, with no other control characters.
    QVERIFY2(err.startsWith(reason) && err.endsWith(u'\n') && OneCleanLine(err.chopped(1)), qPrintable(err));
    QVERIFY(!QFile::exists(path(QStringLiteral("x.csv"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("x.pdf"))));
}

void TestDocuments::namesNotInUtf8_data()
{
    QTest::addColumn<QString>("words"); // as the shell reads them, printf giving the bytes
    QTest::addColumn<QString>("name");  // as the refusal shows it; empty: the report is written
    QTest::addColumn<QString>("written");
    // clang-format off
    QTest::newRow("a report in Latin-1") << R"sh(--report "$(printf 'r\351sum\351.pdf')")sh" << "r\\xE9sum\\xE9.pdf" << "";
    // The printf octal escapes give the name's raw bytes; \351 is the byte shown as \xE9 in the
    // expected name.
    QTest::newRow("a table, --csv=NAME") << R"sh("--csv=$(printf 'caf\351.csv')")sh" << "caf\\xE9.csv" << "";
    QTest::newRow("the estimate to open") << R"sh("$(printf 'plan\377.quelmar')")sh" << "plan\\xFF.quelmar" << "";
    QTest::newRow("the estimate of a report") << R"sh(--report r.pdf "$(printf 'plan\351\n.quelmar')")sh" << "plan\\xE9\\n.quelmar" << "";
    QTest::newRow("a report in UTF-8") << R"sh(--report "$(printf 'r\303\251sum\303\251.pdf')")sh" << "" << "r\u00e9sum\u00e9.pdf";
    // clang-format on
}

// Names on the command line as the system gives them: bytes. Those that are
// not UTF-8 would come back as other bytes, and name another file: refused in
// one line, status 1, nothing written; a name in UTF-8 is written as given.
void TestDocuments::namesNotInUtf8()
{
    QFETCH(QString, words);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir dir;
    // sh runs the program from inside the temporary folder. $0 is the program and $1 the folder,
    // and the shell expands the row's printf so the program receives raw bytes.
    const TRun run = RunWithoutDisplay({QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$0\" ") + words,
                                        QStringLiteral(QUELMAR_PROGRAM), dir.path()},
                                       {}, QStringLiteral("/bin/sh"));
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.out, QByteArray());
    if (name.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.code, 0);
        // The only file written is the report, under the UTF-8 name as given.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(Read(dir.filePath(written)).startsWith("%PDF-"));
        return;
    }
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("QuelmarBasic: the file name \u201c%1\u201d is not UTF-8, and this program takes file names only in UTF-8\n").arg(name));
    QCOMPARE(run.code, 1);
    // A refused name leaves the folder empty, so no file was written under bytes different from
    // those given.
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
