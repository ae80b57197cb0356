// The sample quick-phrase file that `./dev run` lays out beside the client: the quick-phrase
// window reads both of its lists as written, and a file the player already has stays his. The
// window is saved for a look (screenshots/quick-phrases-sample-<list>.png).
#include "sample_phrases.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chat/huifu.h"
#include "chat_table.h"
#include "platform/files/file_system.h"
#include "platform/forms/render.h"
#include "support/application.h"

namespace chat_test {
namespace {

class SamplePhraseFile : public ChatTable {
  protected:
    const std::filesystem::path& programFolder() { return harness.env.programFolder; }
    void saveForALook(const char* list) {
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (std::string("quick-phrases-sample-") + list + ".png");
        EXPECT_TRUE(forms::renderWindow(*c.huifu).save(QString::fromStdString(file.string())));
    }
};

TEST_F(SamplePhraseFile, FillsTheQuickPhraseWindowsTwoLists) {
    support::ensureApplication();
    ASSERT_EQ(phrases::writeSamplePhraseFile(programFolder()), phrases::FileOutcome::Written);
    const phrases::SamplePhrases& sample = phrases::samplePhrases();
    ASSERT_GE(sample.list1.size(), 4);
    ASSERT_GE(sample.list2.size(), 4);

    forms::testing::click(table().imgword1);
    ASSERT_TRUE(c.huifu->visible());
    EXPECT_EQ(c.huifu->List1.items(), sample.list1);
    saveForALook("1");
    forms::testing::click(table().imgword2);
    EXPECT_EQ(c.huifu->List2.items(), sample.list2);
    saveForALook("2");
}

TEST_F(SamplePhraseFile, KeepsThePlayersOwnFile) {
    const std::string own = "[chat]\nnum=1\n1=mine\n";
    ASSERT_TRUE(platform::writeFileAtomically(programFolder() / "chat.txt", own));
    EXPECT_EQ(phrases::writeSamplePhraseFile(programFolder()), phrases::FileOutcome::Kept);
    EXPECT_EQ(platform::readFileBytes(programFolder() / "chat.txt"), own);
    EXPECT_EQ(c.huifu->List1.items(), QStringList{"mine"});
}

}  // namespace
}  // namespace chat_test
