// Reading what the engine wrote: the speed figure masked, the answers picked out, a difference made readable.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Nodes per second depend on the machine: every number after "nps " becomes "#".
inline std::string Mask_Nps(const std::string& text) {
    std::string masked;
    size_t from = 0;
    for (size_t at; (at = text.find("nps ", from)) != std::string::npos;) {
        at += 4;
        masked.append(text, from, at - from);
        masked += '#';
        if (at < text.size() && text[at] == '-') ++at;  // the figure is written as a signed 32-bit number
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        from = at;
    }
    masked.append(text, from, std::string::npos);
    return masked;
}

// Where two texts part, as a line number and both lines.
inline std::string First_Difference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string line_a, line_e;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_e = static_cast<bool>(std::getline(e, line_e));
        if (!more_a && !more_e) return "same lines, different line ends";
        if (!more_a || !more_e || line_a != line_e)
            return "line " + std::to_string(line) + "\n  expected: " + (more_e ? line_e : "<end>") +
                   "\n  actual:   " + (more_a ? line_a : "<end>");
    }
}

// The moves of the "bestmove" lines, in order.
inline std::vector<std::string> Bestmoves(const std::string& output) {
    std::vector<std::string> moves;
    for (size_t at = 0; (at = output.find("bestmove ", at)) != std::string::npos; at += 9)
        moves.push_back(output.substr(at + 9, output.find('\n', at) - at - 9));
    return moves;
}
