/*
 * Checks both report readers against sample texts: signatures built from a sanitizer's kind or
 * message and its first stack frames, and excerpts cut either from the error line or from the end
 * of the text.
 */
#include "monkey/sanitizer_report.h"

#include <gtest/gtest.h>

namespace monkey {
namespace {

// An AddressSanitizer SEGV report with four frames. Frame #3 must not reach the signature, and the
// banner and rule lines come before the ERROR line.
constexpr const char* kSegv =
    "AddressSanitizer:DEADLYSIGNAL\n"
    "=================================================================\n"
    "==4242==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010 (pc 0x7f1 bp 0x7f2 "
    "sp 0x7f3 T0)\n"
    "==4242==The signal is caused by a READ memory access.\n"
    "    #0 0x7f10 in QMetaObject::cast(QObject*) const (/lib/libQt6Core.so.6+0x1)\n"
    "    #1 0x7f11 in QApplicationPrivate::notifyActiveWindowChange(QWindow*) "
    "(/lib/libQt6Widgets.so.6+0x2)\n"
    "    #2 0x7f12 in QGuiApplicationPrivate::processActivatedEvent(QWindowSystemInterfacePrivate"
    "::ActivatedWindowEvent*) (/lib/libQt6Gui.so.6+0x3)\n"
    "    #3 0x7f13 in platform::Scheduler::run() /src/platform/runtime/scheduler.cpp:80\n"
    "\n"
    "SUMMARY: AddressSanitizer: SEGV (/lib/libQt6Core.so.6+0x1) in QMetaObject::cast\n";

TEST(SanitizerReport, ASegvIsNamedByItsKindAndFirstThreeFunctions) {
    // The kind is cut before " on unknown address", and each function drops its argument list and
    // trailing const; the functions are joined by " < ".
    EXPECT_EQ(ReportSignature(kSegv),
              "SEGV: QMetaObject::cast < QApplicationPrivate::notifyActiveWindowChange < "
              "QGuiApplicationPrivate::processActivatedEvent");
}

TEST(SanitizerReport, AUseAfterFreeIsNamedByItsKind) {
    const std::string report =
        "==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x6 at pc 0x1 bp 0x2\n"
        "READ of size 8 at 0x6 thread T0\n"
        "    #0 0x1 in forms::Form::hide() /src/platform/forms/form.cpp:10\n";
    // With only one frame, the signature names one function, and the kind stops before " on
    // address".
    EXPECT_EQ(ReportSignature(report), "heap-use-after-free: forms::Form::hide");
}

TEST(SanitizerReport, AnUndefinedBehaviourReportIsNamedByItsMessage) {
    const std::string report =
        "/src/table/toolbar.cpp:12:5: runtime error: index 9 out of bounds for type 'int [9]'\n"
        "    #0 0x1 in table::Press(int) /src/table/toolbar.cpp:12\n";
    // The message after "runtime error:" is kept whole, quotes and brackets included, and the file
    // position before it is dropped.
    EXPECT_EQ(ReportSignature(report),
              "runtime error: index 9 out of bounds for type 'int [9]': table::Press");
}

TEST(SanitizerReport, TextWithoutAReportHasNoSignatureAndItsEndIsTheExcerpt) {
    EXPECT_EQ(ReportSignature("started korvash\nposted HallMsgClose\n"), "");
    // Four lines with two asked for gives the last two, each keeping its trailing newline.
    EXPECT_EQ(ReportExcerpt("a\nb\nc\nd\n", 2), "c\nd\n");
}

TEST(SanitizerReport, TheExcerptStartsAtTheErrorLine) {
    // The hall line put in front, and the two banner lines, all come before the ERROR line and
    // must be skipped.
    const std::string excerpt = ReportExcerpt(std::string("hall line\n") + kSegv, 3);
    EXPECT_EQ(excerpt.substr(0, excerpt.find('\n')),
              "==4242==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010 (pc 0x7f1 "
              "bp 0x7f2 sp 0x7f3 T0)");
    // Three newlines means the excerpt holds exactly three whole lines.
    EXPECT_EQ(std::count(excerpt.begin(), excerpt.end(), '\n'), 3);
}

}  // namespace
}  // namespace monkey
