// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a picture's saved state: the transform record, state lines and the modified flag.
#include <gtest/gtest.h>

#include "imaging/Picture.h"

namespace {

// Checks how a picture's state travels between a text line and its fields, and when the picture
// counts as modified. A line holds the transform record, the zoom in percent, the pan and the
// hidden flag, separated by semicolons. ParseState reads it, optionally remembering it as the
// saved line, FormatState writes the current fields back, and MarkSaved makes the current state
// the saved one. The later tests pass this state between a small roll picture and its enlarged
// counterpart, whose pans differ by a scale factor. The constant is the line of a picture nobody
// has edited.
constexpr const char* kNewLine = "0,0,0,0,0,0,0,0;100;0,0;0";

TEST(TransformRecord, TextForms) {
    // A field is read as its leading integer and the rest is ignored, so "270abc" gives 270 and an
    // empty field 0. Missing fields are 0 too, and the written form has eight fields without
    // quotes.
    struct {
        const char* text;
        int rotation;
        int value1;
        const char* written;
    } cases[] = {
        {"0,0,0,0,0,0,90,0", 90, 0, "0,0,0,0,0,0,90,0"},
        {"\"0,0,0,0,0,0,-90,0\"", -90, 0, "0,0,0,0,0,0,-90,0"},
        {"\"7,0,0,0,0,0,180,1", 180, 7, "7,0,0,0,0,0,180,1"}, // one quote only
        {"1,2,3", 0, 1, "1,2,3,0,0,0,0,0"},                   // short record
        {"0,0,0,0,0,0,0,5", 0, 0, "0,0,0,0,0,0,0,1"},         // any flag becomes 1
        {"-3x,4 ,,,,,270abc,0", 270, -3, "-3,4,0,0,0,0,270,0"},
        {"", 0, 0, "0,0,0,0,0,0,0,0"},
        {"\"", 0, 0, "0,0,0,0,0,0,0,0"},
    };
    for (const auto& c : cases) {
        CTransformRecord record;
        record.SetText(c.text);
        EXPECT_EQ(record.m_nRotation, c.rotation) << c.text;
        EXPECT_EQ(record.m_nValue1, c.value1) << c.text;
        EXPECT_EQ(record.GetText(), c.written) << c.text;
    }
    // Starting from non-zero values shows that Reset clears the numbers as well as the stored
    // text.
    CTransformRecord record;
    record.SetText("1,2,3,4,5,6,7,1");
    record.Reset();
    EXPECT_EQ(record.m_strText, "0,0,0,0,0,0,0,0");
    EXPECT_EQ(record.m_nValue6, 0);
}

TEST(PictureState, NewPictureIsSavedAndUnmodified) {
    CPicture picture;
    EXPECT_EQ(picture.FormatState(), kNewLine);
    EXPECT_EQ(picture.m_strSavedState, kNewLine);
    EXPECT_FALSE(picture.m_bModified);
}

TEST(PictureState, LinesInAndOut) {
    // Missing parts fall back to zoom 100, pan 0,0 and not hidden. A zoom of 0 or below also
    // becomes 100, since it could not be used as a scale, and only the value 1 hides the picture:
    // 2 is read as visible and written as 0.
    struct {
        const char* line;
        int rotation;
        double zoom;
        int panX, panY;
        bool hidden;
        const char* written;
    } cases[] = {
        {"0,0,0,0,0,0,90,0;120;-15,8;1", 90, 1.2, -15, 8, true, "0,0,0,0,0,0,90,0;120;-15,8;1"},
        {"\"0,0,0,0,0,0,-90,0\";100;0,0;0", -90, 1.0, 0, 0, false, "0,0,0,0,0,0,-90,0;100;0,0;0"},
        {"0,0,0,0,0,0,180,0", 180, 1.0, 0, 0, false, "0,0,0,0,0,0,180,0;100;0,0;0"},
        {"0,0,0,0,0,0,0,0;100;3,4;2", 0, 1.0, 3, 4, false, "0,0,0,0,0,0,0,0;100;3,4;0"},
        {"0,0,0,0,0,0,0,0;0;0,0;0", 0, 1.0, 0, 0, false, kNewLine},
        {"0,0,0,0,0,0,0,0;-50;0,0;0", 0, 1.0, 0, 0, false, kNewLine},
        {"0,0,0,0,0,0,0,0;143;0,0;0", 0, 1.43, 0, 0, false, "0,0,0,0,0,0,0,0;143;0,0;0"},
        {"0,0,0;207;7;1", 0, 2.07, 7, 0, true, "0,0,0,0,0,0,0,0;207;7,0;1"},
        {"", 0, 1.0, 0, 0, false, kNewLine},
    };
    for (const auto& c : cases) {
        CPicture picture;
        // Values other than the defaults are planted here so that the checks below prove
        // ParseState resets them, although the line does not contain them.
        picture.m_nEnlargedPanX = 9;
        picture.m_dBaseScale = 0.25;
        picture.ParseState(c.line, true);
        EXPECT_EQ(picture.m_nRotation, c.rotation) << c.line;
        EXPECT_EQ(picture.m_transform.m_nRotation, c.rotation) << c.line;
        EXPECT_DOUBLE_EQ(picture.m_dZoom, c.zoom) << c.line;
        EXPECT_EQ(picture.m_nPanX, c.panX) << c.line;
        EXPECT_EQ(picture.m_nPanY, c.panY) << c.line;
        EXPECT_EQ(picture.m_bHidden != 0, c.hidden) << c.line;
        EXPECT_EQ(picture.m_nEnlargedPanX, 0) << c.line;
        EXPECT_EQ(picture.m_dBaseScale, 1.0) << c.line;
        // The saved line is the text exactly as it was read, not its normalized form, so it can
        // differ from FormatState while the picture is still unmodified.
        EXPECT_EQ(picture.m_strSavedState, c.line);
        EXPECT_FALSE(picture.m_bModified);
        EXPECT_EQ(picture.FormatState(), c.written) << c.line;
    }
}

TEST(PictureState, EveryZoomFieldSurvivesSaving) {
    // Reading and writing back must not drift by one step (2.07 x 100 is 206.99999...).
    for (int field = 1; field <= 5000; ++field) {
        // A fresh picture for each value keeps one field's result from depending on the one
        // before.
        CPicture picture;
        picture.ParseState("0,0,0,0,0,0,0,0;" + std::to_string(field) + ";0,0;0", false);
        ASSERT_EQ(picture.FormatState(), "0,0,0,0,0,0,0,0;" + std::to_string(field) + ";0,0;0");
    }
    // Zooms made by the zoom buttons keep truncating: 1.2^3 x 100 = 172.8.
    CPicture picture;
    // FormatState therefore cannot simply round to the nearest percent: 206.99999 has to give 207,
    // yet 172.8 has to give 172.
    picture.m_dZoom = 1.2 * 1.2 * 1.2;
    EXPECT_EQ(picture.FormatState(), "0,0,0,0,0,0,0,0;172;0,0;0");
}

TEST(PictureState, RememberFlagAndMarkSaved) {
    CPicture picture;
    // With false the fields are set but the saved line stays that of a new picture, until
    // MarkSaved formats the current fields and clears the flag.
    picture.ParseState("0,0,0,0,0,0,90,0;120;-15,8;1", false);
    EXPECT_EQ(picture.m_strSavedState, kNewLine);
    picture.m_bModified = 1;
    picture.MarkSaved();
    EXPECT_EQ(picture.m_strSavedState, "0,0,0,0,0,0,90,0;120;-15,8;1");
    EXPECT_FALSE(picture.m_bModified);
}

TEST(PictureState, EditsMarkModified) {
    CPicture picture;
    // This parse leaves the picture unmodified, so the flag seen after ResetView comes from that
    // call.
    picture.ParseState("0,0,0,0,0,0,90,0;150;5,6;1", true);
    picture.ResetView();
    EXPECT_TRUE(picture.m_bModified);
    EXPECT_EQ(picture.FormatState(), "0,0,0,0,0,0,90,0;100;0,0;1"); // turn and hidden kept

    CPicture turned;
    // The angle is held twice, in the picture and in its transform record, and both have to change
    // together. It is stored as given: -270 is not turned into 90.
    turned.SetRotation(-270);
    EXPECT_TRUE(turned.m_bModified);
    EXPECT_EQ(turned.m_nRotation, -270);
    EXPECT_EQ(turned.m_transform.m_nRotation, -270);

    CPicture hidden;
    hidden.ToggleHidden();
    EXPECT_TRUE(hidden.m_bModified);
    EXPECT_TRUE(hidden.m_bHidden);
    hidden.ToggleHidden();
    EXPECT_FALSE(hidden.m_bHidden);
}

// The roll picture keeps two pans: its own, and the one used when it is shown enlarged.
// CopyViewState hands the state to the enlarged picture and TakeViewState brings it back.
TEST(PictureState, HandOverBetweenRollAndEnlargedPicture) {
    CPicture roll;
    roll.ParseState("1,0,0,0,0,0,90,0;150;5,6;1", true);
    roll.m_nEnlargedPanX = 40;
    roll.m_nEnlargedPanY = -12;
    roll.m_dEnlargedBaseScale = 0.5;
    roll.m_bModified = 1;

    CPicture enlarged;
    enlarged.CopyViewState(roll, false);
    // With false, zoom, turn and hidden are taken over but the pan starts at 0,0; the roll's own
    // 5,6 is measured at another scale and is not used.
    EXPECT_EQ(enlarged.FormatState(), "1,0,0,0,0,0,90,0;150;0,0;1");
    EXPECT_EQ(enlarged.m_strSavedState, roll.m_strSavedState);
    EXPECT_TRUE(enlarged.m_bModified);
    EXPECT_EQ(enlarged.m_dBaseScale, 1.0);
    // With true, the remembered enlarged pan and base scale become the enlarged picture's own pan
    // and base scale.
    enlarged.CopyViewState(roll, true);
    EXPECT_EQ(enlarged.m_nPanX, 40);
    EXPECT_EQ(enlarged.m_nPanY, -12);
    EXPECT_EQ(enlarged.m_dBaseScale, 0.5);

    enlarged.SetRotation(0);
    enlarged.m_dZoom = 2.0;
    enlarged.m_nPanX = 100;
    enlarged.m_nPanY = 60;
    enlarged.m_dBaseScale = 0.75;
    // Cleared so that the true expected below can only have been set by TakeViewState.
    roll.m_bModified = 0;
    roll.TakeViewState(enlarged);
    EXPECT_EQ(roll.m_nRotation, 0);
    EXPECT_EQ(roll.m_dZoom, 2.0);
    EXPECT_TRUE(roll.m_bModified);
    EXPECT_EQ(roll.m_nEnlargedPanX, 100);
    EXPECT_EQ(roll.m_nEnlargedPanY, 60);
    EXPECT_EQ(roll.m_dEnlargedBaseScale, 0.75);
    // ConvertPan is the step that brings this pan in line with the enlarged one.
    EXPECT_EQ(roll.m_nPanX, 5) << "the roll picture's own pan is the caller's to convert";
}

TEST(PictureState, ConvertPanBothWays) {
    CPicture roll;
    roll.m_image.m_rcImage = CRect(0, 0, 160, 120);
    CPicture enlarged;
    enlarged.m_image.m_rcImage = CRect(0, 0, 1280, 960);
    // The factor is the enlarged width times its base scale, divided by the roll width: 1280 x 0.5
    // / 160 = 4.
    enlarged.m_dBaseScale = 0.5; // 640 device pixels wide: f = 4

    roll.m_nPanX = 10;
    roll.m_nPanY = -3;
    // True goes from the roll's own pan to its remembered enlarged pan, by multiplying: 10 x 4 =
    // 40 and -3 x 4 = -12. The enlarged picture supplies only the scale.
    roll.ConvertPan(enlarged, true);
    EXPECT_EQ(roll.m_nEnlargedPanX, 40);
    EXPECT_EQ(roll.m_nEnlargedPanY, -12);

    enlarged.m_nPanX = 101;
    enlarged.m_nPanY = -7;
    // False reads the enlarged picture's current pan and divides it by 4 into the roll's own pan.
    // Truncation loses the fraction, so going there and back need not return the same number.
    roll.ConvertPan(enlarged, false);
    EXPECT_EQ(roll.m_nPanX, 25); // 25.25 truncated
    EXPECT_EQ(roll.m_nPanY, -1); // -1.75 truncated toward zero

    // A picture not decoded yet has no width: the pans are left as they are.
    CPicture empty;
    // The factor would need a division by this picture's zero width, so neither direction may
    // write anything.
    empty.m_nPanX = 8;
    empty.m_nEnlargedPanX = 3;
    empty.ConvertPan(enlarged, true);
    EXPECT_EQ(empty.m_nEnlargedPanX, 3);
    empty.ConvertPan(enlarged, false);
    EXPECT_EQ(empty.m_nPanX, 8);
}

TEST(PictureState, EnlargedPanStale) {
    // The enlarged pan is stale when exactly one of the two pans is 0,0. If both are set they are
    // accepted whatever their values, as with -1,2 and 3,-4; one non-zero coordinate is enough for
    // a pan to count as set.
    struct {
        int panX, panY, enlargedX, enlargedY;
        bool stale;
    } cases[] = {
        {0, 0, 0, 0, false}, {5, 0, 20, 0, false},  {5, 0, 0, 0, true},
        {0, 0, 0, 7, true},  {-1, 2, 3, -4, false},
    };
    for (const auto& c : cases) {
        CPicture picture;
        picture.m_nPanX = c.panX;
        picture.m_nPanY = c.panY;
        picture.m_nEnlargedPanX = c.enlargedX;
        picture.m_nEnlargedPanY = c.enlargedY;
        EXPECT_EQ(picture.EnlargedPanStale(), c.stale);
    }
}

} // namespace
