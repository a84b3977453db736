/*
 * Runs the command-line program as a child process with exactly the given arguments and
 * environment, sends its standard output and error to files in a folder, and returns the exit
 * status with both texts; JsonOutput checks that such a run ended with 0 and parses its output,
 * recording test failures instead of stopping.
 */
#include "tests/app/CtlProcess.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvek {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CtlRun Spawn(std::vector<std::string> args, std::vector<std::string> env,
             const std::filesystem::path& dir) {
    // These pointers point into the by-value copies args and env, so they stay valid until
    // posix_spawn returns; each array ends with the null pointer posix_spawn requires.
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string out = (dir / "out").string(), err = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // status stays -1 when the spawn or the wait fails or the child ends on a signal, and no
    // expected exit code matches that.
    CtlRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

Json::Value JsonOutput(const CtlRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    Json::Value value;
    std::istringstream in(run.out);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr)) << run.out;
    return value;
}

} // namespace zorvek
