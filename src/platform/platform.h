// What differs between operating systems, and nothing else: the standard streams at start-up, reading standard
// input, looking without waiting whether input is there, and the memory of a large table. One source file per
// system implements it.
#pragma once

#include <cstddef>

// Sets up standard output so that every line reaches the reader as soon as it is complete, with its bytes
// unchanged. Called once, before anything is written.
void Set_Up_Streams();

// Reads up to capacity bytes of standard input into buffer, waiting until at least one is there. Returns the
// count read, or 0 at the end of input or on a read that failed (which nothing after can mend).
int Read_Input(char* buffer, int capacity);

// Returns at once, without reading: true when the next Read_Input would not wait, because input is waiting or
// because standard input has ended.
bool Input_Ready();

// Waits until input is there or the given time has passed, whichever comes first, without spinning: the wait of
// an idle engine for its next line. Returns nothing; the caller looks again.
void Wait_For_Input(int milliseconds);

// Zero-filled memory for a large table read at random, on the largest pages the system gives for it: on small
// pages nearly every read of such a table also misses the processor's cache of address translations. nullptr
// when the memory cannot be had. Release_Table_Memory gives it back (nullptr is allowed).
void* Allocate_Table_Memory(size_t bytes);
void Release_Table_Memory(void* memory);
