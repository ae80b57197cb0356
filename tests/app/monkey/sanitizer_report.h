#pragma once

// Reading what a sanitizer (or the toolkit) wrote when the client ended badly: a short
// signature that groups reports of the same fault, and the part of a report worth printing.
#include <string>
#include <string_view>

namespace monkey {

// The report's kind ("SEGV on unknown address", "heap-use-after-free", ...) and its first three
// functions, e.g. "SEGV: QMetaObject::cast < QApplicationPrivate::notifyActiveWindowChange <
// QGuiApplicationPrivate::processActivatedEvent"; empty when the text holds no report.
std::string ReportSignature(std::string_view report);

// At most `lines` lines from the report's first "ERROR:" or "runtime error:" line on, or the
// last `lines` lines of the text when it holds no report.
std::string ReportExcerpt(std::string_view text, int lines);

}  // namespace monkey
