// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the camera's turn in a picture's state: taken by the thumbnail's decode as the
// new-picture state, never over a state line, and carried through hand-overs and reloads.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "support/ExifBlock.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kUpright = "0,0,0,0,0,0,0,0;100;0,0;0";
constexpr const char* kTurnedRight = "0,0,0,0,0,0,-90,0;100;0,0;0";

class CameraTurnTest : public ::testing::Test {
protected:
    // A 192 x 128 quadrant picture tagged with `orientation` (0: no EXIF block).
    std::string Tagged(int orientation) {
        return m_temp.WriteFile("pic" + std::to_string(orientation) + ".jpg",
                                EncodeTaggedJpeg(192, 128, orientation));
    }
    CTempFolder m_temp;
};

} // namespace

TEST_F(CameraTurnTest, TheThumbnailsDecodeStandsANewPictureUpright) {
    struct Case {
        int orientation;
        int rotation;
        Turn shown;
    };
    const Case cases[] = {
        {0, 0, Turn::None},    {1, 0, Turn::None},  {3, 180, Turn::Half},
        {6, -90, Turn::Right}, {8, 90, Turn::Left}, {5, -90, Turn::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        CPicture picture;
        picture.m_strFile = Tagged(c.orientation);
        ASSERT_TRUE(picture.Load(false, true, nullptr));
        EXPECT_EQ(picture.m_nRotation, c.rotation);
        const bool quarter = c.rotation % 180 != 0;
        const int w = quarter ? 64 : 96, h = quarter ? 96 : 64;
        ASSERT_EQ(picture.m_image.m_rcImage, CRect(0, 0, w, h));
        EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, w, h, c.shown));
        // The new-picture state, not a change: saved as it is, nothing to ask at leaving.
        EXPECT_FALSE(picture.m_bModified);
        EXPECT_EQ(picture.m_strSavedState, picture.FormatState());
        EXPECT_EQ(picture.NewPictureState(), picture.FormatState());
    }
}

TEST_F(CameraTurnTest, AFullSizeLoadTakesTheStateItIsGiven) {
    // The enlarged copy of a HiRes twin, the logo, the splash: their own tags are not read.
    CPicture picture;
    picture.m_strFile = Tagged(6);
    ASSERT_TRUE(picture.Load(true, true, nullptr));
    EXPECT_EQ(picture.m_nRotation, 0);
    EXPECT_FALSE(picture.m_bCameraTurnRead);
    EXPECT_EQ(picture.m_image.m_rcImage, CRect(0, 0, 192, 128));
}

TEST_F(CameraTurnTest, AStateLineKeepsItsTurnWhateverTheTagSays) {
    const char* lines[] = {kUpright, "0,0,0,0,0,0,180,0;120;4,2;1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        CPicture picture;
        picture.m_strFile = Tagged(6);
        picture.ParseState(line, true);
        ASSERT_TRUE(picture.Load(false, true, nullptr));
        EXPECT_EQ(picture.FormatState(), line);
        EXPECT_EQ(picture.m_strSavedState, line);
        EXPECT_EQ(picture.m_nCameraTurn, -90) << "read, not taken";
        ASSERT_TRUE(picture.ReloadSaved());
        EXPECT_EQ(picture.FormatState(), line);
    }
}

TEST_F(CameraTurnTest, ReloadReturnsToTheCameraTurn) {
    CPicture picture;
    picture.m_strFile = Tagged(6);
    ASSERT_TRUE(picture.Load(false, true, nullptr));
    ASSERT_TRUE(picture.Turn(90, true));
    picture.ToggleHidden();
    EXPECT_EQ(picture.FormatState(), "0,0,0,0,0,0,0,0;100;0,0;1");
    ASSERT_TRUE(picture.ReloadSaved());
    EXPECT_EQ(picture.FormatState(), kTurnedRight);
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(picture), 0, 0, 64, 96, Turn::Right));

    // Once saved, the line is the picture's: Reload returns to it, not to the camera's turn.
    ASSERT_TRUE(picture.Turn(-90, true));
    picture.MarkSaved();
    picture.ResetView();
    ASSERT_TRUE(picture.ReloadSaved());
    EXPECT_EQ(picture.FormatState(), "0,0,0,0,0,0,-180,0;100;0,0;0");
}

TEST_F(CameraTurnTest, AUserTurnMadeBeforeTheFileWasReadIsKept) {
    CPicture picture;
    picture.m_strFile = Tagged(6);
    picture.SetRotation(180);
    ASSERT_TRUE(picture.Load(false, true, nullptr));
    EXPECT_EQ(picture.m_nRotation, 180);
    EXPECT_TRUE(picture.m_bModified);
    EXPECT_EQ(picture.m_strSavedState, kTurnedRight) << "what Reload brings back";
}

TEST_F(CameraTurnTest, TheHandOverTakesTheCameraTurnAsTheNewPictureState) {
    // A worker decodes its own copy; the roll picture takes image and turn over.
    CPicture rollPicture;
    rollPicture.m_strFile = Tagged(8);
    CPicture decoded;
    decoded.m_strFile = rollPicture.m_strFile;
    decoded.CopyViewState(rollPicture, false);
    ASSERT_TRUE(decoded.Load(false, true, nullptr));
    rollPicture.TakeImage(decoded);
    EXPECT_EQ(rollPicture.m_nRotation, 90);
    EXPECT_EQ(rollPicture.FormatState(), "0,0,0,0,0,0,90,0;100;0,0;0");
    EXPECT_EQ(rollPicture.m_strSavedState, rollPicture.FormatState());
    EXPECT_FALSE(rollPicture.m_bModified);
    EXPECT_TRUE(QuadrantsMatch(ImageSampler(rollPicture), 0, 0, 64, 96, Turn::Left));

    // The enlarged picture takes the state, and gives it back unchanged.
    CPicture enlarged;
    enlarged.CopyViewState(rollPicture, false);
    EXPECT_EQ(enlarged.FormatState(), rollPicture.FormatState());
    EXPECT_TRUE(enlarged.m_bCameraTurnRead);
    CPicture again;
    again.TakeViewState(enlarged);
    EXPECT_EQ(again.m_nCameraTurn, 90);
    EXPECT_EQ(again.m_strSavedState, rollPicture.m_strSavedState);
}
