// SPDX-License-Identifier: GPL-3.0-or-later
// The main window itself: its message map, start-up, system commands, help and the way out.
#include "app/ViewerDlg.h"

#include <array>

#include "app/AboutDlg.h"
#include "imaging/PaletteBlock.h"
#include "platform/App.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/HelpWindow.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/SystemPalette.h"
#include "platform/Translation.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

namespace {

// The logo, drawn beside the buttons, in the start folder.
const char* const kLogoFile = "logo.jpg";

} // namespace

// Runs the main window from its start to its end. ShowAtStart and ShowSplash have to be called
// before the dialog runs, because OnInitDialog uses the start roll, the picture name and the logo
// read they store. OnInitDialog then prepares the display, finds the rolls, lays out the window
// and loads the first roll, or ends the dialog when no roll shows a picture. From there the
// message map passes input to the handlers, until OnCancel has asked about unsaved states and ends
// the dialog.
CViewerDlg::CViewerDlg(CWnd* pParent)
    : CDialog(IDD_VIEWER_DIALOG, pParent), m_strSaveFolder(UserPicturesFolder()),
      m_hIcon(LoadIcon(IDR_MAINFRAME)) {}

CViewerDlg::~CViewerDlg() = default;

// The twelve roll buttons share one handler that gets no button id, so OnRollButton has to find
// out by itself which one was pressed. The clipboard button and the copy command also share a
// handler.
BEGIN_MESSAGE_MAP(CViewerDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_VIEW, &CViewerDlg::OnView)
ON_BN_CLICKED(IDC_FIRST, &CViewerDlg::OnFirst)
ON_BN_CLICKED(IDC_LAST, &CViewerDlg::OnLast)
ON_BN_CLICKED(IDC_NEXT, &CViewerDlg::OnNext)
ON_BN_CLICKED(IDC_PREVIOUS, &CViewerDlg::OnPrevious)
ON_BN_CLICKED(IDC_ROTATE_LEFT, &CViewerDlg::OnRotateLeft)
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_PLAY, &CViewerDlg::OnPlay)
ON_BN_CLICKED(IDC_ROTATE_RIGHT, &CViewerDlg::OnRotateRight)
ON_BN_CLICKED(IDC_ZOOM_IN, &CViewerDlg::OnZoomIn)
ON_BN_CLICKED(IDC_ZOOM_OUT, &CViewerDlg::OnZoomOut)
ON_BN_CLICKED(IDC_RESET, &CViewerDlg::OnReset)
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_DRAWITEM()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_BN_CLICKED(IDC_SHOW_HIDE, &CViewerDlg::OnShowHide)
ON_BN_CLICKED(IDC_RELOAD, &CViewerDlg::OnReload)
ON_WM_GETMINMAXINFO()
ON_BN_CLICKED(IDC_SAVE_DATA, &CViewerDlg::OnSaveData)
ON_BN_CLICKED(IDC_ROLL1, &CViewerDlg::OnRollButton)
ON_WM_HELPINFO()
ON_BN_CLICKED(IDC_ROLL2, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL3, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL4, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL5, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL6, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL7, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL8, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL9, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL10, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL11, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_ROLL12, &CViewerDlg::OnRollButton)
ON_BN_CLICKED(IDC_HELP_BUTTON, &CViewerDlg::OnHelp)
ON_BN_CLICKED(IDC_SAVE, &CViewerDlg::OnSave)
ON_BN_CLICKED(IDC_CLIPBOARD, &CViewerDlg::OnClipboard)
ON_COMMAND(ID_EDIT_COPY, &CViewerDlg::OnClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CViewerDlg::OnUpdateEditCopy)
ON_BN_CLICKED(IDC_COPY, &CViewerDlg::OnCopyRoll)
ON_BN_CLICKED(IDC_PRINT, &CViewerDlg::OnPrint)
END_MESSAGE_MAP()

std::string CViewerDlg::HelpFilePath(const std::string& strModule,
                                     const std::vector<std::string>& languages) {
    std::string strFolder, strName;
    SplitPath(strModule, strFolder, strName);
    for (const char* under : {"help", QUILLET_HELP_FROM_PROGRAM}) {
        const std::string strHelp = JoinPath(strFolder, under);
        // The English page decides whether a folder counts as the help folder; without it,
        // translated pages there are passed over. With the languages "de" and "fr" the order is
        // quillet_de.html, quillet_fr.html, then quillet.html.
        if (!PathExists(JoinPath(strHelp, "quillet.html"), false)) {
            continue;
        }
        for (const std::string& language : languages) {
            std::string strPage = JoinPath(strHelp, "quillet_" + language + ".html");
            if (PathExists(strPage, false)) {
                return strPage;
            }
        }
        return JoinPath(strHelp, "quillet.html");
    }
    return {};
}

BOOL CViewerDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE); pSysMenu != nullptr) {
        const std::string strAbout = FormatString(IDS_ABOUT_ITEM, AfxGetAppName());
        // Without this test an empty string would leave a separator and a blank item in the system
        // menu.
        if (!strAbout.empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&" + strAbout);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetWindowText(FormatString(IDS_CAPTION, AfxGetAppName()));

    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.Activate(TRUE);
    for (const CommandButton& button : kCommandButtons) {
        m_toolTip.AddTool(GetDlgItem(button.nId), LoadString(button.nTip));
    }

    m_hAccel = LoadAccelerators(IDR_MAINFRAME);

    LOGFONT lf;
    lf.lfHeight = 13;
    lf.lfWidth = 5;
    lf.lfWeight = 100;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = 2;
    lf.lfClipPrecision = 0x20;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x26;
    m_font.CreateFontIndirect(lf);

    {
        CClientDC dc(this);
        // A depth of exactly 8 bits counts as a palette display, 16 bits as true colour. The
        // palette block is made only for the former, and has to exist before the logo is decoded
        // below.
        if (dc.GetDeviceCaps(BITSPIXEL) > 8) {
            m_bTrueColorDisplay = TRUE;
        } else {
            m_bTrueColorDisplay = FALSE;
            std::array<PALETTEENTRY, 256> entries{};
            GetSystemPaletteEntries(0, 256, entries.data());
            m_pDisplayPalette = CreateSystemPaletteBlock(entries.data());
        }
    }

    // The desktop's full-screen area is the one its window system gives a maximised window;
    // the rectangle it finally gives arrives with WM_SIZE (OnSize).
    ShowWindow(SW_SHOWMAXIMIZED);
    // Read only after the window is maximised, since OnGetMinMaxInfo takes its limits from this
    // rectangle and OnSysCommand compares the window with it.
    GetWindowRect(&m_rcMaxWindow);

    if (const std::string strLogo = StartFilePath(kLogoFile); PathExists(strLogo, false)) {
        // A logo that fails to decode is simply not drawn.
        m_logo.m_strFile = strLogo;
        CPictureDecoder::LoadNow(m_logo, true, m_bTrueColorDisplay != FALSE,
                                 m_pDisplayPalette.get(), std::move(m_pLogoRead), NoEscapeWaiting);
    }

    // The viewer's own help in the user's language (a disc's help file was written for another
    // system's help viewer).
    m_strHelpFile = HelpFilePath(GetModuleFileName(), LoadedLanguages());
    m_bHelpFile = !m_strHelpFile.empty();

    // The order matters: the number of rolls found decides whether the button bar moves up, and
    // the layout is worked out from where the buttons then stand.
    FindRolls();
    CompactButtonBar();
    LayoutWindow();
    m_rcPicture = m_rcView;

    // Roll 0 is the picture root and a valid choice, so only a negative m_nStartRoll falls back to
    // the current roll.
    if (!LoadStartRoll(m_nStartRoll >= 0 ? m_nStartRoll : m_nCurRoll)) {
        // The splash goes first so that it cannot cover the message. The result 0 differs from
        // kOpenFolderResult, so the program does not start over in another folder.
        CloseSplash();
        AfxMessageBox(IDS_NO_PICTURES, MbIcon::Stop, MbButtons::Ok);
        EndDialog(0);
    } else if (m_nStartRoll >= 0 && m_nCurRoll == m_nStartRoll) {
        for (int i = 0; i < m_nPictures; ++i) {
            std::string strFolder, strName;
            SplitPath(m_pictures[static_cast<std::size_t>(i)].m_strFile, strFolder, strName);
            if (strName == m_strStartPicture) {
                m_nCurPicture = i;
                // OnView switches to the enlarged view here because the window is still in the
                // grid. When no name matches exactly, the grid simply stays.
                OnView();
                break;
            }
        }
    }
    return TRUE;
}

void CViewerDlg::ShowAtStart(int nRoll, const std::string& strName) {
    m_nStartRoll = nRoll;
    m_strStartPicture = strName;
}

// A missing file leaves its half of the pair null. ShowSplash takes a null logo read as a reason
// to look for the logo again once the splash window is made.
std::pair<std::shared_ptr<CDiscReader::CRead>, std::shared_ptr<CDiscReader::CRead>>
CViewerDlg::AskStartFiles(const std::string& strSplash) {
    std::pair<std::shared_ptr<CDiscReader::CRead>, std::shared_ptr<CDiscReader::CRead>> reads;
    if (PathExists(strSplash, false)) {
        reads.first = CDiscReader::Ask(strSplash, ReadPriority::Shown);
    }
    if (const std::string strLogo = StartFilePath(kLogoFile); PathExists(strLogo, false)) {
        reads.second = CDiscReader::Ask(strLogo, ReadPriority::Shown);
    }
    return reads;
}

std::string CViewerDlg::StartFilePath(const std::string& strName) {
    const std::string strFolder = GetCurrentDirectory();
    // When the current directory cannot be told, the bare name is returned and the path stays
    // relative.
    return strFolder.empty() ? strName : JoinPath(strFolder, strName);
}

void CViewerDlg::ShowSplash(const std::string& strFile,
                            std::shared_ptr<CDiscReader::CRead> splashRead,
                            std::shared_ptr<CDiscReader::CRead> logoRead) {
    // Name and read are set before Create, which reads the picture. The logo's read is kept even
    // when no splash appears, because OnInitDialog hands it to the logo's decode.
    m_splash.m_strFile = strFile;
    m_splash.m_pRead = std::move(splashRead);
    m_pLogoRead = std::move(logoRead);
    // Without the picture, or when its window cannot be made, the viewer starts without it.
    if (PathExists(m_splash.m_strFile, false) && m_splash.Create(this)) {
        // Its picture is read: the logo's file is read next, while the splash is shown and the
        // main window made, instead of leaving a disc's head idle until then.
        if (const std::string strLogo = StartFilePath(kLogoFile);
            m_pLogoRead == nullptr && PathExists(strLogo, false)) {
            m_pLogoRead = CDiscReader::Ask(strLogo, ReadPriority::Shown);
        }
        m_splash.ShowWindow(SW_SHOW);
        m_splash.BringWindowToTop();
        // On screen before the start goes on: finding the rolls and the first decode take time.
        m_splash.UpdateWindow();
    }
}

// May be called more than once, or without a splash ever made: the handle test turns such calls
// into nothing.
void CViewerDlg::CloseSplash() {
    if (m_splash.GetSafeHwnd() != nullptr) {
        m_splash.CloseSplash();
    }
}

void CViewerDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off.
    // IDM_ABOUTBOX must have them clear, or it would never match.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
        return;
    }
    if (nID == SC_MAXIMIZE) {
        CRect rc;
        GetWindowRect(&rc);
        // A window that already fills the maximised rectangle has nothing to gain from the
        // command, which is dropped; otherwise the base class carries it out.
        if (rc == m_rcMaxWindow) {
            return;
        }
    }
    CDialog::OnSysCommand(nID, lParam);
}

HICON CViewerDlg::OnQueryDragIcon() {
    return m_hIcon;
}

// The tracking limit equals the maximised size, so the window cannot be dragged larger: a
// rectangle from (0, 0) to (1920, 1080) gives 1920 by 1080 for both, placed at (0, 0).
void CViewerDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMaxSize = {m_rcMaxWindow.Width(), m_rcMaxWindow.Height()};
    lpMMI->ptMaxTrackSize = {m_rcMaxWindow.Width(), m_rcMaxWindow.Height()};
    lpMMI->ptMaxPosition = {m_rcMaxWindow.left, m_rcMaxWindow.top};
}

void CViewerDlg::OnHelp() {
    if (m_bHelpFile) {
        WinHelp(this, m_strHelpFile, HELP_CONTENTS, 0);
    }
}

BOOL CViewerDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    // The request counts as handled even when no help page was found and OnHelp did nothing.
    return TRUE;
}

// Closing in the grid while thumbnails still load takes two calls: the first only sets
// m_bExitPending, and the second gets past the test because the flag is set. In the enlarged view,
// or with all loaded, the first call goes straight on.
void CViewerDlg::OnCancel() {
    if (m_nViewMode != ViewMode::Enlarged && !m_bAllLoaded && !m_bExitPending) {
        // The thumbnail loop finishes the picture it draws and calls again.
        m_bExitPending = TRUE;
        return;
    }
    // Stopped before the question, so that the slide show does not step on while it is open.
    KillTimer(kSlideShowTimer);
    if (SaveAllStates(IDS_SAVE_ALL_QUESTION) == SaveResult::Cancelled) {
        return; // cancelled: the window stays open
    }
    m_dataFile.DeleteTemporaryCopy();
    if (!m_bTrueColorDisplay) {
        CClientDC dc(this);
        RECT rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, RGB(0, 0, 0));
        m_pDisplayPalette.reset();
    }
    // IDCANCEL is not kOpenFolderResult, so the loop in InitInstance ends and the program with it.
    EndDialog(IDCANCEL);
}
