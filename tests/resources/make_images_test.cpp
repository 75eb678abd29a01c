// telequill-make-images: every run writes the same bytes, and those are the
// bytes built into the resources.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One minute per run; a generator still running then is killed and counts as not finished.
constexpr int RunTimeoutMs = 60'000;

const QString GeneratorPath = QStringLiteral(TELEQUILL_MAKE_IMAGES);

// Result of one generator run; exitCode stays -1 unless the process exited normally, and errors
// holds its standard error.
struct GeneratorRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

GeneratorRun runGenerator(const QStringList &args)
{
    QProcess process;
    process.start(GeneratorPath, args);
    GeneratorRun run;
    // waitForFinished returns false on timeout and also when the process never started, so both
    // cases end up unfinished.
    run.finished = process.waitForFinished(RunTimeoutMs);
    if (!run.finished)
        process.kill();
    // After a crash, exitCode() carries no meaning, so anything but a normal exit is recorded as
    // -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Every file below `root`, keyed by its path relative to `root`.
QMap<QString, QByteArray> readTree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Files that cannot be opened are left out of the map, so they show up as missing keys in
        // the comparisons.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(path), file.readAll());
    }
    return files;
}

QMap<QString, QByteArray> generateInto(const QTemporaryDir &dir)
{
    // The output folder is the generator's only argument.
    const GeneratorRun run = runGenerator({dir.path()});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the tree is read even after a failed run.
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return readTree(dir.path());
}

TEST(MakeImages, TwoRunsWriteIdenticalBytes)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QMap<QString, QByteArray> a = generateInto(first);
    const QMap<QString, QByteArray> b = generateInto(second);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_TRUE(b.value(it.key()) == it.value()) << it.key().toStdString();
}

// Catches resources built from stale or differently drawn images.
TEST(MakeImages, OutputMatchesTheBuiltInResources)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QMap<QString, QByteArray> files = generateInto(dir);
    // 3 faces and 8 pictures, each also at 2x, and 6 icons: none left out of the build
    ASSERT_EQ(files.size(), 28);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The relative output path, prefixed with ":/", names the same file in the Qt resource
        // system, so the generator's folder layout must match the resource paths.
        QFile builtIn(u":/"_s + it.key());
        ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly)) << it.key().toStdString();
        EXPECT_TRUE(builtIn.readAll() == it.value()) << it.key().toStdString();
    }
}

TEST(MakeImages, FailsWithoutAnOutputFolder)
{
    const GeneratorRun run = runGenerator({});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(u"usage"_s)) << run.errors.toStdString();
}

TEST(MakeImages, FailsWhenTheOutputCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where the output folder should be.
    const QString blocked = dir.filePath(u"blocked"_s);
    // Opening for writing creates an empty regular file, which blocks the generator from using
    // that path as its folder.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const GeneratorRun run = runGenerator({blocked});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.errors.isEmpty());
}

} // namespace
