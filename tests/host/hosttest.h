#pragma once
// Runs the built taroxhost with a fresh registry folder and a folder for its
// output; a demo plant database for the tests that show process data.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/demoplant.h"
#include "support/freshregistry.h"
#include "support/qtapplication.h"

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication<QCoreApplication>(); }

    // The outcome of `taroxhost args...`; a crash or a hang fails the test.
    HostRun runHost(const QStringList& args)
    {
        QProcess host;
        host.setWorkingDirectory(dir.path());
        host.start(QStringLiteral(TAROX_HOST_PATH), args);
        HostRun run;
        if (!host.waitForFinished(120000)) {
            host.kill();
            host.waitForFinished();
            ADD_FAILURE() << "taroxhost did not finish";
            return run;
        }
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "taroxhost crashed";
        run.exitCode = host.exitCode();
        run.out = QString::fromUtf8(host.readAllStandardOutput());
        run.err = QString::fromUtf8(host.readAllStandardError());
        return run;
    }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // taroxhost's own lines on stderr (the platform may add warnings of its own).
    static QStringList hostLines(const QString& err)
    {
        return err.split('\n').filter(QRegularExpression(QStringLiteral("^taroxhost: ")));
    }

    // The demo plant with its last two hours of history, made once per test program.
    static QString plantDatabase() { return demoPlantDatabase(); }

    FreshRegistry registry;
    QTemporaryDir dir;
};
