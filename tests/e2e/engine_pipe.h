// Runs the built engine as a child process: feeds its standard input, collects what it writes, and kills it
// when it runs past a deadline, so that a hung engine fails a test instead of hanging the run.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// The engine these tests start: the one built beside them, or another build of it that speaks the same
// protocol, named by ORLEM_TEST_ENGINE (the WebAssembly engine's command, say).
inline std::string Engine_Under_Test() {
    const char* other = std::getenv("ORLEM_TEST_ENGINE");
    return other != nullptr && *other != 0 ? other : ORLEM_ENGINE;
}

// One write to the engine: sent after the pause, and only once the output so far holds wait_for.
struct Input_Piece {
    std::string bytes;
    int pause_ms = 0;
    std::string wait_for = {};
};

struct Engine_Run_Options {
    int timeout_ms = 120000;
    bool close_input = true;  // close the engine's standard input after the last piece
    std::string engine = Engine_Under_Test();
    std::vector<std::string> arguments = {};  // after the program's name
};

struct Engine_Result {
    std::string output;  // standard output
    std::string errors;  // standard error: the engine writes nothing there, sanitizer reports do
    int exit_status = -1;  // the exit code, or minus the signal that ended the process
    bool timed_out = false;
    std::vector<size_t> output_before_piece;  // how much output had come when each piece began to be written
    std::vector<int64_t> piece_started_ms;    // when each piece began to be written, in ms from the start
    int64_t ended_ms = -1;                     // when the engine was seen to end, in ms from the start
};

namespace engine_pipe_detail {

using Clock = std::chrono::steady_clock;

inline int Milliseconds_Until(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Appends whatever the descriptor holds now; closes it and sets it to -1 at end of stream.
inline void Drain(int& fd, std::string& into) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            into.append(chunk, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EINTR)) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        close(fd);
        fd = -1;
        return;
    }
}

inline void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// A pipe whose ends are closed in the child once it starts the engine (pipe2 with O_CLOEXEC in one call is
// Linux's and the BSDs', not macOS's; nothing here starts another process between the calls).
inline bool Open_Pipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    for (int i = 0; i < 2; ++i) fcntl(ends[i], F_SETFD, FD_CLOEXEC);
    return true;
}

inline int Decode_Status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1;
}

}  // namespace engine_pipe_detail

// Feeds the pieces in order and returns once the engine has ended (or was killed at the deadline).
inline Engine_Result Run_Engine(const std::vector<Input_Piece>& pieces, const Engine_Run_Options& options = {}) {
    using namespace engine_pipe_detail;
    signal(SIGPIPE, SIG_IGN);  // an engine that quits early must not take the test process with it
    Engine_Result result;
    int in[2], out[2], err[2];
    if (!Open_Pipe(in) || !Open_Pipe(out) || !Open_Pipe(err)) {
        result.errors = "cannot create pipes";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    std::string path = options.engine;
    std::vector<std::string> words = options.arguments;
    std::vector<char*> argv = {path.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int to_engine = in[1], from_engine = out[0], from_errors = err[0];
    if (spawned != 0) {
        Close(to_engine), Close(from_engine), Close(from_errors);
        result.errors = "cannot start " + path;
        return result;
    }
    for (const int fd : {to_engine, from_engine, from_errors}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    const Clock::time_point started = Clock::now();
    const Clock::time_point deadline = started + std::chrono::milliseconds(options.timeout_ms);
    size_t piece = 0, written = 0;
    Clock::time_point piece_due = Clock::now() + std::chrono::milliseconds(pieces.empty() ? 0 : pieces[0].pause_ms);
    bool exited = false;
    int status = 0;
    while (!exited) {
        if (to_engine >= 0 && piece == pieces.size() && options.close_input) Close(to_engine);
        const bool piece_ready = to_engine >= 0 && piece < pieces.size() && Clock::now() >= piece_due &&
                                 result.output.find(pieces[piece].wait_for) != std::string::npos;
        pollfd fds[3] = {{from_engine, POLLIN, 0}, {from_errors, POLLIN, 0}, {piece_ready ? to_engine : -1, POLLOUT, 0}};
        int wait_ms = Milliseconds_Until(deadline);
        if (to_engine >= 0 && piece < pieces.size() && !piece_ready) {
            const int until_due = Milliseconds_Until(piece_due);
            wait_ms = std::min(wait_ms, until_due > 0 ? until_due : 10);  // waiting for the output: look again soon
        }
        if (from_engine < 0 && from_errors < 0) wait_ms = std::min(wait_ms, 10);  // both closed: wait for the exit
        poll(fds, 3, wait_ms);
        if (from_engine >= 0 && fds[0].revents != 0) Drain(from_engine, result.output);
        if (from_errors >= 0 && fds[1].revents != 0) Drain(from_errors, result.errors);
        if (piece_ready && fds[2].revents != 0) {
            const std::string& bytes = pieces[piece].bytes;
            if (result.output_before_piece.size() == piece) {
                result.output_before_piece.push_back(result.output.size());
                result.piece_started_ms.push_back(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
            }
            const ssize_t put = bytes.size() > written ? write(to_engine, bytes.data() + written, bytes.size() - written) : 0;
            if (put > 0) written += static_cast<size_t>(put);
            if (put < 0 && errno != EAGAIN && errno != EINTR) Close(to_engine);  // the engine has gone
            if (written == bytes.size() && to_engine >= 0) {
                written = 0;
                if (++piece < pieces.size()) piece_due = Clock::now() + std::chrono::milliseconds(pieces[piece].pause_ms);
            }
        }
        if (from_engine < 0 && from_errors < 0) exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited && Clock::now() >= deadline) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
        }
    }
    result.ended_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    Close(to_engine), Close(from_engine), Close(from_errors);
    result.exit_status = Decode_Status(status);
    return result;
}

// The whole input written at once.
inline Engine_Result Run_Engine(const std::string& input, const Engine_Run_Options& options = {}) {
    return Run_Engine(std::vector<Input_Piece>{{input}}, options);
}
