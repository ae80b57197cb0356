/*
 * Reduces a sanitizer's text report to a short signature that tells crashes apart, and to an
 * excerpt from where the report begins. Both split the text into lines and look for the first line
 * holding 'ERROR: ' or 'runtime error: '. The signature is the error's kind followed by up to
 * three function names from the stack frames after it.
 */
#include "monkey/sanitizer_report.h"

#include <vector>

namespace monkey {

namespace {

// A trailing newline ends the last line without adding an empty one; empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// "    #0 0x7f00 in QMetaObject::cast(QObject*) const (/usr/lib/...)" -> "QMetaObject::cast"
std::string FrameFunction(std::string_view line) {
    // A frame without ' in ' names no function and gives an empty string, which ReportSignature
    // skips without ending the stack.
    const auto in = line.find(" in ");
    if (in == std::string_view::npos) return {};
    std::string_view name = line.substr(in + 4);
    // Up to the argument list (or the location, for a name without one).
    const auto end = name.find_first_of("( ");
    return std::string(name.substr(0, end));
}

bool IsFrame(std::string_view line) {
    const auto start = line.find_first_not_of(' ');
    return start != std::string_view::npos && line.substr(start).starts_with("#");
}

}  // namespace

std::string ReportSignature(std::string_view report) {
    const auto lines = Lines(report);
    std::string kind;
    std::size_t at = 0;
    // The loop's ++at runs once more after `kind` is set, so the frame search starts on the line
    // after the error.
    for (; at < lines.size() && kind.empty(); ++at) {
        const std::string_view line = lines[at];
        if (const auto error = line.find("ERROR: "); error != std::string_view::npos) {
            // "==12==ERROR: AddressSanitizer: SEGV on unknown address 0x... (pc ..."
            std::string_view rest = line.substr(error + 7);
            if (const auto colon = rest.find(": "); colon != std::string_view::npos)
                rest = rest.substr(colon + 2);
            // Example: 'AddressSanitizer: SEGV on unknown address 0x10 (pc' becomes 'SEGV on
            // unknown address' at ' 0x', then 'SEGV' at ' on '; 'heap-use-after-free on address
            // 0x...' becomes 'heap-use-after-free'.
            kind = std::string(rest.substr(0, rest.find(" 0x")));
            if (const auto on = kind.find(" on "); on != std::string::npos) kind.resize(on);
        } else if (const auto runtime = line.find("runtime error: ");
                   runtime != std::string_view::npos) {
            // An undefined-behaviour report keeps its whole message from 'runtime error: ' on.
            kind = std::string(line.substr(runtime));
        }
    }
    if (kind.empty()) return {};
    std::string signature = kind;
    int frames = 0;
    // Lines before the first frame are skipped; once frames have begun, the first non-frame line
    // ends the stack, giving for example 'SEGV: A < B < C'.
    for (; at < lines.size() && frames < 3; ++at) {
        if (!IsFrame(lines[at])) {
            if (frames > 0) break;
            continue;
        }
        const std::string function = FrameFunction(lines[at]);
        if (function.empty()) continue;
        signature += (frames == 0 ? ": " : " < ") + function;
        ++frames;
    }
    return signature;
}

std::string ReportExcerpt(std::string_view text, int lines) {
    const auto all = Lines(text);
    // Without an error line the excerpt is the last `lines` lines; with one it starts at that line
    // and runs for at most `lines` lines.
    std::size_t first = all.size() > std::size_t(lines) ? all.size() - std::size_t(lines) : 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("ERROR: ") != std::string_view::npos ||
            all[i].find("runtime error: ") != std::string_view::npos) {
            first = i;
            break;
        }
    }
    std::string excerpt;
    for (std::size_t i = first; i < all.size() && i < first + std::size_t(lines); ++i) {
        excerpt += std::string(all[i]) + "\n";
    }
    return excerpt;
}

}  // namespace monkey
