// The platform layer on Windows. Standard input may be a console, a pipe or a file, and each is looked at in its
// own way; whatever the handle, the look returns at once, so a search never waits on it.
#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console_events.h"

namespace {

// Reads take at most this many bytes: a console refuses a read into a buffer larger than its shared heap.
constexpr DWORD READ_PIECE = 4096;

// How standard input is looked at; settled at the first look and kept for the life of the process.
enum class Input_Kind : uint8_t { Not_Yet_Known, Console, Pipe, File, Reader_Thread };

Input_Kind input_kind = Input_Kind::Not_Yet_Known;

HANDLE Input_Handle() { return GetStdHandle(STD_INPUT_HANDLE); }

// Bytes read ahead by the reader thread and not yet handed out. The thread does the waiting reads when nothing
// can tell without reading whether input is there, as for a pipe whose peek is not supported. Plain data and
// system objects only: the thread may still be blocked in a read when the process exits, and nothing here may
// be torn down under it.
constexpr int READER_BUFFER = 65536;

struct Reader_State {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;  // bytes arrived, bytes were taken, or the input ended
    char bytes[READER_BUFFER];
    int start;  // first byte not handed out
    int end;    // one past the last byte read
    bool ended;
};

Reader_State reader;

// The reader thread: reads until the end of input, keeping what it reads for Read_Input.
DWORD WINAPI Reader_Main(void*) {
    const HANDLE input = Input_Handle();
    char piece[READ_PIECE];
    for (;;) {
        DWORD got = 0;
        const bool read = ReadFile(input, piece, sizeof piece, &got, nullptr) && got > 0;
        EnterCriticalSection(&reader.lock);
        if (read) {
            // Wait for room; what has been handed out moves the rest to the front.
            while (READER_BUFFER - (reader.end - reader.start) < static_cast<int>(got))
                SleepConditionVariableCS(&reader.changed, &reader.lock, INFINITE);
            std::memmove(reader.bytes, reader.bytes + reader.start, reader.end - reader.start);
            reader.end -= reader.start;
            reader.start = 0;
            std::memcpy(reader.bytes + reader.end, piece, got);
            reader.end += static_cast<int>(got);
        } else {
            reader.ended = true;  // the end of input, a broken pipe, or a failure nothing can mend
        }
        WakeAllConditionVariable(&reader.changed);
        LeaveCriticalSection(&reader.lock);
        if (!read) return 0;
    }
}

// Hands the reading over to the reader thread. Called from the search, so no read of this thread is under way.
bool Start_Reader() {
    InitializeCriticalSection(&reader.lock);
    InitializeConditionVariable(&reader.changed);
    const HANDLE thread = CreateThread(nullptr, 0, Reader_Main, nullptr, 0, nullptr);
    if (thread == nullptr) {
        DeleteCriticalSection(&reader.lock);
        return false;
    }
    CloseHandle(thread);
    return true;
}

bool Reader_Ready() {
    EnterCriticalSection(&reader.lock);
    const bool ready = reader.start < reader.end || reader.ended;
    LeaveCriticalSection(&reader.lock);
    return ready;
}

int Reader_Take(char* buffer, int capacity) {
    EnterCriticalSection(&reader.lock);
    while (reader.start == reader.end && !reader.ended)
        SleepConditionVariableCS(&reader.changed, &reader.lock, INFINITE);
    const int available = reader.end - reader.start;
    const int count = available < capacity ? available : capacity;
    std::memcpy(buffer, reader.bytes + reader.start, count);
    reader.start += count;
    WakeAllConditionVariable(&reader.changed);
    LeaveCriticalSection(&reader.lock);
    return count;
}

// The first look: a console is set up so that only keys are queued as its input; anything else that is not a
// file on disk is taken for a pipe.
Input_Kind Look_At_Input() {
    const HANDLE input = Input_Handle();
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
        FlushConsoleInputBuffer(input);
        return Input_Kind::Console;
    }
    return GetFileType(input) == FILE_TYPE_DISK ? Input_Kind::File : Input_Kind::Pipe;
}

// A console holds input when its queued events complete a line.
bool Console_Ready() {
    const HANDLE input = Input_Handle();
    DWORD queued = 0;
    if (!GetNumberOfConsoleInputEvents(input, &queued) || queued == 0) return false;
    std::vector<INPUT_RECORD> records(queued);
    DWORD peeked = 0;
    if (!PeekConsoleInputA(input, records.data(), queued, &peeked)) return false;
    std::vector<Console_Event> events(peeked);
    for (DWORD i = 0; i < peeked; ++i) {
        const INPUT_RECORD& record = records[i];
        const bool key = record.EventType == KEY_EVENT;
        events[i] = {key && record.Event.KeyEvent.bKeyDown, key ? record.Event.KeyEvent.uChar.AsciiChar : '\0'};
    }
    return Console_Line_Waiting(events.data(), peeked);
}

// A pipe holds input when its peek counts waiting bytes. A broken pipe (the writer has gone) is the end of input,
// which a read meets at once. A peek that fails otherwise cannot tell: the reader thread takes over, and from
// then on the look is at what it has read.
bool Pipe_Ready() {
    DWORD available = 0;
    if (PeekNamedPipe(Input_Handle(), nullptr, 0, nullptr, &available, nullptr)) return available > 0;
    if (GetLastError() == ERROR_BROKEN_PIPE) return true;
    if (!Start_Reader()) return false;
    input_kind = Input_Kind::Reader_Thread;
    return Reader_Ready();
}

}  // namespace

void Set_Up_Streams() {
    // Binary: a line ends in a line feed alone, and every byte is written as it is (no carriage returns added).
    _setmode(_fileno(stdout), _O_BINARY);
    // Unbuffered: this runtime has no line buffering (it would buffer fully), and each reply must leave at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

int Read_Input(char* buffer, int capacity) {
    if (input_kind == Input_Kind::Reader_Thread) return Reader_Take(buffer, capacity);
    const DWORD size = capacity < static_cast<int>(READ_PIECE) ? static_cast<DWORD>(capacity) : READ_PIECE;
    DWORD got = 0;
    // A failure is a broken pipe (the writer has gone, so the end of input) or nothing a later read could mend.
    if (!ReadFile(Input_Handle(), buffer, size, &got, nullptr)) return 0;
    return static_cast<int>(got);
}

bool Input_Ready() {
    if (input_kind == Input_Kind::Not_Yet_Known) input_kind = Look_At_Input();
    switch (input_kind) {
        case Input_Kind::Console: return Console_Ready();
        case Input_Kind::Pipe: return Pipe_Ready();
        case Input_Kind::Reader_Thread: return Reader_Ready();
        case Input_Kind::File: return true;  // a read from a file never waits, not even at its end
        case Input_Kind::Not_Yet_Known: break;
    }
    return false;
}

// A console, a pipe and the reader thread have no one wait in common: sleep, and let the caller look again.
void Wait_For_Input(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

// No larger pages are asked for: plain zeroed memory.
void* Allocate_Table_Memory(size_t bytes) { return std::calloc(bytes, 1); }

void Release_Table_Memory(void* memory) { std::free(memory); }
