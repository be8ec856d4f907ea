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

// program: the program itself, or a shell that starts it (for arguments in
// bytes that are not UTF-8, which QProcess cannot pass).
inline TRun RunWithoutDisplay(const QStringList &arguments, const QStringList &set = {},
                              const QString &program = QStringLiteral(QUELMAR_PROGRAM))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : set)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TRun run;
    run.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace QuelmarTest
