// The editor's draft file: what a change keeps comes back whole, a damaged draft is moved
// aside with its bytes and never read as changes, and nothing is left once it is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/levels/level_edits.h"
#include "game/menus/editor_draft.h"
#include "harness/temp_dir.h"

namespace {

using game::EditorDraftRead;

game::LevelPack twoLevels() {
    game::LevelPack pack;
    pack.id = "my-levels";
    pack.name = "My levels";
    pack.levels = {game::newEditedLevel(1), game::newEditedLevel(2)};
    pack.levels[1].row.name = "Second";
    pack.levels[1].row.supply = 14;
    pack.levels[1].proof = game::LevelProof{9, "wait 100\n"};
    return pack;
}

TEST(EditorDraft, AKeptDraftComesBackWholeAndGoesWhenDropped) {
    harness::TempDir dir;
    EXPECT_FALSE(game::readEditorDraft(dir.path()).pack);  // none yet
    ASSERT_TRUE(game::keepEditorDraft(dir.path(), twoLevels()));

    const EditorDraftRead read = game::readEditorDraft(dir.path());
    ASSERT_TRUE(read.pack);
    EXPECT_FALSE(read.damaged);
    ASSERT_EQ(read.pack->levels.size(), 2u);
    EXPECT_EQ(read.pack->levels[1].row.name, "Second");
    EXPECT_EQ(read.pack->levels[1].row.number, 2);
    EXPECT_EQ(read.pack->levels[1].row.supply, 14);
    ASSERT_TRUE(read.pack->levels[1].proof);
    EXPECT_EQ(read.pack->levels[1].proof->seed, 9u);

    game::dropEditorDraft(dir.path());
    EXPECT_FALSE(std::filesystem::exists(game::editorDraftFile(dir.path())));
    EXPECT_FALSE(game::readEditorDraft(dir.path()).pack);
}

TEST(EditorDraft, ADamagedDraftIsMovedAsideWithItsBytes) {
    harness::TempDir dir;
    const std::string damaged = R"({"format": 1, "id": "my-levels", "levels": [{"base": 5}]})";
    std::ofstream(game::editorDraftFile(dir.path())) << damaged;

    const EditorDraftRead read = game::readEditorDraft(dir.path());
    EXPECT_FALSE(read.pack);
    EXPECT_TRUE(read.damaged);
    EXPECT_FALSE(std::filesystem::exists(game::editorDraftFile(dir.path())));
    EXPECT_EQ(harness::readFile(dir.path() / "my-levels-draft.json.damaged"), damaged);

    const EditorDraftRead again = game::readEditorDraft(dir.path());  // said once, not at every opening
    EXPECT_FALSE(again.pack);
    EXPECT_FALSE(again.damaged);
}

}  // namespace
