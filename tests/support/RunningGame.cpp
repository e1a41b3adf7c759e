/*
 * Starts a child process with its standard output on a pipe and reads JSON events from it while it
 * runs. The constructor leaves a process id and a read stream; NextEvent takes lines from the
 * stream, and SignalAndWait signals the child, drains the stream and reaps it. If the pipe cannot
 * be made, both members keep their defaults, and the methods then report an ended program.
 */
#include "support/RunningGame.h"

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

RunningGame::RunningGame(const std::string& executable, const std::filesystem::path& dataDirectory,
                         const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {
        executable, "--headless", "--data-dir", dataDirectory.string(), "--trace", "-"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so they are taken only after the last insert,
    // which could move the strings, and `words` must live until the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe(ends) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: the write end must be copied to standard output
    // before it is closed.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        _pid = -1;
    }
    // The parent must also give up its write end, or reading would never reach the end of the file
    // after the child has gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    _output = ::fdopen(ends[0], "r");
}

RunningGame::~RunningGame() {
    Kill();
    if (_output != nullptr) {
        std::fclose(_output);
    }
}

nlohmann::json RunningGame::NextEvent() {
    std::string line;
    char buffer[4096];
    while (_output != nullptr && std::fgets(buffer, sizeof buffer, _output) != nullptr) {
        // fgets hands over at most 4095 characters at a time, so a line of 5000 arrives as 4095
        // and 905. A last piece without a newline, as after a kill in mid-line, is dropped.
        line += buffer;
        if (line.back() == '\n') {
            // With exceptions off, a malformed line gives a discarded value, which is not null, so
            // ReadToEnd carries on past it.
            nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            trace.push_back(event);
            return event;
        }
    }
    return nullptr;
}

void RunningGame::ReadToEnd() {
    while (!NextEvent().is_null()) {
    }
}

int RunningGame::SignalAndWait(int signal) {
    if (_pid <= 0) {
        return -1;
    }
    ::kill(_pid, signal);
    // The pipe must not fill while the program writes its last lines.
    ReadToEnd();
    int status = 0;
    ::waitpid(_pid, &status, 0);
    // Once reaped, the id may go to another process; forgetting it makes a later call, such as the
    // destructor's, return -1 without signalling.
    _pid = -1;
    return status;
}

bool RunningGame::Kill() {
    const int status = SignalAndWait(SIGKILL);
    // A program that had already exited by itself but was not yet reaped yields its normal exit
    // status here, hence false.
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testsupport
