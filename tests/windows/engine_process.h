// Runs the built engine the way a Windows GUI does: a child process whose standard input and output are
// anonymous pipes (CreatePipe + CreateProcess). Feeds its input, collects what it writes, and kills it when it
// runs past a deadline, so that a hung engine fails a test instead of hanging the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// One write to the engine: sent after the pause, and only once the output so far holds wait_for.
struct Input_Piece {
    std::string bytes;
    int pause_ms = 0;
    std::string wait_for = {};
};

struct Engine_Run_Options {
    int timeout_ms = 120000;
    bool close_input = true;     // close the engine's standard input after the last piece
    std::string input_file = {};  // when set, standard input is this file instead of a pipe, and no piece is sent
};

struct Engine_Result {
    std::string output;    // standard output
    std::string errors;    // standard error: the engine writes nothing there
    int exit_status = -1;  // the exit code
    bool timed_out = false;
    std::vector<size_t> output_before_piece;  // how much output had come when each piece was written
    std::vector<int64_t> piece_started_ms;    // when each piece was written, in ms from the start
    int64_t ended_ms = -1;                     // when the engine was seen to end, in ms from the start
};

namespace engine_process_detail {

// The engine sits next to the test program.
inline std::string Engine_Path() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string own(path, length);
    return own.substr(0, own.find_last_of("\\/") + 1) + "orlem.exe";
}

// Appends whatever the pipe holds now, without waiting; false once the engine's end of it has closed.
inline bool Drain(HANDLE pipe, std::string& into) {
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) return true;
        char chunk[65536];
        DWORD got = 0;
        if (!ReadFile(pipe, chunk, available < sizeof chunk ? available : sizeof chunk, &got, nullptr)) return false;
        into.append(chunk, got);
    }
}

inline void Close(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
}

// Room for a whole session's input and plenty of output: neither side waits on a full pipe.
constexpr DWORD PIPE_BYTES = 1 << 20;

// A pipe whose one end the child inherits.
inline bool Make_Pipe(HANDLE& read_end, HANDLE& write_end, bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, PIPE_BYTES)) return false;
    SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
    return true;
}

}  // namespace engine_process_detail

// Feeds the pieces in order and returns once the engine has ended (or was killed at the deadline).
inline Engine_Result Run_Engine(const std::vector<Input_Piece>& pieces, const Engine_Run_Options& options = {}) {
    using namespace engine_process_detail;
    constexpr DWORD LOOK_INTERVAL_MS = 5;
    Engine_Result result;
    HANDLE child_in = nullptr, to_engine = nullptr, from_engine = nullptr, child_out = nullptr;
    HANDLE from_errors = nullptr, child_err = nullptr;
    if (!options.input_file.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        child_in = CreateFileA(options.input_file.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (child_in == INVALID_HANDLE_VALUE) {
            result.errors = "cannot open " + options.input_file;
            return result;
        }
    } else if (!Make_Pipe(child_in, to_engine, true)) {
        result.errors = "cannot create pipes";
        return result;
    }
    if (!Make_Pipe(from_engine, child_out, false) || !Make_Pipe(from_errors, child_err, false)) {
        result.errors = "cannot create pipes";
        return result;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = child_err;
    PROCESS_INFORMATION process{};
    const std::string path = Engine_Path();
    std::string command_line = "\"" + path + "\"";
    const bool started = CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    Close(child_in), Close(child_out), Close(child_err);
    if (!started) {
        Close(to_engine), Close(from_engine), Close(from_errors);
        result.errors = "cannot start " + path;
        return result;
    }
    CloseHandle(process.hThread);

    const ULONGLONG started_at = GetTickCount64();
    const ULONGLONG deadline = started_at + options.timeout_ms;
    size_t piece = 0;
    ULONGLONG piece_due = GetTickCount64() + (pieces.empty() ? 0 : pieces[0].pause_ms);
    bool exited = false;
    while (!exited) {
        if (to_engine != nullptr && piece == pieces.size() && options.close_input) Close(to_engine);
        if (from_engine != nullptr && !Drain(from_engine, result.output)) Close(from_engine);
        if (from_errors != nullptr && !Drain(from_errors, result.errors)) Close(from_errors);
        if (to_engine != nullptr && piece < pieces.size() && GetTickCount64() >= piece_due &&
            result.output.find(pieces[piece].wait_for) != std::string::npos) {
            const std::string& bytes = pieces[piece].bytes;
            result.output_before_piece.push_back(result.output.size());
            result.piece_started_ms.push_back(static_cast<int64_t>(GetTickCount64() - started_at));
            DWORD put = 0;
            if (!WriteFile(to_engine, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) {
                Close(to_engine);  // the engine has gone
            } else if (++piece < pieces.size()) {
                piece_due = GetTickCount64() + pieces[piece].pause_ms;
            }
        }
        // The process has ended once its exit is signalled; what it wrote before is still in the pipes.
        if (WaitForSingleObject(process.hProcess, LOOK_INTERVAL_MS) == WAIT_OBJECT_0) {
            if (from_engine != nullptr) Drain(from_engine, result.output);
            if (from_errors != nullptr) Drain(from_errors, result.errors);
            result.ended_ms = static_cast<int64_t>(GetTickCount64() - started_at);
            exited = true;
        } else if (GetTickCount64() >= deadline) {
            result.timed_out = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            result.ended_ms = static_cast<int64_t>(GetTickCount64() - started_at);
            exited = true;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exit_status = static_cast<int>(code);
    CloseHandle(process.hProcess);
    Close(to_engine), Close(from_engine), Close(from_errors);
    return result;
}

// The whole input written at once.
inline Engine_Result Run_Engine(const std::string& input, const Engine_Run_Options& options = {}) {
    return Run_Engine(std::vector<Input_Piece>{{input}}, options);
}
