#pragma once

#include <QStringList>
#include <filesystem>

namespace phrases {

// A handful of friendly table phrases for each of the client's two quick-phrase lists.
struct SamplePhrases {
    QStringList list1;  // section "chat"
    QStringList list2;  // section "chat1"
};
const SamplePhrases& samplePhrases();

enum class FileOutcome { Written, Kept, Failed };

// Writes the sample phrases as "chat.txt" into `programFolder`, in the form and the GBK text the
// quick-phrase window reads. A file already there is the player's and is kept as it is.
FileOutcome writeSamplePhraseFile(const std::filesystem::path& programFolder);

}  // namespace phrases
