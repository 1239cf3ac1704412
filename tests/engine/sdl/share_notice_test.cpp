// The notice a share leaves on the menu ("복사했어요") stands in the top band clear of the menu's
// writing: painted over the menu at three window sizes, it covers no pixel of the title or the
// version text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/sdl/painted_play_test.h"

namespace {

class ShareNotice : public sdl_testing::PaintedPlayTest {};

TEST_F(ShareNotice, OnTheMenuCoversNoneOfItsWriting) {
    for (const sdl_testing::WindowSize& size : sdl_testing::kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(Resize(size));
        game().Restart("Main");
        game().Settle();
        game().backend().headlessPlatform().shareResult = engine::Platform::ShareResult::Copied;
        ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
        game().Settle();
        const engine::DisplayList& shown = game().engine().displayList();
        // The notice is drawn by no object: its dark pill, then its line.
        size_t line = 0;
        while (line < shown.commands.size() &&
               (shown.commands[line].source || shown.commands[line].text != "복사했어요"))
            ++line;
        ASSERT_TRUE(line > 0 && line < shown.commands.size()) << "no notice drawn";
        engine::DisplayList noNotice = shown;
        noNotice.commands.erase(noNotice.commands.begin() + static_cast<long>(line) - 1,
                                noNotice.commands.begin() + static_cast<long>(line) + 1);
        engine::DisplayList bare = noNotice;
        std::erase_if(bare.commands, [](const engine::DrawCommand& c) {
            return c.kind == engine::DrawCommand::Kind::Text && c.source &&
                   (c.source->name() == "Title" || c.source->name() == "TextAppVersion");
        });
        Paint(shown);  // the first paint of a screen rasterises its sprites
        const std::vector<uint32_t> all = Paint(shown), menu = Paint(noNotice),
                                    unwritten = Paint(bare);
        int writing = 0, notice = 0, covered = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const bool written = (menu[i] & 0xffffff) != (unwritten[i] & 0xffffff);
            const bool noticed = (all[i] & 0xffffff) != (menu[i] & 0xffffff);
            writing += written;
            notice += noticed;
            covered += written && noticed;
        }
        ASSERT_GT(writing, 0);
        ASSERT_GT(notice, 0);
        EXPECT_EQ(covered, 0) << "the notice covers " << covered << " of the " << writing
                              << " pixels of the title and the version";
    }
}

}  // namespace
