// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the program as the entry routine makes it: the private folder found from the
// environment, then the instance claimed in it. Another user's folders and sockets are made as
// root, the tests are skipped otherwise.
#include "platform/runtimefolder.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr uid_t anotherUser = 65534; // nobody
constexpr gid_t anotherGroup = 65534;

bool isRoot() {
    return ::geteuid() == 0;
}

sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

// What the program writes to stderr while it lives.
class StderrCapture {
public:
    explicit StderrCapture(QString file) : path(std::move(file)) {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The program's own lines.
    QStringList notices() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("tolvane: "))
                lines << QString::fromLocal8Bit(line);
        return lines;
    }

private:
    QString path;
    int saved;
};

// Root may write where the permissions say no one may; for the while, it may not.
class WithoutOverridingPermissions {
public:
    WithoutOverridingPermissions() {
        ::syscall(SYS_capget, &header, saved.data());
        auto lowered = saved;
        lowered[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &header, lowered.data());
    }
    ~WithoutOverridingPermissions() { ::syscall(SYS_capset, &header, saved.data()); }
    WithoutOverridingPermissions(const WithoutOverridingPermissions&) = delete;
    WithoutOverridingPermissions& operator=(const WithoutOverridingPermissions&) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> saved{};
};

// A child process that becomes another user, does act (true when it worked) and lives on until
// this goes. The child only makes system calls: it is the fork of a threaded process.
class ProcessOfAnotherUser {
public:
    explicit ProcessOfAnotherUser(const std::function<bool()>& act) {
        int ready[2];
        int hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const char done = ::setgroups(0, nullptr) == 0 &&
                              ::setresgid(anotherGroup, anotherGroup, anotherGroup) == 0 &&
                              ::setresuid(anotherUser, anotherUser, anotherUser) == 0 && act();
            ssize_t ignored = ::write(ready[1], &done, 1);
            char none;
            ignored = ::read(hold[0], &none, 1);
            static_cast<void>(ignored);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release = hold[1];
        char done = 0;
        acted = ::read(ready[0], &done, 1) == 1 && done != 0;
        ::close(ready[0]);
    }
    ~ProcessOfAnotherUser() {
        if (child <= 0)
            return;
        ::close(release);
        ::waitpid(child, nullptr, 0);
    }
    ProcessOfAnotherUser(const ProcessOfAnotherUser&) = delete;
    ProcessOfAnotherUser& operator=(const ProcessOfAnotherUser&) = delete;

    bool acted = false;

private:
    pid_t child = -1;
    int release = -1;
};

// Where the start should keep its lock.
enum class Folder { Runtime, TemporaryRuntime, Cache, None };

enum class Outcome {
    RunsAlone,  // the only instance: a later start hands over to it
    RunsAnyway, // whether another runs cannot be told; stderr says why
    HandsOver,  // the running instance is asked to come forward; the start ends
};

class StartTest;

struct StartCase {
    const char* name;
    bool needsRoot; // to make another user's folders and processes
    void (*prepare)(StartTest&);
    Folder folder;
    Outcome outcome;
    int notices; // the program's lines on stderr
};

void PrintTo(const StartCase& row, std::ostream* out) {
    *out << row.name;
}

class StartTest : public testing::TestWithParam<StartCase> {
public:
    // $XDG_RUNTIME_DIR, $TMPDIR and $XDG_CACHE_HOME in a scratch folder: a private runtime
    // folder, an empty temporary folder, a cache folder not made yet.
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"})
            environment.emplace_back(name, qEnvironmentVariableIsSet(name)
                                               ? std::optional(qgetenv(name))
                                               : std::nullopt);
        ASSERT_TRUE(scratch.isValid());
        ASSERT_EQ(::mkdir(QFile::encodeName(path(Folder::Runtime)).constData(), 0700), 0);
        ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("tmp")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(Folder::Runtime)));
        qputenv("TMPDIR", QFile::encodeName(scratch.filePath(QStringLiteral("tmp"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    }

    void TearDown() override {
        withoutOverride.reset();
        running.reset();
        if (heldLock >= 0)
            ::close(heldLock);
        anotherUsersProcess.reset();
        for (const auto& [name, value] : environment)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

    QString path(Folder folder) const {
        switch (folder) {
        case Folder::Runtime:
            return scratch.filePath(QStringLiteral("runtime"));
        case Folder::TemporaryRuntime: {
            const passwd* user = ::getpwuid(::geteuid());
            return scratch.filePath(QStringLiteral("tmp/runtime-") +
                                    (user != nullptr ? QFile::decodeName(user->pw_name)
                                                     : QString::number(::geteuid())));
        }
        case Folder::Cache:
            return scratch.filePath(QStringLiteral("cache/tolvane"));
        case Folder::None:
            break;
        }
        return {};
    }
    QString inRuntime(const char* name) const {
        return QDir(path(Folder::Runtime)).filePath(QString::fromLatin1(name));
    }

    // The scene each case sets up.
    void unsetRuntimeFolder() { qunsetenv("XDG_RUNTIME_DIR"); }
    void makeTemporaryRuntime(mode_t mode, uid_t owner = ::geteuid()) {
        const QByteArray folder = QFile::encodeName(path(Folder::TemporaryRuntime));
        ASSERT_EQ(::mkdir(folder.constData(), mode), 0);
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        ASSERT_EQ(::chown(folder.constData(), owner, owner), 0);
    }
    void giveRuntimeTo(uid_t owner) {
        ASSERT_EQ(::chown(QFile::encodeName(path(Folder::Runtime)).constData(), owner, owner), 0);
    }
    void makeRuntimeReadOnly() {
        ASSERT_EQ(::chmod(QFile::encodeName(path(Folder::Runtime)).constData(), 0500), 0);
        if (isRoot())
            withoutOverride = std::make_unique<WithoutOverridingPermissions>();
    }
    void writeLock(const QByteArray& content) {
        QFile lock(inRuntime("tolvane.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(content);
    }
    void holdLock() {
        heldLock = ::open(QFile::encodeName(inRuntime("tolvane.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
    }
    void startRunningInstance() {
        running = std::make_unique<SingleInstance>(path(Folder::Runtime));
        ASSERT_TRUE(running->claim());
        QObject::connect(running.get(), &SingleInstance::activationRequested,
                         [this] { ++activations; });
    }
    void listenAsAnotherUser() {
        // Bound here, where only this user may make it; listened on by the other user, whom a
        // connection's peer then is.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(inRuntime("tolvane.socket"));
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        anotherUsersProcess = std::make_unique<ProcessOfAnotherUser>(
            [listener] { return ::listen(listener, 4) == 0; });
        ::close(listener);
        ASSERT_TRUE(anotherUsersProcess->acted);
    }

    QTemporaryDir scratch;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> environment;
    std::unique_ptr<WithoutOverridingPermissions> withoutOverride;
    std::unique_ptr<SingleInstance> running;
    int activations = 0;
    int heldLock = -1;
    std::unique_ptr<ProcessOfAnotherUser> anotherUsersProcess;
};

// A folder no one else may use, which may hold the lock and the socket.
::testing::AssertionResult isPrivate(const QString& folder) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return ::testing::AssertionFailure() << "no " << folder.toStdString();
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return ::testing::AssertionFailure() << folder.toStdString() << " is not private";
    return ::testing::AssertionSuccess();
}

TEST_P(StartTest, EndsOnlyWhenALiveInstanceOfThisUserTakesTheRequest) {
    const StartCase& row = GetParam();
    if (row.needsRoot && !isRoot())
        GTEST_SKIP() << "acting as another user needs root";
    row.prepare(*this);

    std::unique_ptr<StderrCapture> capture =
        std::make_unique<StderrCapture>(scratch.filePath(QStringLiteral("stderr")));
    const QString folder = privateRuntimeFolder();
    SingleInstance start(folder);
    const bool runs = start.claim();
    const QStringList notices = capture->notices();
    capture.reset();

    EXPECT_EQ(folder.toStdString(), path(row.folder).toStdString());
    EXPECT_EQ(notices.size(), row.notices) << notices.join(QLatin1Char('\n')).toStdString();
    switch (row.outcome) {
    case Outcome::RunsAlone: {
        EXPECT_TRUE(runs);
        EXPECT_TRUE(isPrivate(folder));
        int asked = 0;
        QObject::connect(&start, &SingleInstance::activationRequested, [&] { ++asked; });
        SingleInstance later(folder);
        EXPECT_FALSE(later.claim());
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
        break;
    }
    case Outcome::RunsAnyway:
        EXPECT_TRUE(runs);
        break;
    case Outcome::HandsOver:
        EXPECT_FALSE(runs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartTest,
    testing::Values(
        // A session's runtime folder, as the session made it.
        StartCase{"PrivateRuntimeFolder", false, [](StartTest&) {}, Folder::Runtime,
                  Outcome::RunsAlone, 0},
        // No runtime folder in the environment: one of this user's own in the temporary
        // folder, made closed to others.
        StartCase{"NoRuntimeFolder", false, [](StartTest& test) { test.unsetRuntimeFolder(); },
                  Folder::TemporaryRuntime, Outcome::RunsAlone, 0},
        // A runtime folder that is someone else's: they could take the lock or answer for the
        // program, so it is passed over.
        StartCase{"RuntimeFolderOfAnotherUser", true,
                  [](StartTest& test) { test.giveRuntimeTo(anotherUser); },
                  Folder::TemporaryRuntime, Outcome::RunsAlone, 1},
        // Another user made the temporary runtime folder first: Qt would then give an empty
        // path, and the lock and socket would be made in the current folder.
        StartCase{"TemporaryFolderTakenByAnotherUser", true,
                  [](StartTest& test) {
                      test.unsetRuntimeFolder();
                      test.makeTemporaryRuntime(0700, anotherUser);
                  },
                  Folder::Cache, Outcome::RunsAlone, 1},
        // This user's, but open to all: anyone may have put a lock or a socket in it.
        StartCase{"TemporaryFolderOpenToAll", false,
                  [](StartTest& test) {
                      test.unsetRuntimeFolder();
                      test.makeTemporaryRuntime(0777);
                  },
                  Folder::Cache, Outcome::RunsAlone, 1},
        // A link in the temporary folder may lead anywhere its maker chose.
        StartCase{"TemporaryFolderIsALink", false,
                  [](StartTest& test) {
                      test.unsetRuntimeFolder();
                      ASSERT_EQ(
                          ::symlink(
                              QFile::encodeName(test.path(Folder::Runtime)).constData(),
                              QFile::encodeName(test.path(Folder::TemporaryRuntime)).constData()),
                          0);
                  },
                  Folder::Cache, Outcome::RunsAlone, 1},
        // No private folder anywhere: the program runs, without looking for another.
        StartCase{"NowhereToKeepTheLock", false,
                  [](StartTest& test) {
                      test.unsetRuntimeFolder();
                      test.makeTemporaryRuntime(0777);
                      QDir().mkpath(QFileInfo(test.path(Folder::Cache)).path());
                      QFile(test.path(Folder::Cache)).open(QIODevice::WriteOnly);
                  },
                  Folder::None, Outcome::RunsAnyway, 3},
        // A runtime folder that cannot be written to does not keep the program from running.
        StartCase{"ReadOnlyRuntimeFolder", false,
                  [](StartTest& test) { test.makeRuntimeReadOnly(); }, Folder::Runtime,
                  Outcome::RunsAnyway, 1},
        // The lock of an earlier version, naming a process long gone.
        StartCase{"LockOfAnEarlierVersion", false,
                  [](StartTest& test) { test.writeLock("4194305\ntolvane\nlocalhost\n"); },
                  Folder::Runtime, Outcome::RunsAlone, 0},
        // An empty lock just made, as a start that was killed at once leaves it: no reason to
        // wait until it is old.
        StartCase{"EmptyLockJustMade", false, [](StartTest& test) { test.writeLock({}); },
                  Folder::Runtime, Outcome::RunsAlone, 0},
        // The lock file stays when an instance ends, and is free.
        StartCase{"LockOfAnInstanceThatEnded", false,
                  [](StartTest& test) {
                      SingleInstance ended(test.path(Folder::Runtime));
                      ASSERT_TRUE(ended.claim());
                  },
                  Folder::Runtime, Outcome::RunsAlone, 0},
        // The one case that ends the start: a live instance of this user takes the request.
        StartCase{"LockHeldByALiveInstance", false,
                  [](StartTest& test) { test.startRunningInstance(); }, Folder::Runtime,
                  Outcome::HandsOver, 0},
        // A live instance that could not listen cannot be asked; this start runs beside it.
        StartCase{"LiveInstanceThatDoesNotAnswer", false, [](StartTest& test) { test.holdLock(); },
                  Folder::Runtime, Outcome::RunsAnyway, 1},
        // A socket served by another user does not stand for this user's instance.
        StartCase{"SocketOfAnotherUser", true,
                  [](StartTest& test) {
                      test.holdLock();
                      test.listenAsAnotherUser();
                  },
                  Folder::Runtime, Outcome::RunsAnyway, 1}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

using RunningInstanceTest = StartTest;

TEST_F(RunningInstanceTest, ARequestFromAnotherUserIsNotTakenUp) {
    if (!isRoot())
        GTEST_SKIP() << "acting as another user needs root";
    startRunningInstance();
    // Reachable by the other user only here; a folder the program chose never lets them in.
    const QString socket = inRuntime("tolvane.socket");
    for (const QString& path : {scratch.path(), path(Folder::Runtime)})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);

    StderrCapture capture(scratch.filePath(QStringLiteral("stderr")));
    const ProcessOfAnotherUser client([address = addressOf(socket)] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    });
    ASSERT_TRUE(client.acted);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.notices().isEmpty(); }, 5000));
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(capture.notices(),
              QStringList{QStringLiteral("tolvane: ignored a request to come forward from user %1")
                              .arg(anotherUser)});
}

} // namespace
