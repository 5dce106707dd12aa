// The window's card check on a real exFAT card, a file system made in an
// image file and mounted through FUSE (tests/card/mounted_card.h), as root:
// the first thing the label says is that the viewer cannot read it.
#include "file_commands_fixture.h"
#include "mounted_card.h"
#include "path_text.h"
#include "warning_label.h"

#include <fstream>

namespace {

class RealCardWindowTest : public FileCommandsTest {
protected:
    void SetUp() override { MountCardOrSkip(card_, CardFormat::ExFat); }
    MountedCard card_;
};

TEST_F(RealCardWindowTest, AnExFatCardIsSaidToBeWhatTheViewerCannotRead)
{
    std::ofstream(card_.Root() / "config.txt", std::ios::binary) << ConfigWithValues(DefaultFixtureLines());
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    LoadChoosing(QString::fromStdString(PathText(card_.Root() / "config.txt")));
    WaitForCardCheck(*form_);

    EXPECT_TRUE(form_->CardCheck->isVisible());
    EXPECT_EQ(form_->CardCheck->text(), "The card is formatted exFAT; the viewer reads FAT32 or FAT16");
    EXPECT_TRUE(form_->CardCheck->IsWarning());
    EXPECT_EQ(form_->Label6->text(), "Loaded");
}

} // namespace
