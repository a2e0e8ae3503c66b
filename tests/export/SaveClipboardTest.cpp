// SPDX-License-Identifier: GPL-3.0-or-later
// Save and Clipboard on the real main window: the files and clipboard contents they make, the
// save dialog they ask, and failures that must leave an existing file whole.

#include "support/ViewerHarness.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "support/ExifBlock.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"

namespace {

// Presses the real buttons on a main window opened over a fixture disk, then reads back the saved
// files and the clipboard as raw bytes. Bitmaps are parsed by the helpers here, field by field,
// and their pixels are compared with the screen or with the marks drawn into the fixture pictures.
// File dialog answers are scripted before the click that uses them, in the order of the clicks.
// The scripted dialogs and the forced display depth outlast a test's body, so TearDown resets both
// before the base class finishes.
class ExportTest : public ViewerTest {
protected:
    void TearDown() override {
        StopScriptingFileDialogs();
        ForceDisplayDepth(0);
        ViewerTest::TearDown();
    }
};

std::uint32_t LE(const std::string& bytes, std::size_t at, int n) {
    std::uint32_t v = 0;
    // Bitmap fields are little-endian, so the bytes are taken from the last to the first: 80 00 00
    // 00 gives 128. The result has room for n up to 4, and at() throws if the field runs past the
    // end of the file.
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return v;
}

// A big-endian 32-bit field, as PNG stores them.
std::uint32_t BE(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast comes before the widening because a plain char may be signed, and a byte such
        // as 0xD8 would then fill the upper bits with ones. The bytes 00 00 21 D8 give 8664.
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    }
    return v;
}

std::string AsString(const std::vector<std::uint8_t>& bytes) {
    // Built from the two ends, so zero bytes inside the data are kept and the result can be
    // compared with a whole file.
    return {bytes.begin(), bytes.end()};
}

// A bitmap file read back: its header fields and its pixels, top row first.
struct Bitmap {
    explicit Bitmap(std::string bytes) : file(std::move(bytes)) {}
    std::string file;
    int Width() const { return static_cast<int>(LE(file, 18, 4)); }
    int Height() const { return static_cast<int>(LE(file, 22, 4)); }
    int Bits() const { return static_cast<int>(LE(file, 28, 2)); }
    // Rounds the bits up to whole bytes, then the bytes up to a multiple of four, as the bitmap
    // format demands. Five pixels of 24 bits are 120 bits, 15 bytes, and take a row of 16.
    std::size_t RowLength() const { return ((Bits() * Width() + 7) / 8 + 3) & ~3u; }
    Rgb At(int x, int y) const {
        // Rows are stored bottom first, so the top row is the last in the file. In a 128 x 192
        // bitmap of 24 bits, y = 0 is stored row 191 and starts at 54 + 384 * 191 = 73398. Nothing
        // here checks x, y or the file's length, so callers must stay inside the picture and check
        // the headers first.
        const std::size_t row =
            LE(file, 10, 4) + RowLength() * static_cast<std::size_t>(Height() - 1 - y);
        if (Bits() == 24) {
            // The file holds blue, green, red, while Rgb is filled red first, hence the offsets 2,
            // 1, 0.
            const std::size_t p = row + 3 * static_cast<std::size_t>(x);
            return {static_cast<std::uint8_t>(file[p + 2]), static_cast<std::uint8_t>(file[p + 1]),
                    static_cast<std::uint8_t>(file[p])};
        }
        // A depth other than 24 is read as 8: the pixel byte is an index into the colour table,
        // whose four-byte entries follow the 14-byte file header and the 40-byte bitmap header.
        // Index 10 leads to byte 94.
        const std::size_t entry =
            14 + 40 + 4 * static_cast<std::uint8_t>(file[row + static_cast<std::size_t>(x)]);
        return {static_cast<std::uint8_t>(file[entry + 2]),
                static_cast<std::uint8_t>(file[entry + 1]), static_cast<std::uint8_t>(file[entry])};
    }
};

// Every field of the file header and the bitmap header, for a w x h bitmap of `bits`.
void ExpectHeaders(const std::string& file, int w, int h, int bits) {
    // The 8-bit colour table, 256 entries of four bytes, is counted with the header, so pixels
    // start at 54 in 24 bits and at 1078 in 8.
    const std::uint32_t headerBytes = bits == 24 ? 40 : 40 + 1024;
    const std::uint32_t rowLength = ((bits * w + 7) / 8 + 3) & ~3u;
    // The fields checked below end at byte 54; in a shorter file LE would throw. A failure here
    // leaves only this function, so a caller that reads pixels next has to stop by itself.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(LE(file, 2, 4), file.size());
    // The file must end with its last row: 128 x 192 in 24 bits gives 54 + 384 * 192 = 73782
    // bytes.
    EXPECT_EQ(file.size(), 14 + headerBytes + rowLength * static_cast<std::uint32_t>(h));
    EXPECT_EQ(LE(file, 6, 2), 0u);
    EXPECT_EQ(LE(file, 8, 2), 0u);
    EXPECT_EQ(LE(file, 10, 4), 14 + headerBytes);
    EXPECT_EQ(LE(file, 14, 4), 40u);
    EXPECT_EQ(LE(file, 18, 4), static_cast<std::uint32_t>(w));
    // The height is positive, which in this format means rows stored bottom first; Bitmap::At
    // relies on it.
    EXPECT_EQ(LE(file, 22, 4), static_cast<std::uint32_t>(h));
    EXPECT_EQ(LE(file, 26, 2), 1u);
    EXPECT_EQ(LE(file, 28, 2), static_cast<std::uint32_t>(bits));
    EXPECT_EQ(LE(file, 30, 4), 0u); // uncompressed
    EXPECT_EQ(LE(file, 34, 4), 0u);
    EXPECT_EQ(LE(file, 38, 4), 10000u);
    EXPECT_EQ(LE(file, 42, 4), 10000u);
    EXPECT_EQ(LE(file, 46, 4), 0u);
    EXPECT_EQ(LE(file, 50, 4), 0u);
}

// Counts the pixels of the saved picture that differ from the enlarged view on screen, which
// shows the picture at its own size in m_rcPicture. With `edges` > 0, pixels that lie within that
// distance of a colour edge on screen are not compared (JPEG coding blurs edges).
int Mismatches(CViewerDlg& dlg, const PixelSampler& saved, int tolerance, int edges = 0) {
    int n = 0;
    // An empty rectangle would compare nothing and return 0, which looks like a perfect match.
    // TurnZoomAndPan asserts the rectangle's size for the tests that use it.
    const CRect& rc = Peer(dlg).m_rcPicture;
    auto onEdge = [&](int x, int y) {
        const Rgb c = PixelAt(dlg, rc.left + x, rc.top + y);
        // Looks at the square of 2 * edges + 1 pixels a side around the point, 49 pixels for edges
        // = 3. Near the picture's rim it reads the screen outside the picture too, so the rim
        // counts as an edge where the surroundings differ in colour.
        for (int dy = -edges; dy <= edges; ++dy) {
            for (int dx = -edges; dx <= edges; ++dx) {
                if (!(PixelAt(dlg, rc.left + x + dx, rc.top + y + dy) == c)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int y = 0; y < rc.Height(); ++y) {
        for (int x = 0; x < rc.Width(); ++x) {
            if (edges > 0 && onEdge(x, y)) {
                continue;
            }
            n += ColorNear(saved(x, y), PixelAt(dlg, rc.left + x, rc.top + y), tolerance) ? 0 : 1;
        }
    }
    return n;
}

// Opens picture i enlarged, turns it right, zooms in twice and drags it.
void TurnZoomAndPan(CViewerDlg& dlg, int i) {
    DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
    ClickButton(dlg, IDC_ROTATE_RIGHT);
    ClickButton(dlg, IDC_ZOOM_IN);
    ClickButton(dlg, IDC_ZOOM_IN);
    // The rectangle is read after the turn and the zooms, since the drag has to start on the
    // picture as it now lies.
    const CPoint from = Centre(Peer(dlg).m_rcPicture);
    const CPoint to(from.x + 12, from.y - 10);
    TestMouseDown(&dlg, from);
    TestMouseMove(&dlg, to, true);
    TestMouseUp(&dlg, to);
    dlg.UpdateWindow();
    // The picture fits the area, so the screen shows it at the size it is saved at.
    ASSERT_EQ(Peer(dlg).m_rcPicture.Width(), CFixtureDisk::kFullHeight);
    // The quarter turn swaps the sides: a picture of 192 x 128 is shown as 128 x 192.
    ASSERT_EQ(Peer(dlg).m_rcPicture.Height(), CFixtureDisk::kFullWidth);
    // A drag that moved nothing would leave the later comparison with the saved file proving
    // nothing about panning.
    ASSERT_NE(Peer(dlg).m_viewPicture.m_nPanX, 0);
}

} // namespace

TEST_F(ExportTest, SavesATurnedZoomedPannedPictureAsSeenAsBitmapAndJpeg) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    CTempFolder out;
    ScriptFileDialogs({out / "view.bmp", out / "view.jpg"});
    Run(disk, [&](CViewerDlg& dlg) {
        TurnZoomAndPan(dlg, 1);
        // Noted before the first save and compared after the second, because saving must not
        // disturb the view the user has set up.
        const auto panX = Peer(dlg).m_viewPicture.m_nPanX;
        const auto panY = Peer(dlg).m_viewPicture.m_nPanY;
        const double baseScale = Peer(dlg).m_viewPicture.m_dBaseScale;

        ClickButton(dlg, IDC_SAVE);
        const Bitmap bmp(ReadWholeFile(out / "view.bmp"));
        ExpectHeaders(bmp.file, 128, 192, 24);
        // A bitmap loses nothing, so no pixel may differ from the screen; the JPEG below is given
        // a tolerance of 24 and skips pixels within 3 of an edge.
        EXPECT_EQ(Mismatches(
                      dlg, [&](int x, int y) { return bmp.At(x, y); }, 0),
                  0);

        ClickButton(dlg, IDC_SAVE);
        DecodedPicture jpeg;
        ASSERT_TRUE(DecodeJpegFile(out / "view.jpg", jpeg));
        EXPECT_EQ(jpeg.width, 128);
        EXPECT_EQ(jpeg.height, 192);
        // Quality 95: only pixels near colour edges may stray.
        EXPECT_EQ(Mismatches(dlg, jpeg.Sampler(), 24, 3), 0);

        EXPECT_TRUE(RecordedMessageBoxes().empty());
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanX, panX);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanY, panY);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_dBaseScale, baseScale);
    });
}

// A photograph stored on its side with an EXIF tag is saved and copied upright, as it is shown.
TEST_F(ExportTest, ATaggedPictureIsSavedAndCopiedUpright) {
    CFixtureDisk disk;
    disk.File("Images/Roll1/LoRes/Pic01.jpg", EncodeTaggedJpeg(96, 64, 6, 1))
        .File("Images/Roll1/HiRes/Pic01.jpg", EncodeTaggedJpeg(192, 128, 6, 1));
    CTempFolder out;
    ScriptFileDialogs({out / "upright.bmp"});
    Run(disk, [&](CViewerDlg& dlg) {
        DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[0]));
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        ClickButton(dlg, IDC_SAVE);
        EmptyClipboard();
        ClickButton(dlg, IDC_CLIPBOARD);
    });
    const Bitmap bmp(ReadWholeFile(out / "upright.bmp"));
    // The file is stored 192 wide and 128 high; turned upright it has to come out as 128 x 192
    // with its quadrants turned right. Ignoring the tag would leave the sides unswapped.
    ExpectHeaders(bmp.file, 128, 192, 24);
    EXPECT_TRUE(
        QuadrantsMatch([&](int x, int y) { return bmp.At(x, y); }, 0, 0, 128, 192, Turn::Right));
    // The clipboard entry is a complete bitmap file, its 14-byte file header included, so it can
    // be compared byte for byte with what Save wrote.
    EXPECT_EQ(AsString(GetClipboardData("image/bmp")), bmp.file);
}

TEST_F(ExportTest, BitmapRowsArePaddedAndEightBitsCarryThePicturesColourTable) {
    // 101 pixels wide: rows of 303 bytes padded to 304 in 24 bits, 101 padded to 104 in 8.
    for (int depth : {24, 8}) {
        // Set before Run opens the window, so that the pictures are loaded and drawn at this depth
        // from the start.
        ForceDisplayDepth(depth);
        CFixtureDisk disk;
        disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 101, 61, 3)
            .Picture("Images/Roll1/HiRes/Pic01.jpg", 101, 61, 3);
        CTempFolder out;
        ScriptFileDialogs({out / "odd.bmp"});
        Run(disk, [&](CViewerDlg& dlg) {
            DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[0]));
            ClickButton(dlg, IDC_SAVE);
            const Bitmap bmp(ReadWholeFile(out / "odd.bmp"));
            ExpectHeaders(bmp.file, 101, 61, depth);
            if (depth == 8) {
                const RGBQUAD* table = Peer(dlg).m_viewPicture.GetColorTable();
                ASSERT_NE(table, nullptr);
                // The table is compared as raw memory: 256 RGBQUADs of four bytes lie in the file
                // just as they do in the picture, straight after the 54 header bytes.
                EXPECT_EQ(bmp.file.compare(54, 1024, reinterpret_cast<const char*>(table), 1024),
                          0);
            }
            // The background band, a colour outside the picture's palette, is taken as its
            // nearest entry in 8 bits.
            const PixelSampler saved = [&](int x, int y) { return bmp.At(x, y); };
            EXPECT_EQ(Mismatches(dlg, saved, depth == 8 ? 8 : 0), 0) << depth;
        });
    }
}

TEST_F(ExportTest, TheFormatFollowsTheFirstDotJpgInThePathInAnyCase) {
    struct Case {
        std::string name;
        bool jpeg;
    };
    // The whole path is searched, not just the ending: a folder named "x.jpg.d" makes "e.bmp" a
    // JPEG, and so does the middle of "f.jpg.bmp". "d.jpeg" does not contain ".jpg" and "g" has no
    // extension, so both become bitmaps. The temporary folder's own path is searched as well and
    // must not contain ".jpg".
    const Case cases[] = {
        {"a.jpg", true},   {"PHOTO.JPG", true},     {"b.Jpg", true},     {"c.bmp", false},
        {"d.jpeg", false}, {"x.jpg.d/e.bmp", true}, {"f.jpg.bmp", true}, {"g", false},
    };
    CFixtureDisk disk;
    disk.Roll(1, 1);
    CTempFolder out;
    // Save does not create folders, so this one has to be there for the "x.jpg.d/e.bmp" case.
    out.MakeFolder("x.jpg.d");
    std::vector<std::optional<std::string>> answers;
    for (const Case& c : cases) {
        answers.emplace_back(out / c.name);
    }
    // One answer for each case in the same order, so the n-th click below saves under the n-th
    // name.
    ScriptFileDialogs(answers);
    Run(disk, [&](CViewerDlg& dlg) {
        for (const Case& c : cases) {
            ClickButton(dlg, IDC_SAVE);
            const std::string file = ReadWholeFile(out / c.name);
            ASSERT_GE(file.size(), 2u) << c.name;
            // FF D8 opens a JPEG file and "BM" a bitmap, so the contents decide here and not the
            // name.
            EXPECT_EQ(file.substr(0, 2), c.jpeg ? std::string("\xFF\xD8") : std::string("BM"))
                << c.name;
        }
        // Saved from the grid: the current picture at its full-resolution size.
        EXPECT_EQ(Bitmap(ReadWholeFile(out / "c.bmp")).Width(), CFixtureDisk::kFullWidth);
    });
}

TEST_F(ExportTest, TheSaveDialogOpensInTheLastFolderChosen) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    CTempFolder out;
    out.MakeFolder("sub");
    ScriptFileDialogs({out / "sub/a.bmp", std::nullopt, out / "b.jpg"});
    Run(disk, [&](CViewerDlg& dlg) {
        ClickButton(dlg, IDC_SAVE);
        ClickButton(dlg, IDC_SAVE); // cancelled
        ClickButton(dlg, IDC_SAVE);
    });
    const auto& calls = RecordedFileDialogs();
    ASSERT_EQ(calls.size(), 3u);
    // No folder has been chosen yet, so the first dialog starts in the user's pictures folder.
    EXPECT_EQ(calls[0].initialFolder, UserPicturesFolder());
    EXPECT_EQ(calls[0].title, "Save Current Image");
    EXPECT_EQ(calls[0].filter, LoadString(IDS_SAVE_FILTER));
    EXPECT_EQ(calls[0].defaultExt, "*.jpg");
    EXPECT_TRUE(calls[0].bOverwritePrompt);
    EXPECT_FALSE(calls[0].bOpen);
    EXPECT_FALSE(calls[0].bFolders);
    EXPECT_EQ(calls[1].initialFolder, out / "sub");
    // The cancelled dialog in between changed nothing: the folder of the first save is still the
    // one remembered.
    EXPECT_EQ(calls[2].initialFolder, out / "sub");
}

TEST_F(ExportTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo) {
    enum class Fault { MissingFolder, FullDisk, ReadOnlyFolder };
    struct Case {
        Fault fault;
        std::string name;
        int message;
    };
    // The message follows the format and not the fault: string 137 for the JPEG names, 136 for the
    // bitmaps, whatever stopped the save.
    const Case cases[] = {
        {Fault::MissingFolder, "none/a.jpg", 137},
        {Fault::FullDisk, "full.jpg", 137},
        {Fault::FullDisk, "full.bmp", 136},
        {Fault::ReadOnlyFolder, "ro/locked.bmp", 136},
    };
    const std::string old = "the previous picture";
    for (const Case& c : cases) {
        if (c.fault == Fault::ReadOnlyFolder && geteuid() == 0) {
            continue; // permissions do not stop the superuser
        }
        CFixtureDisk disk;
        disk.Roll(1, 1);
        CTempFolder out;
        if (c.fault != Fault::MissingFolder) {
            // Written before the folder loses its write permission below, as the file could not be
            // created there afterwards. In the missing-folder case there is no old file to keep.
            out.WriteFile(c.name, old);
        }
        if (c.fault == Fault::ReadOnlyFolder) {
            ::chmod((out / "ro").c_str(), 0555);
        }
        ScriptFileDialogs({out / c.name});
        ScriptMessageBoxes({});
        Run(disk, [&](CViewerDlg& dlg) {
            // A small file-size limit stands for a full disk: writes beyond it fail.
            struct rlimit saved {};
            // Writing past the file-size limit raises SIGXFSZ, which by default ends the process.
            // Ignored, it lets the write fail with an error that the program can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (c.fault == Fault::FullDisk) {
                ::getrlimit(RLIMIT_FSIZE, &saved);
                // Only the soft limit is lowered, to 512 bytes; the hard limit stays, so an
                // ordinary user may raise the soft one again.
                struct rlimit small = saved;
                small.rlim_cur = 512;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            ClickButton(dlg, IDC_SAVE);
            // The limit holds for the whole process, so it is lifted right after the click, before
            // anything else writes a file.
            if (c.fault == Fault::FullDisk) {
                ::setrlimit(RLIMIT_FSIZE, &saved);
            }
            std::signal(SIGXFSZ, oldHandler);
        });
        ::chmod((out / "ro").c_str(), 0755);
        if (c.fault != Fault::MissingFolder) {
            EXPECT_EQ(ReadWholeFile(out / c.name), old) << c.name;
        }
        // No temporary file is left behind.
        int files = 0;
        for (const FindEntry& e :
             FindFiles(out / (c.fault == Fault::ReadOnlyFolder ? "ro/*" : "*"))) {
            files += e.bDirectory ? 0 : 1;
        }
        // The one file allowed is the old picture itself; where none was written beforehand, the
        // count must be 0.
        EXPECT_EQ(files, c.fault == Fault::MissingFolder ? 0 : 1) << c.name;
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(RecordedMessageBoxes()[0].text, FormatString(c.message, out / c.name));
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::None);
        EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
    }
}

// On either display depth: on 8 bits the bitmap carries its colour table, and its pixel rows
// start after it on the clipboard as in the file.
TEST_F(ExportTest, ClipboardHoldsTheBitmapAndAPngFromTheButtonAndFromCtrlC) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    CTempFolder out;
    for (int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        ForceDisplayDepth(depth);
        ScriptFileDialogs({out / "same.bmp"});
        Run(disk, [&](CViewerDlg& dlg) {
            TurnZoomAndPan(dlg, 0);
            ClickButton(dlg, IDC_SAVE);
            const std::string saved = ReadWholeFile(out / "same.bmp");
            // Makes sure that the forced depth reached the file; otherwise the 8-bit round could
            // pass by repeating the 24-bit one.
            ASSERT_EQ(LE(saved, 28, 2), static_cast<std::uint32_t>(depth));
            const std::function<void()> triggers[] = {
                [&] { ClickButton(dlg, IDC_CLIPBOARD); },
                [&] {
                    TestKey(&dlg, 'C', true);
                    dlg.UpdateWindow();
                },
            };
            for (const auto& trigger : triggers) {
                // Emptied before each trigger, so that Ctrl+C cannot pass on what the button left
                // behind.
                EmptyClipboard();
                trigger();
                // The bitmap on the clipboard is the file Save writes.
                EXPECT_EQ(AsString(GetClipboardData("image/bmp")), saved);
                const std::string png = AsString(GetClipboardData("image/png"));
                // A PNG opens with an 8-byte signature, then the first chunk's length and type,
                // four bytes each. The width therefore stands at byte 16 and the height at 20, and
                // 24 bytes are enough to read both.
                ASSERT_GE(png.size(), 24u);
                EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
                // The length 8 has to be given, because the literal begins with a zero byte and
                // would otherwise make an empty string. 0x80 is 128 and 0xC0 is 192.
                EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x80\0\0\0\xC0", 8)); // 128 x 192
            }
            EXPECT_TRUE(RecordedMessageBoxes().empty());
        });
    }
}

// A picture of about 50 megapixels, far above the 128 MB Qt's image reader takes, reaches the
// clipboard whole on either display depth: the bitmap, the picture that is pasted and its PNG.
TEST_F(ExportTest, AFiftyMegapixelPictureReachesTheClipboard) {
    // 8664 x 5776 is 50,043,264 pixels: about 150 million bytes at 24 bits a pixel and 200 million
    // at 32.
    constexpr int kWidth = 8664;
    constexpr int kHeight = 5776;
    CFixtureDisk disk;
    // Both sizes carry the mark 5, which MarkerAt looks for further down to tell that the right
    // picture arrived.
    disk.Picture("Images/Roll1/LoRes/Pic01.jpg", 96, 64, 5)
        .Picture("Images/Roll1/HiRes/Pic01.jpg", kWidth, kHeight, 5);
    for (int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        ForceDisplayDepth(depth);
        Run(disk, [&](CViewerDlg& dlg) {
            DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[0]));
            ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
            EmptyClipboard();
            ClickButton(dlg, IDC_CLIPBOARD);
            EXPECT_TRUE(RecordedMessageBoxes().empty());

            const Bitmap bmp(AsString(GetClipboardData("image/bmp")));
            // A fatal failure inside a helper ends only the helper. The wrapper ends this lambda
            // too, before Bitmap::At reads millions of pixels from a file that may be too short.
            ASSERT_NO_FATAL_FAILURE(ExpectHeaders(bmp.file, kWidth, kHeight, depth));
            const PixelSampler fromBitmap = [&](int x, int y) { return bmp.At(x, y); };
            EXPECT_TRUE(QuadrantsMatch(fromBitmap, 0, 0, kWidth, kHeight));
            EXPECT_EQ(MarkerAt(fromBitmap, 0, 0, kWidth, kHeight), 5);

            int width = 0;
            int height = 0;
            ASSERT_TRUE(TestClipboardImageSize(width, height));
            EXPECT_EQ(width, kWidth);
            EXPECT_EQ(height, kHeight);
            const PixelSampler pasted = [](int x, int y) {
                const std::uint32_t c = TestClipboardImagePixel(x, y);
                // The pixel comes packed with red in bits 16 to 23, green below it and blue
                // lowest: 0x0078D7 becomes 0, 120, 215. The casts drop the higher bits.
                return Rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)};
            };
            EXPECT_TRUE(QuadrantsMatch(pasted, 0, 0, kWidth, kHeight));
            EXPECT_EQ(MarkerAt(pasted, 0, 0, kWidth, kHeight), 5);
            // Row by row, a few pixels: the pasted picture is the bitmap's, right way up.
            for (int y : {0, 1, kHeight / 2, kHeight - 2, kHeight - 1}) {
                // Fifteen pixels in all, taken from the first and last rows and columns and from
                // between. They must be equal without tolerance, so a flipped picture or shifted
                // rows would show.
                for (int x : {0, kWidth / 3, kWidth - 1}) {
                    EXPECT_EQ(pasted(x, y), bmp.At(x, y)) << x << "," << y;
                }
            }

            const std::string png = AsString(GetClipboardData("image/png"));
            ASSERT_GE(png.size(), 24u);
            EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
            EXPECT_EQ(BE(png, 16), static_cast<std::uint32_t>(kWidth));
            EXPECT_EQ(BE(png, 20), static_cast<std::uint32_t>(kHeight));
        });
    }
}

TEST_F(ExportTest, SaveAndCopyStopARunningSlideShowAndTheClipboardLetsItRun) {
    struct Case {
        int button;
        bool stops;
    };
    const Case cases[] = {{IDC_SAVE, true}, {IDC_CLIPBOARD, false}, {IDC_COPY, true}};
    for (const Case& c : cases) {
        CFixtureDisk disk;
        disk.Roll(1, 3);
        CTempFolder out;
        if (c.button == IDC_COPY) {
            // No folder is chosen, so nothing is copied, yet the slide show must have stopped:
            // pressing Copy is enough.
            ScriptFileDialogs({std::nullopt});
        } else {
            ScriptFileDialogs({out / "show.bmp"});
        }
        Run(disk, [&](CViewerDlg& dlg) {
            ClickButton(dlg, IDC_PLAY);
            ASSERT_TRUE(Peer(dlg).m_bSlideShow);
            // Read before the click, because a show that goes on running may change the current
            // picture afterwards.
            const int shown = Peer(dlg).m_nCurPicture;
            ClickButton(dlg, c.button);
            EXPECT_EQ(Peer(dlg).m_bSlideShow != FALSE, !c.stops) << c.button;
            if (c.button == IDC_COPY) {
                return; // its folder picker was cancelled
            }
            // What was written is the picture current when the command came.
            const std::string bmp = c.button == IDC_SAVE ? ReadWholeFile(out / "show.bmp")
                                                         : AsString(GetClipboardData("image/bmp"));
            // Bitmap reads its fields through at(), which would throw on empty data; stopping here
            // gives a plain failure instead.
            ASSERT_FALSE(bmp.empty());
            const Bitmap picture(bmp);
            const PixelSampler sample = [&](int x, int y) { return picture.At(x, y); };
            // Marks count from 1 and picture indexes from 0, so the picture with index 0 carries
            // mark 1.
            EXPECT_EQ(MarkerAt(sample, 0, 0, picture.Width(), picture.Height()), shown + 1);
        });
    }
}
