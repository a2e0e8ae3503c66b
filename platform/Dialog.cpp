// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs: windows made from a template of resources, their controls in dialog units, the modal
// loop of DoModal, the dialog keys and data exchange.

#include "platform/Dialog.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Translation.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"
#include "platform/WndWidget.h"

using namespace winsys;

// Builds windows from dialog templates and runs them, either in a nested event loop (DoModal) or
// beside the caller (Create). Both paths go through CreateFromTemplate, which sizes window and
// controls from the font's base units and leaves the window hidden, so that WM_INITDIALOG can fill
// it before it shows. Escape, Enter, button clicks and WM_CLOSE become WM_COMMAND messages, and
// EndDialog stores the result and leaves the loop. Loop pointer, result and base units live in a
// map keyed by the dialog's address until the destructor erases them.
QFont DialogFont(const std::string& name, int pointSize) {
    // The desktop's sans-serif stands for the classic dialog font.
    QFont f(name == "MS Sans Serif" || name.empty() ? QString("Sans Serif")
                                                    : QString::fromStdString(name));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize > 0 ? pointSize : 8);
    return f;
}

namespace {
// A template's text in the user's language, as the program's other texts.
QString TemplateText(const std::string& text) {
    return QString::fromStdString(Translate("Dialog", text));
}

// The dialogs whose modal loop runs, the innermost last.
std::vector<CDialog*>& ModalDialogs() {
    static std::vector<CDialog*> d;
    return d;
}

// What a dialog needs beyond its window. loop is null except while DoModal has its event loop in
// place, so EndDialog can tell whether there is a loop to leave.
struct DialogState {
    QEventLoop* loop = nullptr;
    bool ended = false;
    int result = 0;
    QSize baseUnits{6, 13};
};
std::map<const CDialog*, DialogState>& Dialogs() {
    static std::map<const CDialog*, DialogState> d;
    return d;
}

// The average letter width and the height of the font, each at least 1. The width is the advance
// of 52 letters divided by 52 and rounded: an advance of 312 gives 312 / 26 = 12, then (12 + 1) /
// 2 = 6.
QSize BaseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const QString sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int width = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
    return {std::max(1, width), std::max(1, fm.height())};
}

// Four horizontal units make one base width and eight vertical units one base height, rounded to
// the nearest pixel. With a base of 6 x 13, x = 7 gives (42 + 2) / 4 = 11 and y = 14 gives (182 +
// 4) / 8 = 23.
QRect MapDu(QSize base, int x, int y, int cx, int cy) {
    auto mx = [&](int v) { return (v * base.width() + 2) / 4; };
    auto my = [&](int v) { return (v * base.height() + 4) / 8; };
    return QRect(mx(x), my(y), mx(cx), my(cy));
}

// Makes a CWnd with its own widget inside the dialog's; a button or label is a further Qt widget
// that fills it. The dialog owns the CWnd through its controls list.
void CreateControl(CDialog* dlg, const DialogControl& c, QSize base, const QFont& font) {
    auto child = std::make_unique<CWnd>();
    CWnd::Impl& d = *child->m_impl;
    d.isControl = true;
    d.parent = dlg;
    d.id = c.id;
    d.kind = c.kind;
    auto* q = new WndWidget(child.get(), W(dlg), Qt::Widget);
    d.widget = q;
    q->setGeometry(MapDu(base, c.x, c.y, c.cx, c.cy));
    q->setFont(font);
    // The wrapper's title keeps the template's text untranslated; the button or label inside shows
    // the translation.
    q->setWindowTitle(QString::fromLocal8Bit(c.text.c_str()));
    switch (c.kind) {
    case ControlKind::OwnerDrawButton:
        q->setFocusPolicy(Qt::StrongFocus);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(TemplateText(c.text), q);
        b->setGeometry(0, 0, q->width(), q->height());
        b->setDefault(c.kind == ControlKind::DefPushButton);
        const int id = c.id;
        // The connection belongs to q and ends with it. The dialog is captured as a bare pointer,
        // hence the check before the message is sent.
        QObject::connect(b, &QPushButton::clicked, q, [dlg, id] {
            if (IsLive(dlg)) {
                dlg->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
            }
        });
        break;
    }
    case ControlKind::StaticText: {
        auto* l = new QLabel(TemplateText(c.text), q);
        l->setGeometry(0, 0, q->width(), q->height());
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        Qt::Alignment a = (c.style & SS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
        a |= (c.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        l->setAlignment(a);
        break;
    }
    case ControlKind::Icon: {
        // The template's text names the icon resource; the icon keeps its own size.
        auto* l = new QLabel(q);
        l->setGeometry(0, 0, q->width(), q->height());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (const QImage icon = IconImage(std::atoi(c.text.c_str())); !icon.isNull()) {
            l->setPixmap(QPixmap::fromImage(icon));
        }
        break;
    }
    }
    q->show();
    child->m_hWnd = child.get();
    S().live.insert(child.get());
    dlg->m_impl->controls.push_back(std::move(child));
}

// Makes the hidden window and its controls. False, with nothing changed, when the template is
// unknown or the dialog already has a window.
bool CreateFromTemplate(CDialog* dlg, UINT idTemplate, CWnd* parent) {
    const auto& lookup = AfxGetResourceTables().dialog;
    const DialogTemplate* tpl = lookup ? lookup(static_cast<int>(idTemplate)) : nullptr;
    if (tpl == nullptr || dlg->m_hWnd != nullptr) {
        return false;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (tpl->style & WS_CAPTION) {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (tpl->style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (tpl->style & WS_MINIMIZEBOX) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (tpl->style & WS_MAXIMIZEBOX) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // An owned window is a dialog for the window system, kept above its owner; it is no Qt child
    // of the owner, so that the owner's destruction never deletes it under its own object.
    if (parent != nullptr) {
        // Only the window type is swapped; the title bar and button hints chosen above stay.
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    }
    auto* q = new WndWidget(dlg, nullptr, flags);
    dlg->m_impl->widget = q;
    dlg->m_impl->isControl = false;
    dlg->m_impl->owner = parent != nullptr ? TopLevel(parent) : nullptr;
    KeepAboveOwner(dlg);
    dlg->m_impl->hasSystemMenu = (tpl->style & WS_SYSMENU) != 0;
    const QFont font = DialogFont(tpl->fontName, tpl->pointSize);
    q->setFont(font);
    const QSize base = BaseUnits(font);
    // Kept for MapDialogRect, so that later conversions use the same units as the controls made
    // below.
    Dialogs()[dlg].baseUnits = base;
    const QSize client = MapDu(base, 0, 0, tpl->cx, tpl->cy).size();
    q->resize(client);
    // Without a sizing border the client area is locked to the template's size.
    if (!(tpl->style & WS_THICKFRAME)) {
        q->setFixedSize(client);
    }
    q->setWindowTitle(TemplateText(tpl->caption));
    q->setFocusPolicy(Qt::StrongFocus);
    dlg->m_impl->backing = NewBacking(q, client);
    dlg->m_impl->backing.fill(QColor(240, 240, 240));
    dlg->m_hWnd = dlg;
    S().live.insert(dlg);
    if (tpl->style & DS_CENTER) {
        dlg->CenterWindow();
    }
    for (const DialogControl& c : tpl->controls) {
        CreateControl(dlg, c, base, font);
    }
    dlg->InvalidateRect(nullptr, TRUE);
    return true;
}
} // namespace

namespace winsys {

void KeepAboveCaller(QWidget& dialog) {
    QWidget* owner = nullptr;
    const std::vector<CDialog*>& modal = ModalDialogs();
    for (auto it = modal.rbegin(); it != modal.rend() && owner == nullptr; ++it) {
        if (IsLive(*it)) {
            owner = W(*it);
        }
    }
    // Before the main window's loop runs (its initialisation), the main window asks.
    if (const CWinApp* app = AfxGetApp();
        owner == nullptr && app != nullptr && IsLive(app->m_pMainWnd)) {
        owner = W(app->m_pMainWnd);
    }
    if (owner == nullptr) {
        return;
    }
    (void)owner->winId();
    (void)dialog.winId();
    // The winId calls come first because they create the native windows; until then windowHandle()
    // returns null.
    dialog.windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace winsys

// The entries name virtual methods, so a derived dialog that overrides OnOK or OnCancel gets these
// commands without map entries of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT idTemplate, CWnd* parent) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    DestroyWindow();
    // A record left behind would pass to a later dialog built at the same address.
    Dialogs().erase(this);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    return CWnd::OnCommand(wParam, lParam);
}

namespace {
// The shown controls of dlg that take the Tab key, in the template's order.
std::vector<CWnd*> TabStops(const CDialog* dlg) {
    std::vector<CWnd*> stops;
    const auto& lookup = AfxGetResourceTables().dialog;
    // The styles are read from the template again because CreateControl does not store them with
    // the control.
    const DialogTemplate* tpl = lookup ? lookup(static_cast<int>(dlg->m_nIDTemplate)) : nullptr;
    if (tpl == nullptr) {
        return stops;
    }
    for (const DialogControl& control : tpl->controls) {
        CWnd* item = (control.style & WS_TABSTOP) != 0 ? dlg->GetDlgItem(control.id) : nullptr;
        if (item != nullptr && item->IsWindowVisible()) {
            stops.push_back(item);
        }
    }
    return stops;
}

// A dialog whose initialisation leaves the focus to the system starts with it on its first
// control that takes the Tab key, so Enter and Space act on that button from the first moment.
void FocusFirstTabStop(CDialog* dlg) {
    CWnd* focus = CWnd::GetFocus();
    // A control that the initialisation focused keeps the focus; focus on the dialog itself or
    // elsewhere is moved.
    if (focus != nullptr && focus->GetParent() == dlg) {
        return;
    }
    if (const std::vector<CWnd*> stops = TabStops(dlg); !stops.empty()) {
        stops.front()->SetFocus();
    }
}

// Tab: the focus goes to the next tab stop, Shift+Tab to the previous one, round the ends; from
// outside the tab stops, to the first or the last.
void MoveFocusByTab(CDialog* dlg, bool backwards) {
    const std::vector<CWnd*> stops = TabStops(dlg);
    if (stops.empty()) {
        return;
    }
    const std::size_t n = stops.size();
    const auto found = std::find(stops.begin(), stops.end(), CWnd::GetFocus());
    std::size_t next = backwards ? n - 1 : 0;
    if (found != stops.end()) {
        const auto i = static_cast<std::size_t>(found - stops.begin());
        // Adding n before subtracting keeps the unsigned index from wrapping below zero. With
        // three stops, backwards from 0 gives (0 + 2) % 3 = 2, and forwards from 2 gives 3 % 3 =
        // 0.
        next = backwards ? (i + n - 1) % n : (i + 1) % n;
    }
    stops[next]->SetFocus();
}
} // namespace

// Returns the value given to EndDialog, or -1 when the window cannot be made. The window is
// destroyed before the return, but the object can be run again.
INT_PTR CDialog::DoModal() {
    AssertUiThread("a dialog");
    if (!CreateFromTemplate(this, m_nIDTemplate, m_pParentWnd)) {
        return -1;
    }
    DialogState& st = Dialogs()[this];
    // The record outlives a run, so the outcome of an earlier DoModal has to be cleared.
    st.ended = false;
    st.result = 0;
    const bool bDefaultFocus = SendMessage(WM_INITDIALOG) != 0;
    // The initialisation may already have ended the dialog or destroyed its window; then nothing
    // is shown and no loop runs.
    if (!Dialogs()[this].ended && m_hWnd != nullptr) {
        QWidget* q = W(this);
        if (m_pParentWnd != nullptr && IsLive(m_pParentWnd)) {
            // Set before show, since Qt ignores a change of modality on a visible window.
            q->setWindowModality(Qt::WindowModal);
        }
        q->show();
        if (bDefaultFocus) {
            FocusFirstTabStop(this);
        }
        RaiseOwnedWindows(this);
        if (m_pParentWnd != nullptr && IsLive(m_pParentWnd)) {
            // A box that asks for no place of its own opens centred over its owner, its frame
            // (known once shown) included.
            const auto& lookup = AfxGetResourceTables().dialog;
            const DialogTemplate* tpl = lookup ? lookup(static_cast<int>(m_nIDTemplate)) : nullptr;
            if (tpl != nullptr && !(tpl->style & DS_CENTER)) {
                CenterWindow(TopLevel(m_pParentWnd));
            }
        }
        ApplySizeLimits(this);
        InvalidateRect(nullptr, TRUE);
        QEventLoop loop;
        Dialogs()[this].loop = &loop;
        ++S().modalDepth;
        ModalDialogs().push_back(this);
        // EndDialog may have been called while the window was being shown, when there was no loop
        // to leave. Starting the loop now would wait for an exit that has already been asked for.
        if (!Dialogs()[this].ended) {
            loop.exec();
        }
        ModalDialogs().pop_back();
        --S().modalDepth;
        // The loop is a local object; a later EndDialog must not reach it through the record.
        Dialogs()[this].loop = nullptr;
    }
    // Counted when no modal loop is left running, so a dialog nested in another adds nothing; one
    // that ended during its initialisation counts too.
    if (S().modalDepth == 0) {
        ++S().modalRuns;
    }
    const int result = Dialogs()[this].result;
    DestroyWindow();
    return result;
}

// Returns at once, so the caller must keep the object alive while the window is in use. The answer
// to WM_INITDIALOG is ignored and the focus is not moved.
BOOL CDialog::Create(UINT idTemplate, CWnd* parent) {
    // Stored because TabStops looks the template up by this member.
    m_nIDTemplate = idTemplate;
    m_pParentWnd = parent;
    if (!CreateFromTemplate(this, idTemplate, parent)) {
        return FALSE;
    }
    Dialogs()[this].ended = false;
    SendMessage(WM_INITDIALOG);
    const auto& lookup = AfxGetResourceTables().dialog;
    // The lookup and its result need no check here: CreateFromTemplate succeeded with the same id.
    const DialogTemplate* tpl = lookup(static_cast<int>(idTemplate));
    // The initialisation may have destroyed the window, in which case Create reports FALSE.
    if (m_hWnd != nullptr && (tpl->style & WS_VISIBLE)) {
        ShowWindow(SW_SHOW);
    }
    return m_hWnd != nullptr;
}

// Hides the window but does not destroy it: DoModal does that once its loop returns. Without a
// loop, as for a dialog made with Create, the window stays hidden until it is destroyed. With
// another dialog's loop nested inside, DoModal returns only after that inner loop has ended.
void CDialog::EndDialog(int result) {
    DialogState& st = Dialogs()[this];
    st.result = result;
    st.ended = true;
    if (W(this) != nullptr) {
        W(this)->hide();
    }
    if (st.loop != nullptr) {
        st.loop->exit(result);
    }
}

// TRUE asks DoModal to focus the first tab stop. An override that sets the focus itself returns
// FALSE.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// The result is TRUE whatever the exchange did, so it tells nothing about the validity of the
// data.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bSaveAndValidate) {
        // A missing control reads as empty text, which then overwrites value.
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
    }
}
// The controls are not read back here; a dialog that needs their contents calls UpdateData(TRUE)
// before this.
void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// TRUE means the key was used up. Keys meant for windows outside this dialog are left alone.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || !IsSelfOrChild(msg->hwnd, this)) {
        return FALSE;
    }
    if (msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    // GetKeyState is negative while a key is down, so Ctrl+Tab is not taken and Shift reverses the
    // direction.
    if (msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        MoveFocusByTab(this, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // Enter presses a focused owner-drawn button. With the focus anywhere else in the dialog,
        // a plain push button included, it stands for IDOK, if the dialog has such a control.
        if (focus != nullptr && focus->GetParent() == this &&
            focus->m_impl->kind == ControlKind::OwnerDrawButton) {
            SendMessage(WM_COMMAND, static_cast<WPARAM>(focus->GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(focus));
        } else if (GetDlgItem(IDOK) != nullptr) {
            SendMessage(WM_COMMAND, IDOK, 0);
        }
        return TRUE;
    }
    return FALSE;
}

// The value of OnInitDialog travels back through SendMessage to DoModal. Closing the window
// becomes IDCANCEL, so it takes the same way out as Escape.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE:
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CDialog::MapDialogRect(RECT* rc) const {
    auto it = Dialogs().find(this);
    const QSize base = it != Dialogs().end() ? it->second.baseUnits : QSize(6, 13);
    const QRect r = MapDu(base, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    // The far corner is mapped by itself, because position and size rounded apart may miss it.
    // With a base width of 6, left 1 and right 2 map to 2 and 3, while left plus mapped width
    // would give 2 + 2 = 4.
    const QRect br = MapDu(base, rc->right, rc->bottom, 0, 0);
    *rc = {r.x(), r.y(), br.x(), br.y()};
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    if (CWnd* c = GetDlgItem(id); c != nullptr) {
        c->SetWindowText(text);
    }
}

std::string CDialog::GetDlgItemText(int id) const {
    CWnd* c = GetDlgItem(id);
    return c != nullptr ? c->GetWindowText() : std::string();
}
