// The program itself, started as a script, a cron job or an ssh session
// starts it: no display named anywhere, and no platform.
#pragma once

#include <QProcess>
#include <QtTest>

namespace QuelmarTest {

struct TRun {
    bool finished = false; // ended normally, neither killed nor crashed
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline TRun RunWithoutDisplay(const QStringList &arguments, const QStringList &set = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : set)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUELMAR_PROGRAM), arguments);
    TRun run;
    run.finished = program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit;
    run.code = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

} // namespace QuelmarTest
