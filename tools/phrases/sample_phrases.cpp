#include "sample_phrases.h"

#include <vector>

#include "platform/files/profile_string.h"

namespace phrases {

const SamplePhrases& samplePhrases() {
    // List 1 starts with what the local table server's robots say, so that their bubbles read as
    // their chat lines do.
    static const SamplePhrases phrases{
        {QStringLiteral("大家好，很高兴见到各位！"), QStringLiteral("快点出牌吧，别磨蹭了。"),
         QStringLiteral("这手牌不错，看我的！"), QStringLiteral("合作愉快，再来一局！"),
         QStringLiteral("好牌！佩服佩服。"), QStringLiteral("不好意思，我先走了，下次再玩。")},
        {QStringLiteral("你好！"), QStringLiteral("稍等一下，马上就好。"),
         QStringLiteral("这把手气不错。"), QStringLiteral("承让承让。"), QStringLiteral("加油！"),
         QStringLiteral("下次一定赢回来！")}};
    return phrases;
}

namespace {

void AddList(std::vector<platform::ProfileWrite>& writes, const QString& section,
             const QStringList& list) {
    writes.push_back({section, QStringLiteral("num"), QString::number(list.size())});
    for (qsizetype i = 0; i < list.size(); ++i) {
        writes.push_back({section, QString::number(i + 1), list[i]});
    }
}

}  // namespace

FileOutcome writeSamplePhraseFile(const std::filesystem::path& programFolder) {
    const std::filesystem::path file = programFolder / "chat.txt";
    std::error_code error;
    if (std::filesystem::exists(file, error)) return FileOutcome::Kept;
    if (error) return FileOutcome::Failed;
    std::vector<platform::ProfileWrite> writes;
    AddList(writes, QStringLiteral("chat"), samplePhrases().list1);
    AddList(writes, QStringLiteral("chat1"), samplePhrases().list2);
    // Written under another name and moved into place, so that the client never reads half a
    // file and an interrupted run leaves no file that the next run would keep.
    std::filesystem::path partial = file;
    partial += ".partial";
    std::filesystem::remove(partial, error);
    platform::writeProfileStrings(writes, partial);
    std::filesystem::rename(partial, file, error);
    return error ? FileOutcome::Failed : FileOutcome::Written;
}

}  // namespace phrases
