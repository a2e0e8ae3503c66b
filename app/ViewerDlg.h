// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: a dialog filling the screen, owner of every piece of run-time state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/PictureDecoder.h"
#include "app/RollPictures.h"
#include "app/SplashDlg.h"
#include "catalog/RollInfo.h"
#include "imaging/Picture.h"
#include "platform/Gdi.h"
#include "platform/GdiTypes.h"
#include "platform/ToolTip.h"
#include "platform/Window.h"
#include "state/ProfileFile.h"

class CMessageDlg;

// The two views of the picture area, by their numbers: the current picture enlarged, or the grid
// of every picture's thumbnail (the view a roll starts in).
enum class ViewMode : int { Enlarged = 1, Grid = 2 };

// What SaveAllStates did: the user cancelled (the caller goes no further), the states were
// saved, or nothing was saved (nothing modified, the user said no, or the write failed).
enum class SaveResult : int { Cancelled = 0, Saved = 1, NotSaved = 2 };

// What CopyFolderTree did: nothing copied or stopped by the user, every file copied, or copied
// with errors the user passed over.
enum class CopyResult : int { Stopped = 0, Copied = 1, CopiedWithErrors = 2 };

class CViewerDlg : public CDialog {
public:
    explicit CViewerDlg(CWnd* pParent = nullptr);
    ~CViewerDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Roll discovery: picture root, rolls, roll buttons and the first roll to show.
    BOOL FindRolls();
    // Binds the rolls to the roll buttons with their tooltips and hides the unused buttons.
    void SetupRollButtons();
    // With one roll or none, moves the command buttons up into the place of the roll row.
    void CompactButtonBar();
    // The picture area and the logo's place from the buttons and the client area.
    void LayoutWindow();
    // Makes roll n (0: the picture root) the roll shown; false when it has no pictures, after
    // its message unless bReport is FALSE.
    BOOL LoadRoll(int nRoll, BOOL bReport = TRUE);
    // The start's roll: nFirst, else the first other roll or the root that shows a picture;
    // false after nFirst's message when none does.
    BOOL LoadStartRoll(int nFirst);
    BOOL ListPictures(const std::string& strFolder);
    // Applies the saved state lines of the roll's section to its pictures; false when the
    // section could not be loaded.
    BOOL RestorePictureStates();

    // The image data file: the pictures' states saved into the roll's section.
    BOOL AnyModified();
    // Asks string nPromptId (kNoPrompt: no question) and saves.
    static constexpr int kNoPrompt = 0;
    SaveResult SaveAllStates(int nPromptId);
    void OnSaveData();

    // The viewer's help page in the first of `languages` that has one, else the English one:
    // in the folder "help" beside the executable `strModule` (the build tree), else in the
    // installed tree's help folder found from it; empty when neither holds the help.
    static std::string HelpFilePath(const std::string& strModule,
                                    const std::vector<std::string>& languages);

    // Roll buttons: switches to the roll of the button just pressed, after the save question.
    void OnRollButton();

    // Ctrl+O: another folder or disc, chosen with the folder picker. After the roll switch's save
    // question the window ends with kOpenFolderResult and the program starts over in
    // FolderToOpen(); a folder without pictures gets the start's messages and changes nothing.
    static constexpr INT_PTR kOpenFolderResult = 100;
    void OnOpenFolder();
    const std::string& FolderToOpen() const { return m_strFolderToOpen; }

    // The button bar and the view-mode buttons.
    void DrawButton(int nId, BOOL bPressed, DRAWITEMSTRUCT* pDrawItem);
    void DrawButtonFace(int nId, CDC* pDC, CRect rc, BOOL bPressed, const std::string& strLabel,
                        int nRoll);
    BOOL TrackButtonPress(MSG* pMsg);
    void SetViewModeButtons(ViewMode mode);
    void UpdateShowHideTip();
    // Tells assistive technologies the current roll and the current picture's name.
    void UpdateAccessibleView();

    // The slide show: Play starts and stops it, kSlideShowTimer steps it, Show/hide leaves the
    // current picture out of it or takes it back.
    static constexpr UINT_PTR kSlideShowTimer = 2;
    // The pointer has rested on a thumbnail, or input has calmed, for kPointerRestMs: the grid
    // decodes ahead the pictures the user is likely to open.
    static constexpr UINT_PTR kPointerRestTimer = 3;
    static constexpr UINT kPointerRestMs = 150;
    void OnPlay();
    void OnShowHide();

    // The picture area: the thumbnail grid and the enlarged view.
    void PaintView();
    void DrawLogo();
    // Lays out one box per picture in rcArea, row by row, cells shrinking from *pnSize until all
    // fit; no boxes when even one-pixel cells cannot hold them.
    void ComputeThumbnailGrid(CRect rcArea, std::vector<CRect>& cells, const int* pnSize,
                              BOOL bMargins);
    void ComputePictureRect();
    void DrawThumbnails();
    void DrawThumbnail(int i, BOOL bSelected);
    BOOL PumpMessages();
    void DrawEnlarged(int i, BOOL bErase, BOOL bForce);
    std::string HiResPath(const std::string& strPath) const;
    BOOL PrepareViewPicture(int i, BOOL bForce, BOOL bReport);
    void DrawDragMark(int x, int y);

    // Keys beyond the buttons' own (KeyboardInput.cpp): true when the key was taken.
    BOOL OnViewerKey(UINT nKey);
    BOOL MoveGridSelection(UINT nKey);
    // Makes thumbnail i the current picture, drawn selected, as a click on it does.
    void SelectThumbnail(int i);

    // View commands.
    void OnView();
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void OnRotateLeft();
    void OnRotateRight();
    void OnZoomIn();
    void OnZoomOut();
    void OnReset();
    void OnReload();
    BOOL ShowCurrentPicture(BOOL bNow, BOOL bForce);
    // A zoom about pAnchor (a client point) keeps the picture's point under it in place. Without
    // bMarkUnchanged, a change that moves no view value (a zoom out at the fitted size) leaves
    // the picture unmodified.
    BOOL ApplyViewChange(int nTurn, int nZoomStep, int dx, int dy, const CPoint* pAnchor = nullptr,
                         BOOL bMarkUnchanged = TRUE);
    BOOL RotateThumbnail(int nTurn);

    // Export: the current picture saved as a file or put on the clipboard, as seen on screen.
    void OnSave();
    void OnClipboard();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    // Roll copy: the roll shown, the viewer and its side files, to a folder the user picks.
    // A folder that is a link is never written through on the way from `strChosen` (the folder
    // the user picked; `strDest` when empty) to a target, `strDest` itself included.
    void OnCopyRoll();
    CopyResult CopyFolderTree(const std::string& strSource, const std::string& strDest,
                              BOOL bRecurse, const std::string& strChosen = std::string());

    // Printing: the current picture fitted to a page, or the index print of the roll.
    void OnPrint();
    void PrintCurrentPicture(CDC* pDC);
    BOOL PrintPictureOnPage(CDC& dc, CPicture& picture, const CRect& rcPage);
    void PrintIndex(CDC* pDC);

    // Shows the splash picture strFile, when there is one, until the first grid is drawn.
    // `splashRead` and `logoRead`: their files' reads, when asked for already (AskStartFiles).
    void ShowSplash(const std::string& strFile, std::shared_ptr<CDiscReader::CRead> splashRead = {},
                    std::shared_ptr<CDiscReader::CRead> logoRead = {});
    // Asks the disc for the files the first screen shows before the grid (splash and logo), so
    // that they are read while the program and its window system start; null where missing.
    // The logo is the start folder's (the current directory's), asked for by its full path.
    static std::pair<std::shared_ptr<CDiscReader::CRead>, std::shared_ptr<CDiscReader::CRead>>
    AskStartFiles(const std::string& strSplash);
    // A file of the start folder by its full path: a read asked for by a relative name would
    // follow the current directory wherever it moved before the read.
    static std::string StartFilePath(const std::string& strName);
    // The start shows roll nRoll (0: the root) first, with its picture named strName enlarged;
    // nRoll -1: the start's own first roll, in the grid.
    void ShowAtStart(int nRoll, const std::string& strName);
    // Closes the splash window if it is still there.
    void CloseSplash();

    // The pictures of the roll: m_nPictures, never more than the list holds.
    int RollPictureCount() const;
    // The boxes the grid draws and hit-tests: pictures that have a box in the current layout.
    int GridCount() const;
    void StartThumbnailDecodes();
    void AbandonDecodes();
    void PrefetchNeighbours(int i);
    // In a complete grid: the full-size copies of the current picture and of the one the pointer
    // rested on (m_nPointedPicture), the only two kept.
    void DecodeAheadInGrid();
    void OnPointerRest();
    // The pointer moved in the grid to a client point: the rest is timed from here.
    void TrackPointerRest(CPoint point);
    // Input on a stand-in first waits for the full picture and draws it.
    void SettleStandIn();

protected:
    void OnSysCommand(UINT nID, LPARAM lParam);
    HICON OnQueryDragIcon();
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnSize(UINT nType, int cx, int cy);
    void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* pDrawItem);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnTimer(UINT_PTR nIDEvent);

private:
    // Tests reach the window's state through this one declared peer (tests/support/).
    friend class CViewerDlgPeer;

    // The "please wait" window of a roll copy in progress, which shows how far it has come.
    CMessageDlg* m_pCopyProgress = nullptr;
    // Counts layouts of m_cellRects and grid paintings, so that the thumbnail loop notices a
    // handler that ran inside it and changed what it walks.
    unsigned m_nGridLayout = 0;
    unsigned m_nThumbnailPass = 0;
    // Decoding ahead on worker threads (DecodeAhead.cpp).
    CPictureDecoder m_decoder;
    // The enlarged view shows the current picture's thumbnail until its full decode ends.
    BOOL m_bStandIn = FALSE;
    // Only pictures of this many pixels or more decode long enough to be worth a stand-in.
    static inline std::int64_t s_nStandInPixels = 2'000'000;
    BOOL m_bWaitForFull = FALSE;
    // The picture whose decode the pointer's last rest began; -1: none.
    int m_nPointedPicture = -1;
    CPoint m_ptPointer{-1, -1};
    // The exit deferred while the first grid was filling has been carried out.
    BOOL m_bExitServed = FALSE;
    BOOL m_bTrueColorDisplay = TRUE;
    CRect m_rcView;
    ViewMode m_nViewMode = ViewMode::Grid;
    int m_nRolls = 0;
    int m_nCurRoll = 0;
    std::vector<CRollInfo> m_rolls;
    std::string m_strStartDir;
    std::string m_strRoot;
    std::string m_strRollDir;
    std::string m_strPictureDir;
    std::string m_strHiResDir;
    std::vector<CRect> m_cellRects;
    CRollPictures m_pictures;
    int m_nPictures = 0;
    int m_nCurPicture = 0;
    CPicture m_viewPicture;
    // The roll picture's turn and transform the view picture was decoded with: while it still
    // has them, its pixels are what a decode of its file gives.
    std::int32_t m_nViewDecodedRotation = 0;
    std::string m_strViewDecodedTransform;
    CRect m_rcPicture;
    BOOL m_bSlideShow = FALSE;
    CToolTipCtrl m_toolTip;
    HACCEL m_hAccel = 0;
    CPoint m_ptDragStart;
    BOOL m_bDragging = FALSE;
    // Wheel turns smaller than a notch (a touchpad's) add up to one zoom step.
    int m_nWheelRest = 0;
    int m_nPressedButton = 0;
    BOOL m_bAllLoaded = FALSE;
    BOOL m_bExitPending = FALSE;
    CSplashDlg m_splash;
    CPicture m_logo;
    std::string m_strFolderToOpen;
    // A picture given on the command line (ShowAtStart).
    int m_nStartRoll = -1;
    std::string m_strStartPicture;
    // The logo's file, asked for as the splash is shown.
    std::shared_ptr<CDiscReader::CRead> m_pLogoRead;
    CRect m_rcLogo;
    std::unique_ptr<LOGPALETTE256> m_pDisplayPalette;
    CProfileFile m_dataFile;
    CFont m_font;
    CRect m_rcMaxWindow;
    bool m_bHelpFile = false;
    int m_nSlideInterval = 2000;
    std::string m_strSaveFolder;
    HICON m_hIcon;
    std::string m_strHelpFile;

    bool IsPictureHidden(int i) const;
    int CountVisiblePictures() const;
    // The first visible picture from k on in roll order, wrapping; k itself only when
    // bIncludeStart is set. -1 when there is none.
    int NextVisiblePicture(int k, bool bIncludeStart) const;

    BOOL LoadViewPicture(int i, BOOL bForce);
    // What stands in for picture i until its full decode ends (`thumbnail`, filled, or a copy
    // decoded at a fraction of the size), placed in m_rcPicture; null when nothing does.
    CPicture* PrepareStandIn(int i, BOOL bForce, CPicture& thumbnail);
    CRect FitPictureRect(int w, int h) const;
    std::function<void()> FullDecodedCall();
    // Keeps the full-size copies of these pictures only, and decodes those not held yet.
    void KeepDecodedAhead(const std::vector<int>& pictures);
    void OnFullDecoded();
    // Calls handed back from workers run only while the window object lives.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    void LoadThumbnail(int i);
    // Picture i's EXIF turn is known before anything shows, turns or saves it: its thumbnail is
    // decoded now if the grid has not reached it yet.
    void KnowCameraTurn(int i);
    // The same for every picture of the roll, decoded on every core.
    void KnowCameraTurns();
    BOOL ExitWaiting() const;
    void DecodeThumbnailsInBackground();
    int CellAt(CPoint point) const;
    void GoToPicture(int i);
    void Rotate(int nTurn);

protected:
    DECLARE_MESSAGE_MAP()
};

// The 20 command buttons in their fixed order (tooltips, hit testing, moving), with their
// bitmaps and tooltip strings.
struct CommandButton {
    int nId;
    int nBitmap;
    int nTip;
};
extern const CommandButton kCommandButtons[20];
// The command buttons shown only in the enlarged view.
extern const int kEnlargedViewButtons[8];
