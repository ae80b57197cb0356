/*
 * Tests reading and writing of named values in sectioned profile files stored as GBK bytes. Each
 * test works in a temporary folder from TempFolderTest, whose writeFile and readFile put raw bytes
 * on disk and read them back. The read tests pass the same lookups through both getProfileString
 * and ProfileReader, and the write tests compare whole files byte for byte after
 * writeProfileString. The batch tests check that writeProfileStrings leaves exactly the bytes that
 * the same writes, made one at a time, leave. The remaining tests cover missing files, folders,
 * locked folders, relative paths, junk bytes and cut-off buffers.
 */
#include "platform/files/profile_string.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/text/gbk.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using namespace std::string_literals;

// Fixture for the unparameterized tests; it only adds the temporary folder helpers.
class ProfileStringFiles : public TempFolderTest {};

// The profile never holds this text, so getting it back means the lookup fell through to the
// default, which an empty value cannot be confused with.
const QString kDefault = "<default>";

// Turns a UTF-8 literal into the GBK bytes the profile files are written in, so the test data can
// be typed as readable text.
std::string gbk(const char* utf8) {
    return encodeGbk(QString::fromUtf8(utf8));
}

// Every line of this file is an oddity the reader must take the way Windows does.
const char* const kOddProfile =
    "; comment line\r\n"
    "top=outside any section\r\n"
    "[Video]\r\n"
    "Switch=1\r\n"
    "  spaced key  =   spaced value  \r\n"
    "\tTabbed\t=\tx\t\r\n"
    "quoted=\"  keep inner blanks  \"\r\n"
    "single='one'\r\n"
    "mismatched=\"half'\r\n"
    "lonequote=\"\r\n"
    "empty=\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "no equals sign here\r\n"
    ";Hidden=commented out\r\n"
    "eq=a=b\r\n"
    "full=　全角　\r\n"
    "  [ Spaced Section ]  \n"
    "k=v\n"
    "[video]\r\n"
    "Switch=the second section loses\r\n"
    "late=only in the second section\r\n"
    "[中文节]\r\n"
    "名字=张三\r\n"
    "[Empty]\r\n";

// One lookup in kOddProfile: section and key as UTF-8, and the value the lookup must return.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the default
};

// Prints a case in failure messages as its section and key joined by an underscore.
void PrintTo(const ReadCase& c, std::ostream* os) {
    printCaseName(c.section, os);
    *os << "_";
    printCaseName(c.key, os);
}

class ProfileStringRead : public TempFolderTest, public testing::WithParamInterface<ReadCase> {};

// Each case writes the odd profile fresh into its own temporary folder, and the one-shot function
// and a reader built on the same file must give the same answer.
TEST_P(ProfileStringRead, FindsTheValueAsWindowsDoes) {
    const auto file = writeFile("odd.ini", gbk(kOddProfile));
    const ReadCase& c = GetParam();
    const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
    // A null expected value means the lookup must miss and return kDefault.
    const QString expected = c.expected ? QString::fromUtf8(c.expected) : kDefault;
    EXPECT_EQ(getProfileString(section, key, kDefault, file), expected);
    EXPECT_EQ(ProfileReader(file).getString(section, key, kDefault), expected);
}

// Worked cases: "dup" gives "first", so the first of two keys that differ only in case wins.
// "late" sits only in the second "[video]" header and misses, so only the first matching section
// is searched. Mismatched or lone quotes are kept as written, and ";Hidden" is a comment. The
// empty section misses "top", so keys above the first header cannot be reached.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileStringRead,
    testing::Values(
        ReadCase{"Video", "Switch", "1"}, ReadCase{"VIDEO", "switch", "1"},
        ReadCase{" Video\t", "  Switch ", "1"}, ReadCase{"Video", "spaced key", "spaced value"},
        ReadCase{"Video", "TABBED", "x"}, ReadCase{"Video", "quoted", "  keep inner blanks  "},
        ReadCase{"Video", "single", "one"}, ReadCase{"Video", "mismatched", "\"half'"},
        ReadCase{"Video", "lonequote", "\""}, ReadCase{"Video", "empty", ""},
        ReadCase{"Video", "dup", "first"}, ReadCase{"Video", "no equals sign here", nullptr},
        ReadCase{"Video", ";Hidden", nullptr}, ReadCase{"Video", "Hidden", nullptr},
        ReadCase{"Video", "eq", "a=b"}, ReadCase{"Video", "full", "　全角　"},
        ReadCase{"spaced section", "K", "v"}, ReadCase{"Video", "late", nullptr},
        ReadCase{"中文节", "名字", "张三"}, ReadCase{"Empty", "Switch", nullptr},
        ReadCase{"Missing", "Switch", nullptr}, ReadCase{"", "top", nullptr}));

// A missing file and a folder passed as the file both give the default, including an empty one.
TEST_F(ProfileStringFiles, ReadOfAMissingFileOrAFolderGivesTheDefault) {
    EXPECT_EQ(getProfileString("Video", "Switch", kDefault, folder() / "missing.ini"), kDefault);
    EXPECT_EQ(getProfileString("Video", "Switch", "", folder() / "missing.ini"), "");
    EXPECT_EQ(getProfileString("Video", "Switch", kDefault, folder()), kDefault);
}

// The reader keeps the file as it was when constructed: a later rewrite to "0" and the file's
// removal do not change its answer, while a reader built after the removal finds nothing.
TEST_F(ProfileStringFiles, AReaderAnswersFromTheFileAsItWasRead) {
    const auto file = folder() / "once.ini";
    writeProfileString("Video", "Switch", "1", file);
    const ProfileReader reader(file);
    writeProfileString("Video", "Switch", "0", file);
    std::filesystem::remove(file);
    EXPECT_EQ(reader.getString("video", "SWITCH", kDefault), "1");
    EXPECT_EQ(reader.getString("Video", "Other", kDefault), kDefault);
    EXPECT_EQ(ProfileReader(file).getString("Video", "Switch", kDefault), kDefault);
}

// A value stored under "[S]" with key "k", the buffer size in bytes, and what a read cut to that
// size must give.
struct BufferCase {
    std::string value;  // UTF-8
    // Room for the GBK bytes; the worked cases show one byte of it is always kept back, so at most
    // bufferSize - 1 bytes of value fit.
    std::size_t bufferSize;
    std::string expected;
};

// Prints the UTF-8 length, not the GBK length, with the buffer size.
void PrintTo(const BufferCase& c, std::ostream* os) {
    *os << c.value.size() << "_bytes_in_" << c.bufferSize;
}

class ProfileStringBuffer : public TempFolderTest,
                            public testing::WithParamInterface<BufferCase> {};

// The value is read back through a buffer of the given size and must be cut without splitting a
// two-byte GBK character.
TEST_P(ProfileStringBuffer, CutsTheValueToTheBufferAtACharacterBoundary) {
    // The value is encoded to GBK before it goes into the file, so the cut is measured in GBK
    // bytes.
    const auto file = writeFile("long.ini", "[S]\r\nk=" + gbk(GetParam().value.c_str()) + "\r\n");
    EXPECT_EQ(getProfileString("S", "k", "", file, GetParam().bufferSize),
              QString::fromStdString(GetParam().expected));
    // a default that stands in for the value is cut the same way
    EXPECT_EQ(getProfileString("S", "missing", QString::fromStdString(GetParam().value), file,
                               GetParam().bufferSize),
              QString::fromStdString(GetParam().expected));
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Traced: "ab中文" is 6 GBK bytes. A buffer of 7 leaves 6 and keeps it all, while 6 leaves 5 and
// keeps "ab中". "abcd中" in 6 would split the last character, so only "abcd" fits. With 1024 bytes,
// 1023 are left: "a" plus 511 characters is 1 + 1022 = 1023, and 600 characters alone also stop at
// 511, because a 512th would need 1024.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileStringBuffer,
    testing::Values(BufferCase{"ab中文", 7, "ab中文"}, BufferCase{"ab中文", 6, "ab中"},
                    BufferCase{"abc中", 6, "abc中"}, BufferCase{"abcd中", 6, "abcd"},
                    BufferCase{"x", 1, ""}, BufferCase{"x", 0, ""},
                    BufferCase{repeated("a", 1100), 1024, repeated("a", 1023)},
                    BufferCase{"a" + repeated("中", 600), 1024, "a" + repeated("中", 511)},
                    BufferCase{repeated("中", 600), 1024, repeated("中", 511)}));

// The real section comes after pseudo-random bytes, NULs, a line that only contains "[S]" after
// other text, and a 300,000-byte line of GBK lead bytes. None of these may hide the later "[S]" or
// break the read.
TEST_F(ProfileStringFiles, ReadSurvivesJunkNulsAndHugeLines) {
    std::string junk;
    // The multiplier only spreads the bytes over all 256 values; masking keeps each one a single
    // byte.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    // The std::string literal suffix keeps the embedded NULs, which a plain const char*
    // concatenation would end at.
    junk += "\0\0\0x[S]=\0\0"s + std::string(300'000, '\x81') + "\n";
    // "v\xD6" ends its line with a lead byte that has no second byte, which must decode as U+FFFD.
    // The line with a NUL inside its key must match neither the whole key nor "nul".
    const auto file = writeFile("junk.ini", junk + "[S]\nk=v\xD6\nnul\0key=x\n"s);
    EXPECT_EQ(getProfileString("S", "k", kDefault, file), QString::fromUtf8("v\uFFFD"));
    EXPECT_EQ(getProfileString("S", QString("nul") + QChar(0) + "key", kDefault, file), kDefault);
    EXPECT_EQ(getProfileString("S", "nul", kDefault, file), kDefault);
}

// A missing key deletes the whole section, a missing value deletes the key, and a missing after
// means the file must not exist.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string section;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<std::string> after;  // nullopt: no file
};

// Written with bare LF line ends, so any rewrite shows up as CRLF in the expected bytes.
const char* const kTwoSections = "; keep me\n[A]\nx=1\ny=2\n\n[B]\nz=3\n";

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileStringWrite : public TempFolderTest, public testing::WithParamInterface<WriteCase> {};

// When "before" is set, the file is laid down first, then exactly one write is made.
TEST_P(ProfileStringWrite, ChangesOnlyWhatItWrites) {
    const WriteCase& c = GetParam();
    const auto file = folder() / "w.ini";
    if (c.before) writeFile("w.ini", *c.before);
    // The section is built with its explicit length, so a NUL inside it reaches the write instead
    // of ending the string early.
    writeProfileString(QString::fromUtf8(c.section.data(), c.section.size()), c.key, c.value, file);
    if (c.after)
        EXPECT_EQ(readFile(file), *c.after);
    else
        EXPECT_FALSE(std::filesystem::exists(file));
}

// Traced: " a " finds "[A]" and replacing "X" keeps the spelling "x". A new key lands after
// comment lines but before the blank and whitespace-only lines that end its section. Each CR and
// LF in a value becomes one space, so "v\r\n[Evil]\nx=1" cannot start a new section. The delete
// cases expect the LF-only input unchanged, so nothing is rewritten when nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileStringWrite,
    testing::Values(
        WriteCase{"CreatesAMissingFile", std::nullopt, "Video", "Switch", "1",
                  "[Video]\r\nSwitch=1\r\n"},
        WriteCase{"ReplacesAKeyKeepingItsSpelling", kTwoSections, " a ", "X", "9",
                  "; keep me\r\n[A]\r\nx=9\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"AddsAKeyAtTheEndOfItsSection", kTwoSections, "A", "w", "5",
                  "; keep me\r\n[A]\r\nx=1\r\ny=2\r\nw=5\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"AddsAKeyAfterLinesThatAreNoKeysAndBeforeTheBlankOnes",
                  "[A]\nx=1\n\n; note\n \t\n\n[B]\n", "A", "w", "5",
                  "[A]\r\nx=1\r\n\r\n; note\r\nw=5\r\n \t\r\n\r\n[B]\r\n"},
        WriteCase{"AddsAKeyRightAfterAHeaderFollowedOnlyByBlankLines", "[A]\n\n\n[B]\n", "a", "k",
                  "v", "[A]\r\nk=v\r\n\r\n\r\n[B]\r\n"},
        WriteCase{"AppendsAMissingSection", kTwoSections, "C", "k", "v",
                  "; keep me\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=v\r\n"},
        WriteCase{"DeletesAKey", kTwoSections, "a", "Y", std::nullopt,
                  "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"DeletesASection", kTwoSections, "A", std::nullopt, std::nullopt,
                  "; keep me\r\n[B]\r\nz=3\r\n"},
        WriteCase{"LeavesTheFileAloneWhenAKeyToDeleteIsMissing", kTwoSections, "A", "none",
                  std::nullopt, kTwoSections},
        WriteCase{"LeavesTheFileAloneWhenASectionToDeleteIsMissing", kTwoSections, "C",
                  std::nullopt, std::nullopt, kTwoSections},
        WriteCase{"CreatesNoFileToDeleteFrom", std::nullopt, "A", "x", std::nullopt, std::nullopt},
        WriteCase{"WritesGbk", std::nullopt, "聊天", "第一句", "你好 hello",
                  gbk("[聊天]\r\n第一句=你好 hello\r\n")},
        WriteCase{"KeepsBytesOfLinesItDoesNotTouch", "[A]\r\nx=\xFF\xFE\r\n", "A", "y", "1",
                  "[A]\r\nx=\xFF\xFE\r\ny=1\r\n"},
        WriteCase{"KeepsLineBreaksInAValueFromPlantingKeys", std::nullopt, "A", "k",
                  "v\r\n[Evil]\nx=1", "[A]\r\nk=v  [Evil] x=1\r\n"},
        WriteCase{"EndsNamesAndValuesAtANul", std::nullopt, "A\0B"s, QString::fromUtf8("k\0j", 3),
                  QString::fromUtf8("v\0w", 3), "[A]\r\nk=v\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Several writes at once end the file byte for byte as the same writes one by one do, also
// where a later write must find what an earlier one of the batch made or changed.
struct BatchCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    // Applied in order; each entry is a section, key and value, where a missing key or value
    // deletes as it does in writeProfileString.
    std::vector<ProfileWrite> writes;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileStringBatch : public TempFolderTest, public testing::WithParamInterface<BatchCase> {};

// The same start is written twice, once through single writes and once as one batch, and the two
// files must match.
TEST_P(ProfileStringBatch, EndsTheFileAsTheWritesOneByOne) {
    const BatchCase& c = GetParam();
    const auto single = folder() / "single.ini";
    const auto batch = folder() / "batch.ini";
    if (c.before) {
        writeFile("single.ini", *c.before);
        writeFile("batch.ini", *c.before);
    }
    for (const ProfileWrite& w : c.writes) writeProfileString(w.section, w.key, w.value, single);
    writeProfileStrings(c.writes, batch);
    // ASSERT stops the test if only one file exists, so readFile is never called on a missing one.
    ASSERT_EQ(std::filesystem::exists(batch), std::filesystem::exists(single));
    if (std::filesystem::exists(single)) {
        EXPECT_EQ(readFile(batch), readFile(single));
    }
}

// The cases make later writes depend on earlier ones: keys differing only in case, the first of
// two sections whose names differ only in case, keys holding "=" or looking like comments or
// headers, a section name holding "]", deletes of what the batch itself added, names GBK cannot
// encode, and values with line breaks.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileStringBatch,
    testing::Values(
        BatchCase{"NewFileNewSectionThenItsKeysAgain",
                  std::nullopt,
                  {{"juNum:1", "count( 0 )", "2"},
                   {"juNum:1", "count( 0 )( 0 )", "a"},
                   {"JUNUM:1", "COUNT( 0 )", "3"},
                   {"juNum:2", "x", "1"},
                   {"juNum:1", "late", "2"}}},
        BatchCase{"KeysOfTheFirstOfTwoLikeSections",
                  "[A]\ndup=1\nDUP=2\n\n[a]\nlate=3\n[B]\n",
                  {{"a", "late", "new"}, {"A", "Dup", "x"}, {"b", "k", "v"}, {"A", "w", "5"}}},
        BatchCase{"KeyWithAnEqualsSignWrittenTwice",
                  std::nullopt,
                  {{"S", "a=b", "1"}, {"S", "a=b", "2"}, {"S", "a", "3"}}},
        BatchCase{"SectionNameWithABracketWrittenTwice",
                  std::nullopt,
                  {{"x]y", "k", "1"}, {"x]y", "k", "2"}, {"x", "k", "3"}}},
        BatchCase{"CommentLikeKeysAndQuotedValues",
                  std::nullopt,
                  {{"S", ";k", "1"},
                   {"S", ";k", "2"},
                   {"S", "[T]", "3"},
                   {"S", "q", "'a'"},
                   {"S", "q", "\"b\""}}},
        BatchCase{"DeletesWhatTheBatchWrote",
                  "; keep me\n[A]\nx=1\n",
                  {{"A", "y", "2"},
                   {"A", "y", std::nullopt},
                   {"C", "k", "v"},
                   {"C", std::nullopt, std::nullopt},
                   {"C", "k", "again"}}},
        BatchCase{"OnlyDeletesOfWhatIsMissing",
                  "[A]\nx=1",
                  {{"A", "none", std::nullopt}, {"Z", std::nullopt, std::nullopt}}},
        BatchCase{"NothingToDeleteMakesNoFile", std::nullopt, {{"A", "k", std::nullopt}}},
        BatchCase{"KeepsBytesThatAreNoGbkAndBlankLines",
                  "[A]\r\nx=\xFF\xFE\r\n\r\n\r\n[B]\r\r\ny=\x81\n",
                  {{"A", "z", "1"}, {"B", "y", "2"}, {"A", "x", "3"}, {"A", "z", "4"}}},
        BatchCase{"ManyKeysOfOneSectionAmongOthersWithBlankLines",
                  "top=1\n[A]\nx=1\n\n[B]\nx=2\nk0=b\n\n\n[C]\n",
                  {{"B", "k1", "1"},
                   {"b", "K1", "2"},
                   {"B", "k2", "3"},
                   {"B", "x", "4"},
                   {"A", "k1", "5"},
                   {"B", "K0", "6"},
                   {"B", "k2", "7"},
                   {"", "top", "8"},
                   {"C", "k1", "9"}}},
        BatchCase{"DeletedKeysLeaveBlankLinesEndingTheirSection",
                  "[A]\nx=1\n\ny=2\n\n[B]\nz=3\n",
                  {{"A", "y", std::nullopt},
                   {"A", "w", "4"},
                   {"A", "x", std::nullopt},
                   {"A", "w", std::nullopt},
                   {"A", "v", "5"},
                   {"B", std::nullopt, std::nullopt},
                   {"A", "u", "6"}}},
        BatchCase{"KeyWrittenAsASectionSplitsItsSection",
                  "[S]\nk=1\n\n[U]\n",
                  {{"S", "[T]", "1"},
                   {"S", "k", "2"},
                   {"S", "j", "3"},
                   {"T", "j", "4"},
                   {"T]=1", "j", "5"},
                   {"S", "[T]", "6"}}},
        BatchCase{"KeyNamesThatGbkCannotHold",
                  "[A]\n\x81=1\nk=2\n",
                  {{"A", QString(QChar(0xFFFD)), "3"},
                   {"A", "?", "4"},
                   {"A", "k", "5"},
                   {"A", QString(QChar(0x10D0)), "6"},
                   {"A", "?", "7"}}},
        BatchCase{"GbkNamesAndLineBreaksInValues",
                  std::nullopt,
                  {{"聊天", "第一句", "你好"},
                   {"聊天", "第一句", "v\r\n[Evil]\nx=1"},
                   {"Evil", "x", "2"}}}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// Outer blanks of a written value do not come back ("  你好, 'world'  " reads as "你好, 'world'")
// while inner quotes stay. Deleting the only key leaves its header, and deleting a section removes
// it, so the file ends as just "[Video]\r\n".
TEST_F(ProfileStringFiles, WrittenValuesReadBack) {
    const auto file = folder() / "round.ini";
    writeProfileString("聊天", "第一句", QString::fromUtf8("  你好, 'world'  "), file);
    writeProfileString("Video", "Switch", "0", file);
    writeProfileString("video", "SWITCH", "1", file);
    EXPECT_EQ(getProfileString("聊天", "第一句", kDefault, file),
              QString::fromUtf8("你好, 'world'"));
    EXPECT_EQ(getProfileString("VIDEO", "switch", kDefault, file), "1");
    writeProfileString("Video", "Switch", std::nullopt, file);
    EXPECT_EQ(getProfileString("Video", "Switch", kDefault, file), kDefault);
    writeProfileString("聊天", std::nullopt, std::nullopt, file);
    EXPECT_EQ(getProfileString("聊天", "第一句", kDefault, file), kDefault);
    EXPECT_EQ(readFile(file), "[Video]\r\n");
}

// A write under a folder that does not exist must not create it, and a write aimed at a folder
// must leave it a folder.
TEST_F(ProfileStringFiles, WriteIntoAMissingFolderOrOntoAFolderChangesNothing) {
    writeProfileString("A", "k", "v", folder() / "no-folder" / "f.ini");
    EXPECT_FALSE(std::filesystem::exists(folder() / "no-folder"));

    writeProfileString("A", "k", "v", folder());  // a folder, not a file
    EXPECT_TRUE(std::filesystem::is_directory(folder()));
}

// Root bypasses permission checks, so the test would prove nothing there.
TEST_F(ProfileStringFiles, WriteIntoALockedFolderLeavesTheFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const auto file = writeFile("locked/f.ini", "[A]\nk=old\n");
    // The folder can still be entered and read but not written, and the write must then leave the
    // existing file byte for byte as before.
    std::filesystem::permissions(folder() / "locked", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    writeProfileString("A", "k", "new", file);
    // Write permission is restored before checking, so the temporary folder can still be removed
    // whatever the result.
    std::filesystem::permissions(folder() / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(file), "[A]\nk=old\n");
}

// A bare file name resolves against the current folder, which is switched to the temporary one for
// the write and the read.
TEST_F(ProfileStringFiles, FileWithoutAFolderIsInTheCurrentFolder) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder());
    writeProfileString("A", "k", "v", "plain.ini");
    // The value is captured before the folder is switched back, so the process's current folder is
    // restored even when the expectations fail.
    const QString value = getProfileString("A", "k", kDefault, "plain.ini");
    std::filesystem::current_path(previous);
    EXPECT_EQ(value, "v");
    EXPECT_EQ(readFile(folder() / "plain.ini"), "[A]\r\nk=v\r\n");
}

}  // namespace
}  // namespace platform
